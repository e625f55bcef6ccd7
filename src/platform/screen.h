#pragma once
// The screen the windows fit themselves to, in twips.

#include <QSizeF>

namespace platform {

class Screen {
public:
    virtual ~Screen() = default;
    virtual QSizeF sizeTwips() const = 0;
    // The part of the screen the taskbar and panels leave free.
    virtual QSizeF workAreaTwips() const = 0;
};

Screen& screen();
void setScreen(Screen* s); // not owned; nullptr restores the real screen

} // namespace platform
