#include "rig/rig_poll.h"

#include "log/band_edges.h"
#include "rig/hex_text.h"

#include <array>

namespace rig {

namespace {

// How a poll command of a type is sent.
struct CommandShape {
    enum class Form {
        Unsent, // the type never sends it
        Text, // the characters as they are
        TextThenCR, // the characters and a CR
        Pairs, // hexadecimal pairs, one byte each
    } form;
    int pairs = 0; // Pairs: exactly so many (0: any number)
    int minimum = 0; // Text: at least so many characters
};

CommandShape shapeOf(RigKind kind, bool convToHex, PollCommand which)
{
    using Form = CommandShape::Form;
    switch (rigType(kind).family) {
    case RigFamily::Kenwood:
        return {Form::Text};
    case RigFamily::CIV:
        return {Form::Pairs, 6};
    case RigFamily::YaesuFiveByte:
    case RigFamily::YaesuStatus:
        // Polled for their frequency alone: the mode box is never read.
        if (which == PollCommand::Mode)
            return {Form::Unsent};
        return {Form::Pairs, 5};
    case RigFamily::FTdx9000:
        return {Form::Text, 0, 2};
    case RigFamily::Orion:
        return {Form::TextThenCR};
    case RigFamily::TenTecFrontPanel:
        return {Form::Pairs, 3};
    case RigFamily::User:
        return {convToHex ? Form::Pairs : Form::Text};
    case RigFamily::None:
    case RigFamily::Pegasus:
        break;
    }
    return {Form::Unsent};
}

// The bytes of hexadecimal pairs that read back as the text typed: each
// pair followed by one blank, the last one's optional, digits of either
// case. Read at every third position alone, "FEFE64E003FD" would be other
// bytes than it shows, and "FE FE 03 F" a lone digit's byte.
std::optional<QByteArray> spacedPairs(const QString& command)
{
    const std::optional<QByteArray> bytes = SpacedHexToBytes(command);
    if (!bytes)
        return std::nullopt;
    const QString written = BytesToSpacedHex(*bytes);
    const QString typed = command.toUpper();
    if (typed != written && typed + QLatin1Char(' ') != written)
        return std::nullopt;
    return bytes;
}

} // namespace

std::optional<QByteArray> pollCommandBytes(
    RigKind kind, bool convToHex, PollCommand which, const QString& command)
{
    using Form = CommandShape::Form;
    const CommandShape shape = shapeOf(kind, convToHex, which);
    // An empty box is no command, for every type: that poll is not sent (a
    // type that alternates its polls sends nothing in its turn), and the
    // other goes on.
    if (shape.form == Form::Unsent || command.isEmpty())
        return QByteArray();
    if (shape.form == Form::Pairs) {
        const std::optional<QByteArray> bytes = spacedPairs(command);
        if (!bytes || (shape.pairs != 0 && bytes->size() != shape.pairs))
            return std::nullopt;
        return bytes;
    }
    // One byte a character: a character beyond Latin-1 would go out as
    // another.
    const QByteArray text = command.toLatin1();
    if (command.size() < shape.minimum || QString::fromLatin1(text) != command)
        return std::nullopt;
    return shape.form == Form::TextThenCR ? text + '\r' : text;
}

QString pollCommandForm(RigKind kind, bool convToHex, PollCommand which)
{
    using Form = CommandShape::Form;
    const CommandShape shape = shapeOf(kind, convToHex, which);
    const RigTypePreset& preset = rigType(kind);
    const bool frequency = which == PollCommand::Frequency;
    QString example = QLatin1String(frequency ? preset.freqCmd : preset.modeCmd);
    static const std::array<const char*, 7> counts = {"", "one ", "two ", "three ", "four ", "five ", "six "};
    const auto count = [](int n) {
        return n > 0 && size_t(n) < counts.size() ? QLatin1String(counts[size_t(n)]) : QLatin1String("");
    };
    if (shape.form == Form::Pairs) {
        if (example.isEmpty())
            example = frequency ? QStringLiteral("46 41 3B") : QStringLiteral("4D 44 3B");
        return QStringLiteral("%1hexadecimal pairs separated by blanks, such as %2")
            .arg(count(shape.pairs), example);
    }
    if (example.isEmpty())
        example = frequency ? QStringLiteral("FA;") : QStringLiteral("MD;");
    if (shape.minimum > 0)
        return QStringLiteral("a command of at least %1characters, such as %2")
            .arg(count(shape.minimum), example);
    return QStringLiteral("a command of single-byte characters, such as %1").arg(example);
}

bool pollsAlternate(RigKind kind)
{
    switch (rigType(kind).family) {
    case RigFamily::CIV:
    case RigFamily::FTdx9000:
    case RigFamily::TenTecFrontPanel:
        return true;
    default:
        return false;
    }
}

std::optional<QByteArray> pollRequest(RigSession& s, RigKind kind)
{
    const auto bytes = [&](PollCommand which) {
        return pollCommandBytes(
            kind, s.convToHex, which, which == PollCommand::Frequency ? s.RigFreqCmd : s.RigModeCmd);
    };
    // The frequency when the mode went last.
    if (pollsAlternate(kind)) {
        const bool frequencyNext = s.RigLastRequest == 0;
        const std::optional<QByteArray> request
            = bytes(frequencyNext ? PollCommand::Frequency : PollCommand::Mode);
        if (request)
            s.RigLastRequest = frequencyNext ? 1 : 0;
        return request;
    }
    // Both commands at every poll, the frequency first.
    const std::optional<QByteArray> freq = bytes(PollCommand::Frequency);
    const std::optional<QByteArray> mode = bytes(PollCommand::Mode);
    if (!freq || !mode)
        return std::nullopt;
    return *freq + *mode;
}

bool pollAsksNothing(const RigSession& s, RigKind kind)
{
    // A command the poll cannot send as typed is not taken for an empty one.
    const auto empty = [&](PollCommand which, const QString& command) {
        const std::optional<QByteArray> bytes = pollCommandBytes(kind, s.convToHex, which, command);
        return bytes && bytes->isEmpty();
    };
    return empty(PollCommand::Frequency, s.RigFreqCmd) && empty(PollCommand::Mode, s.RigModeCmd);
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
