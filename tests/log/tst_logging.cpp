// Loading the log and logging a contact through the real main window.

#include "log/log_file.h"
#include "log/logging.h"
#include "log/records.h"
#include "mainwin/form1.h"
#include "platform/forms.h"
#include "start/folders.h"
#include "support/main_window_test.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTime>

using namespace logbook;

namespace {
const char* kFileError
    = "Error opening file.  This error is annoying but correctable.  In all likelihood, a character such as "
      "a "
      "quote got into your data or one of your entries has an invalid date/time format.  Close this program "
      "and "
      "open log.txt in the program's working directory with a text editor such as notepad.  Inspect the data "
      "and fix any errors you see (remove any extra quotes and make sure your date and time entries are "
      "valid).";
}

// Registers LogOutcome with Qt's meta-type system so it can be a QTest data column and be read
// back with QFETCH in refusesIncompleteEntries.
Q_DECLARE_METATYPE(logbook::LogOutcome)

class TestLogging : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    // QtTest runs init before and cleanup after every test slot, each data row included, so each
    // row starts in a fresh folder with the main window shown.
    void init();
    void cleanup();

    // The slots below fall in three groups: loading log.txt through mnuopen2, logging a filled row
    // through Mains, and the ways logging can be refused or fail.
    void loadsLogAndDerivedFigures();
    void emptyAndMissingLog();
    void loadFailuresEndTheProgram_data();
    void loadFailuresEndTheProgram();
    void cutLastLineIsSetAside_data();
    void cutLastLineIsSetAside();
    void cutLastLineStaysWhenItCannotBeSetAside();
    void textsSharingTheirFirstEightCharactersLoadAsWritten();
    void harmlessFormsLoadAsWritten_data();
    void harmlessFormsLoadAsWritten();
    void manyDifferentLogsLoadAsWritten();
    void reloadKeepsCountAtOpen_data();
    void reloadKeepsCountAtOpen();

    void logsTheExactRecord();
    void contactGoesOnALineOfItsOwn_data();
    void contactGoesOnALineOfItsOwn();
    void refusesIncompleteEntries_data();
    void refusesIncompleteEntries();
    void refusalReasonStaysAfterTheKeys_data();
    void refusalReasonStaysAfterTheKeys();
    void scoreIsTwoPointsTimesSections();
    void utcOffsetInWholeMinutes_data();
    void utcOffsetInWholeMinutes();
    void rigFrequencyIsUsedOnce();
    void serialFollowsTheLastRow();

    void fullLogRefusesTheContact();
    void failedAppendIsNotLogged();
    void recordWriterStripsQuotesAndLineBreaks();
};

void TestLogging::init()
{
    // A fresh folder first, so files left by an earlier test (log.txt, BACKUP copies,
    // log-cut-lines.txt) cannot be read by this one.
    newFolder();
    QVERIFY(showWindow());
}

void TestLogging::cleanup()
{
    // Closes what the test opened, so windows and prompts do not carry over into the next test.
    closeAll();
}

void TestLogging::loadsLogAndDerivedFigures()
{
    // 57 contacts: two in CT, one typed "ct" (no section), the rest in MDC.
    QStringList sections;
    // Indexes 3 and 40 get "CT", index 20 gets lower-case "ct", and the other 54 get "MDC".
    for (int i = 0; i < 57; ++i)
        sections << (i == 3 || i == 40 ? "CT" : i == 20 ? "ct" : "MDC");
    fx->writeFile("log.txt", testing::makeLog(57, sections));
    form->mnuopen2();

    QCOMPARE(fx->endProgramCalls, 0);
    QCOMPARE(contactLog().QSOCount, 57);
    // Labels are compared with their exact leading blanks; the total and the next serial carry
    // different padding, "  57" against " 58".
    QCOMPARE(label("lblTotCon")->text(), QString("  57"));
    QCOMPARE(label("lblNumCurCon")->text(), QString(" 58"));
    QCOMPARE(logbook::entryState().CurNumber, QString(" 58"));
    // SecQSOs[1] is the CT count (Label10_1 shows CT): 2, because the lower-case "ct" row is not
    // counted as CT.
    QCOMPARE(sectionTable().SecQSOs[1], qint16(2));
    QCOMPARE(sectionTable().SecWorked, quint8(2)); // CT and MDC
    QCOMPARE(label("lblTotSec")->text(), QString("  2"));
    QCOMPARE(label("lblsectogo")->text(), QString("  81"));
    // Two points per contact times sections worked: 57 × 2 × 2 = 228.
    QCOMPARE(label("lblTotScore")->text(), QString("  228"));
    // The table's colour values are converted to QColor before they are compared with the labels'
    // foreground colours.
    const QColor worked = platform::fromColorValue(sectionTable().ColorWorked);
    const QColor remaining = platform::fromColorValue(sectionTable().ColorRemaining);
    QCOMPARE(platform::foreColor(label("Label10_1")), worked); // CT
    QCOMPARE(platform::foreColor(label("Label10_16")), worked); // MDC
    QCOMPARE(platform::foreColor(label("Label10_2")), remaining); // EMA
    // Label10_80 shows the section's abbreviation, and its tooltip the full name.
    QCOMPARE(label("Label10_80")->text(), QString("WCF"));
    QCOMPARE(label("Label10_80")->toolTip(), QString("West Central Florida"));
}

