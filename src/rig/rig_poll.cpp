#include "rig/rig_poll.h"

#include "log/band_edges.h"
#include "rig/hex_text.h"

#include <array>
#include <functional>

namespace rig {

namespace {

// The `count` pairs at positions 1, 4, 7, ... of `command` as bytes, when
// it has at least `minimum` characters; empty when it is shorter.
std::optional<QByteArray> pairs(const QString& command, int count, int minimum)
{
    if (command.size() < minimum)
        return QByteArray();
    return SpacedHexToBytes(command.left(count * 3 - 1));
}

// The two polls in turn: the frequency when the mode went last.
std::optional<QByteArray> alternate(
    RigSession& s, const std::function<std::optional<QByteArray>(const QString&)>& encode)
{
    const bool frequencyNext = s.RigLastRequest == 0;
    const std::optional<QByteArray> bytes = encode(frequencyNext ? s.RigFreqCmd : s.RigModeCmd);
    if (bytes)
        s.RigLastRequest = frequencyNext ? 1 : 0;
    return bytes;
}

QByteArray asText(const QString& command)
{
    return command.toLatin1();
}

} // namespace

namespace {

// The Yaesus that are polled for their frequency alone.
bool frequencyOnly(RigKind kind)
{
    switch (kind) {
    case RigKind::Yaesu:
    case RigKind::Yaesu757GXII:
    case RigKind::Yaesu890:
    case RigKind::Yaesu920:
    case RigKind::Yaesu990:
    case RigKind::Yaesu1000D:
    case RigKind::Yaesu1000:
        return true;
    default:
        return false;
    }
}

// One poll command of a rig of `kind` as the send tick sends it; nothing
// when it holds a pair that is no hexadecimal number.
std::optional<QByteArray> commandBytes(RigKind kind, bool convToHex, const QString& command)
{
    switch (kind) {
    case RigKind::Icom:
    case RigKind::Icom735:
    case RigKind::TenTecOmniVI:
        return pairs(command, 6, 17);
    case RigKind::YaesuFTdx9000:
        return command.size() >= 2 ? asText(command) : QByteArray();
    case RigKind::TenTecFntPnl:
        return pairs(command, 3, 7);
    case RigKind::Other:
        return convToHex ? SpacedHexToBytes(command) : std::optional(asText(command));
    default:
        return frequencyOnly(kind) ? pairs(command, 5, 14) : std::optional(asText(command));
    }
}

} // namespace

std::optional<QByteArray> pollRequest(RigSession& s, RigKind kind)
{
    const auto bytes = [&](const QString& command) { return commandBytes(kind, s.convToHex, command); };
    if (frequencyOnly(kind))
        return bytes(s.RigFreqCmd);
    switch (kind) {
    case RigKind::Icom:
    case RigKind::Icom735:
    case RigKind::TenTecOmniVI:
    case RigKind::YaesuFTdx9000:
    case RigKind::TenTecFntPnl:
        return alternate(s, bytes);
    case RigKind::TenTecOrion: {
        QByteArray out;
        if (!s.RigFreqCmd.isEmpty())
            out += asText(s.RigFreqCmd) + '\r';
        if (!s.RigModeCmd.isEmpty())
            out += asText(s.RigModeCmd) + '\r';
        return out;
    }
    case RigKind::TenTecPegasus:
    case RigKind::None:
        return QByteArray();
    default: {
        // The Kenwoods, and "Other": both commands at every poll.
        const std::optional<QByteArray> freq = bytes(s.RigFreqCmd);
        const std::optional<QByteArray> mode = bytes(s.RigModeCmd);
        if (!freq || !mode)
            return std::nullopt;
        return *freq + *mode;
    }
    }
}

bool pollCommandSendable(RigKind kind, bool convToHex, bool frequency, const QString& command)
{
    // The Yaesus polled for the frequency alone never send the other.
    if (!frequency && frequencyOnly(kind))
        return true;
    return commandBytes(kind, convToHex, command).has_value();
}

std::optional<int> pollInterval(const QString& rate)
{
    if (rate == QLatin1String("F"))
        return 50;
    if (rate == QLatin1String("M"))
        return 250;
    if (rate == QLatin1String("S"))
        return 1000;
    if (rate == QLatin1String("R"))
        return 5000;
    return std::nullopt;
}

QString ModeByFrequency(float f, const QString& mode)
{
    struct SubBand {
        float low, high;
        const char* mode;
    };
    static const std::array<SubBand, 19> kSubBands
        = {{{3.5f, 3.6f, "CW"}, {3.6f, 4.0f, "PH"}, {7.0f, 7.125f, "CW"}, {7.125f, 7.3f, "PH"},
            {10.1f, 10.15f, "CW"}, {14.0f, 14.15f, "CW"}, {14.15f, 14.35f, "PH"}, {18.068f, 18.11f, "CW"},
            {18.11f, 18.168f, "PH"}, {21.0f, 21.2f, "CW"}, {21.2f, 21.45f, "PH"}, {24.89f, 24.93f, "CW"},
            {24.93f, 24.99f, "PH"}, {28.0f, 28.3f, "CW"}, {28.3f, 29.7f, "PH"}, {50.0f, 50.1f, "CW"},
            {50.1f, 54.0f, "PH"}, {144.0f, 144.1f, "CW"}, {144.1f, 148.0f, "PH"}}};
    for (const SubBand& b : kSubBands) {
        if (f > b.low && f < b.high)
            return QLatin1String(b.mode);
    }
    return mode;
}

bool inKnownBand(float f)
{
    for (const logbook::BandEdges& b : logbook::kBandEdges) {
        if (logbook::inBand(b, double(f)))
            return true;
    }
    return false;
}

QString frequencyReadout(float freqMHz)
{
    return QString::number(double(freqMHz), 'f', 5);
}

} // namespace rig
