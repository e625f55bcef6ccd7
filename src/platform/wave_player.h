#pragma once
// Plays wave files: the voice keyer's messages and the spoken prompts. The
// state is polled: "playing" holds until the sound has ended, been stopped
// or failed. Tests install a double whose state they set.

#include "platform/maker.h"

#include <QObject>
#include <QString>
#include <memory>

namespace platform {

class WavePlayer : public QObject {
    Q_OBJECT
public:
    // Stops what plays and starts the file; returns at once. False, with
    // errorString(), when the file is missing or unreadable. A file that
    // turns out not to be playable ends the playing within moments and
    // leaves its error in errorString().
    virtual bool play(const QString& path) = 0;
    // True from play() until the sound ends, is stopped or fails. The state
    // follows the player's events, so a wait on it must let events run.
    virtual bool isPlaying() const = 0;
    virtual void stop() = 0;
    // Stops and lets go of the file.
    virtual void close() = 0;
    virtual QString errorString() const = 0;
};

std::unique_ptr<WavePlayer> makeWavePlayer();
// Tests: makes the players; an empty function restores the real ones.
void setWavePlayerMaker(Maker<WavePlayer> maker);

} // namespace platform