void TestLogging::emptyAndMissingLog()
{
    // No log.txt at all on a first start: an empty log, and the file exists.
    form->mnuopen2();
    // Opening without a log is not a failure: the program goes on, and an empty log.txt is
    // created.
    QCOMPARE(fx->endProgramCalls, 0);
    QVERIFY(QFile::exists(fx->path("log.txt")));
    QCOMPARE(contactLog().QSOCount, 0);
    QCOMPARE(label("lblTotCon")->text(), QString("  0"));
    QCOMPARE(label("lblTotScore")->text(), QString("  0"));
    // With no contacts the next serial shows "1" without the padding seen after a load.
    QCOMPARE(label("lblNumCurCon")->text(), QString("1"));
    QCOMPARE(
        platform::foreColor(label("Label10_83")), platform::fromColorValue(sectionTable().ColorRemaining));
}

void TestLogging::loadFailuresEndTheProgram_data()
{
    // An empty byte array is a marker, not an empty log: the test then makes a folder named
    // log.txt instead of writing a file.
    QTest::addColumn<QByteArray>("bytes"); // empty: log.txt is a folder
    // A value ending in ": " means the system's own reason follows, so only the start of the
    // prompt is checked.
    QTest::addColumn<QString>("where"); // the line and the reason told
    // Three valid records; most rows below damage one spot in them through edited().
    const QByteArray three = testing::makeLog(3);
    QTest::newRow("11001 records") << testing::makeLog(11001)
                                   << "Line 11001 of log.txt: the log holds more than 11000 contacts.";
    QByteArray badSerial = testing::makeLog(2);
    badSerial.replace("\"2\",\"101\"", "\"x\",\"101\"");
    QTest::newRow("last serial not a number")
        << badSerial
        << "Line 2 of log.txt: the serial number sent of the last contact, \"x\", is not a number.";

    // The three records with one piece of text changed.
    const auto edited
        = [&three](const char* from, const char* to) { return QByteArray(three).replace(from, to); };

    // Records that read as something else than was written: each would load
    // shifted or cut, and the next rewrite would make it permanent.
    QTest::newRow("a quote inside a field")
        << edited("\"W1ZZ\"", "\"W3\"LPL\"") << "Line 2 of log.txt: the call holds a quote.";
    // Splitting on LF alone leaves each line's CR at its end, so the replacements below can anchor
    // on the closing quote and CR.
    QList<QByteArray> lines = three.split('\n'); // each line keeps its CR
    lines[0].replace(",\"40\",\"\"\r", ",\"40\"\r");
    lines[1].replace(",\"40\",\"\"\r", ",\"40\",\"\",\"7.1\"\r");
    QTest::newRow("nine fields, then eleven")
        << lines.join('\n') << "Line 1 of log.txt: it has 9 fields instead of 10.";
    QTest::newRow("eleven fields") << edited(",\"\"\r\n\"3\"", ",\"\",\"\"\r\n\"3\"")
                                   << "Line 2 of log.txt: it has more than 10 fields.";
    QTest::newRow("a record over two lines")
        << edited("\"W1ZZ\",", "\"W1ZZ\"\r\n") << "Line 2 of log.txt: it has 4 fields instead of 10.";
    const QByteArray bare = edited("\"2\",\"101\"", "2,\"101\"");
    QTest::newRow("a field without quotes")
        << bare << "Line 2 of log.txt: the serial number sent is not in quotes.";
    // A hand edit that put an escape into a call: no such byte reaches the
    // window.
    QTest::newRow("a control character in a call") << edited(
        "\"W1ZZ\"", "\"W1\x1bZZ\"") << "Line 2 of log.txt: the call holds a control character (byte 27).";
    // A record cut short is damage unless it is the last line.
    QTest::newRow("a record cut short inside the file") << edited("\"01:30:15\",\"40\",\"\"\r\n\"3\"",
        "\"01:30:1\r\n\"3\"") << "Line 2 of log.txt: the time has no closing quote.";
    QTest::newRow("a cut last line after damage")
        << bare + "\"4\",\"10"
        << "Line 2 of log.txt: the serial number sent is not in quotes.";
    QTest::newRow("a last line that begins no record")
        << three + "4,\"103\""
        << "Line 4 of log.txt: the serial number sent is not in quotes.";
    // A cut last line is still checked field by field: byte 1 inside the received serial ends the
    // load.
    QTest::newRow("a cut last line with a control character")
        << three + "\"4\",\"1\x01"
        << "Line 4 of log.txt: the serial number received holds a control character (byte 1).";
    // The system's reason for failing to open a folder as a file is not fixed, so the expected
    // text stops at ": ".
    QTest::newRow("log.txt is a folder") << QByteArray() << "log.txt: ";
}

