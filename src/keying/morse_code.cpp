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

qsizetype patternOf(const char* code, char (&out)[kLongestPattern])
{
    qsizetype n = 0;
    const auto put = [&](char unit, int count) {
        for (int i = 0; i < count && n < kLongestPattern; ++i)
            out[n++] = unit;
    };
    for (const char* c = code; *c; ++c) {
        if (c != code)
            put('0', 1);
        put('1', *c == '.' ? 1 : 3);
    }
    put('0', 3);
    return n;
}

} // namespace

qsizetype morsePatternInto(QChar ch, char (&out)[kLongestPattern])
{
    if (ch.unicode() > 0x7F)
        return 0;
    // ASCII only: upper case without the Unicode tables.
    char upper = char(ch.unicode());
    if (upper >= 'a' && upper <= 'z')
        upper = char(upper - 'a' + 'A');
    for (const auto& [c, code] : kCodes) {
        if (upper == c)
            return patternOf(code, out);
    }
    return 0;
}

QByteArray morsePattern(QChar ch)
{
    char units[kLongestPattern];
    return QByteArray(units, morsePatternInto(ch, units));
}

qint64 wordSpaceUnits(double wordSpace)
{
    // Whole units, halves to the even neighbour; a space longer than any
    // operator would set is still kept within the counter.
    const double units = 8 + std::nearbyint(std::clamp(wordSpace, -8.0, 1e15));
    return qint64(units);
}

} // namespace keying
