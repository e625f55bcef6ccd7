// The summary-sheet dialog, opened through the real main window's "&Write
// Cabrillo File" and worked with real keys: what it shows, the Cabrillo file
// it writes (against the golden file), what it keeps for the next time, and
// what a cancel or a failure leaves.

#include "log/records.h"
#include "mainwin/form1.h"
#include "reports/summary_dialog.h"
#include "start/folders.h"
#include "start/shared_preferences.h"
#include "support/key_typing.h"
#include "support/main_window_test.h"
#include "support/modal_closer.h"
#include "support/pdf_printout.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using reports::Form2;

namespace {

using Drive = std::function<void(Form2&)>;

// Looks the file up under reports/golden/ through QFINDTESTDATA and returns its raw bytes, so
// comparisons are byte for byte, line endings included.
QByteArray golden(const char* name)
{
    return testing::readBytes(QFINDTESTDATA(QStringLiteral("reports/golden/") + QLatin1String(name)));
}

// Moves the focus with Tab, as the operator does, to the named control.
bool tabTo(Form2& d, const QString& name)
{
    // Focus is checked before each press, so a control that already has focus takes no Tab. The
    // check runs 40 times, so the control must be reached within 39 presses; otherwise the result
    // is false.
    for (int i = 0; i < 40; ++i) {
        if (QApplication::focusWidget() && QApplication::focusWidget()->objectName() == name)
            return true;
        QTest::keyClick(d.windowHandle(), Qt::Key_Tab);
    }
    return false;
}

// Tabs to a box and types into it; a box reached by Tab has its text
// selected, so the typing replaces it.
void typeInto(Form2& d, const QString& box, const QString& keys)
{
    // QVERIFY2 in a void helper returns only from the helper. The failure is recorded, but the
    // calling lambda carries on.
    QVERIFY2(tabTo(d, box), qPrintable(box));
    testing::typeKeys(d.windowHandle(), keys);
}

void press(Form2& d, const QString& button)
{
    QVERIFY2(tabTo(d, button), qPrintable(button));
    // Space on the focused push button clicks it, as the operator would.
    QTest::keyClick(d.windowHandle(), Qt::Key_Space);
}

// The argument order is the field order of LogRecord's aggregate initialisation; freq defaults to
// empty.
logbook::LogRecord contact(const QString& sent, const QString& rec, const QString& pre, const QString& call,
    const QString& ck, const QString& sec, const QString& date, const QString& time, const QString& band,
    const QString& freq = {})
{
    return {sent, rec, pre, call, ck, sec, date, time, band, freq};
}

const char* const kStoreKeys[]
    = {"UserAddressName", "UserAddressLine1", "UserAddressLine2", "UserEMail", "UserClubName"};

} // namespace

class TestSummaryDialog : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void opensWithItsDesignStates();
    void writesTheEntryAndKeepsTheDetails();
    void typedBlanksAreWrittenButSavedTrimmed();
    void operatorsBoxRaisesLetters();
    void chosenOptionsReachTheHeader_data();
    void chosenOptionsReachTheHeader();
    void ownCallNamesTheProposedFile_data();
    void ownCallNamesTheProposedFile();
    void cancelWritesAndSavesNothing();
    void unwritableFileIsReportedAndNothingSaved();
    void unkeptDetailsAreReportedAfterTheFile();
    void escapeKeepsTheDialogAndDoneUnloadsIt();

    void oldSheetOfAnEmptyLogMatchesGolden();
    void oldSheetReadsTheHiddenFields();
    void oldSheetTakesTheSponsorFromTheStore();
    void otherOperatorCallSetsTheOperatorClass();
    void printedOldSheetHasTwoPages();
    void unwritableOldSheetIsReported();

