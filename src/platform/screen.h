#pragma once
// The screen the windows fit themselves to, in twips.

#include <QRect>
#include <QSizeF>

class QWidget;

namespace platform {

class Screen {
public:
    virtual ~Screen() = default;
    virtual QSizeF sizeTwips() const = 0;
    // The part of the screen the taskbar and panels leave free.
    virtual QSizeF workAreaTwips() const = 0;
    // That part, where it lies, in pixels of the whole desktop, on the
    // screen `window` is shown on (the main screen before it is shown): a
    // panel at the top or at the left moves its origin. This base gives the
    // work area's size from the top left corner.
    virtual QRect workAreaPixels(const QWidget* window) const;
};

Screen& screen();
void setScreen(Screen* s); // not owned; nullptr restores the real screen

} // namespace platform
