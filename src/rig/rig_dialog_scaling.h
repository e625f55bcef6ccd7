#pragma once
// The tuning and frequency test windows scale themselves to the screen: as
// a dialog does, but centred exactly, with the controls' fonts following
// the screen's width by at most half as large again, and a step that is
// refused passed over without a word.

#include "platform/forms.h"

namespace rig {

// `width` and `height` are the window's design size (twips), `windowFontSize`
// the window's own new font size; `fontsFirst` scales each control's font
// before its geometry instead of after it.
void scaleRigDialog(
    platform::DesignedForm& form, double width, double height, double windowFontSize, bool fontsFirst);

} // namespace rig