void TestLogging::loadFailuresEndTheProgram()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, where);
    // Empty bytes selects the folder case set up in the data rows.
    if (bytes.isEmpty())
        QVERIFY(QDir(fx->dir.path()).mkdir("log.txt"));
    else
        fx->writeFile("log.txt", bytes);
    form->mnuopen2();
    // Every row ends the program exactly once and shows exactly one prompt.
    QCOMPARE(fx->endProgramCalls, 1);
    QCOMPARE(fx->prompts.records.size(), 1);
    QCOMPARE(fx->prompts.records[0].title, QString("File Error"));
    const QString told = fx->prompts.records[0].text;
    const QString expected = QString(kFileError) + "\n\n" + where;
    // The system's reason is only required to be more than one character past the fixed part.
    if (where.endsWith(": ")) // the system's reason follows
        QVERIFY2(told.startsWith(expected) && told.size() > expected.size() + 1, qPrintable(told));
    else
        QCOMPARE(told, expected);
    QCOMPARE(fx->readFile("log.txt"), bytes); // the file is left for the operator to mend
}

void TestLogging::cutLastLineIsSetAside_data()
{
    QTest::addColumn<QByteArray>("complete");
    QTest::addColumn<QByteArray>("cut");
    const QByteArray three = testing::makeLog(3);
    // The fourth record without its closing quote and line end; the cut rows take its first few
    // bytes at chosen lengths.
    const QByteArray fourth
        = "\"4\",\"103\",\"A\",\"W3ZZ\",\"85\",\"CT\",\"2012/11/04\",\"01:30:15\",\"40\",\"7.030";
    QTest::newRow("its first quote") << three << fourth.left(1);
    // left(17) ends after the quote, W and 3 of the call; left(14) ends at the comma after the
    // precedence "A".
    QTest::newRow("inside the call") << three << fourth.left(17);
    QTest::newRow("after a comma") << three << fourth.left(14);
    QTest::newRow("all but the last quote") << three << fourth;
    // No complete line at all: the only line is cut, and the log loads with no contacts.
    QTest::newRow("the first contact") << QByteArray() << QByteArray("\"1\",\"1");
    QTest::newRow("after lines of line feeds alone")
        << QByteArray(three).replace("\r\n", "\n") << fourth.left(30);
}

void TestLogging::cutLastLineIsSetAside()
{
    QFETCH(QByteArray, complete);
    QFETCH(QByteArray, cut);
    // Each complete record ends in LF, so counting LFs gives the records that should load: 3, or 0
    // for the first-contact row.
    const int contacts = int(complete.count('\n'));
    // The backup copy goes under DataDir/BACKUP, so DataDir is pointed inside the test folder and
    // BACKUP is made first.
    start::folders().DataDir = fx->path("data");
    QVERIFY(QDir(fx->dir.path()).mkpath("data/BACKUP"));
    fx->writeFile("log.txt", complete + cut);

    form->mnuopen2();

    QCOMPARE(fx->endProgramCalls, 0);
    QCOMPARE(contactLog().QSOCount, contacts);
    // log.txt as it was is kept whole, the cut line beside the log.
    const QStringList copies = QDir(fx->path("data/BACKUP")).entryList(QDir::Files);
    // Exactly one backup file, holding log.txt byte for byte as it was before mending, cut line
    // included.
    QCOMPARE(copies.size(), 1);
    QCOMPARE(testing::readBytes(fx->path("data/BACKUP/" + copies[0])), complete + cut);
    // The cut line goes to log-cut-lines.txt with a CRLF added, and log.txt is truncated to its
    // complete records.
    QCOMPARE(fx->readFile("log-cut-lines.txt"), cut + "\r\n");
    QCOMPARE(fx->readFile("log.txt"), complete);
    QCOMPARE(fx->prompts.records.size(), 1);
    QCOMPARE(fx->prompts.records[0].title, QString("Log Mended"));
    // The prompt quotes the cut text between blank lines, right after the side file's name.
    QVERIFY2(
        fx->prompts.records[0].text.contains("log-cut-lines.txt:\n\n" + QString::fromLatin1(cut) + "\n\n"),
        qPrintable(fx->prompts.records[0].text));

    // Logging goes on, in a log that reads well.
    fillRow("123", "A", "K1ABC", "85", "CT");
    QCOMPARE(form->Mains(), LogOutcome::Logged);
    // Reopening after the append shows that the truncated log plus the new record loads without an
    // error.
    form->mnuopen2();
    QCOMPARE(fx->endProgramCalls, 0);
    QCOMPARE(contactLog().QSOCount, contacts + 1);
    QCOMPARE(contactLog().row(contacts + 1).LogCall, QString("K1ABC"));
    // The new record follows the complete records, not the removed cut line.
    QVERIFY(fx->readFile("log.txt").startsWith(complete));
}

