// Loading the log and logging a contact through the real main window.

#include "log/log_file.h"
#include "log/logging.h"
#include "log/records.h"
#include "mainwin/form1.h"
#include "platform/forms.h"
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

class TestLogging : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void loadsLogAndDerivedFigures();
    void emptyAndMissingLog();
    void loadFailuresEndTheProgram_data();
    void loadFailuresEndTheProgram();
    void harmlessFormsLoadAsWritten_data();
    void harmlessFormsLoadAsWritten();
    void manyDifferentLogsLoadAsWritten();
    void reloadKeepsCountAtOpen_data();
    void reloadKeepsCountAtOpen();

    void logsTheExactRecord();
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
    newFolder();
    QVERIFY(showWindow());
}

void TestLogging::cleanup()
{
    closeAll();
}

void TestLogging::loadsLogAndDerivedFigures()
{
    // 57 contacts: two in CT, one typed "ct" (no section), the rest in MDC.
    QStringList sections;
    for (int i = 0; i < 57; ++i)
        sections << (i == 3 || i == 40 ? "CT" : i == 20 ? "ct" : "MDC");
    fx->writeFile("log.txt", testing::makeLog(57, sections));
    form->mnuopen2();

    QCOMPARE(fx->endProgramCalls, 0);
    QCOMPARE(contactLog().QSOCount, 57);
    QCOMPARE(label("lblTotCon")->text(), QString("  57"));
    QCOMPARE(label("lblNumCurCon")->text(), QString(" 58"));
    QCOMPARE(logbook::entryState().CurNumber, QString(" 58"));
    QCOMPARE(sectionTable().SecQSOs[1], qint16(2));
    QCOMPARE(sectionTable().SecWorked, quint8(2)); // CT and MDC
    QCOMPARE(label("lblTotSec")->text(), QString("  2"));
    QCOMPARE(label("lblsectogo")->text(), QString("  81"));
    QCOMPARE(label("lblTotScore")->text(), QString("  228"));
    const QColor worked = platform::fromColorValue(sectionTable().ColorWorked);
    const QColor remaining = platform::fromColorValue(sectionTable().ColorRemaining);
    QCOMPARE(platform::foreColor(label("Label10_1")), worked); // CT
    QCOMPARE(platform::foreColor(label("Label10_16")), worked); // MDC
    QCOMPARE(platform::foreColor(label("Label10_2")), remaining); // EMA
    QCOMPARE(label("Label10_80")->text(), QString("WCF"));
    QCOMPARE(label("Label10_80")->toolTip(), QString("West Central Florida"));
}

void TestLogging::emptyAndMissingLog()
{
    // No log.txt at all on a first start: an empty log, and the file exists.
    form->mnuopen2();
    QCOMPARE(fx->endProgramCalls, 0);
    QVERIFY(QFile::exists(fx->path("log.txt")));
    QCOMPARE(contactLog().QSOCount, 0);
    QCOMPARE(label("lblTotCon")->text(), QString("  0"));
    QCOMPARE(label("lblTotScore")->text(), QString("  0"));
    QCOMPARE(label("lblNumCurCon")->text(), QString("1"));
    QCOMPARE(
        platform::foreColor(label("Label10_83")), platform::fromColorValue(sectionTable().ColorRemaining));
}

void TestLogging::loadFailuresEndTheProgram_data()
{
    QTest::addColumn<QByteArray>("bytes"); // empty: log.txt is a folder
    const QByteArray three = testing::makeLog(3);
    QByteArray cut = three;
    cut.chop(12); // the last record loses its last fields
    QTest::newRow("record cut short") << cut;
    QTest::newRow("11001 records") << testing::makeLog(11001);
    QByteArray badSerial = testing::makeLog(2);
    badSerial.replace("\"2\",\"101\"", "\"x\",\"101\"");
    QTest::newRow("last serial not a number") << badSerial;

    // Records that read as something else than was written: each would load
    // shifted or cut, and the next rewrite would make it permanent.
    QByteArray strayQuote = three;
    strayQuote.replace("\"W1ZZ\"", "\"W3\"LPL\"");
    QTest::newRow("a quote inside a field") << strayQuote;
    QList<QByteArray> lines = three.split('\n'); // each line keeps its CR
    lines[0].replace(",\"40\",\"\"\r", ",\"40\"\r");
    lines[1].replace(",\"40\",\"\"\r", ",\"40\",\"\",\"7.1\"\r");
    QTest::newRow("nine fields, then eleven") << lines.join('\n');
    QByteArray eleven = three;
    eleven.replace(",\"\"\r\n\"3\"", ",\"\",\"\"\r\n\"3\"");
    QTest::newRow("eleven fields") << eleven;
    QByteArray twoLines = three;
    twoLines.replace("\"W1ZZ\",", "\"W1ZZ\"\r\n");
    QTest::newRow("a record over two lines") << twoLines;
    QByteArray bare = three;
    bare.replace("\"2\",\"101\"", "2,\"101\"");
    QTest::newRow("a field without quotes") << bare;
    QTest::newRow("log.txt is a folder") << QByteArray();
}

