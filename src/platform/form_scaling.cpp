#include "platform/form_scaling.h"

#include "platform/prompts.h"
#include "platform/screen.h"

#include <algorithm>

namespace platform {

namespace {

bool touches(ControlScaling::Kinds kinds, ControlKind kind)
{
    switch (kinds) {
    case ControlScaling::Kinds::Dialog:
        switch (kind) {
        case ControlKind::ListBox:
        case ControlKind::CommandButton:
        case ControlKind::TextBox:
        case ControlKind::Label:
        case ControlKind::ComboBox:
        case ControlKind::Image:
        case ControlKind::CheckBox:
        case ControlKind::OptionButton:
        case ControlKind::Frame:
        case ControlKind::ListView:
            return true;
        default:
            return false;
        }
    case ControlScaling::Kinds::MainWindow:
        return kind == ControlKind::ListView || kind == ControlKind::CommandButton
            || kind == ControlKind::TextBox || kind == ControlKind::Label;
    case ControlScaling::Kinds::Any:
        return true;
    }
    return false;
}

double factorFor(const ControlScaling& how, ControlProperty p)
{
    switch (p) {
    case ControlProperty::Left:
    case ControlProperty::Width:
        return how.widthFactor;
    case ControlProperty::Top:
    case ControlProperty::Height:
        return how.heightFactor;
    case ControlProperty::FontSize:
        return how.fontFactor;
    }
    return 1;
}

// The smaller of two factors; the first when they are equal.
double smaller(double a, double b)
{
    return b < a ? b : a;
}

// A division that fails as the arithmetic of the window rules does.
Refusal divide(double numerator, double denominator, double& result)
{
    if (denominator == 0)
        return QStringLiteral("Division by zero.");
    result = numerator / denominator;
    return std::nullopt;
}

// Keeps the first refusal of a walk that stops at it; a walk that passes
// over failures keeps none.
class Steps {
public:
    explicit Steps(bool passOver)
        : passOver_(passOver)
    {
    }
    // false once the walk has to stop.
    bool operator()(Refusal r)
    {
        if (r && !passOver_)
            failure_ = std::move(r);
        return !failure_;
    }
    const Refusal& failure() const { return failure_; }

private:
    bool passOver_;
    Refusal failure_;
};

} // namespace

Refusal scaleControls(DesignedForm& form, const ControlScaling& how)
{
    Steps step(how.passOverFailures);
    std::vector<Control>& controls = form.controls();
    const size_t count = controls.size();
    for (size_t i = 0; i < count; ++i) {
        Control& c = controls[i];
        if (c.kind() == ControlKind::Line) {
            if (!step(c.trySetEnds(c.x1() * how.widthFactor, c.y1() * how.heightFactor,
                    c.x2() * how.widthFactor, c.y2() * how.heightFactor)))
                return step.failure();
            continue;
        }
        if (!touches(how.kinds, c.kind()))
            continue;
        for (ControlProperty p : how.order) {
            if (p == ControlProperty::Height && how.keepComboHeight && c.kind() == ControlKind::ComboBox)
                continue;
            // Images and the other font-less kinds are sized but keep no font.
            if (p == ControlProperty::FontSize && !c.hasFont())
                continue;
            if (how.kinds == ControlScaling::Kinds::Any && !c.has(p))
                continue;
            if (p == ControlProperty::FontSize && !how.fontName.isEmpty()) {
                if (!step(c.trySetFontName(how.fontName)))
                    return step.failure();
            }
            if (!step(c.trySet(p, c.get(p) * factorFor(how, p))))
                return step.failure();
        }
        if (how.scaleListColumns && c.kind() == ControlKind::ListView) {
            const int columns = c.columnCount();
            for (int col = 0; col < columns; ++col) {
                if (!step(c.trySetColumnWidth(col, c.columnWidth(col) * how.widthFactor)))
                    return step.failure();
            }
        }
    }
    return step.failure();
}

void showFormResizeError(const QString& description)
{
    prompts().messageBox(description, QStringLiteral("Form Resize Error"), MsgButtons::OK);
}

Refusal scaleToScreen(DesignedForm& form, const ScreenScaling& how)
{
    FormGeometry& w = form.window();
    const QSizeF screenSize = screen().sizeTwips();
    const double widthFactor = screenSize.width() / kDesignWidth;
    const double heightFactor = screenSize.height() / kDesignHeight;
    // The window is sized and placed before any control is touched.
    if (Refusal r = w.setWidth(w.width() / kDesignWidth * screenSize.width()))
        return r;
    if (Refusal r = w.setHeight(w.height() / kDesignHeight * screenSize.height()))
        return r;
    if (Refusal r = w.setLeft((screenSize.width() - w.width()) / 2))
        return r;
    if (Refusal r = w.setTop((screenSize.height() - w.height()) / 2 - how.lift))
        return r;
    if (Refusal r = w.setFontSize(w.fontSize() * (how.windowFontByWidth ? widthFactor : heightFactor)))
        return r;

    ControlScaling controls;
    controls.kinds = ControlScaling::Kinds::Dialog;
    controls.widthFactor = widthFactor;
    controls.heightFactor = heightFactor;
    controls.fontFactor = how.controlFontsByWidth ? widthFactor : smaller(widthFactor, heightFactor);
    if (how.controlFontCap > 0)
        controls.fontFactor = std::min(controls.fontFactor, how.controlFontCap);
    controls.order = {ControlProperty::Height, ControlProperty::Left, ControlProperty::Top,
        ControlProperty::Width, ControlProperty::FontSize};
    controls.keepComboHeight = true;
    controls.scaleListColumns = true;
    return scaleControls(form, controls);
}

Refusal scaleFixedDialogToScreen(DesignedForm& form, double width, double height, bool controlFontsByWidth)
{
    if (QWidget* window = form.window().window())
        window->setFixedSize(twipsToPixels(width), twipsToPixels(height));
    form.window().setRect(0, 0, width, height);
    ScreenScaling how;
    how.lift = 0;
    how.windowFontByWidth = true;
    how.controlFontsByWidth = controlFontsByWidth;
    return scaleToScreen(form, how);
}

namespace {

Refusal resizeControls(DesignedForm& form, double newWidth, double newHeight, double oldWidth,
    double oldHeight, uint8_t fill, double fontWeight, const QString& fontName)
{
    FormGeometry& w = form.window();
    const double oldInnerWidth = w.innerWidth();
    const double oldInnerHeight = w.innerHeight();
    double width = newWidth, height = newHeight;
    if (fill != 1) {
        if (Refusal r = divide(w.width(), oldWidth, width))
            return r;
        if (Refusal r = divide(w.height(), oldHeight, height))
            return r;
        width *= newWidth;
        height *= newHeight;
    }
    if (Refusal r = w.setWidth(width))
        return r;
    if (Refusal r = w.setHeight(height))
        return r;
    if (Refusal r = w.setLeft((newWidth - w.width()) / 2))
        return r;
    if (Refusal r = w.setTop((newHeight - w.height()) / 2))
        return r;
    double innerWidthFactor = 1, innerHeightFactor = 1;
    if (Refusal r = divide(w.innerWidth(), oldInnerWidth, innerWidthFactor))
        return r;
    if (Refusal r = divide(w.innerHeight(), oldInnerHeight, innerHeightFactor))
        return r;
    double fontFactor = smaller(innerWidthFactor, innerHeightFactor);
    // A window grown past its old inner area damps the growth of its fonts
    // by the weight; at weight 1 fonts grow as the inner area does.
    if (w.height() > oldInnerHeight)
        fontFactor = 1 + (fontFactor - 1) * fontWeight;
    if (!fontName.isEmpty()) {
        if (Refusal r = w.setFontName(fontName))
            return r;
    }
    if (Refusal r = w.setFontSize(w.fontSize() * fontFactor))
        return r;

    ControlScaling how;
    how.kinds = ControlScaling::Kinds::Dialog;
    how.widthFactor = innerWidthFactor;
    how.heightFactor = innerHeightFactor;
    how.fontFactor = fontFactor;
    how.order = {ControlProperty::Height, ControlProperty::Left, ControlProperty::Top, ControlProperty::Width,
        ControlProperty::FontSize};
    how.fontName = fontName;
    // No window scaled this way has a combo box; it is treated as the
    // general rule treats it.
    how.keepComboHeight = true;
    how.scaleListColumns = true;
    return scaleControls(form, how);
}

} // namespace

void ResizeToScreen(DesignedForm& form)
{
    if (Refusal r = scaleToScreen(form, ScreenScaling {}))
        showFormResizeError(*r);
}

void ResizeControls(DesignedForm& form, float newWidth, float newHeight, float oldWidth, float oldHeight,
    uint8_t fill, float fontWeight, const QString& fontName)
{
    if (Refusal r
        = resizeControls(form, newWidth, newHeight, oldWidth, oldHeight, fill, fontWeight, fontName))
        showFormResizeError(*r);
}

double workAreaFontFactor()
{
    // Fonts follow the screen's width but grow to half as large again at most.
    return std::min(screen().sizeTwips().width() / kDesignWidth, 1.5);
}

namespace {

// The walk of the windows fitted to the work area or the screen: each
// property a control has, a refused one passed over, fonts by at most 1.5.
void scaleControlsPassingOver(DesignedForm& form, double widthFactor, double heightFactor,
    ControlScaling::Kinds kinds, std::vector<ControlProperty> order)
{
    ControlScaling how;
    how.kinds = kinds;
    how.widthFactor = widthFactor;
    how.heightFactor = heightFactor;
    how.fontFactor = workAreaFontFactor();
    how.order = std::move(order);
    how.passOverFailures = true;
    (void)scaleControls(form, how);
}

// The windows that fit the work area scale every control.
void scaleControlsToWorkArea(DesignedForm& form, double widthFactor, double heightFactor)
{
    scaleControlsPassingOver(form, widthFactor, heightFactor, ControlScaling::Kinds::Any,
        {ControlProperty::Left, ControlProperty::Width, ControlProperty::Top, ControlProperty::Height,
            ControlProperty::FontSize});
}

// The work area of the screen the window is shown on: the same one the
// window is then placed in (FormGeometry), so that its size and its place
// are taken from one screen.
QSizeF workAreaOf(const FormGeometry& w)
{
    const QRect area = screen().workAreaPixels(w.window());
    return {pixelsToTwips(area.width()), pixelsToTwips(area.height())};
}

} // namespace

void FitToWorkArea(DesignedForm& form)
{
    FormGeometry& w = form.window();
    const QSizeF work = workAreaOf(w);
    const double designWidth = w.width();
    const double designHeight = w.height();
    // Every step below is tried; one that fails leaves its property as it was.
    (void)w.setWidth(work.width() * designWidth / kDesignWidth);
    (void)w.setHeight(work.height() * designHeight / kDesignHeight);
    (void)w.setLeft((work.width() - w.width()) / 2);
    (void)w.setTop((work.height() - w.height()) / 2);
    (void)w.setFontSize(w.fontSize() * w.width() / kDesignWidth);
    scaleControlsToWorkArea(form, w.width() / designWidth, w.height() / designHeight);
}

void FitToScreen(DesignedForm& form)
{
    FormGeometry& w = form.window();
    const QSizeF screenSize = screen().sizeTwips();
    const double widthFactor = screenSize.width() / kDesignWidth;
    const double heightFactor = screenSize.height() / kDesignHeight;
    (void)w.setWidth(w.width() * widthFactor);
    (void)w.setHeight(w.height() * heightFactor);
    (void)w.setLeft((screenSize.width() - w.width()) / 2);
    (void)w.setTop((screenSize.height() - w.height()) / 2);
    (void)w.setFontSize(w.fontSize() * w.width() / kDesignWidth);

    scaleControlsPassingOver(form, widthFactor, heightFactor, ControlScaling::Kinds::Dialog,
        {ControlProperty::Height, ControlProperty::Left, ControlProperty::Top, ControlProperty::Width,
            ControlProperty::FontSize});
}

void FillWorkArea(DesignedForm& form)
{
    FormGeometry& w = form.window();
    const QSizeF work = workAreaOf(w);
    const double designWidth = w.width();
    const double designHeight = w.height();
    (void)w.setLeft(0);
    (void)w.setTop(0);
    (void)w.setWidth(work.width());
    (void)w.setHeight(work.height());
    scaleControlsToWorkArea(form, w.width() / designWidth, w.height() / designHeight);
}

} // namespace platform