void TestLogging::cutLastLineStaysWhenItCannotBeSetAside()
{
    // No BACKUP folder can be made: the log is not touched, and the
    // operator is told why.
    start::folders().DataDir = fx->path("no such folder/data");
    const QByteArray bytes = testing::makeLog(3) + "\"4\",\"10";
    fx->writeFile("log.txt", bytes);
    form->mnuopen2();
    // Without a backup copy the mend is refused, and the load ends the program like any other
    // damage.
    QCOMPARE(fx->endProgramCalls, 1);
    QCOMPARE(fx->prompts.records.size(), 1);
    QCOMPARE(fx->prompts.records[0].title, QString("File Error"));
    QVERIFY2(
        fx->prompts.records[0].text.endsWith(
            "Line 4 of log.txt: the last line ends before its contact does, and it could not be set aside: "
            "log.txt could not be copied into the BACKUP folder."),
        qPrintable(fx->prompts.records[0].text));
    QCOMPARE(fx->readFile("log.txt"), bytes);
    // The cut line is not written out when the backup fails.
    QVERIFY(!QFile::exists(fx->path("log-cut-lines.txt")));
}

void TestLogging::textsSharingTheirFirstEightCharactersLoadAsWritten()
{
    // The run keeps the texts it has read; texts that differ only after
    // their eighth character are different texts, in whichever order and
    // however often they are read.
    QByteArray log;
    // All five calls share the first eight characters "KP4/VE3A"; the fifth repeats the second,
    // and the fifth frequency repeats the first.
    const QStringList calls = {"KP4/VE3AB", "KP4/VE3AC", "KP4/VE3ABC", "KP4/VE3A", "KP4/VE3AC"};
    const QStringList frequencies = {"14025.125", "14025.126", "14025.1255", "14025.12", "14025.125"};
    for (int i = 0; i < calls.size(); ++i) {
        LogRecord r;
        r.LogNumSent = QString::number(i + 1);
        r.LogCall = calls[i];
        r.LogDate = "2012/11/04";
        // Each record gets its own time, 01:30:10 through 01:30:14.
        r.LogTime = QString("01:30:1%1").arg(i);
        r.LogFreq = frequencies[i];
        log += formatLogRecord(r);
    }
    // The same log is loaded twice, so the second load reads texts that the first load already
    // kept.
    for (int pass = 0; pass < 2; ++pass) {
        fx->writeFile("log.txt", log);
        form->mnuopen2();
        QCOMPARE(contactLog().QSOCount, int(calls.size()));
        for (int i = 0; i < calls.size(); ++i) {
            QCOMPARE(contactLog().row(i + 1).LogCall, calls[i]);
            QCOMPARE(contactLog().row(i + 1).LogFreq, frequencies[i]);
        }
    }
}

void TestLogging::harmlessFormsLoadAsWritten_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray log = testing::makeLog(3);
    QTest::newRow("as written") << log;
    // A UTF-8 byte-order mark before the first record is skipped.
    QTest::newRow("a byte-order mark first") << "\xEF\xBB\xBF" + log;
    QByteArray lf = log;
    // replace changes lf in place, and the row gets the changed bytes.
    QTest::newRow("line feeds alone") << lf.replace("\r\n", "\n");
    // chopped(2) drops the CRLF after record 3.
    QTest::newRow("no line end after the last record") << log.chopped(2);
    QTest::newRow("a blank line at the end") << log + "\r\n";
}

void TestLogging::harmlessFormsLoadAsWritten()
{
    QFETCH(QByteArray, bytes);
    fx->writeFile("log.txt", bytes);
    form->mnuopen2();
    QCOMPARE(fx->endProgramCalls, 0);
    QCOMPARE(contactLog().QSOCount, 3);
    // Writing the loaded rows back with formatLogRecord must give makeLog(3) byte for byte, so no
    // variant leaves a trace in any field.
    QByteArray rewritten;
    for (int i = 1; i <= 3; ++i)
        rewritten += formatLogRecord(contactLog().row(i));
    QCOMPARE(rewritten, testing::makeLog(3));
}

