/*
 * Builds windows from tables of control specs and keeps every control's geometry in twips and its
 * font size in points, so that a window can be scaled and fitted to the screen again and again.
 * DesignedForm::build makes one Qt object per spec, records a Control for it pointing at the
 * window's FormGeometry, and registers fit() with that geometry. When FormGeometry::apply finds
 * the window's inside smaller than the design asks for, the fraction changes and fit() re-applies
 * every control at that fraction. Stored values are converted to pixels afresh on each apply, so
 * rounding never accumulates. The try-setters return a Refusal message instead of setting a
 * property that is missing, whose widget is gone, or whose value is out of range.
 */
#include "platform/forms.h"

#include "platform/screen.h"
#include "platform/window_frame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Only kind, name and caption are filled; the other fields keep ControlSpec's defaults.
ControlSpec spec(ControlKind kind, const QString& name, const QString& caption = {})
{
    ControlSpec s;
    s.kind = kind;
    s.name = name;
    s.caption = caption;
    return s;
}

void setWidgetFontSize(QWidget* w, double points)
{
    QFont f = w->font();
    f.setPointSizeF(points);
    w->setFont(f);
}

void setWidgetFontFamily(QWidget* w, const QString& family)
{
    QFont f = w->font();
    f.setFamily(family);
    w->setFont(f);
}
} // namespace

// Each builder fills a spec for one kind; the indexed and line variants add the index or the four
// end points in twips.
ControlSpec label(const QString& name, const QString& caption)
{
    return spec(ControlKind::Label, name, caption);
}
ControlSpec labelAt(const QString& name, int index, const QString& caption)
{
    auto s = spec(ControlKind::Label, name, caption);
    s.index = index;
    return s;
}
ControlSpec textBox(const QString& name)
{
    return spec(ControlKind::TextBox, name);
}
ControlSpec button(const QString& name, const QString& caption)
{
    return spec(ControlKind::CommandButton, name, caption);
}
ControlSpec checkBox(const QString& name, const QString& caption)
{
    return spec(ControlKind::CheckBox, name, caption);
}
ControlSpec optionButton(const QString& name, const QString& caption)
{
    return spec(ControlKind::OptionButton, name, caption);
}
ControlSpec frame(const QString& name, const QString& caption)
{
    return spec(ControlKind::Frame, name, caption);
}
ControlSpec listBox(const QString& name)
{
    return spec(ControlKind::ListBox, name);
}
ControlSpec comboBox(const QString& name)
{
    return spec(ControlKind::ComboBox, name);
}
ControlSpec listView(const QString& name)
{
    return spec(ControlKind::ListView, name);
}
ControlSpec image(const QString& name)
{
    return spec(ControlKind::Image, name);
}
ControlSpec pictureBox(const QString& name)
{
    return spec(ControlKind::PictureBox, name);
}
ControlSpec line(const QString& name, double x1, double y1, double x2, double y2)
{
    auto s = spec(ControlKind::Line, name);
    s.x1 = x1, s.y1 = y1, s.x2 = x2, s.y2 = y2;
    return s;
}
ControlSpec lineAt(const QString& name, int index, double x1, double y1, double x2, double y2)
{
    auto s = line(name, x1, y1, x2, y2);
    s.index = index;
    return s;
}
ControlSpec timer(const QString& name)
{
    return spec(ControlKind::Timer, name);
}
ControlSpec other(const QString& name)
{
    return spec(ControlKind::Other, name);
}

// A size of zero or below falls back to 9.75 points.
QFont designFont(double points, bool bold)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(points > 0 ? points : 9.75);
    f.setBold(bold);
    return f;
}

// The window's own font is set before the controls are built, so controls that take no font of
// their own inherit the design font.
void buildWindow(QWidget* window, DesignedForm& design, const QString& objectName, const QString& caption,
    const std::vector<ControlSpec>& table)
{
    window->setObjectName(objectName);
    window->setWindowTitle(caption);
    window->setFont(designFont(kDesignFontPoints));
    design.build(window, table, kDesignFontPoints);
}

// ---- colours -------------------------------------------------------------

namespace {

// Whether the widget's own palette already gives every role `c` in every
// group. Labels and the message line are given their colour again and again,
// nearly always the one they have; a new palette costs more than the rest.
template<size_t N> bool paletteHas(const QWidget* w, const QPalette::ColorRole (&roles)[N], const QColor& c)
{
    // Each role must be set explicitly and equal `c` in all three groups; an inherited brush of
    // the right colour still counts as a miss.
    const QPalette& p = w->palette();
    for (const QPalette::ColorRole role : roles) {
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            if (!p.isBrushSet(group, role) || p.color(group, role) != c)
                return false;
        }
    }
    return true;
}

} // namespace

