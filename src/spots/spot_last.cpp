/*
 * Builds the "Spot Last" draft for the send box from a logged contact's frequency, call and
 * section.
 */
#include "spots/spot_last.h"

#include "log/records.h"
#include "platform/seqfile.h"

namespace spots {

SpotDraft spotLastDraft(const logbook::LogRecord& contact)
{
    const QString tail
        = QLatin1Char(' ') + contact.LogCall + QLatin1Char(' ') + contact.LogSec + QLatin1Char(' ');
    const std::optional<double> mhz = platform::parseNumber(contact.LogFreq);
    // A missing, zero or negative frequency falls through to the placeholder.
    if (mhz && *mhz > 0) {
        // Kilohertz with one decimal and no leading zero, as clusters take it.
        QString khz = QString::number(*mhz * 1000, 'f', 1);
        // Example: 0.0005 MHz gives "0.5", sent as ".5".
        if (khz.startsWith(QLatin1String("0.")))
            khz.remove(0, 1);
        return {QStringLiteral("DX ") + khz + tail};
    }
    const QString placeholder = QStringLiteral("Frequency in kHz");
    // The selection starts at 3, just after "DX ", and covers the placeholder.
    return {QStringLiteral("DX ") + placeholder + tail, 3, placeholder.size()};
}

} // namespace spots
