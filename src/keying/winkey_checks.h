#pragma once
// What the WinKey window's setting boxes send to the device: a number in
// its box's range goes as a byte. A text that gives none sends nothing and
// stays as it is, so the device keeps its setting: the boxes' judges tell
// the operator, and no other value is put in its place.

#include <QString>
#include <cstdint>
#include <optional>
#include <utility>

namespace keying {

// Speed, weight and ratio: a number from `lowest` to `highest` inclusive,
// as a byte.
std::optional<uint8_t> settingByte(const QString& text, double lowest, double highest);

// The speed the device keys at for the CW speed `wpm`: whole words per
// minute from 5 to 99. Nothing for a speed it cannot take, which it is never
// sent: it keys on at the speed it has.
std::optional<uint8_t> deviceSpeed(const QString& wpm);

// Lead-in and tail go to the device together: both must be numbers that fit
// a byte.
std::optional<std::pair<uint8_t, uint8_t>> leadTailBytes(const QString& leadIn, const QString& tail);

// The port box: the port number it gives; 0 (none) for nothing typed or a
// number that does not fit a byte.
uint8_t portNumber(const QString& text);

} // namespace keying