private:
    // Chooses the menu command; `drive` works the dialog once it is up and
    // active. A dialog the drive leaves open is closed, so no test hangs.
    bool runDialog(const Drive& drive);
    QString dataDir() const { return fx->path("data"); }
    QString xmlPath() const { return fx->path("SharedUserPreferences.xml"); }
    // Answers the next save dialog with this file in the data folder.
    void answerSave(const QString& name) { fx->prompts.fileAnswers.enqueue(dataDir() + '/' + name); }
    QList<QByteArray> writtenLines(const QString& name) const;
    void keep(const QString& key, const QString& value)
    {
        // Writes straight into the fake store under Tesmar_Software/Settings, where the dialog
        // looks for the kept details.
        store->values[testing::FakeSettingsStore::keyOf("Tesmar_Software", "Settings", key)] = value;
    }

    // Made in init and deleted in cleanup. refuseWrites makes it reject saves.
    testing::FakeSettingsStore* store = nullptr;
};

void TestSummaryDialog::init()
{
    newFolder();
    store = new testing::FakeSettingsStore;
    QVERIFY(QDir().mkpath(dataDir()));
    start::folders().DataDir = dataDir();
    // SharedUserPreferences.xml does not exist yet; the cancel test shows that loading still
    // succeeds and that only a written entry creates the file.
    QVERIFY(start::LoadXMLFile(xmlPath()));

    logbook::StationInfo& s = logbook::stationInfo();
    s.OwnCall = "W1AW";
    s.OwnPrecedence = "A";
    s.OwnCheck = "85";
    s.OwnSection = "CT";
    logbook::ContactLog& log = logbook::contactLog();
    // Three contacts with serials of 1, 3 and 4 digits. The frequencies are given, empty, and
    // padded with blanks, so the golden file covers each way a QSO line can be laid out.
    log.rows.push_back(contact("1", "1", "A", "K1ABC", "72", "NH", "2012/11/03", "21:05:41", "40", "7.025"));
    log.rows.push_back(contact("2", "123", "Q", "VE3XYZ", "99", "ONN", "2012/11/03", "21:30:00", "20"));
    log.rows.push_back(
        contact("3", "1234", "B", "KH6ZZ", "60", "PAC", "2012/11/04", "00:15:09", "160", " 1.812 "));
    // The rows are pushed directly, so the counts that normally follow a logged contact are set by
    // hand to match.
    log.QSOCount = 3;
    logbook::sectionTable().SecWorked = 3;

    QVERIFY(showWindow());
}

void TestSummaryDialog::cleanup()
{
    closeAll();
    delete store;
}

bool TestSummaryDialog::runDialog(const Drive& drive)
{
    // Opens the dialog through the real menu command mnuWriteSumm and hands it to drive once it is
    // up.
    return testing::driveModal<Form2>(
        form, [this] { choose("mnuWriteSumm"); }, drive);
}

QList<QByteArray> TestSummaryDialog::writtenLines(const QString& name) const
{
    // Splits on LF and trims each line, so CRLF endings and trailing blanks vanish and lines can
    // be matched whole.
    QList<QByteArray> lines = testing::readBytes(dataDir() + '/' + name).split('\n');
    for (QByteArray& l : lines)
        l = l.trimmed();
    return lines;
}

