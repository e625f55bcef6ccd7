/*
 * The WinKey setup window: a Done dialog under the main window, whose transmit step empties the
 * shared CW buffer.
 */
#include "keying/keyer_windows.h"

#include "keying/keying_state.h"
#include "log/main_window.h"
#include "platform/keys.h"

namespace keying {

frmWinKey::frmWinKey(logbook::MainWindow& main)
    : DoneDialog(main.widget(), QStringLiteral("frmWinKey"), QStringLiteral(" WinKey Setup"))
{
}

void frmWinKey::WKTransmit()
{
    cwSendState().CWBuffer.clear();
}

} // namespace keying
