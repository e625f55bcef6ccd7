// The File menu's exports from the real main window: the ADIF export with
// its two questions and save dialog, and the Dravik import file, written to
// real files and compared with the golden files.

#include "log/records.h"
#include "mainwin/form1.h"
#include "reports/exports.h"
#include "start/folders.h"
#include "support/main_window_test.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTest>

namespace {

// Reads a golden file from reports/golden in the test data. The bytes are compared exactly, so the
// CR LF line endings in the golden files must match.
QByteArray golden(const char* name)
{
    return testing::readBytes(QFINDTESTDATA(QStringLiteral("reports/golden/") + QLatin1String(name)));
}

// The whole file expected from an empty log. Its "exported on" line is the clock time set in init,
// 2012-11-04 21:15:30, written in the US English form fixed by initTestCase.
const char* const kAdifHeader = "ADIF Export from Tesmar's Quenda 4.7\r\n"
                                "<PROGRAMID:15>Tesmar's Quenda\r\n"
                                "Log exported on: 11/4/2012 9:15:30 PM\r\n"
                                "\r\n"
                                "<EOH>\r\n";

} // namespace

class TestExports : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void adifThroughTheMenu();
    void adifWithBothAnswersCancelled();
    void adifOfAnEmptyLog();
    void adifSaveCancelledWritesNothing();
    void adifUnwritableIsReported();
    void dravikFile();
    void dravikMenuItemStaysUnavailable();

private:
    QString dataDir() const { return fx->path("data"); }
    void keepContacts(int count);
};

// The exports format dates through the default locale, so it is fixed once for all slots;
// otherwise the header dates would not match the golden bytes on other systems.
void TestExports::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// newFolder must come first, because dataDir() lies inside the new folder. The data folder, the
// clock and the three contacts are all set before the window is shown, and every slot starts from
// this state.
void TestExports::init()
{
    newFolder();
    QVERIFY(QDir().mkpath(dataDir()));
    start::folders().DataDir = dataDir();
    fx->clock.local = QDateTime(QDate(2012, 11, 4), QTime(21, 15, 30));
    keepContacts(3);
    QVERIFY(showWindow());
}

void TestExports::cleanup()
{
    closeAll();
}

// Fills the shared contact log with the first count rows of the table below, so count must be 0 to
// 3. resize(1) keeps one row ahead of the contacts, which therefore sit at rows 1 to count;
// QSOCount is set to match. The third row's frequency has spaces around it and the second row has
// no frequency.
void TestExports::keepContacts(int count)
{
    const logbook::LogRecord rows[] = {
        {"1", "1", "A", "K1ABC", "72", "NH", "2012/11/03", "21:05:41", "40", "7.025"},
        {"2", "123", "Q", "VE3XYZ", "99", "ONN", "2012/11/03", "21:30:00", "20", ""},
        {"3", "1234", "B", "KH6ZZ", "60", "PAC", "2012/11/04", "00:15:09", "160", " 1.812 "},
    };
    logbook::ContactLog& log = logbook::contactLog();
    log.rows.resize(1);
    for (int i = 0; i < count; ++i)
        log.rows.push_back(rows[i]);
    log.QSOCount = count;
}

// The queued answers are taken in order: the two input answers by the power and comment questions,
// then the file answer by the save dialog. That gives four prompt records: two inputs, the save
// dialog and the success message.
void TestExports::adifThroughTheMenu()
{
    fx->prompts.inputAnswers << "100"
                             << "Deruvivu Vuvirizuziv Contest";
    fx->prompts.fileAnswers << dataDir() + "/Deruvivu Vuvirizuziv.adi";
    choose("expADIF");

    QCOMPARE(testing::readBytes(dataDir() + "/Deruvivu Vuvirizuziv.adi"), golden("W1AW.adi"));
    const auto& r = fx->prompts.records;
    QCOMPARE(r.size(), 4);
    QCOMPARE(r[0].kind, testing::PromptRecord::Input);
    QCOMPARE(r[0].title, QStringLiteral("Please enter your transmitter output power."));
    QCOMPARE(r[0].text,
        QStringLiteral(
            "Please enter the power value that you would like to record.  This is an optional value that "
            "will be included in each QSO record and displayed in Dravik's power output column."));
    QCOMPARE(r[0].defaultText, QStringLiteral("100"));
    QCOMPARE(r[1].title, QStringLiteral("Please enter a comment."));
    QCOMPARE(r[1].text,
        QStringLiteral(
            "Please enter a comment that you would like to appear on each QSO record.  This is an optional "
            "description that will be displayed in Dravik's Comments column."));
    QCOMPARE(r[1].defaultText, QStringLiteral("Deruvivu Vuvirizuziv Contest"));
    QCOMPARE(r[2].kind, testing::PromptRecord::SaveFile);
    // The save dialog opens in the data folder that init set, and offers the file name typed as
    // the comment.
    QCOMPARE(r[2].text, dataDir());
    QCOMPARE(r[2].defaultText, QStringLiteral("Deruvivu Vuvirizuziv.adi"));
    QCOMPARE(r[2].filter, QStringLiteral("ADIF Files (*.adi)"));
    QCOMPARE(r[3].title, QStringLiteral("File Written Successfully."));
    QCOMPARE(r[3].text,
        "The file was successfully written to the directory:\r\n\r\n" + dataDir()
            + "/Deruvivu Vuvirizuziv.adi.");
}

