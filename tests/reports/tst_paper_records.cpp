// The traditional paper records through the real main window: the dupe
// sheet and the merged log as files (against golden files written by hand)
// and as PDF printouts, the printed log, what a merge leaves in the log and
// the grid, and what a failure leaves. The layouts alone are checked as
// pure functions.

#include "log/log_file.h"
#include "log/op_time.h"
#include "log/records.h"
#include "mainwin/form1.h"
#include "platform/forms.h"
#include "platform/printer.h"
#include "reports/old_summary.h"
#include "reports/paper_records.h"
#include "reports/text_logs.h"
#include "support/main_window_test.h"
#include "support/pdf_printout.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QTest>

using logbook::LogRecord;
using logbook::OnOffRecord;
using reports::MergedEntry;

namespace {

// Reads a golden file from reports/golden in the test data, to be compared byte for byte.
QByteArray golden(const char* name)
{
    return testing::readBytes(QFINDTESTDATA(QStringLiteral("reports/golden/") + QLatin1String(name)));
}

// Builds a contact on the fixed date 2026/11/07. The fields are, in order: sent, received,
// precedence, call, check, section, date, time and band (40 by default); the last field is left
// empty.
LogRecord contact(const QString& sent, const QString& rec, const QString& pre, const QString& call,
    const QString& ck, const QString& sec, const QString& time, const QString& band = "40")
{
    return {sent, rec, pre, call, ck, sec, "2026/11/07", time, band, {}};
}

// Uses the same date as contact(), in UTC, so the on/off times line up with the contacts' times in
// the merge.
QDateTime utcAt(const QString& time)
{
    return QDateTime(QDate(2026, 11, 7), QTime::fromString(time, "HH:mm:ss"), Qt::UTC);
}

// One on/off line as the program writes it; flag 1 is a time on and 0 a time off, as kindsOf reads
// them.
QByteArray onOffLine(int flag, const QString& time, const QString& opTime = {})
{
    return logbook::formatOnOffRecord(flag, utcAt(time), opTime);
}

OnOffRecord onOff(int flag, const QString& time, const QString& opTime = {})
{
    // Parses the formatted line and takes its first record, so each test record is exactly what a
    // file would give.
    return *logbook::parseOnOffRecords(onOffLine(flag, time, opTime))->begin();
}

// Three contacts in two sections, the first two opening them, with a time
// on stamped at the first contact's instant.
QList<LogRecord> threeContacts()
{
    // The expected totals (3 contacts, 2 sections, score 12, running scores 2, 8, 12) fit contacts
    // × 2 × sections: 1 × 2 × 1 = 2, then 2 × 2 × 2 = 8, then 3 × 2 × 2 = 12.
    return {
        contact("1", "5", "A", "K1ABC", "72", "CT", "21:00:00"),
        contact("2", "17", "B", "W1XYZ", "85", "EMA", "21:05:10"),
        contact("3", "123", "Q", "KB1ZZZ", "99", "CT", "21:10:00", "20"),
    };
}

QByteArray logBytes(const QList<LogRecord>& rows)
{
    QByteArray out;
    for (const LogRecord& r : rows)
        out += logbook::formatLogRecord(r);
    return out;
}

// Puts one default row ahead of the contacts, as the program's log keeps it, so the contacts sit
// at index 1 onwards.
std::vector<LogRecord> rowsOf(const QList<LogRecord>& rows)
{
    std::vector<LogRecord> v(1);
    v.insert(v.end(), rows.begin(), rows.end());
    return v;
}

// One character per merged entry: C for a contact, + for a time on, - for anything else (a time
// off).
QString kindsOf(const std::vector<MergedEntry>& merged)
{
    QString kinds;
    for (const MergedEntry& e : merged)
        kinds += e.kind == MergedEntry::Kind::Contact ? 'C' : e.kind == MergedEntry::Kind::TimeOn ? '+' : '-';
    return kinds;
}

// The title of the exclamation warning that writing the dupe sheet or the merged log raises.
const QString kWarningTitle
    = QStringLiteral("This traditional log submission format may not be valid after 1999!");

} // namespace

