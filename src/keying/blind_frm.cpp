#include "keying/blind_frm.h"

#include "log/main_window.h"

namespace keying {

BlindFrm::BlindFrm(logbook::MainWindow& main)
    : DoneDialog(main.widget(), QStringLiteral("BlindFrm"), QStringLiteral("Voice Navigation Settings"),
        QStringLiteral("Command1"))
{
}

} // namespace keying
