#include "rig/rig_commands.h"

#include "platform/seqfile.h"
#include "rig/decoders.h"
#include "rig/hex_text.h"

#include <QSaveFile>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace rig {

namespace {

constexpr double kHz = 1000000; // units per MHz
constexpr double kTenHz = 100000;

// The pairs of `digits` (even length) last pair first.
QString pairsReversed(const QString& digits)
{
    QString out;
    for (qsizetype i = digits.size() - 2; i >= 0; i -= 2)
        out += digits.mid(i, 2);
    return out;
}

QByteArray bytesOf(const QString& hex)
{
    // Every pair is built of digits or a rig address already checked; a
    // pair that was no hexadecimal number would send the frame as nothing.
    return HexPairsToBytes(hex).value_or(QByteArray());
}

// What a place among a frame's command characters takes.
enum class Place { Letter, Digit, HexDigit };

bool fits(QChar c, Place place)
{
    const char16_t u = c.unicode();
    switch (place) {
    case Place::Letter:
        return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
    case Place::Digit:
        return u >= u'0' && u <= u'9';
    case Place::HexDigit:
        return hexDigitValue(c) >= 0;
    }
    return false;
}

// The characters of a poll command from `from` (counted from 0) that a
// frame repeats, one for each of `places` and each of the kind it takes.
// Nothing when the box holds fewer there (it may be empty: that poll is then
// not sent) or another character at a place, for the frame would reach no
// rig, or another, or be read as something else: the poll's ";" would end
// it before its number, a digit among the command's letters would be read
// as the first of that number.
std::optional<QString> pollCharacters(
    const QString& command, qsizetype from, std::initializer_list<Place> places)
{
    const QString characters = command.mid(from, qsizetype(places.size()));
    if (characters.size() != qsizetype(places.size()))
        return std::nullopt;
    qsizetype i = 0;
    for (const Place place : places) {
        if (!fits(characters.at(i++), place))
            return std::nullopt;
    }
    return characters;
}

// The CI-V rig address: characters 7 and 8 of the frequency poll, as in
// "FE FE 64 E0 03 FD". FD ends a frame and FE starts one: a rig reads
// neither as the address.
std::optional<QString> civAddress(const RigSession& s)
{
    const std::optional<QString> address
        = pollCharacters(s.RigFreqCmd, 6, {Place::HexDigit, Place::HexDigit});
    if (!address)
        return std::nullopt;
    const int value = hexDigitValue(address->at(0)) * 16 + hexDigitValue(address->at(1));
    if (value == 0xFD || value == 0xFE)
        return std::nullopt;
    return address;
}

bool isKenwoodFamily(RigKind kind)
{
    return kind == RigKind::Kenwood || kind == RigKind::Kenwood2 || kind == RigKind::Elecraft;
}

bool isYaesuStatus(RigKind kind)
{
    return rigType(kind).family == RigFamily::YaesuStatus;
}

std::optional<FrequencyCommand> command(std::vector<float> pauses, const std::optional<QByteArray>& frame)
{
    if (!frame)
        return std::nullopt;
    return FrequencyCommand {std::move(pauses), *frame, false};
}

std::optional<QByteArray> kenwoodText(const QString& prefix, float mhz, int width)
{
    const std::optional<QString> digits = frequencyDigits(mhz, kHz, width);
    if (!digits)
        return std::nullopt;
    return (prefix + *digits + QLatin1Char(';')).toLatin1();
}

std::optional<QByteArray> civFrame(const RigSession& s, float mhz)
{
    const std::optional<QString> digits = frequencyDigits(mhz, kHz, 10);
    const std::optional<QString> address = civAddress(s);
    if (!digits || !address)
        return std::nullopt;
    return bytesOf(QStringLiteral("FEFE") + *address + QStringLiteral("E005") + pairsReversed(*digits)
        + QStringLiteral("FD"));
}

// A text frame led by the frequency poll's own letters ("FA" of "FA;").
std::optional<QByteArray> frameRepeatingLetters(const RigSession& s, float mhz, int width)
{
    const std::optional<QString> letters = pollCharacters(s.RigFreqCmd, 0, {Place::Letter, Place::Letter});
    if (!letters)
        return std::nullopt;
    return kenwoodText(*letters, mhz, width);
}

std::optional<QByteArray> yaesuFrame(float mhz, bool statusFamily)
{
    const std::optional<QString> digits = frequencyDigits(mhz, kTenHz, 8);
    if (!digits)
        return std::nullopt;
    if (statusFamily)
        return bytesOf(pairsReversed(*digits) + QStringLiteral("0A"));
    return bytesOf(*digits + QStringLiteral("01"));
}

std::optional<QByteArray> frontPanelFrame(float mhz)
{
    // Four bytes of hertz, most significant first: 4294.967295 MHz at most.
    const std::optional<QString> digits = frequencyDigits(mhz, kHz, 10);
    if (!digits)
        return std::nullopt;
    const qulonglong hertz = digits->toULongLong();
    if (hertz > 0xFFFFFFFFULL)
        return std::nullopt;
    QByteArray frame("*A");
    for (int shift = 24; shift >= 0; shift -= 8)
        frame += char((hertz >> shift) & 0xFF);
    frame += '\r';
    return frame;
}

// The mode codes of a family, looked up exactly (case matters).
const char* lookUp(const std::vector<std::pair<const char*, const char*>>& table, const QString& mode)
{
    for (const auto& [name, code] : table) {
        if (mode == QLatin1String(name))
            return code;
    }
    return nullptr;
}

} // namespace

