#pragma once
// Windows are laid out from design tables in twips (1/15 pixel on the design
// screen of 9600 x 7200 twips). A design table lists every control of a window
// in its fixed order with its kind; the scaling routines walk that order.

#include <QColor>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QTreeView;

namespace platform {

constexpr double kTwipsPerPixel = 15.0;
constexpr double kDesignWidth = 9600.0;
constexpr double kDesignHeight = 7200.0;
// The font size every window is designed with, in points.
constexpr double kDesignFontPoints = 8.25;

inline int twipsToPixels(double twips)
{
    return qRound(twips / kTwipsPerPixel);
}
inline double pixelsToTwips(int pixels)
{
    return pixels * kTwipsPerPixel;
}

// The kinds of control the scaling rules tell apart.
enum class ControlKind {
    ListBox,
    CommandButton,
    TextBox,
    Label,
    ComboBox,
    Image,
    CheckBox,
    OptionButton,
    Frame,
    ListView,
    Line,
    PictureBox,
    Timer,
    Other,
};

// One row of a design table. Lengths in twips, font size in points
// (0 = the window's design font size).
struct ControlSpec {
    ControlKind kind = ControlKind::Label;
    QString name;
    int index = -1; // member of a control array when >= 0: objectName "Name_index"
    QString caption;
    double left = 0, top = 0, width = 0, height = 0;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0; // lines only
    double fontSize = 0;
    bool bold = false;
    bool visible = true;
    bool enabled = true;
    int tabIndex = -1; // -1: not a tab stop
    QString toolTip;
    int maxLength = 0;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor foreground; // invalid = default
    QColor background; // invalid = default
    QString container; // objectName of the frame that holds it; empty = the window
    bool wordWrap = false; // labels: break long text at blanks onto further lines
    int interval = 0; // timers: milliseconds between ticks (0 = never fires)
    bool multiLineText = false; // text boxes: several lines, with a vertical scroll bar
    bool condensedFace = false; // the narrow face of the design family, for tight columns
    Qt::PenStyle lineStyle = Qt::SolidLine; // lines only

    // Chainable setters so that a table reads one control per line.
    ControlSpec& at(double l, double t, double w, double h)
    {
        left = l, top = t, width = w, height = h;
        return *this;
    }
    ControlSpec& font(double points, bool isBold = false)
    {
        fontSize = points, bold = isBold;
        return *this;
    }
    ControlSpec& tip(const QString& text)
    {
        toolTip = text;
        return *this;
    }
    ControlSpec& hidden()
    {
        visible = false;
        return *this;
    }
    ControlSpec& disabled()
    {
        enabled = false;
        return *this;
    }
    ControlSpec& tab(int i)
    {
        tabIndex = i;
        return *this;
    }
    ControlSpec& maxLen(int n)
    {
        maxLength = n;
        return *this;
    }
    ControlSpec& align(Qt::Alignment a)
    {
        alignment = a;
        return *this;
    }
    ControlSpec& colors(const QColor& fg, const QColor& bg = QColor())
    {
        foreground = fg, background = bg;
        return *this;
    }
    ControlSpec& in(const QString& frame)
    {
        container = frame;
        return *this;
    }
    ControlSpec& wrap()
    {
        wordWrap = true;
        return *this;
    }
    ControlSpec& every(int ms)
    {
        interval = ms;
        return *this;
    }
    ControlSpec& multiLine()
    {
        multiLineText = true;
        return *this;
    }
    ControlSpec& condensed()
    {
        condensedFace = true;
        return *this;
    }
    ControlSpec& dotted()
    {
        lineStyle = Qt::DotLine;
        return *this;
    }
    QString objectName() const { return index >= 0 ? name + u'_' + QString::number(index) : name; }
};

ControlSpec label(const QString& name, const QString& caption = {});
ControlSpec labelAt(const QString& name, int index, const QString& caption = {});
ControlSpec textBox(const QString& name);
ControlSpec button(const QString& name, const QString& caption);
ControlSpec checkBox(const QString& name, const QString& caption);
ControlSpec optionButton(const QString& name, const QString& caption);
ControlSpec frame(const QString& name, const QString& caption);
ControlSpec listBox(const QString& name);
ControlSpec comboBox(const QString& name);
ControlSpec listView(const QString& name);
ControlSpec image(const QString& name);
ControlSpec pictureBox(const QString& name);
ControlSpec line(const QString& name, double x1, double y1, double x2, double y2);
ControlSpec lineAt(const QString& name, int index, double x1, double y1, double x2, double y2);
ControlSpec timer(const QString& name);
// A control with no widget of its own (system information, a file dialog).
ControlSpec other(const QString& name);

// A straight line drawn on its window; its end points are in the window's
// coordinates, in twips.
class LineWidget : public QWidget {
    Q_OBJECT
public:
    explicit LineWidget(QWidget* parent);
    void setEnds(double x1, double y1, double x2, double y2);
    double x1() const { return x1_; }
    double y1() const { return y1_; }
    double x2() const { return x2_; }
    double y2() const { return y2_; }
    void setColor(const QColor& c);
    QColor color() const { return color_; }
    void setStyle(Qt::PenStyle style);
    Qt::PenStyle style() const { return style_; }
    // The share of its window's design size that a fitted window shows:
    // the ends stay as set, the line is drawn that much shorter.
    void setFit(double across, double down);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QPoint pixelsAt(double x, double y) const;
    void place();

    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    double across_ = 1, down_ = 1;
    QColor color_ = Qt::black;
    Qt::PenStyle style_ = Qt::SolidLine;
};

// Why a property could not be set, in words for the operator; empty when it
// was set. A refused property keeps its former value.
using Refusal = std::optional<QString>;

// The properties of a control that the scaling rules multiply.
enum class ControlProperty { Left, Top, Width, Height, FontSize };

// The largest font the windows are given, in points; a larger one is refused
// as the sign of a runaway factor.
constexpr double kMaxFontPoints = 2048.0;

class FormGeometry;

// A control of a built window: its kind, the object that shows it and its
// geometry in twips. The twips are kept here, not derived from pixels, so that
// repeated scaling does not accumulate rounding.
class Control {
public:
    Control(ControlKind kind, QObject* object, const ControlSpec& spec);

