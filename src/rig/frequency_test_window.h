#pragma once
// "Test Change Frequency Function": while the rig is being polled the
// operator sends a command of his own straight to the rig port (as typed, or
// from spaced hexadecimal pairs), or tunes the rig to a typed frequency the
// way a spot click does. Opened modally by the rig window's Change
// Frequency, unloaded when it closes.

#include "platform/forms.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;

namespace rig {

class RigControlfrm;

class frmFrequencyTest : public QDialog {
    Q_OBJECT
public:
    explicit frmFrequencyTest(RigControlfrm& rig);

    // Send: the command box to the port.
    void Command1_Click();
    // Send: the rig to the frequency box's MHz.
    void Command2_Click();

private:
    void Form_Load();

    RigControlfrm& rig_;
    platform::DesignedForm design_;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QCheckBox* Check1 = nullptr;
};

} // namespace rig