void TestLogging::loadFailuresEndTheProgram()
{
    QFETCH(QByteArray, bytes);
    if (bytes.isEmpty())
        QVERIFY(QDir(fx->dir.path()).mkdir("log.txt"));
    else
        fx->writeFile("log.txt", bytes);
    form->mnuopen2();
    QCOMPARE(fx->endProgramCalls, 1);
    QCOMPARE(fx->prompts.records.size(), 1);
    QCOMPARE(fx->prompts.records[0].title, QString("File Error"));
    QCOMPARE(fx->prompts.records[0].text, QString(kFileError));
    QCOMPARE(fx->readFile("log.txt"), bytes); // the file is left for the operator to mend
}

void TestLogging::harmlessFormsLoadAsWritten_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QByteArray log = testing::makeLog(3);
    QTest::newRow("as written") << log;
    QTest::newRow("a byte-order mark first") << "\xEF\xBB\xBF" + log;
    QByteArray lf = log;
    QTest::newRow("line feeds alone") << lf.replace("\r\n", "\n");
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
        for (int i = 1; i <= kMaxContacts; ++i) {
            LogRecord r;
            r.LogNumSent = QString::number(n * kMaxContacts + i);
            r.LogNumRec = QString::number(i % 977);
            r.LogPre = "Q";
            r.LogCall = (i % 7 ? QString("K%1X%2") : QString("VE%1XYZ/VE%2")).arg(n).arg(i);
            r.LogCk = QString::number(10 + i % 90);
            r.LogSec = i % 3 ? "CT" : "ONN";
            r.LogDate = QString("2012/11/0%1").arg(3 + n);
            r.LogTime = QTime(0, 0).addSecs(i * 7).toString("HH:mm:ss");
            r.LogBand = "20";
            r.LogFreq = i % 5 ? QString("14.%1").arg(i % 1000, 3, 10, QChar('0')) : QString("14.0251234");
            log += formatLogRecord(r);
        }
        logs << log;
    }
    for (const QByteArray& log : {logs[0], logs[1], logs[2], logs[0]}) {
        fx->writeFile("log.txt", log);
        form->mnuopen2();
        QCOMPARE(fx->endProgramCalls, 0);
        QCOMPARE(contactLog().QSOCount, kMaxContacts);
        QByteArray rewritten;
        for (int i = 1; i <= kMaxContacts; ++i)
            rewritten += formatLogRecord(contactLog().row(i));
        QVERIFY(rewritten == log);
    }
}

void TestLogging::reloadKeepsCountAtOpen_data()
{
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
    QCOMPARE(contactLog().QSOCountAtOpen, float(atStart));
    fx->writeFile("log.txt", testing::makeLog(8));
    form->mnuopen2();
    QCOMPARE(contactLog().QSOCountAtOpen, float(atStart));
}

