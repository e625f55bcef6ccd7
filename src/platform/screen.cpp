/*
 * Reads the screen's size and work area for the program, in twips from the primary screen, and in
 * pixels from the screen a window is on. Without a screen the sizes fall back to the design size.
 */
#include "platform/screen.h"

#include "platform/forms.h"
#include "platform/installed.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform {

namespace {

class RealScreen final : public Screen {
public:
    QSizeF sizeTwips() const override
    {
        const QScreen* s = QGuiApplication::primaryScreen();
        if (!s)
            return {kDesignWidth, kDesignHeight};
        return {pixelsToTwips(s->geometry().width()), pixelsToTwips(s->geometry().height())};
    }
    QSizeF workAreaTwips() const override
    {
        const QScreen* s = QGuiApplication::primaryScreen();
        if (!s)
            return {kDesignWidth, kDesignHeight};
        return {
            pixelsToTwips(s->availableGeometry().width()), pixelsToTwips(s->availableGeometry().height())};
    }
    QRect workAreaPixels(const QWidget* window) const override
    {
        // A window on a second screen gets that screen's work area, not the primary one's.
        const QScreen* s = window ? window->screen() : QGuiApplication::primaryScreen();
        if (!s)
            return Screen::workAreaPixels(window);
        return s->availableGeometry();
    }
};

RealScreen realScreen;

} // namespace

// Defaults to the twips work area converted to pixels at the origin. A double that gives only
// twips still yields pixels, and RealScreen uses it when there is no screen.
QRect Screen::workAreaPixels(const QWidget*) const
{
    const QSizeF area = workAreaTwips();
    return {0, 0, twipsToPixels(area.width()), twipsToPixels(area.height())};
}

Screen& screen()
{
    return installedOr<Screen>(realScreen);
}
void setScreen(Screen* s)
{
    installedDouble<Screen>() = s;
}

} // namespace platform
