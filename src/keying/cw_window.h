#pragma once
// "CW String Selections": the CW keyer's settings window, made with the main
// window's interface.

#include "platform/done_dialog.h"

#include <QChar>
#include <memory>

class QLineEdit;

namespace logbook {
class MainWindow;
}

namespace platform {
class Timer;
}

namespace keying {

class CWKeyer;
class CWSender;
class CWSettings;

// "CW String Selections": the CW keyer's settings window. It holds the
// settings, the keyer that keys on their lines, and the sender with its F1
// repeat timer. As it is made it reads the timing method and the loop count
// from the settings store. A stand-in until the window is built: of the
// controls it has only the speed box, bound to the settings.
class CWFrm : public platform::DoneDialog {
    Q_OBJECT
public:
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
    // Keys one character on the chosen line (CWKeyer::Transmit).
    void Transmit(QChar ch);
    // Opens the keying serial port anew (CWKeyer::CWSetup).
    void CWSetup();
    CWKeyer& keyer() { return *keyer_; }

    // The seconds between F1 repeats: the settings hold the text and the
    // repeat timer takes its interval, or 0 when it names none.
    void setRepeatSeconds(const QString& seconds);

    QLineEdit* Text11 = nullptr; // speed, words per minute
    platform::Timer* tmrRepeat = nullptr;

    // The main window that the sender logs through and writes its message
    // line in.
    logbook::MainWindow& mainWindow() const { return main_; }

private:
    logbook::MainWindow& main_;
    CWSettings* settings_ = nullptr;
    std::unique_ptr<CWKeyer> keyer_;
    CWSender* sender_ = nullptr;
};

} // namespace keying