void TestSummaryDialog::opensWithItsDesignStates()
{
    keep("UserAddressName", "Hiram Maxim");
    keep("UserClubName", "Newington ARC");
    QVERIFY(runDialog([](Form2& d) {
        QCOMPARE(d.windowTitle(), QStringLiteral("Summary Sheet Information"));
        const auto radio = [&](const char* n) { return d.control<QRadioButton>(QLatin1String(n)); };
        const auto box = [&](const char* n) { return d.control<QLineEdit>(QLatin1String(n)); };
        // Option11, Option19 and optCatNo are checked on opening. Option12 is hidden and occupies
        // Option13's place, and Options 14 and 15 are shown but disabled.
        QVERIFY(radio("Option11")->isChecked());
        QVERIFY(radio("Option19")->isChecked());
        QVERIFY(radio("optCatNo")->isChecked());
        QVERIFY(radio("Option12")->isHidden());
        QCOMPARE(radio("Option12")->geometry(), radio("Option13")->geometry());
        QVERIFY(!radio("Option14")->isEnabled() && radio("Option14")->isVisible());
        QVERIFY(!radio("Option15")->isEnabled() && radio("Option15")->isVisible());
        QCOMPARE(box("Text5")->text(), QStringLiteral("Hiram Maxim"));
        QCOMPARE(box("Text10")->text(), QStringLiteral("Newington ARC"));
        // Nothing stored: an empty box.
        QCOMPARE(box("Text6")->text(), QString());
        QCOMPARE(box("Text2")->text(), QString());
        QCOMPARE(box("Text11")->text(), QString());
        QCOMPARE(d.control<QLabel>("Label12")->text(), QStringLiteral("       ARRL Affiliated Club:"));
        QCOMPARE(d.control<QPushButton>("Command4")->text(), QStringLiteral("Write Cabrillo File"));
        QCOMPARE(d.control<QPushButton>("Command3")->text(), QStringLiteral("Done"));
        // The older sheet's controls are there but hidden.
        for (const char* name : {"Frame1", "Frame2", "Frame3", "Frame4", "Text1", "Text3", "Text4", "Text9",
                 "Command1", "Command2"})
            QVERIFY2(d.control<QWidget>(QLatin1String(name))->isHidden(), name);
        QCOMPARE(d.control<QGroupBox>("Frame1")->title(), QStringLiteral("W1AW's License Class:"));
        QVERIFY(radio("Option3")->isChecked());
        QVERIFY(radio("Option6")->isChecked());
        QVERIFY(radio("Option10")->isChecked());
        QVERIFY(d.control<QRadioButton>("Option2_0"));
        // The buttons stand in the bottom row, Done at the right.
        const QRect write = d.control<QPushButton>("Command4")->geometry();
        const QRect done = d.control<QPushButton>("Command3")->geometry();
        QCOMPARE(write.top(), done.top());
        QVERIFY(done.left() > write.right());
        QVERIFY(write.top() > box("Text11")->geometry().bottom());
    }));
}

void TestSummaryDialog::writesTheEntryAndKeepsTheDetails()
{
    // What an earlier entry left in the store fills the boxes.
    keep("UserAddressName", QStringLiteral("Renée Maxim"));
    keep("UserAddressLine1", "225 Main St");
    keep("UserClubName", "Newington ARC");
    answerSave("W1AW.log");
    QVERIFY(runDialog([&](Form2& d) {
        typeInto(d, "Text7", "Newington CT 06111");
        typeInto(d, "Text8", "w1aw@example.org");
        typeInto(d, "Text11", "Fun!");
        press(d, "Command4");
        // After a write, focus goes to Done and the dialog stays open.
        QCOMPARE(QApplication::focusWidget(), d.control<QWidget>("Command3"));
        QVERIFY(d.isVisible());
    }));

    QCOMPARE(testing::readBytes(dataDir() + "/W1AW.log"), golden("W1AW.log"));

    // Three prompts in order: the save dialog, opened in the data folder and proposing W1AW.log
    // under a *.log filter, then the success message and the thanks.
    const auto& r = fx->prompts.records;
    QCOMPARE(r.size(), 3);
    QCOMPARE(r[0].kind, testing::PromptRecord::SaveFile);
    QCOMPARE(r[0].text, dataDir());
    QCOMPARE(r[0].defaultText, QStringLiteral("W1AW.log"));
    QCOMPARE(r[0].filter, QStringLiteral("LOG Files (*.log)"));
    QCOMPARE(r[1].title, QStringLiteral("File Written Successfully."));
    QCOMPARE(r[1].text,
        "The file was successfully written to the directory:\r\n\r\n" + dataDir()
            + "/W1AW.log.\r\n\r\nAttach this file to an e-mail addressed for contest submission.  If you "
              "wish to "
              "print this file, you can open it with Notepad or Wordpad to print.");
    QCOMPARE(r[2].title, QStringLiteral("  Thanks!"));
    QCOMPARE(r[2].text,
        QStringLiteral(
            "Thanks for using this program.  I hope that you enjoyed it!  If so, please tell a friend!"));

    const QStringList kept = {QStringLiteral("Renée Maxim"), "225 Main St", "Newington CT 06111",
        "w1aw@example.org", "Newington ARC"};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(store->setting(kStoreKeys[i]), kept[i]);
    // The shared file is written, with the keys in upper case.
    QVERIFY(start::LoadXMLFile(xmlPath()));
    const QStringList xmlKeys
        = {"OWN_ADDRESS_NAME", "OWN_ADDRESS_LINE1", "OWN_ADDRESS_LINE2", "OWN_EMAIL", "OWN_CLUB_NAME"};
    for (int i = 0; i < 5; ++i)
        QCOMPARE(start::xmlValue(xmlKeys[i]), std::optional<QString>(kept[i]));
    // The XML keys are upper case only; the mixed-case key must not appear anywhere in the file
    // text.
    QVERIFY(!start::folders().XMLText.contains("OWN_ADDRESS_Line1"));

    // A second opening starts afresh from what was kept.
    QVERIFY(runDialog([](Form2& d) {
        QCOMPARE(d.control<QLineEdit>("Text7")->text(), QStringLiteral("Newington CT 06111"));
        QCOMPARE(d.control<QLineEdit>("Text11")->text(), QString());
    }));
}