// No input answers are queued, so both questions count as cancelled. The contact is still
// exported, but without Tx_Pwr or Comment fields; the record line is checked with ContestMode set
// to 1.
void TestExports::adifWithBothAnswersCancelled()
{
    logbook::stationInfo().ContestMode = 1;
    fx->prompts.fileAnswers << dataDir() + "/x.adi";
    choose("expADIF");
    const QByteArray file = testing::readBytes(dataDir() + "/x.adi");
    QVERIFY(file.contains("<Call:5>K1ABC <Qso_Date:8:d>20121103 <Band:3>40M <Mode:3>SSB\r\n"
                          "<Freq:5>7.025 <Time_On:4>2105 <DXCC:3>291 <State:2>NH <Cont:2>NA <eor>\r\n\r\n"));
    QVERIFY(!file.contains("Tx_Pwr"));
    QVERIFY(!file.contains("Comment"));
}

void TestExports::adifOfAnEmptyLog()
{
    // Clears the three contacts kept by init. The file is then the header alone, and the export
    // still reports success.
    keepContacts(0);
    fx->prompts.inputAnswers << "100"
                             << "x";
    fx->prompts.fileAnswers << dataDir() + "/empty.adi";
    choose("expADIF");
    QCOMPARE(testing::readBytes(dataDir() + "/empty.adi"), QByteArray(kAdifHeader));
    QCOMPARE(fx->prompts.records.last().title, QStringLiteral("File Written Successfully."));
}

// With no file answer queued, the save dialog is cancelled. That leaves three records (two
// questions and the dialog), no file in the data folder and no beep.
void TestExports::adifSaveCancelledWritesNothing()
{
    choose("expADIF");
    QCOMPARE(fx->prompts.records.size(), 3);
    QCOMPARE(fx->prompts.records.last().kind, testing::PromptRecord::SaveFile);
    QCOMPARE(QDir(dataDir()).entryList(QDir::Files), QStringList());
    QCOMPARE(fx->prompts.beeps, 0);
}

// The folder in the answer does not exist. The export reports the failure with the path, beeps
// once and does not create the folder.
void TestExports::adifUnwritableIsReported()
{
    fx->prompts.fileAnswers << fx->path("no such folder/x.adi");
    choose("expADIF");
    QCOMPARE(fx->prompts.records.last().title, QStringLiteral("Unable to write file."));
    QVERIFY(fx->prompts.records.last().text.contains("no such folder/x.adi"));
    QCOMPARE(fx->prompts.beeps, 1);
    QVERIFY(!QFile::exists(fx->path("no such folder")));
}

void TestExports::dravikFile()
{
    keepContacts(2);
    // Called directly, because the menu item is disabled (see dravikMenuItemStaysUnavailable). The
    // file goes to the fixture's folder, named in the message, and one beep comes with the
    // message.
    reports::mnuExport_Click();
    QCOMPARE(fx->readFile("LogExp.txt"), golden("LogExp.txt"));
    QCOMPARE(fx->prompts.beeps, 1);
    const auto& r = fx->prompts.records;
    QCOMPARE(r.size(), 1);
    QCOMPARE(r[0].title, QStringLiteral("Export Successful!"));
    QCOMPARE(r[0].text,
        "LogExp.txt has been written to this program's working directory " + fx->dir.path()
            + ".  Import these contacts into the Dravik program by clicking File, Import, and navigating to "
              "this directory from the Dravik program.");

    // An empty log replaces the file whole with an empty one.
    keepContacts(0);
    // A second export over an empty log leaves an existing, empty LogExp.txt, and adds a second
    // message.
    reports::mnuExport_Click();
    QVERIFY(QFile::exists(fx->path("LogExp.txt")));
    QCOMPARE(fx->readFile("LogExp.txt"), QByteArray());
    QCOMPARE(fx->prompts.records.size(), 2);
}

void TestExports::dravikMenuItemStaysUnavailable()
{
    // The item stays disabled; even when triggered, it writes no file and shows no prompt.
    QAction* item = form->menuItem("mnuExport");
    QVERIFY(!item->isEnabled());
    item->trigger();
    QVERIFY(!QFile::exists(fx->path("LogExp.txt")));
    QVERIFY(fx->prompts.records.isEmpty());
}

QTEST_MAIN(TestExports)
#include "tst_exports.moc"