void TestLogging::manyDifferentLogsLoadAsWritten()
{
    // The run keeps the texts of the logs it reads, up to a limit, and reads
    // the rest as they come: logs of many different texts, short and long,
    // each read again after the others, load exactly as written.
    QList<QByteArray> logs;
    for (int n = 0; n < 3; ++n) {
        QByteArray log;
        // Each of the three logs is filled to kMaxContacts records.
        for (int i = 1; i <= kMaxContacts; ++i) {
            LogRecord r;
            // Serials never repeat across the logs: log n starts at n × kMaxContacts + 1.
            r.LogNumSent = QString::number(n * kMaxContacts + i);
            r.LogNumRec = QString::number(i % 977);
            r.LogPre = "Q";
            // Every seventh record gets the long form, e.g. n = 0, i = 7 gives "VE0XYZ/VE7"; the
            // others get calls like "K0X1".
            r.LogCall = (i % 7 ? QString("K%1X%2") : QString("VE%1XYZ/VE%2")).arg(n).arg(i);
            r.LogCk = QString::number(10 + i % 90);
            r.LogSec = i % 3 ? "CT" : "ONN";
            r.LogDate = QString("2012/11/0%1").arg(3 + n);
            r.LogTime = QTime(0, 0).addSecs(i * 7).toString("HH:mm:ss");
            r.LogBand = "20";
            // Four records in five get i mod 1000 padded to three digits, e.g. i = 12 gives
            // "14.012"; every fifth gets "14.0251234".
            r.LogFreq = i % 5 ? QString("14.%1").arg(i % 1000, 3, 10, QChar('0')) : QString("14.0251234");
            log += formatLogRecord(r);
        }
        logs << log;
    }
    // logs[0] is read again last, after the two other logs have been read in between.
    for (const QByteArray& log : {logs[0], logs[1], logs[2], logs[0]}) {
        fx->writeFile("log.txt", log);
        form->mnuopen2();
        QCOMPARE(fx->endProgramCalls, 0);
        QCOMPARE(contactLog().QSOCount, kMaxContacts);
        QByteArray rewritten;
        for (int i = 1; i <= kMaxContacts; ++i)
            rewritten += formatLogRecord(contactLog().row(i));
        // A byte comparison of the whole log: any field taken from another log, or shortened,
        // breaks the equality.
        QVERIFY(rewritten == log);
    }
}

void TestLogging::reloadKeepsCountAtOpen_data()
{
    // Number of records in the log at the first open.
    QTest::addColumn<int>("atStart");
    QTest::newRow("a log with contacts") << 5;
    // A run that began a new log: its count at open is 0, and the reload of
    // an edit or a delete must not make the contacts since then look old.
    QTest::newRow("an empty log") << 0;
}

void TestLogging::reloadKeepsCountAtOpen()
{
    QFETCH(int, atStart);
    fx->writeFile("log.txt", testing::makeLog(atStart));
    form->mnuopen2();
    // After the first open the count at open equals the loaded count; it is held as a float.
    QCOMPARE(contactLog().QSOCountAtOpen, float(atStart));
    // A second open of a longer log, as after an edit or a delete, keeps the count at open at 5 or
    // 0, not 8.
    fx->writeFile("log.txt", testing::makeLog(8));
    form->mnuopen2();
    QCOMPARE(contactLog().QSOCountAtOpen, float(atStart));
}

void TestLogging::logsTheExactRecord()
{
    fx->writeFile("log.txt", testing::makeLog(57));
    form->mnuopen2();
    // Local 20:30:15 on 2012/11/03 plus 5 hours is 01:30:15 on 2012/11/04, the date and time the
    // record must carry.
    stationInfo().UTCOffset = 5;
    fx->clock.local = QDateTime(QDate(2012, 11, 3), QTime(20, 30, 15));
    const QByteArray before = fx->readFile("log.txt");

    // fillRow takes the received number, precedence, call, check and section, in that order; the
    // serial sent, 58, comes from the log.
    fillRow("123", "A", "K1ABC", "85", "CT");
    QCOMPARE(form->Mains(), LogOutcome::Logged);

    // The record is appended as ten quoted fields ending in CRLF, closed by band "40" and an empty
    // frequency.
    QCOMPARE(fx->readFile("log.txt"),
        before + "\"58\",\"123\",\"A\",\"K1ABC\",\"85\",\"CT\",\"2012/11/04\",\"01:30:15\",\"40\",\"\"\r\n");
    QCOMPARE(contactLog().QSOCount, 58);
    QCOMPARE(contactLog().row(58).LogCall, QString("K1ABC"));
    // A logged contact clears all five entry fields.
    for (auto name : {"txtNum", "txtPre", "txtCall", "txtCK", "txtSec"})
        QVERIFY2(field(name)->text().isEmpty(), name);
    // The next serial has two leading blanks here and the total " 58" one; both are compared
    // exactly.
    QCOMPARE(label("lblNumCurCon")->text(), QString("  59"));
    QCOMPARE(logbook::entryState().CurNumber, QString("  59"));
    QCOMPARE(label("lblTotCon")->text(), QString(" 58"));
    // The message line is set to a single blank, not emptied.
    QCOMPARE(label("lblDialog")->text(), QString(" "));
    // Focus goes back to the number field for the next contact.
    QCOMPARE(QApplication::focusWidget(), field("txtNum"));
}

