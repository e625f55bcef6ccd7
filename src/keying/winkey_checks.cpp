/*
 * Turns setting-box texts into the bytes sent to the WinKey device, refusing text that is no
 * number or falls outside a range or a byte.
 */
#include "keying/winkey_checks.h"

#include "platform/seqfile.h"

#include <cmath>

namespace keying {

namespace {

// A number as a byte, rounded half to even; nothing when it does not fit.
std::optional<uint8_t> toByte(double value)
{
    const double rounded = std::nearbyint(value);
    // Written negated so that a NaN also fails the test.
    if (!(rounded >= 0 && rounded <= 255))
        return std::nullopt;
    return uint8_t(rounded);
}

} // namespace

std::optional<uint8_t> settingByte(const QString& text, double lowest, double highest)
{
    const std::optional<double> value = platform::parseNumber(text);
    // The range applies before rounding: with 32 to 67, 31.6 is refused although it would round to
    // 32.
    if (!value || *value < lowest || *value > highest)
        return std::nullopt;
    return toByte(*value);
}

std::optional<uint8_t> deviceSpeed(const QString& wpm)
{
    const std::optional<double> value = platform::parseNumber(wpm);
    if (!value)
        return std::nullopt;
    const double rounded = std::nearbyint(*value);
    // Rounded before the range test: 4.6 becomes 5, and 99.5 rounds half to even to 100 and is
    // refused.
    if (!(rounded >= 5 && rounded <= 99))
        return std::nullopt;
    return uint8_t(rounded);
}

std::optional<std::pair<uint8_t, uint8_t>> leadTailBytes(const QString& leadIn, const QString& tail)
{
    const std::optional<uint8_t> lead = settingByte(leadIn, 0, 255);
    const std::optional<uint8_t> after = settingByte(tail, 0, 255);
    if (!lead || !after)
        return std::nullopt;
    return std::make_pair(*lead, *after);
}

uint8_t portNumber(const QString& text)
{
    const std::optional<double> value = platform::parseNumber(text);
    return value ? toByte(*value).value_or(0) : 0;
}

} // namespace keying
