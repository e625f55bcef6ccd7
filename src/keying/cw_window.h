#pragma once
// "CW String Selections": the CW keyer's settings window, made with the main
// window's interface. Its controls show and edit the CW settings; the
// keyer, the sender and its F1 repeat timer live with it, from its first
// use until the main window unloads it.

#include "platform/forms.h"
#include "platform/settings_window.h"

#include <QChar>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace logbook {
class MainWindow;
}

namespace platform {
class KeyPreview;
class SettingBoxes;
class Timer;
} // namespace platform

namespace keying {

class CWKeyer;
class CWSender;
class CWSettings;

class CWFrm : public platform::SettingsWindow {
    Q_OBJECT
public:
    // Lays the window out on the work area and reads the timing method and
    // the loop count from the settings store.
    explicit CWFrm(logbook::MainWindow& main);
    ~CWFrm() override;

    CWSettings& settings() { return *settings_; }

    // The sender's (keying/cw_sending.h).
    void FKeyCW(int& KeyCode);
    void LoopThroughCWBuffer();
    // One word per minute faster or slower; a speed box that holds no
    // number is left as it is.
    void UpDown1_UpClick();
    void UpDown1_DownClick();
    // Opens the keying serial port anew (CWKeyer::CWSetup).
    void CWSetup();
    CWKeyer& keyer() { return *keyer_; }
    CWSender& sender() { return *sender_; }

    // The seconds between F1 repeats: the settings hold the text and the
    // repeat timer takes its interval, or 0 when it names none.
    void setRepeatSeconds(const QString& seconds);

    // The values just loaded from "cw.txt" are what a refused value gives
    // way to; those that cannot work are told, once.
    void settingsLoaded();

    // The buttons' actions.
    void Command1_Click(); // Done: saves, hides, shows the CW strings window minimised
                           // (nothing while a value cannot work)
    void Command4_Click(); // Test: sends the F9 message
    void Command5_Click(); // Less: word space - 1
    void Command6_Click(); // More: word space + 1
    void Command7_Click(); // Send Code Practice
    void cmdConfWinkey_Click();

    // The message boxes in key order F1..F11, by message index.
    QLineEdit* messageBox(int index);
    QLineEdit* Text10 = nullptr; // keying port
    QLineEdit* Text11 = nullptr; // speed, words per minute
    QLineEdit* Text14 = nullptr; // parallel port address
    QLineEdit* txtSpace = nullptr;
    QLineEdit* txtCWLoop = nullptr;
    QLineEdit* txtLoop = nullptr;
    QCheckBox* Check1 = nullptr;
    QPushButton* cmdConfWinkey = nullptr;
    QPushButton* Command1 = nullptr;
    QLabel* Label23 = nullptr; // "Sending!"
    platform::Timer* tmrRepeat = nullptr;

    // The main window that the sender logs through and writes its message
    // line in.
    logbook::MainWindow& mainWindow() const { return main_; }
    platform::DesignedForm& design() { return design_; }

private:
    void bindMessages();
    void bindNumberBoxes();
    void watchSettingBoxes();
    void bindOptions();
    void bindButtons();
    QRadioButton* option(const char* name);
    // Leaving the repeat box: seconds from 0 to under 60 give the repeat
    // its interval; anything else becomes "0" and no repeat.
    void txtCWLoop_LostFocus();
    void stepWordSpace(int by);

    logbook::MainWindow& main_;
    platform::DesignedForm design_;
    platform::KeyPreview* keys_ = nullptr;
    platform::SettingBoxes* boxes_ = nullptr;
    CWSettings* settings_ = nullptr;
    std::unique_ptr<CWKeyer> keyer_;
    CWSender* sender_ = nullptr;
};

// The window's controls in their order, in twips of the design screen.
std::vector<platform::ControlSpec> cwFrmDesignTable();

} // namespace keying