void TestLogging::contactGoesOnALineOfItsOwn_data()
{
    // The log as an editor, or an append cut between the last quote and the
    // line end, left it; what goes before the new record.
    QTest::addColumn<QByteArray>("log");
    QTest::addColumn<QByteArray>("lineEnd");
    const QByteArray three = testing::makeLog(3);
    // No line end after record 3: a full CRLF goes in before the new record.
    QTest::newRow("no line end after the last record") << three.chopped(2) << QByteArray("\r\n");
    // chopped(1) leaves the CR, so only an LF is added to finish that line end.
    QTest::newRow("a carriage return alone after it") << three.chopped(1) << QByteArray("\n");
    // LF-only lines without a final LF: the new record still gets a CRLF before it.
    QTest::newRow("line feeds alone, none after the last record")
        << QByteArray(three).replace("\r\n", "\n").chopped(1) << QByteArray("\r\n");
    // The end-of-file byte 0x1a stays in the file, and a CRLF follows it.
    QTest::newRow("an end-of-file mark after the last line end") << three + "\x1a" << QByteArray("\r\n");
    // A log that ends with its line end, or is empty, gets nothing added before the record.
    QTest::newRow("ends with its line end") << three << QByteArray();
    QTest::newRow("an empty log") << QByteArray() << QByteArray();
}

void TestLogging::contactGoesOnALineOfItsOwn()
{
    QFETCH(QByteArray, log);
    QFETCH(QByteArray, lineEnd);
    // The record count is taken as the number of quoted "CT" fields; for the empty log it is 0,
    // and the new record gets serial 1.
    const int contacts = int(log.count("\"CT\""));
    fx->writeFile("log.txt", log);
    form->mnuopen2();
    QCOMPARE(fx->endProgramCalls, 0);
    QCOMPARE(contactLog().QSOCount, contacts);
    stationInfo().UTCOffset = 5;
    fx->clock.local = QDateTime(QDate(2012, 11, 3), QTime(20, 30, 15));

    fillRow("123", "A", "K1ABC", "85", "CT");
    QCOMPARE(form->Mains(), LogOutcome::Logged);

    // The record before is kept as it stands, the new one is on a line of
    // its own, and the log reads back whole.
    QCOMPARE(fx->readFile("log.txt"),
        log + lineEnd
            + QString("\"%1\",\"123\",\"A\",\"K1ABC\",\"85\",\"CT\",\"2012/11/04\",\"01:30:15\",\"40\",\"\"\r\n")
                  .arg(contacts + 1)
                  .toLatin1());
    // Reopening must load without a prompt and keep the last old record, e.g. row 3's call "W2ZZ".
    form->mnuopen2();
    QCOMPARE(fx->endProgramCalls, 0);
    QCOMPARE(fx->prompts.records.size(), 0);
    QCOMPARE(contactLog().QSOCount, contacts + 1);
    QCOMPARE(contactLog().row(contacts + 1).LogCall, QString("K1ABC"));
    // The empty log has no earlier row to check.
    if (contacts > 0)
        QCOMPARE(contactLog().row(contacts).LogCall, QString("W%1ZZ").arg(contacts - 1));
}

void TestLogging::refusesIncompleteEntries_data()
{
    QTest::addColumn<QStringList>("entry");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<LogOutcome>("outcome");
    // FieldMissing is the outcome for a missing field, BadSection for a section that is given but
    // refused.
    const LogOutcome missing = LogOutcome::FieldMissing;
    const LogOutcome badSection = LogOutcome::BadSection;
    // An empty section is a missing field: the leftmost missing field's
    // message stays, not the section check's.
    QTest::newRow("all empty") << QStringList {"", "", "", "", ""} << "Need Contact Number!"
                               << "txtNum" << missing;
    QTest::newRow("no check, no section") << QStringList {"1", "A", "K1ABC", "", ""} << "Need Check!"
                                          << "txtCK" << missing;
    // A call of two characters counts as missing.
    QTest::newRow("two-letter call") << QStringList {"1", "A", "K1", "85", "CT"} << "Need Call Sign!"
                                     << "txtCall" << missing;
    QTest::newRow("no check") << QStringList {"1", "A", "K1ABC", "", "CT"} << "Need Check!"
                              << "txtCK" << missing;
    // Number missing and section bad: the section check's message is shown, but focus goes to the
    // missing number and the outcome is FieldMissing.
    QTest::newRow("no number, invalid section")
        << QStringList {"", "A", "K1ABC", "85", "XX"} << "Invalid Section"
        << "txtNum" << missing;
    // Lower-case or trailing-blank sections are refused as BadSection; focus stays on txtCall,
    // where the test put it before calling Mains.
    QTest::newRow("lower-case section") << QStringList {"1", "A", "K1ABC", "85", "ct"} << "Invalid Section"
                                        << "txtCall" << badSection;
    QTest::newRow("section with a blank") << QStringList {"1", "A", "K1ABC", "85", "CT "} << "Invalid Section"
                                          << "txtCall" << badSection;
}

