/*
 * Keeps a logged frequency beside a band unless it parses as a number and falls inside a different
 * contest band.
 */
#include "log/band_edges.h"

#include "platform/seqfile.h"

namespace logbook {

QString frequencyOnBand(const QString& freq, const QString& band)
{
    const std::optional<double> mhz = platform::parseNumber(freq);
    if (!mhz)
        return freq;
    const std::optional<QString> freqBand = contestBandOf(float(*mhz));
    return freqBand && *freqBand != band ? QString() : freq;
}

} // namespace logbook
