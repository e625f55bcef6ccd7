#include "keying/winkey_checks.h"

#include "platform/seqfile.h"

#include <cmath>

namespace keying {

namespace {

// A number as a byte, rounded half to even; nothing when it does not fit.
std::optional<uint8_t> toByte(double value)
{
    const double rounded = std::nearbyint(value);
    if (!(rounded >= 0 && rounded <= 255))
        return std::nullopt;
    return uint8_t(rounded);
}

} // namespace

BoxCheck checkSettingBox(const QString& text, double lowest, double highest, const QString& fallback)
{
    const std::optional<double> value = platform::parseNumber(text);
    if (!value)
        return {std::nullopt, fallback};
    if (*value < lowest || *value > highest)
        return {};
    return {toByte(*value), std::nullopt};
}

LeadTailCheck checkLeadTail(const QString& leadIn, const QString& tail)
{
    const std::optional<double> lead = platform::parseNumber(leadIn);
    const std::optional<double> after = platform::parseNumber(tail);
    if (!lead || !after)
        return {std::nullopt, true};
    const std::optional<uint8_t> leadByte = toByte(*lead);
    const std::optional<uint8_t> tailByte = toByte(*after);
    if (!leadByte || !tailByte)
        return {std::nullopt, true};
    return {std::make_pair(*leadByte, *tailByte), false};
}

PortCheck checkPortBox(const QString& text)
{
    std::optional<double> value = platform::parseNumber(text);
    PortCheck out;
    if (!value) {
        out.resetTo = QStringLiteral("0");
        value = 0;
    }
    out.port = toByte(*value).value_or(0);
    return out;
}

} // namespace keying