void TestSummaryDialog::typedBlanksAreWrittenButSavedTrimmed()
{
    answerSave("W1AW.log");
    QVERIFY(runDialog([&](Form2& d) {
        typeInto(d, "Text5", "  Hiram  ");
        typeInto(d, "Text10", " ARC");
        press(d, "Command4");
    }));
    const QByteArray file = testing::readBytes(dataDir() + "/W1AW.log");
    // The file takes the typed text as it stands: "NAME: " followed by "  Hiram  " gives three
    // blanks before the name. Only the store and the XML get trimmed values.
    QVERIFY(file.contains("\r\nNAME:   Hiram  \r\n"));
    QVERIFY(file.contains("\r\nCLUB:  ARC\r\n"));
    QVERIFY(!file.contains("ADDRESS: (e-mail)"));
    QCOMPARE(store->setting("UserAddressName"), QStringLiteral("Hiram"));
    QCOMPARE(store->setting("UserClubName"), QStringLiteral("ARC"));
    QCOMPARE(start::xmlValue("OWN_ADDRESS_NAME"), std::optional<QString>("Hiram"));
}

void TestSummaryDialog::operatorsBoxRaisesLetters()
{
    answerSave("W1AW.log");
    QVERIFY(runDialog([&](Form2& d) {
        typeInto(d, "Text2", "w1aw k1abc/3");
        // The operators box turns letters into capitals as they are typed; the name box keeps them
        // as typed.
        QCOMPARE(d.control<QLineEdit>("Text2")->text(), QStringLiteral("W1AW K1ABC/3"));
        typeInto(d, "Text5", "lower stays");
        press(d, "Command4");
    }));
    const QList<QByteArray> lines = writtenLines("W1AW.log");
    QVERIFY(lines.contains("OPERATORS: W1AW K1ABC/3"));
    QVERIFY(lines.contains("NAME: lower stays"));
}

void TestSummaryDialog::chosenOptionsReachTheHeader_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("contestMode");
    QTest::addColumn<QStringList>("expected");
    // ContestMode 0 is CW and 1 is phone, which also adds CATEGORY-MODE: PH. A school club entry
    // is written as MULTI-OP.
    QTest::newRow("school club, QRP, assisted")
        << QStringList {"Option16", "Option20", "OptCatYes"} << 0
        << QStringList {"CATEGORY-OPERATOR: MULTI-OP", "CATEGORY-POWER: QRP", "CATEGORY-ASSISTED: ASSISTED",
               "CATEGORY-STATION: SCHOOL", "CONTEST: ARRL-SS-CW"};
    QTest::newRow("multi-op, high, phone")
        << QStringList {"Option13", "Option18"} << 1
        << QStringList {"CATEGORY-OPERATOR: MULTI-OP", "CATEGORY-POWER: HIGH",
               "CATEGORY-ASSISTED: NON-ASSISTED", "CATEGORY-STATION: FIXED", "CONTEST: ARRL-SS-SSB",
               "CATEGORY-MODE: PH"};
    // With only Option17 clicked, power stays at its default and is written as LOW.
    QTest::newRow("checklog") << QStringList {"Option17"} << 0
                              << QStringList {"CATEGORY-OPERATOR: CHECKLOG", "CATEGORY-POWER: LOW"};
}

