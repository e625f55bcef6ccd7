#include "rig/rig_windows.h"

namespace rig {

RigControlfrm::RigControlfrm(QWidget* parent)
    : DoneDialog(parent, QStringLiteral("RigControlfrm"), QStringLiteral(" Rig Interface Setup"))
{
}

frmRigTune::frmRigTune(QWidget* parent)
    : DoneDialog(
        parent, QStringLiteral("frmRigTune"), QStringLiteral(" Change Frequency and Mode (Ctrl G (Go))"))
{
}

} // namespace rig