std::optional<QString> frequencyDigits(float mhz, double unitsPerMHz, int width)
{
    const double units = double(mhz) * unitsPerMHz;
    if (!(units >= 0) || !std::isfinite(units))
        return std::nullopt;
    // The default rounding of the floating-point unit takes a half to the
    // even neighbour.
    const double whole = std::nearbyint(units);
    if (whole >= std::pow(10.0, width))
        return std::nullopt;
    return QString::number(qulonglong(whole)).rightJustified(width, QLatin1Char('0'));
}

std::optional<FrequencyCommand> frequencyCommand(RigKind kind, float mhz, const RigSession& s)
{
    switch (kind) {
    case RigKind::Kenwood:
        return command({205}, frameRepeatingLetters(s, mhz, 11));
    case RigKind::Kenwood2:
        return command(
            {205}, kenwoodText(s.RigVFO == 1 ? QStringLiteral("FB") : QStringLiteral("FA"), mhz, 11));
    case RigKind::Elecraft:
        return command({205, 1000}, kenwoodText(QStringLiteral("FA"), mhz, 11));
    case RigKind::Icom:
    case RigKind::Icom735:
        return command({140}, civFrame(s, mhz));
    case RigKind::TenTecOmniVI:
        return command({140, 220}, civFrame(s, mhz));
    case RigKind::Yaesu:
        return command({205}, yaesuFrame(mhz, false));
    case RigKind::Yaesu757GXII:
    case RigKind::Yaesu890:
    case RigKind::Yaesu920:
    case RigKind::Yaesu990:
    case RigKind::Yaesu1000D:
        return command({205}, yaesuFrame(mhz, true));
    case RigKind::Yaesu1000:
        return command({10}, yaesuFrame(mhz, true));
    case RigKind::YaesuFTdx9000:
        return command({205}, frameRepeatingLetters(s, mhz, 8));
    case RigKind::TenTecFntPnl:
        return command({205}, frontPanelFrame(mhz));
    case RigKind::TenTecOrion:
        if (!frequencyDigits(mhz, kHz, 11))
            return std::nullopt;
        return command({205}, orionFrequencyCommand(mhz));
    case RigKind::TenTecPegasus:
        if (!frequencyDigits(mhz, kHz, 11))
            return std::nullopt;
        return FrequencyCommand {{205}, {}, true};
    case RigKind::Other:
    case RigKind::None:
        break;
    }
    return FrequencyCommand {};
}

QByteArray modeFrame(RigKind kind, const QString& mode, const RigSession& s)
{
    if (kind == RigKind::Icom || kind == RigKind::TenTecOmniVI) {
        const char* code = lookUp({{"LSB", "00"}, {"USB", "01"}, {"AM", "02"}, {"CW", "03"}, {"RTTY", "04"},
                                      {"FM", "05"}, {"CW-R", "07"}, {"RTTY-R", "08"}},
            mode);
        const std::optional<QString> address = civAddress(s);
        if (!code || !address)
            return {};
        return bytesOf(QStringLiteral("FEFE") + *address + QStringLiteral("E006") + QLatin1String(code)
            + QStringLiteral("FD"));
    }
    if (isKenwoodFamily(kind)) {
        const char* text = lookUp({{"LSB", "MD1;"}, {"USB", "MD2;"}, {"CW", "MD3;"}, {"FM", "MD4;"},
                                      {"AM", "MD5;"}, {"RTTY", "MD6;"}, {"FSK", "MD6;"}},
            mode);
        return text ? QByteArray(text) : QByteArray();
    }
    if (kind == RigKind::Yaesu) {
        const char* code = lookUp({{"LSB", "00"}, {"USB", "01"}, {"CW", "02"}, {"AM", "04"}, {"FM", "08"},
                                      {"DIG", "0A"}, {"RTTY", "0A"}, {"PKT", "0C"}},
            mode);
        return code ? bytesOf(QLatin1String(code) + QStringLiteral("00000007")) : QByteArray();
    }
    if (isYaesuStatus(kind)) {
        const char* code = lookUp({{"LSB", "00"}, {"USB", "01"}, {"CW", "02"}, {"CW-R", "03"}, {"AM", "04"},
                                      {"FM", "06"}, {"RTTY", "08"}, {"PKT", "0A"}},
            mode);
        return code ? bytesOf(QStringLiteral("000000") + QLatin1String(code) + QStringLiteral("0C"))
                    : QByteArray();
    }
    if (kind == RigKind::YaesuFTdx9000) {
        const char* digit = lookUp(
            {{"LSB", "1"}, {"USB", "2"}, {"CW", "3"}, {"FM", "4"}, {"AM", "5"}, {"RTTY", "6"}, {"CW-R", "7"}},
            mode);
        // The frame's letters are the first three of the mode poll: the
        // command and the receiver's digit ("MD0" of "MD0;").
        const std::optional<QString> letters
            = pollCharacters(s.RigModeCmd, 0, {Place::Letter, Place::Letter, Place::Digit});
        if (!digit || !letters)
            return {};
        return (*letters + QLatin1String(digit) + QLatin1Char(';')).toLatin1();
    }
    return {};
}

QByteArray orionFrequencyCommand(float mhz)
{
    return "*AF" + platform::formatSingle(mhz).toLatin1() + '\r';
}

QByteArray pegasusInContents(float mhz, const QString& mode)
{
    return platform::formatSingle(mhz).toLatin1() + "\r\n" + mode.trimmed().toLatin1() + "\r\n";
}

QString pegasusInPath()
{
    return pegasusFolder() + QStringLiteral("/PEGASUS.IN");
}

bool WritePegasusFile(float mhz, const QString& mode)
{
    QSaveFile file(pegasusInPath());
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(pegasusInContents(mhz, mode));
    return file.commit();
}

} // namespace rig