void TestSummaryDialog::chosenOptionsReachTheHeader()
{
    QFETCH(QStringList, clicks);
    QFETCH(int, contestMode);
    QFETCH(QStringList, expected);
    // Set before the dialog opens.
    logbook::stationInfo().ContestMode = uint8_t(contestMode);
    answerSave("W1AW.log");
    QVERIFY(runDialog([&](Form2& d) {
        for (const QString& name : clicks) {
            // On the round button itself: a click past the caption's end misses.
            auto* option = d.control<QRadioButton>(name);
            QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
        }
        press(d, "Command4");
    }));
    const QList<QByteArray> lines = writtenLines("W1AW.log");
    for (const QString& l : expected)
        QVERIFY2(lines.contains(l.toLatin1()), qPrintable(l));
    QCOMPARE(
        std::count_if(lines.begin(), lines.end(), [](const QByteArray& l) { return l.startsWith("QSO:"); }),
        3);
    QCOMPARE(std::count_if(lines.begin(), lines.end(),
                 [](const QByteArray& l) { return l.startsWith("CATEGORY-OPERATOR:"); }),
        1);
}

void TestSummaryDialog::ownCallNamesTheProposedFile_data()
{
    QTest::addColumn<QString>("ownCall");
    QTest::addColumn<QString>("trimmed");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("blanks around the call") << "  W1AW "
                                            << "W1AW"
                                            << "W1AW.log";
    QTest::newRow("portable: the call up to the stroke") << "K1ABC/3"
                                                         << "K1ABC/3"
                                                         << "K1ABC.log";
    // Nothing stands before the stroke, so the proposal falls back to YourCall.log, while "/P"
    // itself is still the callsign.
    QTest::newRow("no call to name it by") << "/P"
                                           << "/P"
                                           << "YourCall.log";
}

void TestSummaryDialog::ownCallNamesTheProposedFile()
{
    QFETCH(QString, ownCall);
    QFETCH(QString, trimmed);
    QFETCH(QString, proposed);
    logbook::stationInfo().OwnCall = ownCall;
    answerSave(proposed);
    QVERIFY(runDialog([](Form2& d) { press(d, "Command4"); }));
    // Writing trims OwnCall in the shared station info itself, not only in the file.
    QCOMPARE(logbook::stationInfo().OwnCall, trimmed);
    QCOMPARE(fx->prompts.records.value(0).defaultText, proposed);
    const QList<QByteArray> lines = writtenLines(proposed);
    QVERIFY(lines.contains("CALLSIGN: " + trimmed.toLatin1()));
    QVERIFY(lines.contains("OPERATORS: " + trimmed.toLatin1()));
}

void TestSummaryDialog::cancelWritesAndSavesNothing()
{
    // No answer is queued, so both presses cancel the save. The dialog stays open with the typed
    // name in place.
    QVERIFY(runDialog([&](Form2& d) {
        typeInto(d, "Text5", "Hiram");
        press(d, "Command4");
        press(d, "Command4");
        QVERIFY(d.isVisible());
        QCOMPARE(d.control<QLineEdit>("Text5")->text(), QStringLiteral("Hiram"));
    }));
    const auto& r = fx->prompts.records;
    // Two save dialogs with the same proposal, and nothing else.
    QCOMPARE(r.size(), 2);
    QCOMPARE(r[1].kind, testing::PromptRecord::SaveFile);
    QCOMPARE(r[1].defaultText, r[0].defaultText);
    QCOMPARE(r[1].text, r[0].text);
    // Nothing is written: no file in the data folder, no stored name, and no XML file created.
    QCOMPARE(QDir(dataDir()).entryList(QDir::Files), QStringList());
    QCOMPARE(store->setting("UserAddressName"), QString());
    QCOMPARE(start::xmlValue("OWN_ADDRESS_NAME"), std::nullopt);
    QVERIFY(!QFile::exists(xmlPath()));
}

