#pragma once
// A wave-playback control as the voice keyer and the voice navigation window
// each hold one: its mode reads 526 while a sound plays, "Stop" ends the
// sound and "Close" ends it and lets go of the file.

#include <QString>
#include <memory>

namespace platform {
class WavePlayer;
}

namespace keying {

class WavePlayerControl {
public:
    static constexpr int kModePlaying = 526;
    static constexpr int kModeStopped = 525;

    WavePlayerControl();
    ~WavePlayerControl();
    WavePlayerControl(const WavePlayerControl&) = delete;
    WavePlayerControl& operator=(const WavePlayerControl&) = delete;

    // 526 from a successful play until the sound has ended, been stopped or
    // failed; 525 otherwise.
    int Mode() const;
    bool playing() const { return Mode() == kModePlaying; }
    // "Stop" or "Close"; other commands are not used by the program.
    void Command(const QString& command);
    // Opens the file and starts it; returns while it plays. False when it
    // cannot be played (missing or unreadable): nothing sounds then.
    bool play(const QString& path);

private:
    std::unique_ptr<platform::WavePlayer> player_;
};

} // namespace keying
