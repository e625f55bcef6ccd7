// Which decoders read the reply of each rig type.

#include "rig/decoders.h"

namespace rig {

RigReading decodeRigReply(RigKind kind, uint8_t lastRequest, const QByteArray& reply, const QString& txtFreq,
    const QString& txtMode)
{
    // Only the Icom family and the Ten-Tec front panel use this. The other types read their whole
    // answer from the reply whatever was polled last.
    const bool frequencyAsked = lastRequest == 1;
    switch (kind) {
    case RigKind::Kenwood:
    case RigKind::Elecraft:
        // Both decoders read the same reply. A frequency poll text shorter than three characters
        // gives no frequency from the first decoder.
        return ReadKenwoodFrequency(reply, txtFreq).then(ReadKenwoodMode(reply));
    case RigKind::Kenwood2:
        return ReadKenwood2Reply(reply);
    case RigKind::Icom:
    case RigKind::Icom735:
    case RigKind::TenTecOmniVI:
        // The Omni VI shares the CI-V readers. Only the 735 passes true, for its smaller units.
        return frequencyAsked ? ReadIcomFrequency(reply, kind == RigKind::Icom735) : ReadIcomMode(reply);
    case RigKind::Yaesu:
        return ReadYaesuReply(reply);
    case RigKind::Yaesu757GXII:
        return ReadYaesu757Status(reply);
    case RigKind::Yaesu890:
        return ReadYaesu890Status(reply);
    case RigKind::Yaesu920:
        return ReadYaesu920Status(reply);
    case RigKind::Yaesu990:
    // The 1000 D shares the 990's record layout.
    case RigKind::Yaesu1000D:
        return ReadYaesu990Status(reply);
    case RigKind::Yaesu1000:
        return ReadYaesu1000Status(reply);
    case RigKind::YaesuFTdx9000:
        return ReadFTdx9000Reply(reply, txtFreq, txtMode);
    case RigKind::TenTecFntPnl:
        return frequencyAsked ? ReadTenTecFrequency(reply) : ReadTenTecMode(reply);
    case RigKind::TenTecOrion:
        return ReadOrionFrequency(reply).then(ReadOrionMode(reply));
    case RigKind::TenTecPegasus:
    case RigKind::Other:
    case RigKind::None:
        break;
    }
    // Reached for the three kinds above, and for any value outside the listed cases.
    return {};
}

} // namespace rig