void TestSummaryDialog::unwritableFileIsReportedAndNothingSaved()
{
    // A path inside a folder that does not exist, so the file cannot be created.
    fx->prompts.fileAnswers.enqueue(fx->path("no such folder/W1AW.log"));
    QVERIFY(runDialog([&](Form2& d) {
        typeInto(d, "Text5", "Hiram");
        press(d, "Command4");
        QVERIFY(d.isVisible());
    }));
    const auto& r = fx->prompts.records;
    // Only the save dialog and the error naming the path appear, with one beep. The success and
    // thanks messages are skipped, and the store and XML stay untouched.
    QCOMPARE(r.size(), 2);
    QCOMPARE(r[1].title, QStringLiteral("Unable to write file."));
    QVERIFY2(r[1].text.contains("no such folder/W1AW.log"), qPrintable(r[1].text));
    QCOMPARE(fx->prompts.beeps, 1);
    QCOMPARE(store->setting("UserAddressName"), QString());
    QVERIFY(!QFile::exists(xmlPath()));
}

void TestSummaryDialog::unkeptDetailsAreReportedAfterTheFile()
{
    // The store rejects every save, so only keeping the details fails.
    store->refuseWrites = true;
    answerSave("W1AW.log");
    QVERIFY(runDialog([&](Form2& d) {
        typeInto(d, "Text5", "Hiram");
        press(d, "Command4");
    }));
    QVERIFY(QFile::exists(dataDir() + "/W1AW.log"));
    const auto& r = fx->prompts.records;
    // The store failure is reported last, after the success and thanks messages; the entry file
    // exists regardless.
    QCOMPARE(r.size(), 4);
    QCOMPARE(r[1].title, QStringLiteral("File Written Successfully."));
    QCOMPARE(r[2].title, QStringLiteral("  Thanks!"));
    // The entry went out; the operator learns that the details will not
    // come back next time.
    QCOMPARE(r[3].title, QStringLiteral("Unable to write file."));
    QVERIFY(r[3].text.contains("could not be saved for the next time"));
    // The shared file is still written.
    QCOMPARE(start::xmlValue("OWN_ADDRESS_NAME"), std::optional<QString>("Hiram"));
}

void TestSummaryDialog::escapeKeepsTheDialogAndDoneUnloadsIt()
{
    QPointer<Form2> seen;
    bool stayed = false;
    QVERIFY(runDialog([&](Form2& d) {
        seen = &d;
        typeInto(d, "Text11", "x");
        // Neither Escape nor Return closes the dialog or raises a prompt. Done hides it.
        QTest::keyClick(d.windowHandle(), Qt::Key_Escape);
        QTest::keyClick(d.windowHandle(), Qt::Key_Return);
        stayed = d.isVisible() && fx->prompts.records.isEmpty();
        press(d, "Command3");
        QVERIFY(!d.isVisible());
    }));
    QVERIFY(stayed);
    // The menu command unloaded it once it was hidden.
    QVERIFY(seen.isNull());
}

namespace {

// The title of the warning that each older-sheet path shows first.
const QString kOldFormatTitle
    = QStringLiteral("This traditional log submission format may not be valid after 1999!");

QStringList sumLines(const QByteArray& file)
{
    // Splits on CRLF and drops the empty piece after the final CRLF. A file without a closing CRLF
    // would lose its last real line.
    QStringList lines = QString::fromLatin1(file).split("\r\n");
    lines.removeLast();
    return lines;
}

} // namespace

void TestSummaryDialog::oldSheetOfAnEmptyLogMatchesGolden()
{
    logbook::ContactLog& log = logbook::contactLog();
    // One row is kept while QSOCount and SecWorked are 0: an empty log.
    log.rows.resize(1);
    log.QSOCount = 0;
    logbook::sectionTable().SecWorked = 0;
    // 3725 s is 1 h 2 min 5 s, printed as 01:02:05 in printedOldSheetHasTwoPages.
    logbook::opTimeState().OpTimeSaved = 3725;
    keep("UserAddressName", "Hiram Maxim");
    keep("UserAddressLine1", "225 Main St");
    keep("UserAddressLine2", "Newington CT 06111");
    keep("UserEMail", "w1aw@example.org");
    QVERIFY(runDialog([&](Form2& d) {
        // The older sheet's button is hidden, so its method is called directly.
        d.WriteSummaryFile();
        QCOMPARE(QApplication::focusWidget(), d.control<QWidget>("Command3"));
        QVERIFY(d.isVisible());
    }));
    // The sheet goes to ASCIISum.txt in the test folder, not the data folder.
    QCOMPARE(fx->readFile("ASCIISum.txt"), golden("ASCIISum-empty.txt"));
    const auto& r = fx->prompts.records;
    QCOMPARE(r.size(), 1);
    QCOMPARE(r[0].title, kOldFormatTitle);
    QCOMPARE(r[0].buttons, platform::MsgButtons::OK);
    QCOMPARE(fx->prompts.beeps, 1);
}

