#pragma once
// The keyer windows as the main window reaches them: the CW keyer settings
// with its sender, the voice keyer settings with its player, voice
// navigation, the CW strings window and the WinKey set-up. Stand-ins until
// the keyers are built: they keep only the state the main window reads.
// Each is made with the main window's interface.

#include "platform/done_dialog.h"

#include <QChar>
#include <memory>

class QLineEdit;
class QTimer;

namespace logbook {
class MainWindow;
}

namespace keying {

class CWKeyer;
class CWSettings;

// "CW String Selections": the CW keyer's settings window. It holds the
// settings and the keyer that keys on their lines, and owns the F1 repeat
// timer and the sender that keys `CWBuffer`. A stand-in until the window is
// built: of the controls it has only the speed box, bound to the settings.
class CWFrm : public platform::DoneDialog {
    Q_OBJECT
public:
    explicit CWFrm(logbook::MainWindow& main);
    ~CWFrm() override;

    CWSettings& settings() { return *settings_; }

    // Empties the buffer, then, with a keying interface chosen, puts the
    // message of the key into it and starts sending.
    void FKeyCW(int& KeyCode);
    // Sends the buffer: on a port line one character at a time, with the
    // buffer read afresh before each; to the WinKey device all at once.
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

    // The seconds between F1 repeats, accepted as the settings window
    // accepts them: the settings hold them and the repeat timer takes them.
    void setRepeatSeconds(int seconds);
    // While held, the sender keys nothing more and `CWSending` stays as it
    // is, so that a message can be watched while it is being sent.
    void holdSending(bool held) { held_ = held; }

    QLineEdit* Text11 = nullptr; // speed, words per minute
    QTimer* tmrRepeat = nullptr;

    // The main window that the sender logs through and writes its message
    // line in.
    logbook::MainWindow& mainWindow() const { return main_; }

private:
    logbook::MainWindow& main_;
    void keyNextCharacter();

    CWSettings* settings_ = nullptr;
    std::unique_ptr<CWKeyer> keyer_;
    QTimer* sender_ = nullptr;
    bool held_ = false;
};

// Reads "cw.txt" into the CW keyer's settings; the start-up calls it once.
// A stand-in until the CW keyer is built: the keyer keeps its design values.
void LoadCWFile();

// "CW Strings": the CW messages beside their function keys. It passes every
// key on to the main window's key handlers. Done minimises it; it stays
// loaded.
class frmCWStrings : public platform::DoneDialog {
    Q_OBJECT
public:
    explicit frmCWStrings(logbook::MainWindow& main);

protected:
    void doneClicked() override;
};

// " WinKey Setup": the WinKey keyer device's settings.
class frmWinKey : public platform::DoneDialog {
    Q_OBJECT
public:
    explicit frmWinKey(logbook::MainWindow& main);
};

} // namespace keying
