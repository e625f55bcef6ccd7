/*
 * Sizes a rig window to the screen. The window is first fixed at its design size and then scaled
 * by the screen-to-design ratios and centred. Its controls are then scaled in a set property
 * order, with workAreaFontFactor() applied to fonts.
 */
#include "rig/rig_dialog_scaling.h"

#include "platform/form_scaling.h"
#include "platform/screen.h"

#include <QWidget>

namespace rig {

void scaleRigDialog(
    platform::DesignedForm& form, double width, double height, double windowFontSize, bool fontsFirst)
{
    using platform::ControlProperty;
    platform::FormGeometry& w = form.window();
    const QSizeF screen = platform::screen().sizeTwips();
    // Ratio of screen to design size: on a screen twice the design width, every width doubles.
    const double widthFactor = screen.width() / platform::kDesignWidth;
    const double heightFactor = screen.height() / platform::kDesignHeight;
    // A fixed border: the window keeps the size the scaling gives it.
    if (QWidget* window = w.window())
        window->setFixedSize(platform::twipsToPixels(width), platform::twipsToPixels(height));
    // The design rectangle goes in first, so the factors below scale from the design size and not
    // from the window's current size.
    w.setRect(0, 0, width, height);
    // Every step is tried; one that is refused leaves its property as it was.
    (void)w.setWidth(width * widthFactor);
    (void)w.setHeight(height * heightFactor);
    (void)w.setLeft((screen.width() - w.width()) / 2);
    (void)w.setTop((screen.height() - w.height()) / 2);
    (void)w.setFontSize(windowFontSize);

    platform::ControlScaling controls;
    controls.kinds = platform::ControlScaling::Kinds::Dialog;
    controls.widthFactor = widthFactor;
    controls.heightFactor = heightFactor;
    controls.fontFactor = platform::workAreaFontFactor();
    // Each control's properties are scaled in this order, with the font put first or last.
    controls.order
        = {ControlProperty::Height, ControlProperty::Left, ControlProperty::Top, ControlProperty::Width};
    if (fontsFirst)
        controls.order.insert(controls.order.begin(), ControlProperty::FontSize);
    else
        controls.order.push_back(ControlProperty::FontSize);
    // A step a control refuses is skipped, and its other properties are still scaled.
    controls.passOverFailures = true;
    (void)platform::scaleControls(form, controls);
}

} // namespace rig