void TestSummaryDialog::oldSheetReadsTheHiddenFields()
{
    logbook::stationInfo().ContestMode = 1;
    // 360059 s is 100 h 0 min 59 s. The hours wrap to two digits, giving 00:00:59.
    logbook::opTimeState().OpTimeSaved = 360000 + 59; // 100 hours show as "00"
    logbook::SectionTable& t = logbook::sectionTable();
    t.SecQSOs[1] = 2; // CT
    t.SecQSOs[2] = 1; // EMA
    t.SecWorked = 2;
    keep("UserClubName", "Newington ARC");
    QVERIFY(runDialog([&](Form2& d) {
        // These controls are hidden, so they are set directly rather than clicked or typed into.
        d.control<QRadioButton>("Option2_0")->setChecked(true);
        d.control<QLineEdit>("Text1")->setText("K1ABC");
        d.control<QRadioButton>("Option4")->setChecked(true);
        d.control<QRadioButton>("Option7")->setChecked(true);
        d.control<QLineEdit>("Text2")->setText("W1AW K1ABC");
        d.control<QRadioButton>("Option9")->setChecked(true);
        d.control<QLineEdit>("Text3")->setText("IC-7300");
        d.control<QLineEdit>("Text4")->setText("Dipole");
        d.control<QLineEdit>("Text9")->setText("100");
        d.WriteSummaryFile();
    }));
    const QStringList lines = sumLines(fx->readFile("ASCIISum.txt"));
    QCOMPARE(lines.value(0), QString("ARRL DERUVIVU VUVIRIZUZIV PHONE CONTEST"));
    QCOMPARE(lines.value(2), QString("Call Used: W1AW    ARRL Section: CT    License Class: Technician"));
    QCOMPARE(lines.value(5), QString("from call used: K1ABC    License Class: Novice"));
    QCOMPARE(lines.value(7), QString("   Single Operator"));
    QCOMPARE(lines.value(8), QString(" X Multioperator W1AW K1ABC"));
    // The QSOCount of 3 from init at 2 points each gives 6, and 6 × 2 sections gives 12.
    QCOMPARE(lines.value(10), QString("Scoring: 6 QSO points X 2 sections = 12 claimed score"));
    QCOMPARE(lines.value(15),
        QString(" 12 ").leftJustified(15) + QString(" 3 ").leftJustified(11)
            + QString(" 2 ").leftJustified(10) + QString("100").leftJustified(14) + "00:00:59");
    QCOMPARE(lines.value(17), QString("Club participation? Yes"));
    QCOMPARE(lines.value(18), QString("ARRL Affiliated Club: Newington ARC"));
    QCOMPARE(lines.value(21), QString("Rigs: IC-7300"));
    QCOMPARE(lines.value(22), QString("Antennas: Dipole"));
    QCOMPARE(lines.value(27), QString("Internet: ssph@arrl.org"));
    const qsizetype worked = lines.indexOf("Sections worked:");
    QCOMPARE(lines.value(worked + 1), QString(" CT EMA"));
    QCOMPARE(lines.value(worked + 3), QString("Sections not worked:"));
    QVERIFY(lines.value(worked + 4).startsWith(" ME NH RI"));
}

void TestSummaryDialog::oldSheetTakesTheSponsorFromTheStore()
{
    keep("SponsorPostalAddress", "Contest Desk, PO Box 1, Anytown");
    keep("SponsorEMailCW", "cw@example.org");
    keep("SponsorFTPHost", "files.example.org");
    keep("SponsorWebHost", "example.org");
    QVERIFY(runDialog([&](Form2& d) { d.WriteSummaryFile(); }));
    const QStringList lines = sumLines(fx->readFile("ASCIISum.txt"));
    QCOMPARE(lines.mid(24, 5),
        (QStringList {"mail promptly to: Contest Desk, PO Box 1, Anytown.", "", "Internet: cw@example.org",
            "Anonymous FTP: files.example.org", "WWW: example.org"}));
}

