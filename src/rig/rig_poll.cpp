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

std::optional<QByteArray> pollRequest(RigSession& s, RigKind kind)
{
    switch (kind) {
    case RigKind::Kenwood:
    case RigKind::Kenwood2:
    case RigKind::Elecraft:
        return asText(s.RigFreqCmd) + asText(s.RigModeCmd);
    case RigKind::Icom:
    case RigKind::Icom735:
    case RigKind::TenTecOmniVI:
        return alternate(s, [](const QString& c) { return pairs(c, 6, 17); });
    case RigKind::Yaesu:
    case RigKind::Yaesu757GXII:
    case RigKind::Yaesu890:
    case RigKind::Yaesu920:
    case RigKind::Yaesu990:
    case RigKind::Yaesu1000D:
    case RigKind::Yaesu1000:
        return pairs(s.RigFreqCmd, 5, 14);
    case RigKind::YaesuFTdx9000:
        return alternate(s, [](const QString& c) { return c.size() >= 2 ? asText(c) : QByteArray(); });
    case RigKind::TenTecFntPnl:
        return alternate(s, [](const QString& c) { return pairs(c, 3, 7); });
    case RigKind::TenTecOrion: {
        QByteArray out;
        if (!s.RigFreqCmd.isEmpty())
            out += asText(s.RigFreqCmd) + '\r';
        if (!s.RigModeCmd.isEmpty())
            out += asText(s.RigModeCmd) + '\r';
        return out;
    }
    case RigKind::Other: {
        if (!s.convToHex)
            return asText(s.RigFreqCmd) + asText(s.RigModeCmd);
        const std::optional<QByteArray> freq = SpacedHexToBytes(s.RigFreqCmd);
        const std::optional<QByteArray> mode = SpacedHexToBytes(s.RigModeCmd);
        if (!freq || !mode)
            return std::nullopt;
        return *freq + *mode;
    }
    case RigKind::TenTecPegasus:
    case RigKind::None:
        break;
    }
    return QByteArray();
}

bool pollCommandSendable(RigKind kind, bool convToHex, bool frequency, const QString& command)
{
    // The same cuts as pollRequest's.
    switch (kind) {
    case RigKind::Icom:
    case RigKind::Icom735:
    case RigKind::TenTecOmniVI:
        return pairs(command, 6, 17).has_value();
    case RigKind::Yaesu:
    case RigKind::Yaesu757GXII:
    case RigKind::Yaesu890:
    case RigKind::Yaesu920:
    case RigKind::Yaesu990:
    case RigKind::Yaesu1000D:
    case RigKind::Yaesu1000:
        // Only the frequency command is sent.
        return !frequency || pairs(command, 5, 14).has_value();
    case RigKind::TenTecFntPnl:
        return pairs(command, 3, 7).has_value();
    case RigKind::Other:
        return !convToHex || SpacedHexToBytes(command).has_value();
    default:
        return true;
    }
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