    ControlKind kind() const { return kind_; }
    QString name() const { return name_; }
    QObject* object() const { return object_; }
    QWidget* widget() const { return qobject_cast<QWidget*>(object_.data()); }

    bool hasGeometry() const;
    bool hasFont() const;
    double left() const { return left_; }
    double top() const { return top_; }
    double width() const { return width_; }
    double height() const { return height_; }
    void setLeft(double v);
    void setTop(double v);
    void setWidth(double v);
    void setHeight(double v);
    void setGeometry(double l, double t, double w, double h);

    double fontSize() const { return fontSize_; }
    void setFontSize(double points);
    void setFontName(const QString& family);

    // Lines.
    double x1() const;
    double y1() const;
    double x2() const;
    double y2() const;
    void setEnds(double x1, double y1, double x2, double y2);

    // List views: column widths in twips.
    int columnCount() const;
    double columnWidth(int column) const;
    void setColumnWidth(int column, double twips);

    // Checked access for the scaling rules. A property is refused when the
    // control's kind lacks it, when the control's widget no longer exists,
    // or when the value is not a finite number a widget can take (negative
    // sizes, fonts of 0 points or fewer or above kMaxFontPoints).
    bool has(ControlProperty p) const;
    double get(ControlProperty p) const;
    Refusal trySet(ControlProperty p, double value);
    Refusal trySetFontName(const QString& family);
    Refusal trySetEnds(double x1, double y1, double x2, double y2);
    Refusal trySetColumnWidth(int column, double twips);
    // Replaces the list view's column headers by these, texts and widths in
    // twips. The rows of the list stay when the number of columns does.
    Refusal trySetColumns(const QList<QPair<QString, double>>& columns);

    // Hands the objects that show some controls on among them: controls[i]
    // takes the object, the geometry and the font size that
    // controls[from[i]] had, and that object takes the name of controls[i].
    // For a row of like controls that follows a list moving along: each
    // item keeps the widget that draws it, so that only what changed is
    // drawn again. `from` must hold every index of `controls` once.
    static void reseat(const std::vector<Control*>& controls, const std::vector<int>& from);

private:
    friend class DesignedForm;
    void apply();
    double fontShare() const;
    Refusal refusalFor(ControlProperty p, double value) const;
    QTreeView* treeView() const;

    ControlKind kind_;
    QString name_;
    QPointer<QObject> object_;
    // The window, whose fit to the work area the pixels follow; the twips
    // stay as the rules set them.
    const FormGeometry* fit_ = nullptr;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    double fontSize_ = 0;
};

// The window's own twip geometry, kept as doubles like a control's.
//
// left() and top() are where the window's outer top-left corner goes: the
// window manager's frame, when there is one, starts there. width() and
// height() are the size the window's INSIDE is given (a main window's menu
// bar included), whatever frame the window manager draws around it: the
// frame adds to the outer size and never takes from the controls' room.
// innerWidth() and innerHeight() are the room of the controls in the same
// twips: the inside less a QMainWindow's menu bar.
//
// A window whose outer rectangle would not lie in the screen's work area is
// moved into it, and one still too large there is given a smaller inside,
// on which its controls are drawn that much smaller (their twips stay as the
// rules set them), so that it stays whole. The frame is known only once the
// window manager has framed the window; before that (and on platforms
// without one) it counts as nothing.
class FormGeometry {
public:
    FormGeometry() = default;
    ~FormGeometry();
    FormGeometry(const FormGeometry&) = delete;
    FormGeometry& operator=(const FormGeometry&) = delete;

