#include "rig/reply_numbers.h"

#include <cmath>
#include <limits>

namespace rig {

std::optional<float> asSingle(double mhz)
{
    if (!std::isfinite(mhz) || std::fabs(mhz) > double(std::numeric_limits<float>::max()))
        return std::nullopt;
    return float(mhz);
}

std::optional<float> keptMHz(double mhz)
{
    if (!std::isfinite(mhz))
        return std::nullopt;
    // For example, 14.025004 becomes 1402500.4, rounds to 1402500 and gives 14.025 back.
    return asSingle(std::nearbyint(mhz * 100000.0) / 100000.0);
}

namespace {

std::optional<double> numberOf(const QByteArray& text, bool pointAllowed)
{
    int digits = 0;
    int points = 0;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.' && pointAllowed)
            ++points;
        else
            return std::nullopt;
    }
    if (digits == 0 || points > 1)
        return std::nullopt;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

std::optional<double> digitsValue(const QByteArray& text)
{
    return numberOf(text.trimmed(), false);
}

std::optional<double> decimalValue(const QByteArray& text)
{
    return numberOf(text, true);
}

std::optional<int> hexDigitAt(const QByteArray& reply, int k)
{
    // Digit k lies in byte (k+1)/2: digits 3 and 4 are both byte 2. An odd k takes the high half.
    const std::optional<uint8_t> b = byteAt(reply, (k + 1) / 2);
    if (!b || k < 1)
        return std::nullopt;
    return k % 2 == 1 ? *b >> 4 : *b & 0x0F;
}

std::optional<uint64_t> hexDigitsValue(const QByteArray& reply, int first, int last)
{
    uint64_t v = 0;
    for (int k = first; k <= last; ++k) {
        const std::optional<int> d = hexDigitAt(reply, k);
        if (!d)
            return std::nullopt;
        // Each digit shifts the value one hex place. For a first byte 0x1A, digits 1 to 2 give 1,
        // then 1*16+10 = 26.
        v = v * 16 + uint64_t(*d);
    }
    return v;
}

} // namespace rig
