#include "keying/winkey_window.h"

#include "log/main_window.h"

namespace keying {

frmWinKey::frmWinKey(logbook::MainWindow& main)
    : DoneDialog(main.widget(), QStringLiteral("frmWinKey"), QStringLiteral(" WinKey Setup"))
{
}

} // namespace keying
