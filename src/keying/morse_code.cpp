#include "keying/morse_code.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace keying {

namespace {

// International Morse code, and the prosigns on the keys that the settings
// window's legend names.
constexpr std::array<std::pair<char, const char*>, 47> kCodes {{
    {'A', ".-"}, {'B', "-..."}, {'C', "-.-."}, {'D', "-.."}, {'E', "."}, {'F', "..-."}, {'G', "--."},
    {'H', "...."}, {'I', ".."}, {'J', ".---"}, {'K', "-.-"}, {'L', ".-.."}, {'M', "--"}, {'N', "-."},
    {'O', "---"}, {'P', ".--."}, {'Q', "--.-"}, {'R', ".-."}, {'S', "..."}, {'T', "-"}, {'U', "..-"},
    {'V', "...-"}, {'W', ".--"}, {'X', "-..-"}, {'Y', "-.--"}, {'Z', "--.."}, {'0', "-----"}, {'1', ".----"},
    {'2', "..---"}, {'3', "...--"}, {'4', "....-"}, {'5', "....."}, {'6', "-...."}, {'7', "--..."},
    {'8', "---.."}, {'9', "----."}, {'.', ".-.-.-"}, {',', "--..--"}, {'?', "..--.."}, {'/', "-..-."},
    {'[', ".-.-."}, // AR
    {']', "...-.-"}, // SK
    {';', "-.--."}, // KN
    {'\\', "-.-..-.."}, // CL
    {'=', "-...-"}, // BT
    {'-', "-...-"}, // BT as well: a typed hyphen sends the break
}};

QByteArray patternOf(const char* code)
{
    QByteArray pattern;
    for (const char* c = code; *c; ++c) {
        if (c != code)
            pattern += '0';
        pattern += *c == '.' ? QByteArrayLiteral("1") : QByteArrayLiteral("111");
    }
    return pattern + QByteArrayLiteral("000");
}

} // namespace

QByteArray morsePattern(QChar ch)
{
    if (ch.unicode() > 0x7F)
        return {};
    const QChar upper = ch.toUpper();
    for (const auto& [c, code] : kCodes) {
        if (upper == QLatin1Char(c))
            return patternOf(code);
    }
    return {};
}

qint64 wordSpaceUnits(double wordSpace)
{
    // Whole units, halves to the even neighbour; a space longer than any
    // operator would set is still kept within the counter.
    const double units = 8 + std::nearbyint(std::clamp(wordSpace, -8.0, 1e15));
    return qint64(units);
}

} // namespace keying
