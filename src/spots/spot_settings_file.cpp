#include "spots/spot_settings_file.h"

#include "platform/seqfile.h"
#include "start/folders.h"

#include <functional>

namespace spots {

namespace {

const QString kFileName = QStringLiteral("PackSpot.txt");

template<class T, class U> bool assign(T& field, const std::optional<U>& v)
{
    if (!v)
        return false;
    field = T(*v);
    return true;
}

// An item of any kind as the text it stands for: a true/false item reads
// back as the word.
std::optional<QString> anyAsText(platform::SeqReader& r)
{
    const std::optional<platform::SeqValue> v = r.readValue();
    if (!v)
        return std::nullopt;
    if (v->kind == platform::SeqValue::Kind::Boolean)
        return v->boolean ? QStringLiteral("True") : QStringLiteral("False");
    return v->text;
}

// A check box's value: 0 or 1; anything else is refused.
std::optional<int> checkValue(const std::optional<platform::SeqValue>& v)
{
    if (!v)
        return std::nullopt;
    const std::optional<double> n = v->kind == platform::SeqValue::Kind::Boolean
        ? std::optional<double>(v->boolean ? -1 : 0)
        : platform::parseNumber(v->text);
    if (!n || (*n != 0 && *n != 1))
        return std::nullopt;
    return int(*n);
}

// The display choice: true/false, a number (not 0 is true) or the words.
std::optional<bool> truth(const std::optional<platform::SeqValue>& v)
{
    if (!v)
        return std::nullopt;
    if (v->kind == platform::SeqValue::Kind::Boolean)
        return v->boolean;
    if (const std::optional<double> n = platform::parseNumber(v->text))
        return *n != 0;
    const QString word = v->text.trimmed();
    if (word.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (word.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

std::optional<uint8_t> byte(platform::SeqReader& r)
{
    const std::optional<qint64> v = r.readIntegerIn(0, 255);
    return v ? std::optional<uint8_t>(uint8_t(*v)) : std::nullopt;
}

} // namespace

std::optional<SpotSettingsRead> readSpotSettings()
{
    std::optional<platform::SeqReader> file
        = platform::SeqReader::open(start::workFile(kFileName), platform::SeqReader::Items::Typed);
    if (!file)
        return std::nullopt;
    platform::SeqReader& r = *file;
    SpotSettingsRead got;
    SpotSettings& s = got.items;
    auto take = [&r](bool& converts, auto& field, auto convert) {
        const std::optional<platform::SeqValue> v = r.readValue();
        if (!v)
            return false;
        const auto converted = convert(v);
        converts = converted.has_value();
        if (converts)
            field = *converted;
        return true;
    };
    // Each step reads one item into its place; the first that fails ends
    // the read with what came before it.
    const std::function<bool()> steps[kSpotSettingsItems] = {
        [&] { return assign(s.TNCBaud, r.readText()); },
        [&] { return assign(s.TNCParity, r.readText()); },
        [&] { return assign(s.TNCDataBits, r.readText()); },
        [&] { return assign(s.TNCStopBits, r.readText()); },
        [&] { return assign(s.TNCPort, byte(r)); },
        [&] { return assign(s.TNCPower, r.readText()); },
        [&] { return assign(s.SpotTransport, r.readText()); },
        // Items 8, 10 and 11 end the read only when missing: whether they
        // convert matters only where they are applied.
        [&] { return take(got.convToHex, s.convToHex, checkValue); },
        [&] { return assign(s.TNCHandshake, byte(r)); },
        [&] { return r.readValue().has_value(); }, // read and not applied
        [&] { return take(got.list, s.list, truth); },
        [&] { return assign(s.hex, anyAsText(r)); },
        [&] { return assign(s.telnetPort, anyAsText(r)); },
        [&] { return assign(s.telnetHost, anyAsText(r)); },
    };
    for (const auto& step : steps) {
        if (!step())
            break;
        ++got.count;
    }
    return got;
}

QByteArray spotSettingsBytes(const SpotSettings& s)
{
    platform::SeqWriter w;
    w.text(s.TNCBaud).endLine();
    w.text(s.TNCParity).endLine();
    w.text(s.TNCDataBits).endLine();
    w.text(s.TNCStopBits).endLine();
    w.integer(s.TNCPort).endLine();
    w.text(s.TNCPower).endLine();
    w.text(s.SpotTransport).endLine();
    w.integer(s.convToHex).endLine();
    w.integer(s.TNCHandshake).endLine();
    w.integer(s.dxOnly).endLine();
    w.boolean(s.list).endLine();
    w.text(s.hex).endLine();
    w.text(s.telnetPort).endLine();
    w.text(s.telnetHost).endLine();
    return w.bytes();
}

bool writeSpotSettings(const SpotSettings& s)
{
    return platform::writeFileAtomically(start::workFile(kFileName), spotSettingsBytes(s));
}

} // namespace spots
