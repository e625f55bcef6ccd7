#include "platform/screen.h"

#include "platform/forms.h"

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
Screen* current = nullptr;

} // namespace

Screen& screen()
{
    return current ? *current : realScreen;
}
void setScreen(Screen* s)
{
    current = s;
}

} // namespace platform