void TestLogging::logsTheExactRecord()
{
    fx->writeFile("log.txt", testing::makeLog(57));
    form->mnuopen2();
    stationInfo().UTCOffset = 5;
    fx->clock.local = QDateTime(QDate(2012, 11, 3), QTime(20, 30, 15));
    const QByteArray before = fx->readFile("log.txt");

    fillRow("123", "A", "K1ABC", "85", "CT");
    form->Mains();

    QCOMPARE(fx->readFile("log.txt"),
        before + "\"58\",\"123\",\"A\",\"K1ABC\",\"85\",\"CT\",\"2012/11/04\",\"01:30:15\",\"40\",\"\"\r\n");
    QCOMPARE(contactLog().QSOCount, 58);
    QCOMPARE(contactLog().row(58).LogCall, QString("K1ABC"));
    for (auto name : {"txtNum", "txtPre", "txtCall", "txtCK", "txtSec"})
        QVERIFY2(field(name)->text().isEmpty(), name);
    QCOMPARE(label("lblNumCurCon")->text(), QString("  59"));
    QCOMPARE(logbook::entryState().CurNumber, QString("  59"));
    QCOMPARE(label("lblTotCon")->text(), QString(" 58"));
    QCOMPARE(label("lblDialog")->text(), QString(" "));
    QCOMPARE(QApplication::focusWidget(), field("txtNum"));
}

void TestLogging::refusesIncompleteEntries_data()
{
    QTest::addColumn<QStringList>("entry");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // An empty section is a missing field: the leftmost missing field's
    // message stays, not the section check's.
    QTest::newRow("all empty") << QStringList {"", "", "", "", ""} << "Need Contact Number!"
                               << "txtNum";
    QTest::newRow("no check, no section") << QStringList {"1", "A", "K1ABC", "", ""} << "Need Check!"
                                          << "txtCK";
    QTest::newRow("two-letter call") << QStringList {"1", "A", "K1", "85", "CT"} << "Need Call Sign!"
                                     << "txtCall";
    QTest::newRow("no check") << QStringList {"1", "A", "K1ABC", "", "CT"} << "Need Check!"
                              << "txtCK";
    QTest::newRow("no number, invalid section")
        << QStringList {"", "A", "K1ABC", "85", "XX"} << "Invalid Section"
        << "txtNum";
    QTest::newRow("lower-case section") << QStringList {"1", "A", "K1ABC", "85", "ct"} << "Invalid Section"
                                        << "txtCall";
    QTest::newRow("section with a blank") << QStringList {"1", "A", "K1ABC", "85", "CT "} << "Invalid Section"
                                          << "txtCall";
}

void TestLogging::refusesIncompleteEntries()
{
    QFETCH(QStringList, entry);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    form->mnuopen2();
    field("txtCall")->setFocus();
    fillRow(entry[0], entry[1], entry[2], entry[3], entry[4]);
    form->Mains();
    QCOMPARE(label("lblDialog")->text(), message);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(fx->readFile("log.txt"), QByteArray());
    QCOMPARE(contactLog().QSOCount, 0);
    QCOMPARE(field("txtCall")->text(), entry[2]); // the row keeps what was typed
    QCOMPARE(label("lblNumCurCon")->text(), QString("1"));
    QCOMPARE(fx->prompts.beeps, 0);
}

void TestLogging::refusalReasonStaysAfterTheKeys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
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
    QCOMPARE(label("lblDialog")->text(), message);
    QCOMPARE(focused(), focus);
    QCOMPARE(contactLog().QSOCount, 0);
    // The reason is written in the message line's usual teal.
    QCOMPARE(platform::backColor(label("lblDialog")), QColor(0, 192, 192));
}

void TestLogging::scoreIsTwoPointsTimesSections()
{
    form->mnuopen2();
    const QStringList sections {"CT", "EMA", "ME", "NH", "RI", "VT", "WCF", "CT", "EMA", "ME"};
    for (int i = 0; i < 10; ++i) {
        fillRow(QString::number(i + 1), "A", QString("N%1XX").arg(i), "85", sections[i]);
        form->Mains();
    }
    QCOMPARE(contactLog().QSOCount, 10);
    QCOMPARE(label("lblTotScore")->text(), QString("140"));
    QCOMPARE(label("lblTotSec")->text(), QString("7"));
    QCOMPARE(label("lblsectogo")->text(), QString("76"));
    QCOMPARE(platform::foreColor(label("Label10_80")), platform::fromColorValue(sectionTable().ColorWorked));
}

