#include "rig/rig_windows.h"

#include "log/main_window.h"

namespace rig {

RigControlfrm::RigControlfrm(logbook::MainWindow& main)
    : DoneDialog(main.widget(), QStringLiteral("RigControlfrm"), QStringLiteral(" Rig Interface Setup"))
{
}

void RigControlfrm::Command1_Click() { }

void RigControlfrm::ChangeFrequency(float&) { }

frmRigTune::frmRigTune(logbook::MainWindow& main)
    : DoneDialog(main.widget(), QStringLiteral("frmRigTune"),
        QStringLiteral(" Change Frequency and Mode (Ctrl G (Go))"))
{
}

} // namespace rig