// Lets LogRecord and OnOffRecord lists be QTest data columns read with QFETCH.
Q_DECLARE_METATYPE(LogRecord)
Q_DECLARE_METATYPE(OnOffRecord)

class TestPaperRecords : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dupeSheetOrder_data();
    void dupeSheetOrder();
    void dupeSheetFileEndsWithTheTotals_data();
    void dupeSheetFileEndsWithTheTotals();
    void printedDupeSheetOf49CallsHasTwoPages();

    void mergedLogFileMatchesGolden();
    void mergeOrder_data();
    void mergeOrder();
    void unreadableDateEndsTheMerge();
    void mergeReloadsTheLogAndRepaintsTheGrid();
    void failedMergeLeavesTheWholeLog_data();
    void failedMergeLeavesTheWholeLog();
    void printedMergedLogKeepsEachPageHeaded();

    void printedLogOf52ContactsHasTwoPages();
    void failedPrinterEndsSilently();

    void sectionListsWrapAt65();

private:
    void useLog(const QList<LogRecord>& rows);
    QStringList gridColours() const;
    // A new PaperRecords on the shown main window for each call.
    reports::PaperRecords records() { return reports::PaperRecords(*form); }
};

void TestPaperRecords::initTestCase()
{
    // The on/off records carry the system's short date; one form for all.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// The station data is set after the window is shown. Its call, precedence, check and section
// appear in the printed header lines checked below.
void TestPaperRecords::init()
{
    newFolder();
    QVERIFY(showWindow());
    logbook::StationInfo& s = logbook::stationInfo();
    s.OwnCall = "W1AW";
    s.OwnPrecedence = "A";
    s.OwnCheck = "85";
    s.OwnSection = "CT";
}

void TestPaperRecords::cleanup()
{
    closeAll();
}

// Writes the rows as log.txt and loads it through the menu handler, so the totals and the section
// grid are rebuilt from the file.
void TestPaperRecords::useLog(const QList<LogRecord>& rows)
{
    fx->writeFile("log.txt", logBytes(rows));
    form->mnuopen2();
}

// The grid labels' colour names in table order, Label10_1 to Label10_kSecCount; index 0 is CT and
// index 1 is EMA, as the merge test checks.
QStringList TestPaperRecords::gridColours() const
{
    QStringList colours;
    for (int i = 1; i <= logbook::kSecCount; ++i)
        colours << platform::foreColor(form->control<QLabel>(QString("Label10_%1").arg(i))).name();
    return colours;
}

void TestPaperRecords::dupeSheetOrder_data()
{
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("order");
    QTest::newRow("a call without a digit first")
        << QStringList {"W1AW", "NOCALL"} << QStringList {"NOCALL", "W1AW"};
    QTest::newRow("area 1 before 2 whatever the letters")
        << QStringList {"W2XYZ", "AA1ZZ"} << QStringList {"AA1ZZ", "W2XYZ"};
    QTest::newRow("K before W in one area") << QStringList {"W1AW", "K1ABC"} << QStringList {"K1ABC", "W1AW"};
    QTest::newRow("area 0 before 1") << QStringList {"K1A", "W0X"} << QStringList {"W0X", "K1A"};
    QTest::newRow("the first digit is the area")
        << QStringList {"KH6ZZ", "2E0ABC", "VE3XYZ"} << QStringList {"2E0ABC", "VE3XYZ", "KH6ZZ"};
}

// Only the calls matter for the order, so every other field is the same in each row.
void TestPaperRecords::dupeSheetOrder()
{
    QFETCH(QStringList, calls);
    QFETCH(QStringList, order);
    logbook::ContactLog log;
    for (const QString& call : calls)
        log.rows.push_back(contact("1", "1", "A", call, "85", "CT", "21:00:00"));
    log.QSOCount = int32_t(calls.size());
    QCOMPARE(reports::dupeSheetCalls(log), order);
}

void TestPaperRecords::dupeSheetFileEndsWithTheTotals_data()
{
    QTest::addColumn<QList<LogRecord>>("rows");
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("empty log") << QList<LogRecord> {}
                               << QByteArray("\r\nTotal Contacts 0    Total Sections 0   Total Score 0 \r\n");
    QTest::newRow("three contacts in two sections")
        << threeContacts()
        << QByteArray(
               "K1ABC\r\nKB1ZZZ\r\nW1XYZ\r\n\r\nTotal Contacts 3    Total Sections 2   Total Score 12 \r\n");
}

void TestPaperRecords::dupeSheetFileEndsWithTheTotals()
{
    QFETCH(QList<LogRecord>, rows);
    QFETCH(QByteArray, file);
    useLog(rows);
    // Prompts are cleared and beeps counted after loading, so only WriteASCIIDup's own effects are
    // measured: one warning, one beep and a message line reset to a single space.
    fx->prompts.records.clear();
    const int beeps = fx->prompts.beeps;
    records().WriteASCIIDup();
    QCOMPARE(fx->readFile("ASCIIDup.txt"), file);
    QCOMPARE(fx->prompts.records.size(), 1);
    QCOMPARE(fx->prompts.records[0].title, kWarningTitle);
    QCOMPARE(fx->prompts.records[0].icon, platform::MsgIcon::Exclamation);
    QCOMPARE(fx->prompts.beeps, beeps + 1);
    QCOMPARE(label("lblDialog")->text(), QString(" "));
}

// 48 calls fit on a page after the four header lines, so the 49th call and the totals line go on
// page two. The score, 196, is 49 × 2 × 2.
void TestPaperRecords::printedDupeSheetOf49CallsHasTwoPages()
{
    fx->writeFile("log.txt", testing::makeLog(49, {"CT", "EMA"}));
    form->mnuopen2();
    testing::PdfPrinters printers;
    records().PrintDupeSheet();
    QCOMPARE(printers.files.size(), 1);
    const QStringList pages = testing::pdfPages(printers.text());
    QCOMPARE(pages.size(), 2);
    for (const QString& page : pages) {
        const QStringList lines = testing::printedLines(page);
        QCOMPARE(lines.value(0), QString("ARRL Sweepstakes"));
        QCOMPARE(lines.value(1), QString("Dupe Sheet"));
        QVERIFY2(lines.value(2).startsWith("Call Used: W1AW") && lines.value(2).endsWith("ARRL Section: CT"),
            qPrintable(lines.value(2)));
        QVERIFY2(lines.value(3).startsWith("Sent: A W1AW 85 CT") && lines.value(3).endsWith("CW CONTEST"),
            qPrintable(lines.value(3)));
    }
    const QStringList first = testing::printedLines(pages[0]);
    QCOMPARE(first.size(), 4 + 48);
    QCOMPARE(first[4], QString("W0ZZ"));
    const QStringList second = testing::printedLines(pages[1]);
    QCOMPARE(second.mid(4), (QStringList {"W9ZZ", "Total Contacts 49 Total Sections 2 Total Score 196"}));
    QCOMPARE(label("lblDialog")->text(), QString(" "));
}

void TestPaperRecords::mergedLogFileMatchesGolden()
{
    useLog(threeContacts());
    // On at 21:00, off at 21:30 with 30 minutes of operating time, on again at 22:00.
    fx->writeFile("nsonoff.txt",
        onOffLine(1, "21:00:00") + onOffLine(0, "21:30:00", "00:30:00") + onOffLine(1, "22:00:00"));
    records().WriteASCIILog();
    QCOMPARE(fx->readFile("ASCIILog.txt"), golden("ASCIILog.txt"));
    QCOMPARE(fx->prompts.records.last().title, kWarningTitle);
    QCOMPARE(label("lblDialog")->text(), QString(" "));
}

// Ties and near ties decide the order: a change at a contact's exact second comes before it, and
// one a second later comes after. A time without seconds, 21:10, still falls after an off at
// 21:05:11 and before an on at 21:10:01.
void TestPaperRecords::mergeOrder_data()
{
    QTest::addColumn<QList<LogRecord>>("rows");
    QTest::addColumn<QList<OnOffRecord>>("onOff");
    QTest::addColumn<QString>("kinds");
    const QList<LogRecord> three = threeContacts();
    QTest::newRow("a time on at a contact's instant comes first")
        << three << QList<OnOffRecord> {onOff(1, "21:00:00")} << "+CCC";
    QTest::newRow("a second later comes after")
        << three << QList<OnOffRecord> {onOff(0, "21:00:01")} << "C-CC";
    QTest::newRow("between contacts and after the last")
        << three << QList<OnOffRecord> {onOff(0, "21:05:11"), onOff(1, "21:30:00")} << "CC-C+";
    QList<LogRecord> late = three;
    late[2].LogTime = "21:10"; // a late contact, or one edited without seconds
    QTest::newRow("a contact logged to the minute")
        << late << QList<OnOffRecord> {onOff(0, "21:05:11"), onOff(1, "21:10:01")} << "CC-C+";
    QTest::newRow("no on/off records: contacts only") << three << QList<OnOffRecord> {} << "CCC";
    QTest::newRow("no contacts: on/off lines only")
        << QList<LogRecord> {} << QList<OnOffRecord> {onOff(1, "21:00:00"), onOff(0, "22:00:00")} << "+-";
}

void TestPaperRecords::mergeOrder()
{
    QFETCH(QList<LogRecord>, rows);
    QFETCH(QList<OnOffRecord>, onOff);
    QFETCH(QString, kinds);
    // The contacts come with their leading row, the changes as a plain vector.
    const auto merged = reports::mergeLog(rowsOf(rows), std::vector<OnOffRecord>(onOff.begin(), onOff.end()));
    QVERIFY(merged);
    QCOMPARE(kindsOf(*merged), kinds);
    QStringList scores;
    for (const MergedEntry& e : *merged) {
        if (e.kind == MergedEntry::Kind::Contact)
            scores << QString::number(e.runningScore) + e.newSectionMark;
    }
    // Every row set with contacts uses threeContacts(), so the running scores, with the
    // new-section marks appended, are the same in each case.
    if (!rows.isEmpty())
        QCOMPARE(scores, (QStringList {"2  New! 1", "8 New! 2", "12"}));
}

void TestPaperRecords::unreadableDateEndsTheMerge()
{
    QList<LogRecord> rows = threeContacts();
    // Month 13 cannot be read. The on at 21:01 falls between the first and second contacts, so
    // this date has to be compared, and the merge fails.
    rows[1].LogDate = "2026/13/07";
    std::vector<OnOffRecord> changes {onOff(1, "21:01:00")};
    QVERIFY(!reports::mergeLog(rowsOf(rows), changes));
    // A date that never has to be compared does not matter.
    changes[0] = onOff(1, "20:00:00");
    rows = threeContacts();
    rows[2].LogTime = "late";
    QVERIFY(reports::mergeLog(rowsOf(rows), changes));
}

void TestPaperRecords::mergeReloadsTheLogAndRepaintsTheGrid()
{
    logbook::SectionTable& t = logbook::sectionTable();
    // The colours are set before loading, so the grid is painted with them.
    t.ColorWorked = 0x00a000;
    t.ColorRemaining = 0x404040;
    useLog(threeContacts());
    // The log in memory has drifted from the file (rows gone); the merge
    // rebuilds it from the file.
    logbook::contactLog().rows.resize(2);
    logbook::contactLog().QSOCount = 1;
    t.SecQSOs.fill(0);
    t.SecWorked = 0;
    label("lblTotCon")->clear();
    label("lblTotScore")->clear();
    fx->writeFile("nsonoff.txt", onOffLine(1, "21:00:00"));
    testing::PdfPrinters printers;

    records().PrintASCIILog();

    QCOMPARE(logbook::contactLog().QSOCount, 3);
    QCOMPARE(logbook::contactLog().row(3).LogCall, QString("KB1ZZZ"));
    QCOMPARE(t.SecWorked, 2);
    QCOMPARE(label("lblTotCon")->text().trimmed(), QString("3"));
    QCOMPARE(label("lblTotSec")->text().trimmed(), QString("2"));
    QCOMPARE(label("lblTotScore")->text().trimmed(), QString("12"));
    const QStringList colours = gridColours();
    const QString worked = platform::fromColorValue(t.ColorWorked).name();
    const QString remaining = platform::fromColorValue(t.ColorRemaining).name();
    QCOMPARE(colours[0], worked); // CT
    QCOMPARE(colours[1], worked); // EMA
    // Only CT and EMA are worked; every other section shows the remaining colour.
    QCOMPARE(colours.count(remaining), logbook::kSecCount - 2);
    QCOMPARE(label("lblDialog")->text(), QString(" "));
}

void TestPaperRecords::failedMergeLeavesTheWholeLog_data()
{
    // A default QByteArray is null, while the data of the other rows is not, so isNull picks the
    // "no file" case.
    QTest::addColumn<QByteArray>("onOffFile"); // null: no file
    QTest::addColumn<bool>("outputBlocked");
    QTest::newRow("nsonoff.txt missing") << QByteArray() << false;
    QTest::newRow("an on/off record cut short") << QByteArray("1,\"11/7/2026\"\r\n") << false;
    QTest::newRow("ASCIILog.txt cannot be written") << onOffLine(1, "21:00:00") << true;
}

void TestPaperRecords::failedMergeLeavesTheWholeLog()
{
    QFETCH(QByteArray, onOffFile);
    QFETCH(bool, outputBlocked);
    useLog(threeContacts());
    if (!onOffFile.isNull())
        fx->writeFile("nsonoff.txt", onOffFile);
    if (outputBlocked)
        QVERIFY(QDir(fx->dir.path()).mkdir("ASCIILog.txt"));
    const QStringList coloursBefore = gridColours();
    const QString totalsBefore = label("lblTotScore")->text();
    fx->prompts.records.clear();

    records().WriteASCIILog();

    if (!outputBlocked)
        QVERIFY(!QFile::exists(fx->path("ASCIILog.txt")));
    // After each failure the log, section counts, grid colours and score label are as useLog left
    // them.
    QCOMPARE(logbook::contactLog().QSOCount, 3);
    QCOMPARE(logbook::contactLog().row(2).LogCall, QString("W1XYZ"));
    QCOMPARE(logbook::sectionTable().SecWorked, 2);
    QCOMPARE(logbook::sectionTable().SecQSOs[1], int16_t(2));
    QCOMPARE(gridColours(), coloursBefore);
    QCOMPARE(label("lblTotScore")->text(), totalsBefore);
    // No message of its own; the message line keeps what it said last.
    QCOMPARE(fx->prompts.messageTexts().size(), 1);
    QCOMPARE(label("lblDialog")->text(), QString("Writing ASCII Log File."));
}

void TestPaperRecords::printedMergedLogKeepsEachPageHeaded()
{
    // 30 contacts, each after a time on: 60 entries, so a second page.
    QList<LogRecord> rows;
    QByteArray changes;
    for (int i = 0; i < 30; ++i) {
        // Contact i is at 20:i:30 and its time on at 20:i:00, so each on comes first: 60
        // alternating entries. The calls K0AB to K9AB repeat three times.
        const QString time = QTime(20, i, 30).toString("HH:mm:ss");
        rows << contact(QString::number(i + 1), "7", "A", QString("K%1AB").arg(i % 10), "72", "CT", time);
        changes += onOffLine(1, QTime(20, i, 0).toString("HH:mm:ss"));
    }
    useLog(rows);
    fx->writeFile("nsonoff.txt", changes);
    testing::PdfPrinters printers;
    records().PrintASCIILog();
    const QStringList pages = testing::pdfPages(printers.text());
    QVERIFY2(pages.size() >= 2, qPrintable(printers.text()));
    const QStringList first = testing::printedLines(pages[0]);
    QCOMPARE(first.value(0), QString("ARRL Sweepstakes"));
    QVERIFY(first.value(3).startsWith("Bnd"));
    QVERIFY(first.value(4).startsWith("Logged ON at 11/7/2026 20:00:00"));
    QVERIFY2(first.value(5).startsWith("40 2026/11/07 2000 1 7 A K0AB 72 CT New! 1 2"),
        qPrintable(first.value(5)));
    QVERIFY(pages.last().contains("ARRL Sweepstakes"));
    QVERIFY(pages.last().contains("K9AB"));
    QCOMPARE(logbook::contactLog().QSOCount, 30);
}

void TestPaperRecords::printedLogOf52ContactsHasTwoPages()
{
    fx->writeFile("log.txt", testing::makeLog(52, {"CT"}));
    form->mnuopen2();
    testing::PdfPrinters printers;
    fx->prompts.records.clear();
    records().PrintLog();
    const QStringList pages = testing::pdfPages(printers.text());
    QCOMPARE(pages.size(), 2);
    // 51 contacts fill the first page; the 52nd is printed alone on the second.
    QCOMPARE(testing::printedLines(pages[0]).size(), 51);
    QCOMPARE(testing::printedLines(pages[1]).size(), 1);
    QVERIFY2(testing::printedLines(pages[0]).first().startsWith("1 100 A W0ZZ"), qPrintable(pages[0]));
    QVERIFY(testing::printedLines(pages[1]).first().startsWith("52 151 A W51ZZ"));
    // No warning and nothing on the message line.
    QVERIFY(fx->prompts.records.isEmpty());
}

void TestPaperRecords::failedPrinterEndsSilently()
{
    useLog(threeContacts());
    fx->writeFile("nsonoff.txt", onOffLine(1, "21:00:00"));
    // Every printer made from here on writes to a folder that does not exist, so each print fails.
    // The empty maker afterwards clears this for later slots.
    platform::setPrinterMaker([] { return testing::makePdfPrinter("/nonexistent/folder/out.pdf"); });
    records().PrintDupeSheet();
    // The message line keeps the text it showed before the failure.
    QCOMPARE(label("lblDialog")->text(), QString("Writing File"));
    records().PrintASCIILog();
    QCOMPARE(label("lblDialog")->text(), QString("Printing ASCII Log File."));
    records().PrintLog();
    platform::setPrinterMaker({});
    // Only the two warnings.
    QCOMPARE(fx->prompts.records.size(), 2);
    QCOMPARE(logbook::contactLog().QSOCount, 3);
}

void TestPaperRecords::sectionListsWrapAt65()
{
    logbook::SectionTable& t = logbook::sectionTable();
    // On a fresh table nothing is worked, so the worked list wraps to no lines.
    auto [worked, notWorked] = reports::sectionLists(t);
    QCOMPARE(reports::wrapSectionList(worked), QStringList());
    const QStringList lines = reports::wrapSectionList(notWorked);
    QList<qsizetype> sizes;
    for (const QString& l : lines)
        sizes << l.size();
    // The not-worked list wraps into lines of at most 65 characters, each but the last ending with
    // a space.
    QCOMPARE(sizes, (QList<qsizetype> {63, 65, 65, 65, 21}));
    QVERIFY(lines[0].startsWith(" CT EMA"));
    for (int i = 0; i < 4; ++i)
        QVERIFY(lines[i].endsWith(' '));
    QVERIFY(lines[4].endsWith("GTA"));

    // Worked sections leave the other list in the table's order.
    t.SecQSOs[1] = 1;
    t.SecQSOs[3] = 2;
    std::tie(worked, notWorked) = reports::sectionLists(t);
    QCOMPARE(worked, QString(" CT ME"));
    QVERIFY(notWorked.startsWith(" EMA NH RI"));
}

QTEST_MAIN(TestPaperRecords)
#include "tst_paper_records.moc"
