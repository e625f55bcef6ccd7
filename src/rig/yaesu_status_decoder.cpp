// The status records of the Yaesu 757 GX II, 890, 920, 990, 1000 D and 1000.
// The 890 to 1000 keep the frequency as a binary number in a window of the
// record's hex digits, which sits one half-byte apart from model to model;
// the 757 GX II keeps BCD digits, least significant byte first.

#include "rig/decoders.h"
#include "rig/reply_numbers.h"

namespace rig {

namespace {

struct StatusLayout {
    int firstDigit; // hex digits of the frequency window, 1-based
    int lastDigit;
    double divisor; // to MHz
    bool cwOnlyOnDigitOne; // the 920: phone unless the mode digit is 1
};

constexpr StatusLayout k890 {5, 10, 100000.0, false};
constexpr StatusLayout k1000 {4, 9, 100000.0, false};
constexpr StatusLayout k990 {3, 8, 100000.0, false};
constexpr StatusLayout k920 {3, 10, 1000000.0, true};

// The mode is hex digit 16, the low half of byte 8: a mode byte of 0 to 7.
constexpr int kModeDigit = 16;

RigReading readStatus(const QByteArray& reply, const StatusLayout& layout)
{
    if (reply.size() < 5)
        return {};
    const std::optional<uint64_t> units = hexDigitsValue(reply, layout.firstDigit, layout.lastDigit);
    if (!units)
        return {};
    RigReading r {.freqMHz = keptMHz(double(*units) / layout.divisor)};
    const std::optional<int> mode = hexDigitAt(reply, kModeDigit);
    if (layout.cwOnlyOnDigitOne) {
        r.mode = mode == 1 ? QStringLiteral("CW") : QStringLiteral("PH");
    } else if (mode) {
        if (*mode == 2)
            r.mode = QStringLiteral("CW");
        else if (*mode <= 7)
            r.mode = QStringLiteral("PH");
    }
    return r;
}

// Two hex digits read as a decimal number as far as they are decimal digits:
// "02" is 2, "1A" is 1, "A1" is 0.
int leadingDecimal(uint8_t b)
{
    const int high = b >> 4;
    const int low = b & 0x0F;
    if (high > 9)
        return 0;
    return low > 9 ? high : high * 10 + low;
}

} // namespace

RigReading ReadYaesu890Status(const QByteArray& reply)
{
    return readStatus(reply, k890);
}

RigReading ReadYaesu1000Status(const QByteArray& reply)
{
    return readStatus(reply, k1000);
}

RigReading ReadYaesu990Status(const QByteArray& reply)
{
    return readStatus(reply, k990);
}

RigReading ReadYaesu920Status(const QByteArray& reply)
{
    return readStatus(reply, k920);
}

RigReading ReadYaesu757Status(const QByteArray& reply)
{
    // The frequency is bytes 6 to 9 and the mode byte 10: a record cut
    // short of them would read as a wrong frequency.
    if (reply.size() < 10)
        return {};
    double units = 0;
    for (int n = 9; n >= 6; --n) {
        const uint8_t b = uint8_t(reply[n - 1]);
        if ((b >> 4) > 9 || (b & 0x0F) > 9)
            return {};
        units = units * 100 + (b >> 4) * 10 + (b & 0x0F);
    }
    RigReading r {.freqMHz = keptMHz(units / 100000.0)};
    switch (leadingDecimal(uint8_t(reply[9]))) {
    case 0:
    case 1:
        r.mode = QStringLiteral("PH");
        break;
    case 2:
    case 3:
        r.mode = QStringLiteral("CW");
        break;
    case 4:
        r.mode = QStringLiteral("AM");
        break;
    case 5:
        r.mode = QStringLiteral("FM");
        break;
    default:
        break;
    }
    return r;
}

} // namespace rig
