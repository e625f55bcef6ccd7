#include "keying/keyer_windows.h"

#include "keying/keying_state.h"
#include "log/main_window.h"
#include "platform/keys.h"

namespace keying {

// ---- the other keyer windows ---------------------------------------------------

frmCWStrings::frmCWStrings(logbook::MainWindow& main)
    : DoneDialog(main.widget(), QStringLiteral("frmCWStrings"), QStringLiteral("CW Strings"),
        QStringLiteral("Command1"))
{
    auto* preview = new platform::KeyPreview(this);
    preview->setFormKeyDown([&main](int& code, int shift) { main.Form_KeyDown(code, shift); });
    preview->setFormKeyPress([&main](int& ascii) { main.Form_KeyPress(ascii); });
    preview->setFormKeyUp([&main](int& code, int shift) { main.Form_KeyUp(code, shift); });
}

void frmCWStrings::doneClicked()
{
    showMinimized();
}

frmWinKey::frmWinKey(logbook::MainWindow& main)
    : DoneDialog(main.widget(), QStringLiteral("frmWinKey"), QStringLiteral(" WinKey Setup"))
{
}

void frmWinKey::WKTransmit()
{
    cwSendState().CWBuffer.clear();
}

} // namespace keying
