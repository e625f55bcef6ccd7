#pragma once
// Windows are laid out from design tables in twips (1/15 pixel on the design
// screen of 9600 x 7200 twips). A design table lists every control of a window
// in its fixed order with its kind; the scaling routines walk that order.

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

class QTreeView;

namespace platform {

constexpr double kTwipsPerPixel = 15.0;
constexpr double kDesignWidth = 9600.0;
constexpr double kDesignHeight = 7200.0;

inline int twipsToPixels(double twips) { return qRound(twips / kTwipsPerPixel); }
inline double pixelsToTwips(int pixels) { return pixels * kTwipsPerPixel; }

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
    QString objectName() const { return index >= 0 ? name + '_' + QString::number(index) : name; }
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

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0;
    QColor color_ = Qt::black;
};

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

private:
    void apply();
    QTreeView* treeView() const;

    ControlKind kind_;
    QString name_;
    QPointer<QObject> object_;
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

    std::vector<Control>& controls() { return controls_; }
    const std::vector<Control>& controls() const { return controls_; }
    Control* find(const QString& objectName);
    QWidget* widget(const QString& objectName);
    template<class T> T* get(const QString& objectName) { return qobject_cast<T*>(widget(objectName)); }

private:
    std::vector<Control> controls_;
};

QFont designFont(double points, bool bold = false);

} // namespace platform

namespace platform {
// Text and background colours of a control, as the grid and message line use
// them: kept in the widget's palette so that a reader gets back what was set.
void setForeColor(QWidget* w, const QColor& c);
QColor foreColor(const QWidget* w);
void setBackColor(QWidget* w, const QColor& c);
QColor backColor(const QWidget* w);

// Colours stored in settings files are 24-bit values with red in the low byte.
inline qint32 toColorValue(const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); }
inline QColor fromColorValue(qint32 v) { return QColor(v & 0xff, (v >> 8) & 0xff, (v >> 16) & 0xff); }
} // namespace platform
