#include "reports/adif.h"

#include "log/op_time.h"
#include "reports/cabrillo.h"
#include "reports/report_text.h"
#include "reports/section_entities.h"

#include <QLocale>

namespace reports {

namespace {

// The local time as the desktop writes a date and time: its short date, a
// blank and its long time, without the zone the long form may carry.
QString generalDateTimeText(const QDateTime& t)
{
    // The zone is the format's "t" outside quoted literal text.
    const QString longFormat = QLocale().timeFormat(QLocale::LongFormat);
    QString timeFormat;
    bool quoted = false;
    for (const QChar c : longFormat) {
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u't')
            timeFormat += c;
    }
    return logbook::shortDateText(t.date()) + u' ' + QLocale().toString(t.time(), timeFormat.trimmed());
}

// A stored "yyyy/mm/dd" date as "YYYYMMDD"; nothing when it is no date.
QString adifDate(const QString& stored)
{
    const QString s = stored.trimmed();
    for (const char* format : {"yyyy/M/d", "yyyy-M-d"}) {
        const QDate d = QDate::fromString(s, QLatin1String(format));
        if (d.isValid())
            return d.toString(QStringLiteral("yyyyMMdd"));
    }
    return {};
}

// Every section is in North America except Hawaii's, which is in Oceania.
QString continentOf(int dxcc)
{
    return dxcc == kDxccHawaii ? QStringLiteral("OC") : QStringLiteral("NA");
}

} // namespace

QString adifTimeOn(const QString& storedTime)
{
    QString t = storedTime.trimmed();
    const qsizetype colon = t.indexOf(u':');
    if (colon >= 0)
        t = t.left(colon) + t.mid(colon + 1, 2);
    t = t.left(4);
    while (t.size() < 4)
        t.prepend(u'0');
    return t;
}

QByteArray adifField(const QString& name, const QString& value, const QString& type)
{
    const QByteArray bytes = toReportBytes(value);
    QByteArray out = '<' + toReportBytes(name) + ':' + QByteArray::number(bytes.size());
    if (!type.isEmpty())
        out += ':' + toReportBytes(type);
    return out + '>' + bytes;
}

QByteArray AdifRecord(const logbook::LogRecord& r, uint8_t contestMode, const AdifAnswers& answers)
{
    QByteArray out;
    if (!r.LogCall.isEmpty())
        out += adifField(QStringLiteral("Call"), r.LogCall) + ' ';
    const QString date = adifDate(r.LogDate);
    if (!date.isEmpty())
        out += adifField(QStringLiteral("Qso_Date"), date, QStringLiteral("d")) + ' ';
    if (!r.LogBand.isEmpty())
        out += adifField(QStringLiteral("Band"), r.LogBand + u'M') + u' ';
    out += adifField(QStringLiteral("Mode"), contestMode == 1 ? QStringLiteral("SSB") : QStringLiteral("CW"));
    out += "\r\n";

    if (!answers.power.isEmpty())
        out += adifField(QStringLiteral("Tx_Pwr"), answers.power) + ' ';
    const QString freq = r.LogFreq.trimmed();
    if (!freq.isEmpty())
        out += adifField(QStringLiteral("Freq"), freq) + ' ';
    const QString time = adifTimeOn(r.LogTime);
    if (time >= QLatin1String("0000"))
        out += adifField(QStringLiteral("Time_On"), time) + ' ';
    const int dxcc = SectionToDXCC(r.LogSec);
    out += adifField(QStringLiteral("DXCC"), QString::number(dxcc)) + ' ';
    if (dxcc == kDxccUnitedStates || dxcc == kDxccHawaii || dxcc == kDxccAlaska) {
        const QString state = SectionToState(r.LogSec);
        if (!state.isEmpty())
            out += adifField(QStringLiteral("State"), state) + ' ';
    }
    out += adifField(QStringLiteral("Cont"), continentOf(dxcc)) + ' ';
    if (!answers.comment.isEmpty())
        out += adifField(QStringLiteral("Comment"), answers.comment) + "\r\n";
    out += "<eor>\r\n\r\n";
    return out;
}

QByteArray adifFile(const logbook::ContactLog& log, uint8_t contestMode, const AdifAnswers& answers,
    const QString& mainCaption, const QDateTime& exportedAt)
{
    const QString title = programTitle(mainCaption);
    // The title ends in a blank and the version ("... 4.7"), which the
    // program's identifier leaves off.
    const QString programId = title.left(title.size() - 4).trimmed();
    QByteArray out = toReportBytes(QStringLiteral("ADIF Export from ") + title) + "\r\n";
    out += adifField(QStringLiteral("PROGRAMID"), programId) + "\r\n";
    out += toReportBytes(QStringLiteral("Log exported on: ") + generalDateTimeText(exportedAt)) + "\r\n";
    out += "\r\n<EOH>\r\n";
    for (int i = 1; i <= log.QSOCount; ++i)
        out += AdifRecord(log.row(i), contestMode, answers);
    return out;
}

} // namespace reports
