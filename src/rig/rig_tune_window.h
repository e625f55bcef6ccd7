#pragma once
// " Change Frequency and Mode (Ctrl G (Go))": the operator tunes the rig by
// a typed frequency, band buttons and up/down steps, sets its mode with the
// mode buttons, or scans between two frequencies. The window sends nothing
// itself: every frequency goes through the main window's ChangeFrequency and
// every mode through the rig window's ChangeMode, which decide by the rig
// type and the poll what is sent. Shown modally, unloaded when it closes.

#include "platform/forms.h"
#include "platform/settings_window.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace logbook {
class MainWindow;
}
namespace platform {
class Timer;
}

namespace rig {

class frmRigTune : public platform::SettingsWindow {
    Q_OBJECT
public:
    explicit frmRigTune(logbook::MainWindow& main);

    // Go: tunes the rig to the typed frequency when it is a number.
    void Command1_Click();
    void cmdBand_Click(int index);
    void cmdTune_Click(int index);
    // A mode button: the mode of the button's caption ("CW", "USB" ...).
    void modeButton_Click(const QString& mode);
    void chkScan_Click();
    // One scan step, every 299 ms while "Scan" is ticked.
    void Timer1_Timer();

private:
    void Form_Load();
    void txtFreq_Change();
    void filterKeyPress(int& keyAscii, bool enterRunsGo);
    // A command to the rig is under way.
    bool tuning() const;

    logbook::MainWindow& main_;
    platform::DesignedForm design_;
    platform::Timer* Timer1_ = nullptr;
    QLineEdit* txtFreq = nullptr;
    QLineEdit* txtFrom = nullptr;
    QLineEdit* txtTo = nullptr;
    QCheckBox* chkScan = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdDone = nullptr;
};

// The step buttons' change in MHz, by index: even up, odd down.
double tuneStep(int index);
// The band buttons' frequency text, by index.
QString bandFrequency(int index);
// A scan frequency as the box shows it: every integer digit (none below 1),
// the point, up to five decimals without trailing zeros ("1.80001", "54.").
QString scanText(float mhz);
// The frequency box's text after one scan tick: `step` added in single
// precision, back to `from` once the sum passes `to`.
float scanNext(float frequency, float step, float from, float to);

} // namespace rig
