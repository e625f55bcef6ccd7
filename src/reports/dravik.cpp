/*
 * Builds the import text for the log: each contact becomes one line of sixteen comma-separated
 * fields, each quoted or left empty and ended by CR LF, and logExpFile joins those lines in log
 * order.
 */
#include "reports/dravik.h"

#include "reports/report_text.h"
#include "reports/section_entities.h"

#include <QStringList>

namespace reports {

namespace {
QString quoted(const QString& text)
{
    return u'"' + text + u'"';
}
} // namespace

QByteArray LogExpRecord(const logbook::LogRecord& r, uint8_t contestMode)
{
    // Canadian calls begin with "V" (VE, VA, VO, VY); Dravik files the rest
    // as the United States, with the section's state.
    const bool canada = r.LogCall.startsWith(u'V');
    // A Canadian call gets an empty state, which is written as a pair of quotes rather than an
    // empty field.
    const QString state = canada ? QString() : SectionToState(r.LogSec);
    const QStringList fields = {
        quoted(r.LogCall),
        quoted(r.LogDate),
        quoted(r.LogBand),
        quoted(contestMode == 1 ? QStringLiteral("SSB") : QStringLiteral("CW")),
        {},
        quoted(r.LogTime),
        {},
        {},
        {},
        quoted(canada ? QStringLiteral("Canada") : QStringLiteral("USA")),
        quoted(state),
        {},
        {},
        {},
        {},
        quoted(QStringLiteral("ARRL Deruvivu Vuvirizuziv Contest - Section - ") + r.LogSec),
    };
    return toReportBytes(fields.join(u',')) + "\r\n";
}

QByteArray logExpFile(const logbook::ContactLog& log, uint8_t contestMode)
{
    QByteArray out;
    // Rows are numbered from 1 to QSOCount; a count of zero gives an empty result.
    for (int i = 1; i <= log.QSOCount; ++i)
        out += LogExpRecord(log.row(i), contestMode);
    return out;
}

} // namespace reports