void TestSummaryDialog::otherOperatorCallSetsTheOperatorClass()
{
    QVERIFY(runDialog([&](Form2& d) {
        // The older sheet's fields are hidden; shown here to be worked.
        for (const char* name : {"Frame2", "Frame3", "Text1"})
            d.control<QWidget>(QLatin1String(name))->show();
        auto* text1 = d.control<QLineEdit>("Text1");
        const auto radio = [&](const char* n) { return d.control<QRadioButton>(QLatin1String(n)); };

        text1->setFocus();
        QVERIFY(QTest::qWaitFor([&] { return text1->hasFocus(); }));
        testing::typeKeys(d.windowHandle(), "K1ABC");
        // Leaving Text1 with a call in it checks Option5 and moves focus there. Leaving it empty
        // clears Options 4, 8 and 5 and moves focus to Option6.
        d.control<QLineEdit>("Text2")->setFocus(); // leaving the box
        QVERIFY(radio("Option5")->isChecked());
        QCOMPARE(QApplication::focusWidget(), radio("Option5"));

        text1->setFocus();
        text1->clear();
        d.control<QLineEdit>("Text2")->setFocus();
        for (const char* name : {"Option4", "Option8", "Option5"})
            QVERIFY2(!radio(name)->isChecked(), name);
        QCOMPARE(QApplication::focusWidget(), radio("Option6"));
    }));
}

void TestSummaryDialog::printedOldSheetHasTwoPages()
{
    // Three contacts in CT, while SecWorked stays 3 from init. The score is 3 QSOs × 2 points × 3
    // sections = 18, but only CT is listed as worked.
    logbook::sectionTable().SecQSOs[1] = 3;
    logbook::opTimeState().OpTimeSaved = 3725;
    keep("UserAddressName", "Hiram Maxim");
    keep("UserAddressLine1", "225 Main St");
    // Captures print jobs as PDF files, so the pages can be read back as text.
    testing::PdfPrinters printers;
    QVERIFY(runDialog([&](Form2& d) {
        d.PrintSummarySheet();
        QCOMPARE(QApplication::focusWidget(), d.control<QWidget>("Command3"));
    }));
    QCOMPARE(printers.files.size(), 1);
    const QStringList pages = testing::pdfPages(printers.text());
    QCOMPARE(pages.size(), 2);
    const QStringList first = testing::printedLines(pages[0]);
    QCOMPARE(first.value(0), QString("ARRL DERUVIVU VUVIRIZUZIV CW CONTEST"));
    QCOMPARE(first.value(1), QString("Call Used: W1AW ARRL Section: CT License Class: Other"));
    QVERIFY(first.contains("18 3 3 01:02:05"));
    QCOMPARE(first.last(), QString("Date __________ Signature ___________________ Call ______________"));
    const QStringList second = testing::printedLines(pages[1]);
    QCOMPARE(second.value(0), QString("Sections worked:"));
    QCOMPARE(second.value(1), QString("CT"));
    QVERIFY(second.contains("Name: Hiram Maxim Call: W1AW"));
    QVERIFY(second.contains("Address: 225 Main St"));
    QCOMPARE(fx->prompts.records.value(0).title, kOldFormatTitle);
}

void TestSummaryDialog::unwritableOldSheetIsReported()
{
    // A folder named ASCIISum.txt stands where the file would go, so the write fails.
    QVERIFY(QDir(fx->dir.path()).mkdir("ASCIISum.txt"));
    QVERIFY(runDialog([&](Form2& d) {
        d.WriteSummaryFile();
        QVERIFY(d.isVisible());
    }));
    const auto& r = fx->prompts.records;
    // The format warning comes first, then the error naming the file.
    QCOMPARE(r.size(), 2);
    QCOMPARE(r[0].title, kOldFormatTitle);
    QCOMPARE(r[1].title, QStringLiteral("Unable to write file."));
    QVERIFY2(r[1].text.contains("ASCIISum.txt"), qPrintable(r[1].text));
}

QTEST_MAIN(TestSummaryDialog)
#include "tst_summary_dialog.moc"