void TestLogging::refusesIncompleteEntries()
{
    QFETCH(QStringList, entry);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(LogOutcome, outcome);
    form->mnuopen2();
    // Focus is set first, so rows that leave focus where it was can be told apart from rows that
    // move it.
    field("txtCall")->setFocus();
    fillRow(entry[0], entry[1], entry[2], entry[3], entry[4]);
    QCOMPARE(form->Mains(), outcome);
    QCOMPARE(label("lblDialog")->text(), message);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    // Nothing reaches log.txt, which the open created empty.
    QCOMPARE(fx->readFile("log.txt"), QByteArray());
    QCOMPARE(contactLog().QSOCount, 0);
    QCOMPARE(field("txtCall")->text(), entry[2]); // the row keeps what was typed
    QCOMPARE(label("lblNumCurCon")->text(), QString("1"));
    // A refusal is silent: no beep is counted.
    QCOMPARE(fx->prompts.beeps, 0);
}

void TestLogging::refusalReasonStaysAfterTheKeys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // "{Enter}" stands for the Enter key; each row's name tells which field has focus when it is
    // pressed.
    QTest::newRow("Enter in the call, no check") << "23ak0yy{Enter}"
                                                 << "Need Check!"
                                                 << "txtCK";
    QTest::newRow("Enter in the check, no section") << "23ak0yy85{Enter}"
                                                    << "Need Section!"
                                                    << "txtSec";
    QTest::newRow("Enter in the call, short call") << "23a k1{Enter}"
                                                   << "Need Call Sign!"
                                                   << "txtCall";
    QTest::newRow("Enter in the number, nothing typed") << "{Enter}"
                                                        << "Need Contact Number!"
                                                        << "txtNum";
    QTest::newRow("Enter in the section, no such section") << "23ak0yy85xx{Enter}"
                                                           << "Invalid Section"
                                                           << "txtSec";
}

void TestLogging::refusalReasonStaysAfterTheKeys()
{
    QFETCH(QString, keys);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    opTimeState().TimeOn = 1;
    form->mnuopen2();
    choose("numopt");
    type(keys);
    // The reason must still be showing after the last key is handled.
    QCOMPARE(label("lblDialog")->text(), message);
    QCOMPARE(focused(), focus);
    QCOMPARE(contactLog().QSOCount, 0);
    // The reason is written in the message line's usual teal.
    QCOMPARE(platform::backColor(label("lblDialog")), QColor(0, 192, 192));
}

void TestLogging::scoreIsTwoPointsTimesSections()
{
    form->mnuopen2();
    // Ten contacts in seven sections: CT, EMA and ME come twice each.
    const QStringList sections {"CT", "EMA", "ME", "NH", "RI", "VT", "WCF", "CT", "EMA", "ME"};
    for (int i = 0; i < 10; ++i) {
        fillRow(QString::number(i + 1), "A", QString("N%1XX").arg(i), "85", sections[i]);
        // The outcome is not checked here; the counts below show that all ten were logged.
        form->Mains();
    }
    QCOMPARE(contactLog().QSOCount, 10);
    // 2 points × 10 contacts × 7 sections = 140; 83 − 7 = 76 sections to go.
    QCOMPARE(label("lblTotScore")->text(), QString("140"));
    QCOMPARE(label("lblTotSec")->text(), QString("7"));
    QCOMPARE(label("lblsectogo")->text(), QString("76"));
    // WCF's label, Label10_80, takes the worked colour.
    QCOMPARE(platform::foreColor(label("Label10_80")), platform::fromColorValue(sectionTable().ColorWorked));
}

void TestLogging::utcOffsetInWholeMinutes_data()
{
    QTest::addColumn<float>("offset");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    // Local 2012/11/03 20:30:15 plus 5 hours crosses midnight to 01:30:15 the next day.
    QTest::newRow("5 hours, over midnight") << 5.0f << "2012/11/04"
                                            << "01:30:15";
    // 20:30:15 plus 3:30 lands exactly on 00:00:15 of the next day.
    QTest::newRow("3.5 hours") << 3.5f << "2012/11/04"
                               << "00:00:15";
    // 5.75 hours is 345 minutes: 20:30:15 + 5:45 = 02:15:15 the next day.
    QTest::newRow("5.75 hours") << 5.75f << "2012/11/04"
                                << "02:15:15";
    // A negative offset goes back: 20:30:15 − 3:30 = 17:00:15, the same day.
    QTest::newRow("-3.5 hours") << -3.5f << "2012/11/03"
                                << "17:00:15";
    // 0.33 hours is 19.8 minutes, rounded to 20: 20:30:15 + 0:20 = 20:50:15.
    QTest::newRow("0.33 hours rounds to 20 minutes") << 0.33f << "2012/11/03"
                                                     << "20:50:15";
}

