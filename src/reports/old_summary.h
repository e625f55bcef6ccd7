#pragma once
// The summary sheet the sponsor took before the Cabrillo file: the station,
// the claimed score, the equipment, the sponsor's addresses, the
// declaration and the sections worked and not worked. The same sheet goes
// to "ASCIISum.txt" and to the printer; the printout has its own title size,
// columns and second page.

#include "reports/cabrillo.h"
#include "reports/paper_report.h"

#include <QString>
#include <QStringList>

namespace reports {

// The older sheet's own fields of the summary dialog.
struct OldSheetInfo {
    QString licenseClass; // "Novice", "Technician", "Other", or empty for none
    QString otherOperatorCall;
    QString operatorLicenseClass; // likewise
    bool singleOperator = true;
    bool clubParticipation = false;
    QString rigs;
    QString antennas;
    QString powerOutput;
};

// Where the sheet tells the entrant to send it. Settings of the settings
// store with defaults of ours, so that a changed address needs no new
// program.
struct SponsorDetails {
    QString postalAddress;
    QString emailCW;
    QString emailPhone;
    QString ftpHost;
    QString webHost;
};
SponsorDetails sponsorDetails();

// The figures the sheet reads from the log.
struct SheetFigures {
    CabrilloStation station; // OwnCall, OwnSection, ContestMode, SecWorked
    int32_t QSOCount = 0;
    // The section abbreviations in the table's order, each after one blank.
    QString workedList;
    QString notWorkedList;
    float OpTimeSaved = 0;
};
SheetFigures sheetFigures();

// The worked and the not-worked list of a section table: " CT EMA ...".
std::pair<QString, QString> sectionLists(const logbook::SectionTable& t);

// A section list cut into lines of at most 65 characters, each cut after
// the last blank that fits; no line for an empty list.
QStringList wrapSectionList(QString list);

enum class SheetForm { File, Printout };

PaperReport summarySheet(SheetForm form, const SummaryInfo& info, const OldSheetInfo& old,
    const SheetFigures& figures, const SponsorDetails& sponsor);

// Every writer of the older formats warns first that the sponsor may no
// longer take them, and goes on once the operator has read it.
void warnOldFormat();

} // namespace reports
