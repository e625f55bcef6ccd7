/*
 * Plays named wave prompts from the working folder and waits, for a bounded time, until one ends.
 */
#include "keying/voice_navigation.h"

#include "platform/events.h"
#include "start/folders.h"

namespace keying {

void VoiceNavigation::BlindKeyPhone(const QString& name)
{
    // Closing first cuts off the prompt still playing.
    MMControl1.Command(QStringLiteral("Close"));
    (void)MMControl1.play(start::workFile(name + QStringLiteral(".wav")));
}

void VoiceNavigation::waitWhilePlaying()
{
    (void)platform::waitWithoutInput([this] { return isPlaying(); }, kPromptWaitLimitMs);
}

} // namespace keying
