#pragma once
// The main window's layout on the real screen: it fills the screen and scales
// its controls from the design, takes the operator's reduced size, or fits
// the whole screen or the desktop work area; and the Appearance menu's two
// commands that choose between these.

#include "platform/forms.h"

#include <QPointer>

class QAction;

namespace mainwin {

class WindowSizing {
public:
    // `mnuTaskbar` carries the taskbar option's tick; it may be null.
    WindowSizing(platform::DesignedForm& form, QAction* mnuTaskbar);

    // Fills the screen and scales every control from the design. Returns the
    // refusal it stopped at; the caller decides what a failed load does.
    platform::Refusal ScaleMainWindowToScreen();
    // Shrinks the window, its controls, fonts and list columns to FormSize
    // percent of the screen and centres it. For FormSize below 100 only.
    void ApplyFormSize();
    // At full size, fits the window to the whole screen or to the work area.
    void FitMainWindow();

    void mnuFormSize_Click();
    void mnuTaskbar_Click();

private:
    void showTaskbarTick();

    platform::DesignedForm& form_;
    QPointer<QAction> mnuTaskbar_;
};

} // namespace mainwin
