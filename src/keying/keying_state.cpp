/*
 * Keeps the one CW and WinKey state and the buffer's watcher in file-local statics, handed out by
 * reference; resetKeyingState restores both defaults.
 */
#include "keying/keying_state.h"

namespace keying {

namespace {
CWSendState theCW;
WinKeyState theWK;
std::function<void()> theWatcher;
} // namespace

void CWBufferText::setWatcher(std::function<void()> watcher)
{
    theWatcher = std::move(watcher);
}

void CWBufferText::notify()
{
    if (theWatcher)
        theWatcher();
}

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
    // Leaves the watcher set and tells it nothing: the buffer's defaulted assignment bypasses
    // change().
    theCW = CWSendState {};
    theWK = WinKeyState {};
}

} // namespace keying
