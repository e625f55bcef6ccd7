#pragma once
// The rig windows as the main window opens them.
#include "platform/forms.h"
#include "platform/settings_window.h"
#include "rig/rig_window_view.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace platform {
class SettingBoxes;
}
namespace logbook {
class MainWindow;
}
namespace rig {

class RigPoller;

// " Rig Interface Setup": the operator chooses the rig and its serial
// settings, starts and stops polling, watches what the rig answers and saves
// it all. The rig itself (its port, the poll cycle, the rig state) is the
// main window's RigPoller, which this window edits and watches; the window
// stays loaded, usually hidden, from its first use until the main window
// closes.
class RigControlfrm : public platform::SettingsWindow {
    Q_OBJECT
public:
    RigControlfrm(logbook::MainWindow& main, RigPoller& poller);
    ~RigControlfrm() override;

    // "Test": takes the options and starts polling. The start-up calls it,
    // which loads the window hidden, when a rig type other than "None" is
    // saved; a port that cannot be opened then brings the window up
    // modally, so that the operator can mend the settings. A poll command
    // the poll could not send as typed is refused first (false): its
    // earlier text is put back and nothing more is done. So is a serial
    // setting from the file that no option of the window stands for (a
    // port outside 1 to 10): it is named, and no port is opened.
    bool Command1_Click();
    // "End Test": stops polling and closes the port.
    void Command2_Click();
    // "Change Frequency": the frequency test window, while polling.
    void Command3_Click();
    // Copies the raw reply readout to the clipboard.
    void Command4_Click();
    // "&Done": applies (Test), saves the preferences and the rig settings,
    // hides the window; nothing is saved when Test refused a poll command.
    void cmdDone_Click();

    // The rig's own frequency and mode commands (see RigPoller).
    void ChangeFrequency(float frequency);
    void ChangeMode(float frequency, QString& mode);
    // Fills the band plan rows of the sideband choice from "BandPlan.txt".
    void LoadBandPlan();
    // Writes `bytes` to the rig port as they are (the frequency test
    // window's raw command); false when the port did not take them.
    bool writeToRig(const QByteArray& bytes);

    // What the window's controls hold.
    RigWindowView& view() { return view_; }
    RigPoller& poller() { return poller_; }
    bool polling() const;

private:
    void Form_Load();
    void Form_Unload();
    void bindControls();
    void watchPoller();
    // Puts the session's control state into the widgets, raising no events.
    void showSession();
    void followUp(RigChangeFollowUp f);
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Shows the window modally when Test found something to mend while it
    // was not shown (the start-up's Test).
    void comeUpForMending();

    logbook::MainWindow& main_;
    RigPoller& poller_;
    RigWindowView view_;
    platform::DesignedForm design_;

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
    // The two poll-command boxes: what a refused command gives way to is
    // the command as loaded, preset by a rig type or last tested.
    platform::SettingBoxes* boxes_ = nullptr;
};

} // namespace rig
