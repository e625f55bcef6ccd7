#pragma once
// The rig windows as the main window opens them. Stand-ins until rig control
// is built: a caption and a Done button.

#include "platform/done_dialog.h"

namespace rig {

// " Rig Interface Setup": stays loaded once shown; Done hides it.
class RigControlfrm : public platform::DoneDialog {
    Q_OBJECT
public:
    explicit RigControlfrm(QWidget* parent);
};

// " Change Frequency and Mode (Ctrl G (Go))": shown modally, unloaded when
// it closes.
class frmRigTune : public platform::DoneDialog {
    Q_OBJECT
public:
    explicit frmRigTune(QWidget* parent);
};

} // namespace rig
