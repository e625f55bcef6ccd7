/*
 * Wraps a platform wave player behind a mode number and text commands; each control owns its
 * player and closes it when destroyed.
 */
#include "keying/wave_control.h"

#include "platform/wave_player.h"

namespace keying {

WavePlayerControl::WavePlayerControl()
    : player_(platform::makeWavePlayer())
{
}

WavePlayerControl::~WavePlayerControl()
{
    player_->close();
}

int WavePlayerControl::Mode() const
{
    return player_->isPlaying() ? kModePlaying : kModeStopped;
}

void WavePlayerControl::Command(const QString& command)
{
    // Other command words are ignored.
    if (command == QLatin1String("Stop"))
        player_->stop();
    else if (command == QLatin1String("Close"))
        player_->close();
}

bool WavePlayerControl::play(const QString& path)
{
    return player_->play(path);
}

} // namespace keying
