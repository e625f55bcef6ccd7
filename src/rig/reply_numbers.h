#pragma once
// Numbers as the rig replies carry them, shared by the decoders: decimal
// digit texts, hex digits of a byte frame, and the rounding of a frequency
// before it is kept.

#include <QByteArray>
#include <cstdint>
#include <optional>

namespace rig {

// A frequency in MHz as the session keeps it: rounded to five decimals
// (10 Hz), halves to even. Nothing when it does not fit the single-precision
// field.
std::optional<float> keptMHz(double mhz);
// The same without the rounding, for decoders whose digits already stop at
// the unit they mean.
std::optional<float> asSingle(double mhz);

// A whole number as a rig writes it: decimal digits only, blanks around
// allowed. Nothing for anything else (an empty text, a sign, a point, a
// letter).
std::optional<double> digitsValue(const QByteArray& text);
// A decimal number as the digit converters write it: digits with at most one
// point. Nothing for anything else (a hex digit above 9 among them).
std::optional<double> decimalValue(const QByteArray& text);

// Hex digit `k` of the reply (1-based: digits 2n-1 and 2n are the high and
// low half of byte n); nothing past the end.
std::optional<int> hexDigitAt(const QByteArray& reply, int k);
// Hex digits `first` to `last` read as one hexadecimal number; nothing when
// any of them is past the end.
std::optional<uint64_t> hexDigitsValue(const QByteArray& reply, int first, int last);

// Byte `n` of the reply (1-based); nothing past the end.
inline std::optional<uint8_t> byteAt(const QByteArray& reply, int n)
{
    if (n < 1 || n > reply.size())
        return std::nullopt;
    return uint8_t(reply[n - 1]);
}

} // namespace rig