void TestLogging::utcOffsetInWholeMinutes_data()
{
    QTest::addColumn<float>("offset");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::newRow("5 hours, over midnight") << 5.0f << "2012/11/04"
                                            << "01:30:15";
    QTest::newRow("3.5 hours") << 3.5f << "2012/11/04"
                               << "00:00:15";
    QTest::newRow("5.75 hours") << 5.75f << "2012/11/04"
                                << "02:15:15";
    QTest::newRow("-3.5 hours") << -3.5f << "2012/11/03"
                                << "17:00:15";
    QTest::newRow("0.33 hours rounds to 20 minutes") << 0.33f << "2012/11/03"
                                                     << "20:50:15";
}

void TestLogging::utcOffsetInWholeMinutes()
{
    QFETCH(float, offset);
    QFETCH(QString, date);
    QFETCH(QString, time);
    const QDateTime utc = utcFromLocal(QDateTime(QDate(2012, 11, 3), QTime(20, 30, 15)), offset);
    QCOMPARE(utc.toString("yyyy/MM/dd"), date);
    QCOMPARE(utc.toString("HH:mm:ss"), time);
}

void TestLogging::rigFrequencyIsUsedOnce()
{
    form->mnuopen2();
    bandState().RigFreq = "7.025";
    fillRow("1", "A", "K1ABC", "85", "CT");
    form->Mains();
    fillRow("2", "A", "K2ABC", "85", "CT");
    form->Mains();
    QCOMPARE(contactLog().row(1).LogFreq, QString("7.025"));
    QCOMPARE(contactLog().row(2).LogFreq, QString());
    QVERIFY(fx->readFile("log.txt").endsWith("\"40\",\"\"\r\n"));
}

void TestLogging::serialFollowsTheLastRow()
{
    fx->writeFile("log.txt", testing::makeLog(3, {"CT"}, 39)); // serials 39..41
    form->mnuopen2();
    QCOMPARE(label("lblNumCurCon")->text(), QString(" 42"));
    fillRow("1", "A", "K1ABC", "85", "CT");
    form->Mains();
    QCOMPARE(contactLog().row(4).LogNumSent, QString("42"));
    QCOMPARE(label("lblNumCurCon")->text(), QString("  43"));
}

void TestLogging::fullLogRefusesTheContact()
{
    fx->writeFile("log.txt", testing::makeLog(kMaxContacts));
    form->mnuopen2();
    QCOMPARE(contactLog().QSOCount, kMaxContacts);
    const QByteArray before = fx->readFile("log.txt");
    fillRow("1", "A", "K1ABC", "85", "CT");
    form->Mains();
    QCOMPARE(contactLog().QSOCount, kMaxContacts);
    QCOMPARE(fx->readFile("log.txt").size(), before.size());
    QCOMPARE(fx->prompts.records.size(), 1);
    QCOMPARE(fx->prompts.records[0].title, QString("Log Full"));
    QCOMPARE(field("txtCall")->text(), QString("K1ABC"));
}

void TestLogging::failedAppendIsNotLogged()
{
    form->mnuopen2();
    // A folder where the file should be: every append fails.
    QFile::remove(fx->path("log.txt"));
    QVERIFY(QDir(fx->dir.path()).mkdir("log.txt"));
    fillRow("1", "A", "K1ABC", "85", "CT");
    form->Mains();
    QCOMPARE(contactLog().QSOCount, 0);
    QCOMPARE(sectionTable().SecWorked, quint8(0));
    QCOMPARE(fx->prompts.records.size(), 1);
    QCOMPARE(fx->prompts.records[0].title, QString("Unable to write file."));
    QCOMPARE(fx->prompts.records[0].icon, platform::MsgIcon::Exclamation); // the one shared report
    QCOMPARE(field("txtCall")->text(), QString("K1ABC"));
    QCOMPARE(field("txtSec")->text(), QString("CT"));
    QCOMPARE(label("lblNumCurCon")->text(), QString("1"));
}

void TestLogging::recordWriterStripsQuotesAndLineBreaks()
{
    LogRecord r;
    r.LogNumSent = "1";
    r.LogCall = "K1\"AB\r\nC";
    QCOMPARE(formatLogRecord(r), QByteArray("\"1\",\"\",\"\",\"K1ABC\",\"\",\"\",\"\",\"\",\"\",\"\"\r\n"));
}

QTEST_MAIN(TestLogging)
#include "tst_logging.moc"
