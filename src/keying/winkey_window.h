#pragma once
// " WinKey Setup": the WinKey keyer device's settings, its opening and
// closing, and the sender that feeds the CW buffer to it. The window is
// loaded (hidden) when WinKey keying is chosen or the first message goes to
// the device, and stays loaded until the main window closes; unloading it
// closes the device.

#include "platform/forms.h"
#include "platform/settings_window.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace logbook {
class MainWindow;
}
namespace platform {
class SettingBoxes;
}

namespace keying {

struct WinKeySetting;

class frmWinKey : public platform::SettingsWindow {
    Q_OBJECT
public:
    explicit frmWinKey(logbook::MainWindow& main);
    ~frmWinKey() override;

    // "Open": lets go of the CW and voice keyers' serial ports, opens the
    // device on `WKPort`, shows the outcome and sends every setting.
    void cmdOpenWinkey_Click();
    // "Close": closes the device.
    void cmdCloseWinkey_Click();
    // Hands `CWBuffer` to the device one character at a time, opening the
    // device first when it is closed, and returns when the buffer is empty.
    // While the device cannot take a character it waits, letting the windows
    // live; a device that takes nothing for kStallMs has its buffer and
    // `CWBuffer` cleared, and the operator is told. False when the device
    // could not be opened or gave up so: the text did not go out.
    bool WKTransmit();
    // Waits, letting the windows live, while the open device reports that it
    // is still keying, for as long as the F1 repeat is on: the repeat's
    // silence then runs from the end of the message on the air.
    void waitWhileKeying();
    // Sends the speed, weight, lead-in with tail and ratio the boxes hold
    // (each that can work), then the pin configuration and the keyer mode.
    void ApplyWinKeySettings();
    // "Test": "VVV TEST DE " and the own call, sent now unless a sending is
    // already under way, which then sends it too.
    void Command3_Click();
    // "Stop": the device and `CWBuffer` drop what is still to be sent.
    void cmdStop_Click();
    // "&Done": writes "WK.txt" and hides the window.
    void cmdDone_Click();

    // How long the device may refuse characters before the sending gives up.
    static constexpr int kStallMs = 5000;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The device drops what it has not sent yet, and is closed.
    static void closeDeviceCleared();
    void Form_Load();
    // The file's values and the CW speed into the boxes and options.
    void loadValues();
    // The speed box shows the CW speed, now and as it changes.
    void followCWSpeed();
    void bindControls();
    void selectOptions();
    void watchSettingBoxes();
    // The port box's number is the device's port.
    void takePort();
    // Sends a setting box's value when it can work; lead-in and tail go
    // together, when both can.
    void sendSetting(const WinKeySetting& setting);
    void sendLeadTail();
    void optionClicked(uint8_t& field, uint8_t value);
    void focusDone();

    logbook::MainWindow& main_;
    platform::DesignedForm design_;
    platform::SettingBoxes* boxes_ = nullptr;

    QLineEdit* txtWKComPort = nullptr;
    QLineEdit* txtWKWPM = nullptr;
    QLineEdit* txtWeight = nullptr;
    QLineEdit* txtLeadIn = nullptr;
    QLineEdit* txtTail = nullptr;
    QLineEdit* txtRatio = nullptr;
    QLabel* lblOpenStatus = nullptr;
    QLabel* lblVersion = nullptr;
    QPushButton* cmdDone = nullptr;
};

} // namespace keying
