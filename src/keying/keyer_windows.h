#pragma once
// The keyer windows as the main window reaches them: the voice keyer
// settings with its player and voice navigation. Stand-ins until the
// keyers are built: they keep only the state the main window reads. Each is
// made with the main window's interface. The CW keyer's settings window is
// in keying/cw_window.h, the WinKey set-up in keying/winkey_window.h.

#include "platform/done_dialog.h"

#include <QString>

class QTimer;

namespace logbook {
class MainWindow;
}

namespace keying {

// The voice keyer's wave player as the main window sees it: its mode reads
// 526 while a file plays; "Stop" stops playback, "Close" also releases the
// file.
class WavePlayerControl {
public:
    static constexpr int kModePlaying = 526;
    static constexpr int kModeStopped = 525;

    int Mode() const { return playing_ ? kModePlaying : kModeStopped; }
    void Command(const QString& command);
    void startPlaying() { playing_ = true; }

private:
    bool playing_ = false;
};

// "Phone Wave Selections": the voice keyer settings.
class PhoneFrm : public platform::DoneDialog {
    Q_OBJECT
public:
    explicit PhoneFrm(logbook::MainWindow& main);

    // Plays the wave file of F1..F9 (112..120).
    void FKeyPhone(int& KeyCode);
    void setRepeatSeconds(int seconds);

    WavePlayerControl MMControl1;
    QTimer* tmrRepeat = nullptr;

private:
    int repeatSeconds_ = 0;
};

// "Voice Navigation Settings".
class BlindFrm : public platform::DoneDialog {
    Q_OBJECT
public:
    explicit BlindFrm(logbook::MainWindow& main);
};

} // namespace keying
