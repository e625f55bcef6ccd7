#pragma once
// Rig commands and replies are written and shown as hexadecimal text: two
// digits per byte, spaced ("FE FE 64 E0 03 FD ") or not ("FEFE"). These turn
// port bytes into such text and back.

#include <QByteArray>
#include <QChar>
#include <QString>
#include <optional>

namespace rig {

// "0".."9" give 0..9, "A".."F" and "a".."f" 10..15; any other character -1.
int hexDigitValue(QChar c);
// 0..9 give "0".."9", 10..15 "A".."F"; anything else the empty text.
QString NibbleToHexDigit(int value);

// Two upper-case digits per byte, each pair followed by one blank (also the
// last): FE 0A gives "FE 0A ".
QString BytesToSpacedHex(const QByteArray& bytes);
// Two upper-case digits per byte, nothing between: FE 0A gives "FE0A".
QString BytesToHex(const QByteArray& bytes);

// Reads the pair at every third position (1, 4, 7, ...), so that the blank
// after each pair is passed over whatever it holds; a lone digit at the end
// is one byte. Either case. Nothing when a pair holds a character that is no
// hexadecimal digit; the empty text gives no bytes.
std::optional<QByteArray> SpacedHexToBytes(const QString& text);
// The same with the pairs side by side (positions 1, 3, 5, ...).
std::optional<QByteArray> HexPairsToBytes(const QString& text);

} // namespace rig
