/*
 * Builds the Cabrillo entry file as bytes: header lines from the summary-sheet answers and station
 * data, then one fixed-column QSO line per log row, then "END-OF-LOG:". cabrilloStation gathers
 * the station's own call, exchange, section, mode and the worked-section count from the shared
 * station data and section grid. CabrilloQsoLine places each field at a set column through
 * ColumnText, letting a long value push the fields after it along the same line. cabrilloFile
 * writes the header, then appends the QSO lines for rows 1..QSOCount.
 */
#include "reports/cabrillo.h"

#include "log/section_grid.h"
#include "reports/report_text.h"

namespace reports {

namespace {

bool phoneContest(const CabrilloStation& s)
{
    // Any mode other than 1 is written as CW, both in the header and on every QSO line.
    return s.ContestMode == 1;
}

// The band's lower edge in kHz, five wide; the rig frequency stored with the
// contact is not used, so every contact on a band reads the same.
QString bandKHz(const QString& band)
{
    if (band == QLatin1String("160"))
        return QStringLiteral(" 1800");
    if (band == QLatin1String("80"))
        return QStringLiteral(" 3500");
    if (band == QLatin1String("40"))
        return QStringLiteral(" 7000");
    if (band == QLatin1String("20"))
        return QStringLiteral("14000");
    if (band == QLatin1String("15"))
        return QStringLiteral("21000");
    if (band == QLatin1String("10"))
        return QStringLiteral("28000");
    return {};
}

// A school club entry reports MULTI-OP here while its CATEGORY-STATION line says SCHOOL; None
// gives an empty text, and cabrilloFile then leaves the line out.
QString categoryOperator(SummaryInfo::Category c)
{
    using C = SummaryInfo::Category;
    switch (c) {
    case C::SingleOp:
        return QStringLiteral("SINGLE-OP");
    case C::SingleOpAssisted:
        return QStringLiteral("SINGLE-OP-ASSISTED");
    case C::MultiOp:
    case C::SchoolClub:
        return QStringLiteral("MULTI-OP");
    case C::MultiTwo:
        return QStringLiteral("MULTI-TWO");
    case C::MultiMulti:
        return QStringLiteral("MULTI-MULTI");
    case C::Checklog:
        return QStringLiteral("CHECKLOG");
    case C::None:
        break;
    }
    return {};
}

// None gives an empty text, which cabrilloFile still writes as "CATEGORY-POWER: " with no value
// after it.
QString powerText(SummaryInfo::Power p)
{
    switch (p) {
    case SummaryInfo::Power::High:
        return QStringLiteral("HIGH");
    case SummaryInfo::Power::Low:
        return QStringLiteral("LOW");
    case SummaryInfo::Power::QRP:
        return QStringLiteral("QRP");
    case SummaryInfo::Power::None:
        break;
    }
    return {};
}

} // namespace

CabrilloStation cabrilloStation()
{
    const logbook::StationInfo& s = logbook::stationInfo();
    // SecWorked comes from the section grid rather than the log; cabrilloFile uses it for the
    // claimed score.
    return {s.OwnCall, s.OwnPrecedence, s.OwnCheck, s.OwnSection, s.ContestMode,
        logbook::sectionTable().SecWorked};
}

QString programTitle(const QString& mainCaption)
{
    // Only the first 50 characters are kept, and the padding around them is trimmed.
    return mainCaption.left(50).trimmed();
}

QByteArray CabrilloQsoLine(const logbook::LogRecord& r, const CabrilloStation& station)
{
    // The sponsor's log checker reads one contact per line: a long call moves
    // the values after it along, never onto a line of their own.
    ColumnText t(PastColumn::OneBlank);
    // A two-letter section gets a trailing blank so the field is three wide, for example "CT"
    // becomes "CT ".
    QString section = r.LogSec;
    if (section.size() == 2)
        section += u' ';
    // For a right-aligned serial the start column is 46 minus its length: a sent "123" starts at
    // 43 and ends at 45, and a received "7" starts and ends at 70. Stored slashes in the date
    // become dashes, yyyy/mm/dd giving yyyy-mm-dd.
    t.at(1, QStringLiteral("QSO:"))
        .at(6, bandKHz(r.LogBand))
        .at(12, phoneContest(station) ? QStringLiteral("PH") : QStringLiteral("CW"))
        .at(15, QString(r.LogDate).replace(u'/', u'-'))
        .at(26, hoursAndMinutes(r.LogTime))
        .at(31, station.OwnCall)
        // The serials stand right-aligned, ending in columns 45 and 70.
        .at(46 - int(r.LogNumSent.size()), r.LogNumSent)
        .at(47, station.OwnPrecedence)
        .at(49, station.OwnCheck)
        .at(52, station.OwnSection)
        .at(56, r.LogCall)
        .at(71 - int(r.LogNumRec.size()), r.LogNumRec)
        .at(72, r.LogPre)
        .at(74, r.LogCk)
        .at(77, section)
        .endLine();
    return t.bytes();
}

QByteArray cabrilloFile(const SummaryInfo& info, const CabrilloStation& station,
    const logbook::ContactLog& log, const QString& mainCaption)
{
    using C = SummaryInfo::Category;
    const bool phone = phoneContest(station);
    ColumnText t;
    t.line(QStringLiteral("START-OF-LOG: 3.0"));
    t.line(QStringLiteral("CREATED-BY: ") + programTitle(mainCaption));
    t.line(QStringLiteral("ARRL-SECTION: ") + station.OwnSection);
    t.line(
        QStringLiteral("CONTEST: ") + (phone ? QStringLiteral("ARRL-SS-SSB") : QStringLiteral("ARRL-SS-CW")));
    t.line(QStringLiteral("CALLSIGN: ") + station.OwnCall);
    if (info.category != C::None)
        t.line(QStringLiteral("CATEGORY-OPERATOR: ") + categoryOperator(info.category));
    t.line(QStringLiteral("CATEGORY-TRANSMITTER: ONE"));
    t.line(QStringLiteral("CATEGORY-BAND: ALL"));
    t.line(QStringLiteral("CATEGORY-POWER: ") + powerText(info.power));
    t.line(info.assisted ? QStringLiteral("CATEGORY-ASSISTED: ASSISTED")
                         : QStringLiteral("CATEGORY-ASSISTED: NON-ASSISTED"));
    t.line(QStringLiteral("CATEGORY-MODE: ") + (phone ? QStringLiteral("PH") : QStringLiteral("CW")));
    t.line(info.category == C::SchoolClub ? QStringLiteral("CATEGORY-STATION: SCHOOL")
                                          : QStringLiteral("CATEGORY-STATION: FIXED"));
    // Two points a contact, times the sections worked.
    const qint64 claimed = logbook::contestScore(log.QSOCount, station.SecWorked);
    t.text(QStringLiteral("CLAIMED-SCORE: ")).number(claimed).endLine();
    // When the operator list is empty the station's own call stands in as the only operator.
    t.line(
        QStringLiteral("OPERATORS: ") + (info.OperatorList.isEmpty() ? station.OwnCall : info.OperatorList));
    t.line(QStringLiteral("CLUB: ") + info.ClubName);
    t.line(QStringLiteral("NAME: ") + info.YourName);
    t.line(QStringLiteral("ADDRESS: ") + info.AddressLine1);
    t.line(QStringLiteral("ADDRESS: ") + info.AddressLine2);
    // The e-mail line appears only when given, while both postal ADDRESS lines are always written,
    // even if empty.
    if (!info.EmailAddress.isEmpty())
        t.line(QStringLiteral("ADDRESS: (e-mail) ") + info.EmailAddress);
    t.line(QStringLiteral("SOAPBOX: ") + info.Soapbox);
    QByteArray out = t.bytes();
    // Each QSO line carries its own CR LF, so the lines simply follow the header bytes, and the
    // closing tag ends with CR LF as well.
    for (int i = 1; i <= log.QSOCount; ++i)
        out += CabrilloQsoLine(log.row(i), station);
    out += "END-OF-LOG:\r\n";
    return out;
}

} // namespace reports
