/*
 * Converts between bytes and hexadecimal text. One private routine writes two upper-case digits
 * per byte, with an optional blank after each pair. Another reads a pair at every step-th
 * character. The public functions only choose the spacing: 3 for spaced text, 2 for pairs side by
 * side.
 */
#include "rig/hex_text.h"

namespace rig {

namespace {

QString bytesToHex(const QByteArray& bytes, bool spaced)
{
    QString out;
    out.reserve(bytes.size() * (spaced ? 3 : 2));
    for (const char c : bytes) {
        const int b = static_cast<unsigned char>(c);
        // b is 0..255, so b / 16 and b % 16 are both 0..15 and always give a digit. For example,
        // byte 0xFE gives "F" then "E".
        out += NibbleToHexDigit(b / 16);
        out += NibbleToHexDigit(b % 16);
        if (spaced)
            out += QLatin1Char(' ');
    }
    return out;
}

std::optional<QByteArray> hexToBytes(const QString& text, qsizetype step)
{
    QByteArray out;
    // With step 3, "FE 0A" is read at positions 0 and 3. The character between the pairs is never
    // looked at.
    for (qsizetype i = 0; i < text.size(); i += step) {
        const int high = hexDigitValue(text[i]);
        if (high < 0)
            return std::nullopt;
        if (i + 1 >= text.size()) {
            // A lone last digit is a byte of its own value.
            out.append(char(high));
            break;
        }
        const int low = hexDigitValue(text[i + 1]);
        if (low < 0)
            return std::nullopt;
        out.append(char(high * 16 + low));
    }
    return out;
}

} // namespace

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

QString NibbleToHexDigit(int value)
{
    if (value < 0 || value > 15)
        return {};
    // The check above keeps the index within the sixteen digits.
    return QString(QLatin1Char("0123456789ABCDEF"[value]));
}

QString BytesToSpacedHex(const QByteArray& bytes)
{
    return bytesToHex(bytes, true);
}

QString BytesToHex(const QByteArray& bytes)
{
    return bytesToHex(bytes, false);
}

std::optional<QByteArray> SpacedHexToBytes(const QString& text)
{
    return hexToBytes(text, 3);
}

std::optional<QByteArray> HexPairsToBytes(const QString& text)
{
    return hexToBytes(text, 2);
}

} // namespace rig
