#pragma once
// The voice keyer window with its wave player.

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

} // namespace keying
