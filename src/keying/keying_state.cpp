#include "keying/keying_state.h"

namespace keying {

namespace {
CWSendState theCW;
WinKeyState theWK;
} // namespace

CWSendState& cwSendState()
{
    return theCW;
}
WinKeyState& winKeyState()
{
    return theWK;
}

void resetKeyingState()
{
    theCW = CWSendState {};
    theWK = WinKeyState {};
}

} // namespace keying