void TestLogging::utcOffsetInWholeMinutes()
{
    QFETCH(float, offset);
    QFETCH(QString, date);
    QFETCH(QString, time);
    // utcFromLocal is called directly, without the window, with the offset given in hours.
    const QDateTime utc = utcFromLocal(QDateTime(QDate(2012, 11, 3), QTime(20, 30, 15)), offset);
    QCOMPARE(utc.toString("yyyy/MM/dd"), date);
    QCOMPARE(utc.toString("HH:mm:ss"), time);
}

void TestLogging::rigFrequencyIsUsedOnce()
{
    form->mnuopen2();
    // The rig frequency is set once, before two contacts are logged.
    bandState().RigFreq = "7.025";
    fillRow("1", "A", "K1ABC", "85", "CT");
    form->Mains();
    fillRow("2", "A", "K2ABC", "85", "CT");
    form->Mains();
    QCOMPARE(contactLog().row(1).LogFreq, QString("7.025"));
    // The second contact gets an empty frequency, so the rig value is not reused.
    QCOMPARE(contactLog().row(2).LogFreq, QString());
    // The last record ends with band "40" and an empty frequency field.
    QVERIFY(fx->readFile("log.txt").endsWith("\"40\",\"\"\r\n"));
}

void TestLogging::serialFollowsTheLastRow()
{
    fx->writeFile("log.txt", testing::makeLog(3, {"CT"}, 39)); // serials 39..41
    form->mnuopen2();
    // The next serial is the last row's plus one: 41 + 1 = 42.
    QCOMPARE(label("lblNumCurCon")->text(), QString(" 42"));
    // The "1" typed is the received number; the serial sent, 42, comes from the log.
    fillRow("1", "A", "K1ABC", "85", "CT");
    form->Mains();
    QCOMPARE(contactLog().row(4).LogNumSent, QString("42"));
    QCOMPARE(label("lblNumCurCon")->text(), QString("  43"));
}

void TestLogging::fullLogRefusesTheContact()
{
    // A log that already holds kMaxContacts records.
    fx->writeFile("log.txt", testing::makeLog(kMaxContacts));
    form->mnuopen2();
    QCOMPARE(contactLog().QSOCount, kMaxContacts);
    const QByteArray before = fx->readFile("log.txt");
    fillRow("1", "A", "K1ABC", "85", "CT");
    form->Mains();
    QCOMPARE(contactLog().QSOCount, kMaxContacts);
    // The file size is unchanged, so nothing was appended.
    QCOMPARE(fx->readFile("log.txt").size(), before.size());
    QCOMPARE(fx->prompts.records.size(), 1);
    QCOMPARE(fx->prompts.records[0].title, QString("Log Full"));
    // The typed call stays in the row after the refusal.
    QCOMPARE(field("txtCall")->text(), QString("K1ABC"));
}

void TestLogging::failedAppendIsNotLogged()
{
    form->mnuopen2();
    // A folder where the file should be: every append fails.
    QFile::remove(fx->path("log.txt"));
    // The open created log.txt; with it removed and a folder made under its name, the append
    // cannot succeed.
    QVERIFY(QDir(fx->dir.path()).mkdir("log.txt"));
    fillRow("1", "A", "K1ABC", "85", "CT");
    QCOMPARE(form->Mains(), LogOutcome::NotStored);
    QCOMPARE(contactLog().QSOCount, 0);
    // No section is marked worked when the write fails.
    QCOMPARE(sectionTable().SecWorked, quint8(0));
    QCOMPARE(fx->prompts.records.size(), 1);
    QCOMPARE(fx->prompts.records[0].title, QString("Unable to write file."));
    QCOMPARE(fx->prompts.records[0].icon, platform::MsgIcon::Exclamation); // the one shared report
    QCOMPARE(field("txtCall")->text(), QString("K1ABC"));
    QCOMPARE(field("txtSec")->text(), QString("CT"));
    // The entry row and the next serial are left as they were, so the same contact can be logged
    // again.
    QCOMPARE(label("lblNumCurCon")->text(), QString("1"));
}

void TestLogging::recordWriterStripsQuotesAndLineBreaks()
{
    LogRecord r;
    r.LogNumSent = "1";
    // The call holds a quote, a CR and an LF; all three are dropped, so the record stays one line
    // of ten quoted fields.
    r.LogCall = "K1\"AB\r\nC";
    // Fields that were not set are written as empty quoted fields.
    QCOMPARE(formatLogRecord(r), QByteArray("\"1\",\"\",\"\",\"K1ABC\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"));
}

// QTEST_MAIN creates the application and runs every private slot; the .moc include is needed
// because a Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestLogging)
#include "tst_logging.moc"
