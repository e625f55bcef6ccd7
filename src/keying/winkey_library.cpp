#include "keying/winkey_library.h"

#include "keying/stand_in_calls.h"

namespace keying {

WinKeyStandIn& winKeyStandIn()
{
    static WinKeyStandIn device;
    return device;
}

int32_t wk_getstatus()
{
    standInCalls().append(QStringLiteral("wk_getstatus"));
    return winKeyStandIn().status;
}

void wk_clearbuf()
{
    standInCalls().append(QStringLiteral("wk_clearbuf"));
    winKeyStandIn().status = 0;
}

void wk_backspace()
{
    standInCalls().append(QStringLiteral("wk_backspace"));
}

} // namespace keying
