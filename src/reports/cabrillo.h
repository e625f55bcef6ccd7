#pragma once
// The Cabrillo 3.0 entry file: a header from the summary-sheet dialog and
// the station, then one QSO line per contact of the log.

#include "log/records.h"

#include <QByteArray>
#include <QString>

namespace reports {

// What the operator states in the summary-sheet dialog for the entry.
struct SummaryInfo {
    enum class Category {
        None,
        SingleOp,
        SingleOpAssisted,
        MultiOp,
        MultiTwo,
        MultiMulti,
        SchoolClub,
        Checklog
    };
    enum class Power { None, QRP, Low, High };

    Category category = Category::SingleOp;
    QString OperatorList;
    Power power = Power::Low;
    QString YourName;
    QString AddressLine1;
    QString AddressLine2;
    QString ClubName;
    QString EmailAddress;
    QString Soapbox;
    bool assisted = false;
};

// The station data the file reads besides the log.
struct CabrilloStation {
    QString OwnCall;
    QString OwnPrecedence;
    QString OwnCheck;
    QString OwnSection;
    uint8_t ContestMode = 0; // 1 = phone contest
    int SecWorked = 0;
};

CabrilloStation cabrilloStation();

// The "CREATED-BY:" value: the first 50 characters of the main window's
// caption, which hold the program's title and version, without the padding.
QString programTitle(const QString& mainCaption);

// One contact's QSO line, CR LF included.
QByteArray CabrilloQsoLine(const logbook::LogRecord& r, const CabrilloStation& station);

// The whole file: header, a QSO line per row 1..QSOCount, "END-OF-LOG:".
QByteArray cabrilloFile(const SummaryInfo& info, const CabrilloStation& station,
    const logbook::ContactLog& log, const QString& mainCaption);

} // namespace reports
