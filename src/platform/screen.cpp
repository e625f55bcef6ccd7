#include "platform/screen.h"

#include "platform/forms.h"
#include "platform/installed.h"

#include <QGuiApplication>
#include <QScreen>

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
};

RealScreen realScreen;

} // namespace

Screen& screen()
{
    return installedOr<Screen>(realScreen);
}
void setScreen(Screen* s)
{
    installedDouble<Screen>() = s;
}

} // namespace platform
