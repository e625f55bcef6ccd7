// Every rig reply decoder on arbitrary bytes: a rig, a cable fault or a
// wrong baud rate can send anything, and no decoder may read outside the
// reply or keep a frequency that is no number.

#include "rig/decoders.h"
#include "rig/hex_text.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void check(const rig::RigReading& r)
{
    if (r.freqMHz && !std::isfinite(*r.freqMHz))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));

    // The first two bytes choose how many of the next bytes stand for the
    // two poll commands, whose first characters are answer prefixes.
    QString txtFreq, txtMode;
    QByteArray reply = input;
    if (input.size() >= 2) {
        const int f = uint8_t(input[0]) % 6, m = uint8_t(input[1]) % 6;
        txtFreq = QString::fromLatin1(input.mid(2, f));
        txtMode = QString::fromLatin1(input.mid(2 + f, m));
        reply = input.mid(2 + f + m);
    }
    for (int kind = 0; kind < rig::kRigTypeCount; ++kind) {
        for (uint8_t lastRequest : {uint8_t(0), uint8_t(1)}) {
            check(rig::decodeRigReply(rig::RigKind(kind), lastRequest, input, txtFreq, txtMode));
            check(rig::decodeRigReply(rig::RigKind(kind), lastRequest, reply, txtFreq, txtMode));
        }
    }
    check(rig::ReadKenwoodFrequency(reply, txtFreq));
    check(rig::ReadPegasusOut(input));

    const QString text = QString::fromLatin1(input);
    (void)rig::IcomDigitsToMHz(text);
    (void)rig::YaesuDigitsToMHz(text);
    (void)rig::SpacedHexToBytes(text);
    (void)rig::HexPairsToBytes(text);
    // What the readout shows reads back as the same bytes.
    if (rig::SpacedHexToBytes(rig::BytesToSpacedHex(input)) != input)
        std::abort();
    if (rig::HexPairsToBytes(rig::BytesToHex(input)) != input)
        std::abort();
    return 0;
}