// Text, window text and button text are set together, so labels, edits and buttons all take the
// colour.
void setForeColor(QWidget* w, const QColor& c)
{
    constexpr QPalette::ColorRole roles[] = {QPalette::WindowText, QPalette::Text, QPalette::ButtonText};
    if (paletteHas(w, roles, c))
        return;
    QPalette p = w->palette();
    for (const QPalette::ColorRole role : roles)
        p.setColor(role, c);
    w->setPalette(p);
}

// Reads back only the window-text role, the first of the three set above.
QColor foreColor(const QWidget* w)
{
    return w->palette().color(QPalette::WindowText);
}

// The fill must already be on as well, since a palette alone paints no background without it.
void setBackColor(QWidget* w, const QColor& c)
{
    constexpr QPalette::ColorRole roles[] = {QPalette::Window, QPalette::Base, QPalette::Button};
    // The message line is given its colour on every key typed in the call
    // field.
    if (w->autoFillBackground() && paletteHas(w, roles, c))
        return;
    QPalette p = w->palette();
    for (const QPalette::ColorRole role : roles)
        p.setColor(role, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QColor backColor(const QWidget* w)
{
    return w->palette().color(QPalette::Window);
}

// ---- lines -----------------------------------------------------------------

LineWidget::LineWidget(QWidget* parent)
    : QWidget(parent)
{
    // Clicks pass through to whatever lies beneath, so a line drawn over other controls never
    // takes them.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Ends are in design twips; the widget's pixel place is recomputed at once from them and the
// current fit.
void LineWidget::setEnds(double x1, double y1, double x2, double y2)
{
    x1_ = x1, y1_ = y1, x2_ = x2, y2_ = y2;
    place();
}

// The fractions come from the window's FormGeometry and shrink the line along with the controls.
void LineWidget::setFit(double across, double down)
{
    across_ = across, down_ = down;
    place();
}

// Rounding is done after scaling: for example x 1000 twips at across 0.75 goes to
// twipsToPixels(750).
QPoint LineWidget::pixelsAt(double x, double y) const
{
    return {twipsToPixels(x * across_), twipsToPixels(y * down_)};
}

void LineWidget::place()
{
    // The widget covers the line's bounding box, one pixel wider each way so
    // that horizontal and vertical lines have something to paint on.
    const QPoint a = pixelsAt(x1_, y1_), b = pixelsAt(x2_, y2_);
    // Left and right, top and bottom are ordered so a line drawn right to left or upward still
    // gets a box of positive size.
    const int l = std::min(a.x(), b.x()), r = std::max(a.x(), b.x());
    const int t = std::min(a.y(), b.y()), bottom = std::max(a.y(), b.y());
    setGeometry(l, t, r - l + 1, bottom - t + 1);
    update();
}

void LineWidget::setColor(const QColor& c)
{
    color_ = c;
    update();
}

void LineWidget::setStyle(Qt::PenStyle style)
{
    style_ = style;
    update();
}

// The pen is one pixel wide in the stored colour and style.
void LineWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setPen(QPen(color_, 1, style_));
    // The ends are in the parent's pixels; subtracting the widget's position draws them in its own
    // coordinates.
    const QPoint origin = pos();
    p.drawLine(pixelsAt(x1_, y1_) - origin, pixelsAt(x2_, y2_) - origin);
}

// ---- controls -------------------------------------------------------------

Control::Control(ControlKind kind, QObject* object, const ControlSpec& spec)
    : kind_(kind)
    , name_(spec.objectName())
    , object_(object)
    , left_(spec.left)
    , top_(spec.top)
    , width_(spec.width)
    , height_(spec.height)
    , fontSize_(spec.fontSize)
{
}

// Gives control i the object and stored geometry that control from[i] had; an entry equal to its
// index leaves that control alone.
void Control::reseat(const std::vector<Control*>& controls, const std::vector<int>& from)
{
    struct Seat {
        QPointer<QObject> object;
        double left, top, width, height, fontSize;
    };
    // Every seat is copied before any is overwritten, so a swap such as from = {1, 0} reads each
    // control's old values, not the one just written.
    std::vector<Seat> seats;
    seats.reserve(controls.size());
    for (const Control* c : controls)
        seats.push_back({c->object_, c->left_, c->top_, c->width_, c->height_, c->fontSize_});
    for (size_t i = 0; i < controls.size(); ++i) {
        const int j = from[i];
        if (j == int(i))
            continue;
        Control& c = *controls[i];
        const Seat& s = seats[size_t(j)];
        c.object_ = s.object;
        c.left_ = s.left;
        c.top_ = s.top;
        c.width_ = s.width;
        c.height_ = s.height;
        c.fontSize_ = s.fontSize;
        // The name stays with the Control, so the moved object is renamed to match the control
        // that now holds it.
        if (c.object_)
            c.object_->setObjectName(c.name_);
    }
}

// Lines are placed by their end points, and timers and plain objects have no widget to place.
bool Control::hasGeometry() const
{
    return kind_ != ControlKind::Line && kind_ != ControlKind::Timer && kind_ != ControlKind::Other;
}

// An image is sized but takes no font.
bool Control::hasFont() const
{
    return hasGeometry() && kind_ != ControlKind::Image;
}

// Does nothing for a control without a widget or without geometry; a control with no window
// geometry attached scales by 1.
void Control::apply()
{
    QWidget* w = widget();
    if (!w || !hasGeometry())
        return;
    const double across = fit_ ? fit_->fitAcross() : 1, down = fit_ ? fit_->fitDown() : 1;
    // Width and height come from the rounded far edges minus the rounded near edges, so two
    // controls that meet in twips also meet in pixels.
    const int l = twipsToPixels(left_ * across);
    const int t = twipsToPixels(top_ * down);
    w->setGeometry(
        l, t, twipsToPixels((left_ + width_) * across) - l, twipsToPixels((top_ + height_) * down) - t);
}

// The smaller of the two fractions, so text shrinks no less than the tighter direction does.
double Control::fontShare() const
{
    return fit_ ? std::min(fit_->fitAcross(), fit_->fitDown()) : 1.0;
}

void Control::setLeft(double v)
{
    left_ = v;
    apply();
}
void Control::setTop(double v)
{
    top_ = v;
    apply();
}
void Control::setWidth(double v)
{
    width_ = v;
    apply();
}
void Control::setHeight(double v)
{
    height_ = v;
    apply();
}
void Control::setGeometry(double l, double t, double w, double h)
{
    left_ = l, top_ = t, width_ = w, height_ = h;
    apply();
}

// The unscaled points are kept and the widget gets points times the share, at least 1: 12 points
// at across 0.75 and down 0.9 shows 9 points.
void Control::setFontSize(double points)
{
    fontSize_ = points;
    if (QWidget* w = widget())
        setWidgetFontSize(w, std::max(1.0, points * fontShare()));
}

// Only the widget's font family changes; nothing is stored, so a later fit keeps whatever family
// the widget has.
void Control::setFontName(const QString& family)
{
    if (QWidget* w = widget())
        setWidgetFontFamily(w, family);
}

// Each end-point getter answers 0 when the object is not a LineWidget or is gone.
double Control::x1() const
{
    auto* l = qobject_cast<LineWidget*>(object_.data());
    return l ? l->x1() : 0;
}
double Control::y1() const
{
    auto* l = qobject_cast<LineWidget*>(object_.data());
    return l ? l->y1() : 0;
}
double Control::x2() const
{
    auto* l = qobject_cast<LineWidget*>(object_.data());
    return l ? l->x2() : 0;
}
double Control::y2() const
{
    auto* l = qobject_cast<LineWidget*>(object_.data());
    return l ? l->y2() : 0;
}
void Control::setEnds(double x1, double y1, double x2, double y2)
{
    if (auto* l = qobject_cast<LineWidget*>(object_.data()))
        l->setEnds(x1, y1, x2, y2);
}

QTreeView* Control::treeView() const
{
    return qobject_cast<QTreeView*>(object_.data());
}

// A list view without a model counts no columns, even if its header has sections.
int Control::columnCount() const
{
    QTreeView* v = treeView();
    return v && v->model() ? v->header()->count() : 0;
}

// Kept twip widths win over the header's pixels, so a width read back after a fit is the design
// value, not a rounded one.
double Control::columnWidth(int column) const
{
    QTreeView* v = treeView();
    if (!v)
        return 0;
    const QVariant kept = v->property("twipColumnWidths");
    const auto widths = kept.value<QList<double>>();
    if (column < widths.size())
        return widths[column];
    // A column past the kept list is read from the header and converted, possibly already scaled
    // by the fit.
    return pixelsToTwips(v->header()->sectionSize(column));
}

// Missing kept widths below `column` are filled from the header's current pixels before this
// column's twips are stored.
void Control::setColumnWidth(int column, double twips)
{
    QTreeView* v = treeView();
    if (!v)
        return;
    auto widths = v->property("twipColumnWidths").value<QList<double>>();
    while (widths.size() <= column)
        widths.append(pixelsToTwips(v->header()->sectionSize(int(widths.size()))));
    widths[column] = twips;
    // Storing twips on the view is what lets fit() reapply each column from its design width every
    // time.
    v->setProperty("twipColumnWidths", QVariant::fromValue(widths));
    // The pixel width shrinks with the window's across fraction, as left edges and widths do.
    v->header()->resizeSection(column, twipsToPixels(twips * (fit_ ? fit_->fitAcross() : 1)));
}

// ---- checked access for the scaling rules -------------------------------------

namespace {

// Beyond this a twip value no longer fits a widget's pixel geometry.
constexpr double kMaxTwips = double(QWIDGETSIZE_MAX) * kTwipsPerPixel;

// Gives the words used in refusal messages; an unknown value gives an empty name.
QString propertyName(ControlProperty p)
{
    switch (p) {
    case ControlProperty::Left:
        return QStringLiteral("left edge");
    case ControlProperty::Top:
        return QStringLiteral("top edge");
    case ControlProperty::Width:
        return QStringLiteral("width");
    case ControlProperty::Height:
        return QStringLiteral("height");
    case ControlProperty::FontSize:
        return QStringLiteral("font size");
    }
    return {};
}

// Sizes must also be zero or more; positions may be negative down to the same bound.
bool validLength(double v, bool isSize)
{
    return std::isfinite(v) && std::abs(v) <= kMaxTwips && (!isSize || v >= 0);
}
// Zero and negative sizes are refused as well as ones past kMaxFontPoints.
bool validFontSize(double v)
{
    return std::isfinite(v) && v > 0 && v <= kMaxFontPoints;
}

// Ten significant digits show the refused value without the noise of a full double.
QString invalidValue(const QString& property, const QString& owner, double value)
{
    return QStringLiteral("Invalid property value: %1 cannot be %2 for %3.")
        .arg(property, QString::number(value, 'g', 10), owner);
}

QString gone(const QString& owner)
{
    return QStringLiteral("The control %1 no longer exists.").arg(owner);
}

} // namespace

// A font needs a font-bearing kind; any other property needs geometry.
bool Control::has(ControlProperty p) const
{
    return p == ControlProperty::FontSize ? hasFont() : hasGeometry();
}

double Control::get(ControlProperty p) const
{
    switch (p) {
    case ControlProperty::Left:
        return left_;
    case ControlProperty::Top:
        return top_;
    case ControlProperty::Width:
        return width_;
    case ControlProperty::Height:
        return height_;
    case ControlProperty::FontSize:
        return fontSize_;
    }
    return 0;
}

// Checks run in a fixed order: a missing property is reported before a widget that is gone, and
// that before a bad value.
Refusal Control::refusalFor(ControlProperty p, double value) const
{
    if (!has(p))
        return QStringLiteral("The control %1 has no %2.").arg(name_, propertyName(p));
    if (!widget())
        return gone(name_);
    // Width and height are sizes and may not be negative; left and top may.
    const bool ok = p == ControlProperty::FontSize
        ? validFontSize(value)
        : validLength(value, p == ControlProperty::Width || p == ControlProperty::Height);
    if (!ok)
        return invalidValue(propertyName(p), name_, value);
    return std::nullopt;
}

// The stored value changes only after the check passes; a refused value leaves the control exactly
// as it was.
Refusal Control::trySet(ControlProperty p, double value)
{
    if (Refusal r = refusalFor(p, value))
        return r;
    switch (p) {
    case ControlProperty::Left:
        setLeft(value);
        break;
    case ControlProperty::Top:
        setTop(value);
        break;
    case ControlProperty::Width:
        setWidth(value);
        break;
    case ControlProperty::Height:
        setHeight(value);
        break;
    case ControlProperty::FontSize:
        setFontSize(value);
        break;
    }
    return std::nullopt;
}

// The check is made with the current size, or 1 when none is set, so a control without a stored
// size can still take a name; what is tested is that it has a font and still lives.
Refusal Control::trySetFontName(const QString& family)
{
    if (Refusal r = refusalFor(ControlProperty::FontSize, fontSize_ > 0 ? fontSize_ : 1))
        return r;
    setFontName(family);
    return std::nullopt;
}

// Valid only on lines; all four values are checked before any is set, so a refused line keeps its
// old ends.
Refusal Control::trySetEnds(double x1, double y1, double x2, double y2)
{
    if (kind_ != ControlKind::Line)
        return QStringLiteral("The control %1 has no end points.").arg(name_);
    if (!object_)
        return gone(name_);
    // End points may be negative, like left and top.
    for (double v : {x1, y1, x2, y2}) {
        if (!validLength(v, false))
            return invalidValue(QStringLiteral("an end point"), name_, v);
    }
    setEnds(x1, y1, x2, y2);
    return std::nullopt;
}

// The message numbers columns from 1, so column 0 is reported as column 1.
Refusal Control::trySetColumnWidth(int column, double twips)
{
    if (kind_ != ControlKind::ListView)
        return QStringLiteral("The control %1 has no columns.").arg(name_);
    if (!treeView())
        return gone(name_);
    if (column < 0 || column >= columnCount())
        return QStringLiteral("The list %1 has no column %2.").arg(name_).arg(column + 1);
    if (!validLength(twips, true))
        return invalidValue(QStringLiteral("a column width"), name_, twips);
    setColumnWidth(column, twips);
    return std::nullopt;
}

// Every width is checked before the model is touched, so a bad width changes nothing.
Refusal Control::trySetColumns(const QList<QPair<QString, double>>& columns)
{
    if (kind_ != ControlKind::ListView)
        return QStringLiteral("The control %1 has no columns.").arg(name_);
    QTreeView* v = treeView();
    if (!v)
        return gone(name_);
    for (const auto& c : columns) {
        if (!validLength(c.second, true))
            return invalidValue(QStringLiteral("a column width"), name_, c.second);
    }
    // A view without a model gets a standard one owned by the view.
    QAbstractItemModel* m = v->model();
    if (!m) {
        m = new QStandardItemModel(0, 0, v);
        v->setModel(m);
    }
    const int n = int(columns.size());
    // When the count differs, every column is removed and the new number inserted; an equal count
    // keeps the model's columns and their contents.
    if (m->columnCount() != n) {
        if (m->columnCount() > 0 && !m->removeColumns(0, m->columnCount()))
            return QStringLiteral("The columns of %1 cannot be removed.").arg(name_);
        if (n > 0 && !m->insertColumns(0, n))
            return QStringLiteral("Columns cannot be added to %1.").arg(name_);
    }
    // Kept widths are cleared so each column below is stored afresh in order, the list growing by
    // one per pass.
    v->setProperty("twipColumnWidths", QVariant::fromValue(QList<double>()));
    for (int i = 0; i < n; ++i) {
        // A list whose model already shows the text need not take it again.
        if (m->headerData(i, Qt::Horizontal).toString() != columns[i].first
            && !m->setHeaderData(i, Qt::Horizontal, columns[i].first))
            return QStringLiteral("The column %1 of %2 cannot take its text.").arg(i + 1).arg(name_);
        // A refused header stops the loop with earlier columns already given text and width.
        setColumnWidth(i, columns[i].second);
    }
    return std::nullopt;
}

// ---- the window's own geometry ------------------------------------------------

FormGeometry::~FormGeometry()
{
    // The watcher is held by a guarded pointer, so one that is already gone deletes nothing.
    delete frameWatcher_.data();
}

// Attaching again drops the old frame watcher first, so only one watcher ever calls followFrame
// for this geometry.
void FormGeometry::attach(QWidget* window, double fontSize)
{
    delete frameWatcher_.data();
    window_ = window;
    fontSize_ = fontSize;
    if (!window)
        return;
    // Only a top-level window has a frame to follow; a widget inside another has none.
    if (window->isWindow())
        frameWatcher_ = watchWindowFrame(window, [this] { followFrame(); });
    // The stored geometry starts from the window's present pixels, converted to twips, and the fit
    // fractions start at 1.
    left_ = pixelsToTwips(window->x());
    top_ = pixelsToTwips(window->y());
    width_ = pixelsToTwips(window->width());
    height_ = pixelsToTwips(window->height());
    fitAcross_ = fitDown_ = 1;
    // A size of zero or less leaves the window's font as it is.
    if (fontSize > 0) {
        QFont f = window->font();
        f.setPointSizeF(fontSize);
        window->setFont(f);
    }
    // The window's own font follows the scale while menus are not scaled, so
    // a main window's menu bar keeps the font it has now instead of
    // inheriting the window's.
    if (auto* mw = qobject_cast<QMainWindow*>(window)) {
        // Setting each attribute to its current value marks it as the bar's own, so a later change
        // of the window's font no longer reaches it.
        if (QWidget* bar = mw->menuWidget()) {
            QFont f = bar->font();
            f.setFamily(f.family());
            f.setPointSizeF(f.pointSizeF());
            f.setWeight(f.weight());
            bar->setFont(f);
        }
    }
}

QMargins FormGeometry::framePixels() const
{
    return windowFrame(window_);
}

// A bar hidden on purpose takes no room; one not yet shown is counted by its size hint, since its
// height is not settled until then.
int FormGeometry::menuPixels() const
{
    if (auto* mw = qobject_cast<QMainWindow*>(window_.data())) {
        if (QWidget* bar = mw->menuWidget(); bar && !bar->isHidden())
            return bar->isVisible() ? bar->height() : bar->sizeHint().height();
    }
    return 0;
}

// Turns stored twips into an outer position and inside size, fitted to the work area for top-level
// windows and left as computed for child widgets.
FormGeometry::Placement FormGeometry::placement() const
{
    const int l = twipsToPixels(left_);
    const int t = twipsToPixels(top_);
    Placement p {{l, t},
        {std::max(0, twipsToPixels(left_ + width_) - l), std::max(0, twipsToPixels(top_ + height_) - t)}};
    // A child widget or a window not yet attached is placed exactly as stored.
    if (!window_ || !window_->isWindow())
        return p;
    // The frame goes around the inside; what does not fit the work area
    // with it is taken from the inside, and the whole is moved into the area.
    // The window's left and top count from the work area's corner, which a
    // desktop panel at the top or at the left moves off the screen's.
    const QMargins frame = framePixels();
    const QRect area = screen().workAreaPixels(window_);
    const int frameWidth = frame.left() + frame.right();
    const int frameHeight = frame.top() + frame.bottom();
    // The inside never exceeds what the area leaves beside the frame and never drops below 1
    // pixel: an area 1000 wide with a 10-pixel frame caps the inside at 990.
    p.inside = p.inside.boundedTo(
        QSize(std::max(1, area.width() - frameWidth), std::max(1, area.height() - frameHeight)));
    // The left is clamped so the frame and inside stay within the area, then offset by the area's
    // own corner.
    p.at.setX(area.x() + std::clamp(l, 0, std::max(0, area.width() - frameWidth - p.inside.width())));
    p.at.setY(area.y() + std::clamp(t, 0, std::max(0, area.height() - frameHeight - p.inside.height())));
    return p;
}

// The whole stored width is inside room, since no menu bar takes width.
double FormGeometry::innerWidth() const
{
    return width_;
}

// The menu bar's height is taken off, so controls scale by the room below it.
double FormGeometry::innerHeight() const
{
    return height_ - pixelsToTwips(menuPixels());
}

// The owner in a message is the window's object name, or "the window" once the window is gone.
Refusal FormGeometry::check(const char* property, double value, bool isSize) const
{
    const QString owner = window_ ? window_->objectName() : QStringLiteral("the window");
    if (!window_)
        return gone(owner);
    if (!validLength(value, isSize))
        return invalidValue(QString::fromLatin1(property), owner, value);
    return std::nullopt;
}

// Placement is redone only when a shown window's frame differs from the one last applied, so a
// frame change that apply itself causes does not repeat.
void FormGeometry::followFrame()
{
    if (window_ && window_->isVisible() && framePixels() != appliedFrame_)
        apply();
}

// Nothing happens once the window is gone.
void FormGeometry::apply()
{
    if (!window_)
        return;
    // The frame is read before placement, and the same reading both places the window and is
    // compared by followFrame later.
    appliedFrame_ = framePixels();
    const Placement p = placement();
    // A window of fixed size stays fixed, at the new size.
    if (window_->minimumSize() == window_->maximumSize())
        window_->setFixedSize(p.inside);
    if (window_->isWindow() && window_->testAttribute(Qt::WA_WState_Created)) {
        // The inside goes inside the frame just read: move() would place
        // the window by the widget's own copy of the frame, which may be
        // older.
        const QMargins& frame = appliedFrame_;
        window_->setGeometry(QRect(p.at + QPoint(frame.left(), frame.top()), p.inside));
    } else {
        // move() places a top-level window by its frame, once there is one;
        // resize() sets the size inside the frame.
        window_->move(p.at);
        window_->resize(p.inside);
    }

    // The controls' room is the inside less the menu bar; a fitted window
    // gives them a part of what the design gives.
    const int menu = menuPixels();
    // Design sizes in pixels come from rounded edges as in Control::apply, the menu bar taken from
    // the height.
    const int designedWidth = twipsToPixels(left_ + width_) - twipsToPixels(left_);
    const int designedHeight = twipsToPixels(top_ + height_) - twipsToPixels(top_) - menu;
    // A fraction below 1 only when the window got less room than the design: an inside of 600
    // against 800 designed gives 0.75; room to spare gives 1.
    const auto share = [](int fitted, int designed) {
        return fitted > 0 && designed > fitted ? double(fitted) / designed : 1.0;
    };
    const double across = share(p.inside.width(), designedWidth);
    const double down = share(p.inside.height() - menu, designedHeight);
    // The fit callback runs only when a fraction changes, so placing a window again at the same
    // size does not refit every control.
    if (across != fitAcross_ || down != fitDown_) {
        fitAcross_ = across, fitDown_ = down;
        if (followFit_)
            followFit_();
    }
}

// A refused value leaves the stored length and the window untouched.
Refusal FormGeometry::setLength(double& length, const char* property, double v, bool isSize)
{
    if (Refusal r = check(property, v, isSize))
        return r;
    length = v;
    apply();
    return std::nullopt;
}

Refusal FormGeometry::setLeft(double v)
{
    return setLength(left_, "left edge", v, false);
}

Refusal FormGeometry::setTop(double v)
{
    return setLength(top_, "top edge", v, false);
}

Refusal FormGeometry::setWidth(double v)
{
    return setLength(width_, "width", v, true);
}

Refusal FormGeometry::setHeight(double v)
{
    return setLength(height_, "height", v, true);
}

// Unlike a control's font, the window's font is set at the stored size without the fit fraction.
Refusal FormGeometry::setFontSize(double points)
{
    const QString owner = window_ ? window_->objectName() : QString();
    if (!window_)
        return gone(owner);
    if (!validFontSize(points))
        return invalidValue(QStringLiteral("font size"), owner, points);
    fontSize_ = points;
    setWidgetFontSize(window_, points);
    return std::nullopt;
}

Refusal FormGeometry::setFontName(const QString& family)
{
    if (!window_)
        return gone(QString());
    setWidgetFontFamily(window_, family);
    return std::nullopt;
}

// Sets all four without checks and applies once, so the window is placed a single time.
void FormGeometry::setRect(double l, double t, double w, double h)
{
    left_ = l, top_ = t, width_ = w, height_ = h;
    apply();
}

void FormGeometry::hide()
{
    if (window_)
        window_->hide();
}

void FormGeometry::show()
{
    if (window_)
        window_->show();
}

// False once the window is gone as well as while it is hidden.
bool FormGeometry::isVisible() const
{
    return window_ && window_->isVisible();
}

// ---- building ---------------------------------------------------------------

namespace {
// Every object is created with `parent`, which owns it; timers and plain objects are not widgets
// and take no geometry.
QObject* createControl(const ControlSpec& s, QWidget* parent)
{
    switch (s.kind) {
    case ControlKind::Label: {
        auto* l = new QLabel(s.caption, parent);
        l->setAlignment(s.alignment);
        // Plain text, so a caption is shown as written and never read as markup.
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(s.wordWrap);
        return l;
    }
    case ControlKind::TextBox: {
        if (s.multiLineText) {
            auto* t = new QPlainTextEdit(s.caption, parent);
            t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            return t;
        }
        auto* e = new QLineEdit(parent);
        e->setText(s.caption);
        if (s.maxLength > 0)
            e->setMaxLength(s.maxLength);
        return e;
    }
    case ControlKind::CommandButton:
        return new QPushButton(s.caption, parent);
    case ControlKind::CheckBox:
        return new QCheckBox(s.caption, parent);
    case ControlKind::OptionButton:
        return new QRadioButton(s.caption, parent);
    case ControlKind::Frame:
        return new QGroupBox(s.caption, parent);
    case ControlKind::ListBox:
        return new QListWidget(parent);
    // Editable so the caption can stand in the edit field without being an item of the list.
    case ControlKind::ComboBox: {
        auto* c = new QComboBox(parent);
        c->setEditable(true);
        c->setEditText(s.caption);
        return c;
    }
    // Configured as a flat list of whole rows, one selected at a time and not editable in place;
    // sections keep the widths set on them.
    case ControlKind::ListView: {
        auto* v = new QTreeView(parent);
        v->setRootIsDecorated(false);
        v->setUniformRowHeights(true);
        v->setItemsExpandable(false);
        v->setAllColumnsShowFocus(true);
        v->setSelectionBehavior(QAbstractItemView::SelectRows);
        v->setSelectionMode(QAbstractItemView::SingleSelection);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->header()->setStretchLastSection(false);
        v->header()->setSectionsMovable(false);
        return v;
    }
    // Both kinds are labels whose picture is stretched to the label's size.
    case ControlKind::Image:
    case ControlKind::PictureBox: {
        auto* l = new QLabel(parent);
        l->setScaledContents(true);
        return l;
    }
    case ControlKind::Line:
        return new LineWidget(parent);
    case ControlKind::Timer: {
        auto* t = new QTimer(parent);
        t->setInterval(s.interval);
        return t;
    }
    case ControlKind::Other:
        return new QObject(parent);
    }
    return nullptr;
}
} // namespace

// Rebuilding clears the previous controls and the name index; the window's geometry is reattached
// to the surface's top-level window.
void DesignedForm::build(QWidget* surface, const std::vector<ControlSpec>& table, double designFontSize)
{
    window_.attach(surface->window(), designFontSize);
    // Every change of the window's fit fractions re-applies all controls through fit().
    window_.onFit([this] { fit(); });
    controls_.clear();
    byName_.clear();
    controls_.reserve(table.size());
    std::vector<std::pair<int, QWidget*>> tabChain;
    for (const ControlSpec& s : table) {
        QWidget* parent = surface;
        // A container is looked up among controls already built, so it must come earlier in the
        // table; one not found leaves the control on the surface.
        if (!s.container.isEmpty()) {
            if (QWidget* c = widget(s.container))
                parent = c;
        }
        // The object is named from the spec before the Control record is made from it.
        QObject* o = createControl(s, parent);
        o->setObjectName(s.objectName());
        Control c(s.kind, o, s);
        // Each control refers to the window's geometry for its fit fractions.
        c.fit_ = &window_;
        if (auto* w = qobject_cast<QWidget*>(o)) {
            if (s.kind == ControlKind::Line) {
                auto* line = static_cast<LineWidget*>(w);
                line->setEnds(s.x1, s.y1, s.x2, s.y2);
                if (s.foreground.isValid())
                    line->setColor(s.foreground);
                line->setStyle(s.lineStyle);
            } else {
                // A spec without its own size takes the design size, and that unscaled size is
                // what later scaling multiplies.
                const double pt = s.fontSize > 0 ? s.fontSize : designFontSize;
                QFont f = designFont(pt, s.bold);
                // Later scaling changes the size and keeps the face.
                if (s.condensedFace)
                    f.setStretch(QFont::Condensed);
                w->setFont(f);
                // Font size is set before geometry; both go through the fit fractions at once.
                c.setFontSize(pt);
                c.setGeometry(s.left, s.top, s.width, s.height);
            }
            if (!s.toolTip.isEmpty())
                w->setToolTip(s.toolTip);
            if (s.foreground.isValid())
                setForeColor(w, s.foreground);
            if (s.background.isValid())
                setBackColor(w, s.background);
            w->setEnabled(s.enabled);
            // Controls with a tab index join the tab chain; focusable ones without one take focus
            // only by click, so Tab skips them.
            if (s.tabIndex >= 0)
                tabChain.emplace_back(s.tabIndex, w);
            else if (s.kind != ControlKind::Label && s.kind != ControlKind::Line
                && s.kind != ControlKind::Image)
                w->setFocusPolicy(Qt::ClickFocus);
            // Hidden only when the spec says so; visible specs keep Qt's default.
            if (!s.visible)
                w->setHidden(true);
        }
        // The first of two controls of one name is the one a search finds.
        if (!byName_.contains(c.name_))
            byName_.insert(c.name_, controls_.size());
        controls_.push_back(std::move(c));
    }
    // A stable sort keeps equal indices in table order: indices 2, 0, 2 chain the second spec,
    // then the first, then the third.
    std::stable_sort(
        tabChain.begin(), tabChain.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 1; i < tabChain.size(); ++i)
        QWidget::setTabOrder(tabChain[i - 1].second, tabChain[i].second);
}

// Reapplies every control from its stored twips and points at the window's current fractions, then
// calls the after-fit hook.
void DesignedForm::fit()
{
    for (Control& c : controls_) {
        // Lines take the fractions directly and have no geometry to apply, so they go no further.
        if (auto* line = qobject_cast<LineWidget*>(c.object()))
            line->setFit(window_.fitAcross(), window_.fitDown());
        if (!c.hasGeometry())
            continue;
        c.apply();
        // Re-setting the stored size applies the current font share; controls without a stored
        // size keep their widget font.
        if (c.hasFont() && c.fontSize() > 0)
            c.setFontSize(c.fontSize());
        // Each column is reset from its kept twip width, so repeated fits scale from the design
        // value.
        for (int col = 0; col < c.columnCount(); ++col)
            c.setColumnWidth(col, c.columnWidth(col));
    }
    if (afterFit_)
        afterFit_();
}

// Returns the first control with that name, or null when none has it.
Control* DesignedForm::find(const QString& objectName)
{
    // The index is checked against the control it names: a caller may have
    // changed the list of controls since it was made, and then the search
    // goes through them all.
    if (const auto it = byName_.constFind(objectName); it != byName_.cend()) {
        if (*it < controls_.size() && controls_[*it].name_ == objectName)
            return &controls_[*it];
    }
    for (Control& c : controls_) {
        if (c.name_ == objectName)
            return &c;
    }
    return nullptr;
}

// Null for an unknown name, and for a control whose object is not a widget or is gone.
QWidget* DesignedForm::widget(const QString& objectName)
{
    Control* c = find(objectName);
    return c ? c->widget() : nullptr;
}

} // namespace platform
