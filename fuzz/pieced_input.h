#pragma once
// Most fuzzers here feed their bytes in reads of a size the input itself
// chooses: the first byte picks the size of a read, the rest is what arrives.

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <optional>

struct PiecedInput {
    qsizetype piece = 1; // 1 to the largest size asked for
    QByteArray bytes; // every byte after the first
};

// Nothing for an empty input: it has no first byte to choose with.
inline std::optional<PiecedInput> piecedInput(const uint8_t* data, size_t size, int largestPiece)
{
    if (size == 0)
        return std::nullopt;
    return PiecedInput {
        1 + data[0] % largestPiece, QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1))};
}