    // `window` is the top-level widget, `fontSize` its design font size.
    void attach(QWidget* window, double fontSize);
    QWidget* window() const { return window_; }

    double left() const { return left_; }
    double top() const { return top_; }
    double width() const { return width_; }
    double height() const { return height_; }
    double innerWidth() const;
    double innerHeight() const;
    double fontSize() const { return fontSize_; }

    Refusal setLeft(double v);
    Refusal setTop(double v);
    Refusal setWidth(double v);
    Refusal setHeight(double v);
    Refusal setFontSize(double points);
    Refusal setFontName(const QString& family);
    // Places the window at its design rectangle (outer, twips).
    void setRect(double l, double t, double w, double h);

    void hide();
    void show();
    bool isVisible() const;

    // Called as the window is shown or moved: once the window manager has
    // framed it, the window is placed again so that it lies whole in the
    // work area with its frame. The operator's own moves and resizes are not
    // followed; the rules work from the rectangle they set.
    void followFrame();

    // The share of the design inside that a window fitted to the work area
    // shows, across and down (1 when it is not fitted): the controls are
    // drawn that much smaller, so that they stay inside. `follow` is told
    // when it changes.
    double fitAcross() const { return fitAcross_; }
    double fitDown() const { return fitDown_; }
    void onFit(std::function<void()> follow) { followFit_ = std::move(follow); }

private:
    // Where the window goes and the size of its inside, in pixels.
    struct Placement {
        QPoint at;
        QSize inside;
    };
    Placement placement() const;
    int menuPixels() const;
    QMargins framePixels() const;
    Refusal check(const char* property, double value, bool isSize) const;
    // Checks the value first; a refused one leaves the window as it was.
    Refusal setLength(double& length, const char* property, double v, bool isSize);
    void apply();

    QPointer<QWidget> window_;
    QPointer<QObject> frameWatcher_;
    QMargins appliedFrame_;
    std::function<void()> followFit_;
    double fitAcross_ = 1, fitDown_ = 1;
    double left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    double fontSize_ = 0;
};

// The controls of one window in design order. The window owns the widgets;
// this owns the bookkeeping.
class DesignedForm {
public:
    // Builds every control of the table as a child of `surface` (frames first
    // become parents of the controls naming them as container).
    void build(QWidget* surface, const std::vector<ControlSpec>& table, double designFontSize);

    // The window the controls were built on (the surface's top-level widget).
    FormGeometry& window() { return window_; }
    const FormGeometry& window() const { return window_; }

    std::vector<Control>& controls() { return controls_; }
    const std::vector<Control>& controls() const { return controls_; }
    // Told after the controls have been drawn again at a new fit of the
    // window: for a window that draws its own picture in their twips.
    void afterFit(std::function<void()> follow) { afterFit_ = std::move(follow); }
    // By name, through an index of the names the window was built with.
    Control* find(const QString& objectName);
    QWidget* widget(const QString& objectName);
    template<class T> T* get(const QString& objectName) { return qobject_cast<T*>(widget(objectName)); }

private:
    // Draws every control again at the window's fit.
    void fit();

    FormGeometry window_;
    std::vector<Control> controls_;
    // Name to place in controls_, made by build().
    QHash<QString, size_t> byName_;
    std::function<void()> afterFit_;
};

QFont designFont(double points, bool bold = false);

// What every designed window opens with: its object name and caption, the
// design font, and the controls of its table built on it. A window that sets
// its flags or its first size does so before this, as the build takes the
// window's size as it then stands.
void buildWindow(QWidget* window, DesignedForm& design, const QString& objectName, const QString& caption,
    const std::vector<ControlSpec>& table);

} // namespace platform

namespace platform {
// Text and background colours of a control, as the grid and message line use
// them: kept in the widget's palette so that a reader gets back what was set.
void setForeColor(QWidget* w, const QColor& c);
QColor foreColor(const QWidget* w);
void setBackColor(QWidget* w, const QColor& c);
QColor backColor(const QWidget* w);

// Colours stored in settings files are 24-bit values with red in the low byte.
inline qint32 toColorValue(const QColor& c)
{
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}
inline QColor fromColorValue(qint32 v)
{
    return QColor(v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff);
}
} // namespace platform
