#pragma once
// Spoken prompts for operators who navigate by ear. A prompt is the wave file
// "<name>.wav" in the working folder; it plays on its own playback control,
// apart from the voice keyer's, and never keys the transmitter.

#include "keying/wave_control.h"

#include <QString>

namespace keying {

class VoiceNavigation {
public:
    // A prompt's wait never holds the program longer than this, whatever the
    // player reports.
    static constexpr int kPromptWaitLimitMs = 5000;

    // Cuts off the prompt that is playing, starts the prompt `name` and
    // returns at once. It never reports a failure: a prompt that cannot be
    // played (no such file) is simply not heard.
    void BlindKeyPhone(const QString& name);
    bool isPlaying() const { return MMControl1.playing(); }
    // Waits until the prompt has ended: timers and the sound's own events
    // run meanwhile, the operator's keys and clicks wait.
    void waitWhilePlaying();

    WavePlayerControl MMControl1;
};

} // namespace keying
