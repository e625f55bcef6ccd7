#pragma once
// The rig windows as the main window opens them.
#include "platform/forms.h"
#include "rig/rig_session.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace logbook {
class MainWindow;
}
namespace platform {
class SerialPort;
class Timer;
} // namespace platform

namespace rig {

// " Rig Interface Setup": the operator chooses the rig and its serial
// settings, starts and stops polling, watches what the rig answers and saves
// it all. The window holds the rig port and the poll timer, and stays loaded
// (usually hidden, still polling) from its first use until the main window
// closes.
class RigControlfrm : public QDialog {
    Q_OBJECT
public:
    explicit RigControlfrm(logbook::MainWindow& main);
    ~RigControlfrm() override;

    // "Test": takes the options, opens the port and starts polling. The
    // start-up calls it, which loads the window hidden, when a rig type
    // other than "None" is saved.
    void Command1_Click();
    // "End Test": stops polling and closes the port.
    void Command2_Click();
    // "Change Frequency": the frequency test window, while polling.
    void Command3_Click();
    // Copies the raw reply readout to the clipboard.
    void Command4_Click();
    // "&Done": applies (Test), saves the preferences and the rig settings,
    // hides the window.
    void cmdDone_Click();
    // One tick of the poll cycle: a send tick, or a receive tick that
    // decodes the reply and hands it on to the main window.
    void tmrGetData_Timer();
    // The timer's interval from the poll rate, and the timer on.
    void SetPollRate();

    // Tunes the rig to `frequency` MHz while it is being polled, and does
    // nothing at all while it is not: the band plan's mode first, then the
    // type's frequency frame, with the poll held off meanwhile. A frequency
    // the type's frame cannot carry is refused with a message before
    // anything is sent.
    void ChangeFrequency(float frequency);
    // Sets the rig's mode; an empty `mode` is first filled in from the band
    // plan for `frequency`. Sends nothing for a mode the type has no frame
    // for. Polling or not, it only needs a rig type other than "None".
    void ChangeMode(float frequency, QString& mode);
    // Fills the band plan rows of the sideband choice from "BandPlan.txt".
    void LoadBandPlan();
    // Writes `bytes` to the rig port as they are (the frequency test
    // window's raw command); false when the port did not take them.
    bool writeToRig(const QByteArray& bytes);

    RigSession& session() { return s_; }
    bool polling() const;

private:
    void Form_Load();
    void Form_Unload();
    void bindControls();
    // Puts the session's control state into the widgets, raising no events.
    void showSession();
    void followUp(RigChangeFollowUp f);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Why the port did not take a command, for the error messages.
    QString sendFailure() const;

    logbook::MainWindow& main_;
    platform::DesignedForm design_;
    RigSession s_;
    std::unique_ptr<platform::SerialPort> comComm1_;
    platform::Timer* tmrGetData_ = nullptr;

    QListWidget* List1 = nullptr;
    QLineEdit* txtFreq = nullptr;
    QLineEdit* txtMode = nullptr;
    QLabel* lblFreq = nullptr;
    QLabel* lblMode = nullptr;
    QLabel* lblUnProcess = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label10 = nullptr;
    QCheckBox* chkFrequency = nullptr;
    QCheckBox* chkConvToHex = nullptr;
    QCheckBox* ChkConvHex = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    bool showing_ = false; // the widgets are being set from the session
};

} // namespace rig
