#pragma once
// The rig windows as the main window opens them. Stand-ins until rig control
// is built: a caption, a Done button and the two procedures that others
// call, which do nothing while no rig is polled.

#include "platform/done_dialog.h"

namespace logbook {
class MainWindow;
}

namespace rig {

// " Rig Interface Setup": stays loaded once shown; Done hides it.
class RigControlfrm : public platform::DoneDialog {
    Q_OBJECT
public:
    explicit RigControlfrm(logbook::MainWindow& main);

    // "Test": starts polling the rig. The start-up calls it, which loads
    // the window hidden, when a rig type other than "None" is saved.
    void Command1_Click();
    // Tunes the rig to `frequency` MHz while it is being polled, and does
    // nothing at all while it is not. The stand-in never polls.
    void ChangeFrequency(float& frequency);
};

// " Change Frequency and Mode (Ctrl G (Go))": shown modally, unloaded when
// it closes.
class frmRigTune : public platform::DoneDialog {
    Q_OBJECT
public:
    explicit frmRigTune(logbook::MainWindow& main);
};

} // namespace rig
