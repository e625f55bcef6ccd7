#include "keying/voice_navigation.h"

namespace keying {

void VoiceNavigation::BlindKeyPhone(const QString& name)
{
    asked_.append(name);
}

} // namespace keying
