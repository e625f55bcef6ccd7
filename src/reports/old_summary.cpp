/*
 * Builds the older summary sheet as a PaperReport. sheetFigures gathers the station, the contact
 * count, the section lists and the saved operating time, and sponsorDetails reads the sponsor's
 * addresses from the settings store. summarySheet lays these out with the dialog's answers.
 * SheetForm selects the file layout or the printout; the printout adds font sizes, extra blank
 * lines, wider columns and a page break before the section lists. wrapSectionList breaks both
 * section lists into lines for either form.
 */
#include "reports/old_summary.h"

#include "log/op_time.h"
#include "log/records.h"
#include "log/section_grid.h"
#include "platform/prompts.h"
#include "platform/settings_store.h"
#include "reports/report_text.h"

namespace reports {

namespace {

// The longest line of a wrapped section list, in characters, counting its blanks.
constexpr int kListWidth = 65;

// Every sponsor detail is read under the store's fixed application and section names, with
// defaultValue passed as the fallback.
QString stored(const char* key, const char* defaultValue)
{
    return platform::settingsStore().value(QLatin1String(platform::kStoreApplication),
        QLatin1String(platform::kStoreSection), QLatin1String(key), QLatin1String(defaultValue));
}

} // namespace

SponsorDetails sponsorDetails()
{
    return {
        stored("SponsorPostalAddress", "ARRL, 225 Main Street, Newington, CT 06111 USA"),
        stored("SponsorEMailCW", "sscw@arrl.org"),
        stored("SponsorEMailPhone", "ssph@arrl.org"),
        stored("SponsorFTPHost", "ftp.arrl.org"),
        stored("SponsorWebHost", "www.arrl.org"),
    };
}

std::pair<QString, QString> sectionLists(const logbook::SectionTable& t)
{
    QString worked, notWorked;
    // Sections run from 1 to SecCount. A section with at least one contact goes to the worked list
    // and any other to the not-worked list, each abbreviation after one blank, so a list reads "
    // CT EMA" and starts with a blank.
    for (int i = 1; i <= t.SecCount; ++i)
        (t.SecQSOs[size_t(i)] > 0 ? worked : notWorked) += u' ' + t.SecAbbr[size_t(i)];
    return {worked, notWorked};
}

SheetFigures sheetFigures()
{
    SheetFigures f;
    f.station = cabrilloStation();
    f.QSOCount = logbook::contactLog().QSOCount;
    std::tie(f.workedList, f.notWorkedList) = sectionLists(logbook::sectionTable());
    f.OpTimeSaved = logbook::opTimeState().OpTimeSaved;
    return f;
}

QStringList wrapSectionList(QString list)
{
    QStringList lines;
    while (!list.isEmpty()) {
        if (list.size() <= kListWidth) {
            lines << list;
            break;
        }
        // A blank at the very start would give an empty cut and no progress;
        // a list without any blank to cut at is cut at the width.
        const qsizetype blank = list.lastIndexOf(u' ', kListWidth - 1);
        // lastIndexOf searches back from index 64, so a blank at index 62 of a 70-character list
        // gives a cut of 63. The first line keeps its trailing blank, and the remaining 7
        // characters form the next line. A blank found only at index 0 would give an empty cut, so
        // the cut falls at 65 instead.
        const qsizetype cut = blank > 0 ? blank + 1 : kListWidth;
        lines << list.left(cut);
        list = list.mid(cut);
    }
    return lines;
}

PaperReport summarySheet(SheetForm form, const SummaryInfo& info, const OldSheetInfo& old,
    const SheetFigures& figures, const SponsorDetails& sponsor)
{
    const bool printed = form == SheetForm::Printout;
    const CabrilloStation& s = figures.station;
    const bool phone = s.ContestMode == 1;
    // Two points per contact, held in 64 bits: 250 contacts give 500 points.
    const qint64 qsoPoints = qint64(figures.QSOCount) * 2;
    // The claimed score comes from contestScore, not from the product computed here.
    const qint64 claimed = logbook::contestScore(figures.QSOCount, s.SecWorked);

    PaperReport r;
    const QString title = QStringLiteral("ARRL DERUVIVU VUVIRIZUZIV ")
        + (phone ? QStringLiteral("PHONE CONTEST") : QStringLiteral("CW CONTEST"));
    // The printout sets the title at 16 points, with blank lines around it, and drops to 11 points
    // for the body.
    if (printed)
        r.fontSize(16).emptyLines(2).line(title).emptyLines(3).fontSize(11);
    else
        r.line(title).line();

    r.line({{1, QStringLiteral("Call Used: ")}, after(s.OwnCall), after(QStringLiteral("    ARRL Section: ")),
        after(s.OwnSection), after(QStringLiteral("    License Class: ")), after(old.licenseClass)});
    r.line();
    r.line(QStringLiteral("Call of operator if different"));
    r.line({{1, QStringLiteral("from call used: ")}, after(old.otherOperatorCall),
        after(QStringLiteral("    License Class: ")), after(old.operatorLicenseClass)});
    r.line();
    if (old.singleOperator) {
        r.line(QStringLiteral(" X Single Operator"));
        r.line(QStringLiteral("   Multioperator"));
    } else {
        r.line(QStringLiteral("   Single Operator"));
        r.line({{1, QStringLiteral(" X Multioperator ")}, after(info.OperatorList)});
    }
    r.line();
    r.line({{1, QStringLiteral("Scoring:")}, numberAfter(qsoPoints), after(QStringLiteral("QSO points X")),
        numberAfter(s.SecWorked), after(QStringLiteral("sections =")), numberAfter(claimed),
        after(QStringLiteral("claimed score"))});
    r.line();
    r.line(QStringLiteral("Count 2 points for complete QSO. (Sections worked are listed below.)"));
    r.line();
    r.line(QStringLiteral("Claimed Score   QSO's   Sections   Power Output   Hrs of Op"));
    // Columns of the figures under the heading, the first row for the file and the second for the
    // printout: the QSO count starts at 16 in the file and 32 when printed.
    const int columns[2][4] = {{16, 27, 37, 51}, {32, 43, 53, 69}};
    const int* c = columns[printed ? 1 : 0];
    r.line({{1, numberText(claimed)}, {c[0], numberText(figures.QSOCount)}, {c[1], numberText(s.SecWorked)},
        {c[2], old.powerOutput}, {c[3], logbook::formatHms(double(figures.OpTimeSaved))}});
    r.line();
    // The club name line appears only when club participation is set.
    if (old.clubParticipation) {
        r.line(QStringLiteral("Club participation? Yes"));
        r.line(QStringLiteral("ARRL Affiliated Club: ") + info.ClubName);
    } else {
        r.line(QStringLiteral("Club participation? No"));
    }
    r.line();
    r.line(QStringLiteral("Equipment Description:"));
    r.line(QStringLiteral("Rigs: ") + old.rigs);
    r.line(QStringLiteral("Antennas: ") + old.antennas);
    r.line();
    r.line(QStringLiteral("Please enclose log, photos, comments, ideas, etc. with your entry and"));
    r.line(QStringLiteral("mail promptly to: ") + sponsor.postalAddress + u'.');
    r.line();
    // A phone contest gives the phone address; any other mode gives the CW address.
    r.line(QStringLiteral("Internet: ") + (phone ? sponsor.emailPhone : sponsor.emailCW));
    r.line(QStringLiteral("Anonymous FTP: ") + sponsor.ftpHost);
    r.line(QStringLiteral("WWW: ") + sponsor.webHost);
    r.line();
    r.line(QStringLiteral("I have observed all competition rules as well as all regulations for"));
    r.line(QStringLiteral("Amateur Radio in my country.  My report is correct and true to the best"));
    r.line(QStringLiteral("of my knowledge.  I agree to be bound by the decisions of the"));
    r.line(QStringLiteral("ARRL Awards Committee."));
    const QString signature
        = QStringLiteral("Date __________  Signature ___________________  Call ______________");
    // On paper, the signature closes the first page and the section lists start on a new page; the
    // file gets blank lines only.
    if (printed)
        r.emptyLines(3).line(signature).line().newPage().emptyLines(3);
    else
        r.line().line(signature).line();

    r.line(QStringLiteral("Sections worked:"));
    // An empty list yields no lines, so the heading is followed straight by the blank line.
    for (const QString& l : wrapSectionList(figures.workedList))
        r.line(l);
    r.line();
    r.line(QStringLiteral("Sections not worked:"));
    for (const QString& l : wrapSectionList(figures.notWorkedList))
        r.line(l);
    r.line();

    // Both address lines start at the same column as the name: column 16 in the file and column 26
    // when printed.
    const int addressColumn = printed ? 26 : 16;
    if (printed)
        r.line({{1, QStringLiteral("Name:     ")}, after(QStringLiteral(" ")), after(info.YourName),
            after(QStringLiteral("     Call: ")), after(s.OwnCall)});
    else
        r.line({{1, QStringLiteral("Name: ")}, {16, info.YourName}, after(QStringLiteral("     Call:")),
            after(s.OwnCall)});
    r.line({{1, QStringLiteral("Address: ")}, {addressColumn, info.AddressLine1}});
    r.line({{addressColumn, info.AddressLine2}});
    if (printed)
        r.line();
    r.line(QStringLiteral("Email Address: ") + info.EmailAddress);
    return r;
}

void warnOldFormat()
{
    // A beep comes before the exclamation box, which offers only OK.
    platform::prompts().beep();
    platform::prompts().messageBox(
        QStringLiteral("The contest sponsor now asks for entries as a Cabrillo file (File, Write Cabrillo "
                       "File).  Use this older format only if the sponsor still accepts it."),
        QStringLiteral("This traditional log submission format may not be valid after 1999!"),
        platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
}

} // namespace reports
