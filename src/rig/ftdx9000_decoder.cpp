// Yaesu FTdx9000 answers: "FA14025000;" (eight digits of hertz) and "MD03;".

#include "rig/decoders.h"
#include "rig/reply_numbers.h"

namespace rig {

RigReading ReadFTdx9000Reply(const QByteArray& reply, const QString& txtFreq, const QString& txtMode)
{
    RigReading r;
    const QByteArray freqPrefix = txtFreq.left(2).toLatin1();
    const qsizetype f = freqPrefix.isEmpty() ? -1 : reply.indexOf(freqPrefix);
    // All eight digits must be there: a cut answer would read as a
    // frequency ten times too low.
    if (f >= 0 && reply.size() >= f + 10) {
        if (const std::optional<double> hz = digitsValue(reply.mid(f + 2, 8)))
            r.freqMHz = keptMHz(*hz / 1000000.0);
    }
    const QByteArray modePrefix = txtMode.left(3).toLatin1();
    const qsizetype m = modePrefix.isEmpty() ? -1 : reply.indexOf(modePrefix);
    if (m >= 0 && reply.size() > m + 3)
        r.mode = reply[m + 3] == '3' ? QStringLiteral("CW") : QStringLiteral("PH");
    return r;
}

} // namespace rig
