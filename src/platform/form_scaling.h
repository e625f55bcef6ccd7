#pragma once
// Fitting a window designed for the 9600 x 7200 twip design screen to the
// real screen. Every window rule is one step on the window itself followed by
// one walk over its controls; the walk is shared and told by ControlScaling
// which kinds it touches, by which factors, in which order, and what it does
// with a property that is refused.

#include "platform/forms.h"

#include <cstdint>
#include <vector>

namespace platform {

struct ControlScaling {
    enum class Kinds {
        // List box, command button, text box, label, combo box, image, check
        // box, option button, frame and list view. An image has no font.
        Dialog,
        // List view, command button, text box and label.
        MainWindow,
        // Every control, each property it has.
        Any,
    };
    Kinds kinds = Kinds::Dialog;
    double widthFactor = 1; // left edge, width, X end points, list view columns
    double heightFactor = 1; // top edge, height, Y end points
    double fontFactor = 1;
    // The properties multiplied, in the order they are set; fonts are scaled
    // only when FontSize is listed. Lines are scaled by their end points in
    // every walk.
    std::vector<ControlProperty> order;
    // Given to every control whose font is scaled, before its size; empty
    // leaves font names alone.
    QString fontName;
    bool keepComboHeight = false;
    bool scaleListColumns = false;
    // true: a refused property is skipped and the walk goes on. false: the
    // walk stops at the first refusal and returns it, leaving what it has
    // set so far and the rest as it was.
    bool passOverFailures = false;
};

// Walks the controls first to last; returns the refusal it stopped at.
Refusal scaleControls(DesignedForm& form, const ControlScaling& how);

// How a window scaled from the design screen to the real one is placed and
// how its fonts grow. The defaults are the general rule for dialogs.
struct ScreenScaling {
    // Twips above the centred position: clear of a taskbar at the foot of
    // the screen.
    double lift = 170;
    // The window's own font grows by the width factor; else by the height factor.
    bool windowFontByWidth = false;
    // The controls' fonts grow by the width factor; else by the smaller factor.
    bool controlFontsByWidth = false;
    // The most the controls' fonts grow by; 0 leaves their growth free.
    double controlFontCap = 0;
};

// Scales the window and its controls by the screen over the design screen
// and centres the window; returns the refusal it stopped at, reporting
// nothing, for windows that deal with a failure themselves.
Refusal scaleToScreen(DesignedForm& form, const ScreenScaling& how);

// For a dialog of fixed size that is centred exactly and whose own font
// follows the width: puts it back at its design size (twips) and scales it
// as above; the controls' fonts follow the width too when asked.
Refusal scaleFixedDialogToScreen(DesignedForm& form, double width, double height, bool controlFontsByWidth);

// The general rule for dialogs: scales the window and its controls by the
// screen over the design screen and centres the window a little above the
// middle. A failure stops the scaling and is shown in one message box; the
// caller's load goes on either way.
void ResizeToScreen(DesignedForm& form);

// Sizes the window from an old size to a new one (or to exactly the new size
// when fill is 1), centres it, and scales the controls by how much the inner
// area changed, damping the fonts' growth by fontWeight and giving every
// scaled font the name fontName unless it is empty. Failures as above.
void ResizeControls(DesignedForm& form, float newWidth, float newHeight, float oldWidth, float oldHeight,
    uint8_t fill, float fontWeight, const QString& fontName);

// The factor by which the windows fitted to the work area grow their
// controls' fonts: the screen's width over the design screen's, at most 1.5.
double workAreaFontFactor();

// Fits the window to the work area of the screen it is shown on, centred in
// it, with fonts grown by at most 1.5. Failures are passed over silently.
void FitToWorkArea(DesignedForm& form);

// Makes the window cover the work area of the screen it is shown on, from
// the area's top left corner;
// its own font stays, its controls grow with it and their fonts by at most
// 1.5. Failures are passed over silently.
void FillWorkArea(DesignedForm& form);

// Fits the window to the whole screen, centred on it, its own font grown by
// its new width over the design screen's and its controls' fonts by at most
// 1.5; controls other than the dialog kinds (lines apart) keep their size.
// Failures are passed over silently.
void FitToScreen(DesignedForm& form);

// The box that reports a failed window scaling.
void showFormResizeError(const QString& description);

} // namespace platform
