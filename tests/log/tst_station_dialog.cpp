// The station set-up dialog, worked with real keys through the main
// window's "&Setup" command; the shared XML file is the real one in a
// temporary folder.

#include "log/records.h"
#include "log/station_dialog.h"
#include "mainwin/form1.h"
#include "mainwin/startup.h"
#include "start/folders.h"
#include "start/shared_preferences.h"
#include "support/event_waits.h"
#include "support/log_fixture.h"
#include "support/modal_closer.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using logbook::frmStationID;

namespace {

using Drive = std::function<void(frmStationID&)>;

// Sends each character as its own key click to the dialog's window, so the dialog's per-key
// filters see the text as the operator would type it. Each character goes through toLatin1 first,
// so the test strings keep to Latin-1.
void type(frmStationID& d, const QString& text)
{
    for (QChar c : text)
        QTest::keyClick(d.windowHandle(), c.toLatin1());
}

// One key click for a non-character key such as Tab, Return or Backspace. It goes to the dialog's
// window, so it reaches whichever box has the focus.
void press(frmStationID& d, Qt::Key key)
{
    QTest::keyClick(d.windowHandle(), key);
}

// Finds a line edit of the dialog by its object name, such as "Text1" for the call or "Text6" for
// the hours. The same lookup serves both reading a box and telling tabTo where to stop.
QLineEdit* box(frmStationID& d, const char* name)
{
    return d.control<QLineEdit>(QLatin1String(name));
}

// Moves the focus to a box the way the operator does: by Tab from the call box.
void tabTo(frmStationID& d, const char* name)
{
    // The walk stops as soon as the named box holds the focus, so a box that already has it gets
    // no key. Twelve Tabs bound the walk: a name never reached ends the loop instead of hanging,
    // and the caller's later checks then fail.
    for (int i = 0; i < 12 && QApplication::focusWidget() != box(d, name); ++i)
        press(d, Qt::Key_Tab);
}

// One call seen on its way to SetXMLValue: element name, value and save flag. In
// enterInAnyBoxIsDone only the last call carries 1, and that call writes the file.
struct XmlCall {
    QString key, value;
    int save;
};

} // namespace

// Each X_data slot supplies the rows for the slot X, which runs once per row. init gives every
// test a fresh fixture and main window, and cleanup removes them.
class TestStationDialog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void enterInAnyBoxIsDone_data();
    void enterInAnyBoxIsDone();
    void keyFilters_data();
    void keyFilters();
    void offsetAtDone_data();
    void offsetAtDone();
    void contestMode_data();
    void contestMode();
    void closeBoxCancels();
    void emptyPreferencesShowEmptyExchange();
    void leavingABadOffsetAsksOnce();
    void leavingABadOffsetWithTheRealBox();
    void clickingDoneSkipsTheOffsetCheck();
    void unwrittenXmlIsReportedAndTheValuesKept();

private:
    // Runs the Setup command; `drive` works the dialog once it is up and
    // active. A dialog the drive leaves open is closed, so no test hangs.
    bool runSetup(const Drive& drive);
    // The shared XML file in the fixture's folder. init loads it with success, yet closeBoxCancels
    // expects it to be absent until a Done writes it.
    QString xmlPath() const { return fx->path("SharedUserPreferences.xml"); }
    // Reads a label of the main window, not of the dialog; Label1 to Label4 show the station's
    // exchange after setup.
    QLabel* label(const char* name) { return form->control<QLabel>(QLatin1String(name)); }

    testing::LogFixture* fx = nullptr;
    mainwin::Form1* form = nullptr;
    // Filled by the hook installed in init and emptied at the start of each test.
    QList<XmlCall> xmlCalls;
};

void TestStationDialog::init()
{
    // The fixture comes first, because xmlPath() and the XML load both use its folder.
    fx = new testing::LogFixture;
    QVERIFY(start::LoadXMLFile(xmlPath()));
    form = new mainwin::Form1;
    xmlCalls.clear();
    // Record every call on its way to the real XML writer.
    form->startup().steps().station.SetXMLValue = [this](const QString& k, const QString& v, uint8_t save) {
        xmlCalls.append({k, v, save});
        return start::SetXMLValue(k, v, save);
    };
    form->show();
    // Keys are sent to window handles, so the window must be active before any test types into it.
    QVERIFY(QTest::qWaitForWindowActive(form));
}

void TestStationDialog::cleanup()
{
    // The form is deleted before the fixture, the reverse of the order init built them in.
    delete form;
    delete fx;
}

bool TestStationDialog::runSetup(const Drive& drive)
{
    // Triggers the real "mnuSetup" menu item through driveModal, which hands the frmStationID that
    // opens to drive. Every test wraps the returned bool in QVERIFY.
    return testing::driveModal<frmStationID>(
        form, [this] { form->menuItem("mnuSetup")->trigger(); }, drive);
}

void TestStationDialog::enterInAnyBoxIsDone_data()
{
    // Each row names the box where Return is pressed, so every box's Return is shown to lead to
    // Done.
    QTest::addColumn<QString>("boxName");
    QTest::newRow("call") << "Text1";
    QTest::newRow("precedence") << "Text3";
    QTest::newRow("check") << "Text4";
    QTest::newRow("section") << "Text5";
    QTest::newRow("hours for UTC") << "Text6";
}

void TestStationDialog::enterInAnyBoxIsDone()
{
    QFETCH(QString, boxName);
    QVERIFY(runSetup([&](frmStationID& d) {
        // The call box has the focus when the dialog opens. Lower-case letters are typed here, yet
        // the record ends up in upper case through the key filters that keyFilters checks.
        type(d, "w1aw");
        press(d, Qt::Key_Tab);
        type(d, "a");
        press(d, Qt::Key_Tab);
        type(d, "85");
        press(d, Qt::Key_Tab);
        type(d, "ct");
        press(d, Qt::Key_Tab);
        // Text6 already shows the stored offset, so its text is selected first to let the typed
        // value replace it.
        box(d, "Text6")->selectAll();
        type(d, "-4.5");
        // For the "hours for UTC" row no key is sent. For the other rows Tab is pressed until the
        // focus comes around to the named box.
        tabTo(d, boxName.toLatin1().constData());
        press(d, Qt::Key_Return);
        // Return closes the dialog at once, and doneClicked shows it closed through Done rather
        // than the close box.
        QVERIFY(!d.isVisible());
        QVERIFY(d.doneClicked());
    }));

    const logbook::StationInfo& s = logbook::stationInfo();
    QCOMPARE(s.OwnCall, "W1AW");
    QCOMPARE(s.OwnPrecedence, "A");
    QCOMPARE(s.OwnCheck, "85");
    QCOMPARE(s.OwnSection, "CT");
    // The text "-4.5" arrives as the float -4.5.
    QCOMPARE(s.UTCOffset, -4.5f);
    // Done sets StationIDDone to 1; in closeBoxCancels it stays 0.
    QCOMPARE(s.StationIDDone, 1);
    // On the main window, Label1 shows the precedence, Label2 the call, Label3 the check and
    // Label4 the section.
    QCOMPARE(label("Label1")->text(), "A");
    QCOMPARE(label("Label2")->text(), "W1AW");
    QCOMPARE(label("Label3")->text(), "85");
    QCOMPARE(label("Label4")->text(), "CT");

    // Five elements in the dialog's order; only the last writes the file.
    QCOMPARE(xmlCalls.size(), 5);
    // The write order is call, section, UTC, precedence, check, which is not the Tab order of the
    // boxes (call, precedence, check, section, hours).
    const QStringList keys {"OWN_CALL", "OWN_ARRL_SECTION", "OWN_UTC", "OWN_PRECEDENCE", "OWN_CHECK"};
    const QStringList values {"W1AW", "CT", "-4.5", "A", "85"};
    for (int i = 0; i < 5; ++i) {
        QCOMPARE(xmlCalls[i].key, keys[i]);
        QCOMPARE(xmlCalls[i].value, values[i]);
        // The flag is 1 only for i == 4. The first four values are only set, and the fifth call
        // writes the file with all five.
        QCOMPARE(xmlCalls[i].save, i == 4 ? 1 : 0);
    }
    // Reading the file back shows that the hook really forwarded to the writer.
    const QByteArray xml = fx->readFile("SharedUserPreferences.xml");
    QVERIFY(xml.contains("<OWN_CALL>W1AW</OWN_CALL>"));
    QVERIFY(xml.contains("<OWN_UTC>-4.5</OWN_UTC>"));
    QVERIFY(xml.contains("<OWN_CHECK>85</OWN_CHECK>"));

    // The preferences were saved with the new station.
    QVERIFY(fx->readFile("nspref.txt").startsWith("\"W1AW\"\r\n"));
}

void TestStationDialog::keyFilters_data()
{
    // Each row gives the box, the keys typed and the text that must result. For example,
    // "k1\"abc/p" in Text1 shows "K1ABC/P": letters raised, quote dropped, digit and slash kept.
    // "a5,+x" in Text6 keeps only "5", and "123456789" stops at "1234567".
    QTest::addColumn<QString>("boxName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("call: lower case raised, quote refused") << "Text1"
                                                            << "k1\"abc/p"
                                                            << "K1ABC/P";
    QTest::newRow("precedence") << "Text3"
                                << "q"
                                << "Q";
    QTest::newRow("check: quote refused") << "Text4"
                                          << "8\"5"
                                          << "85";
    QTest::newRow("section") << "Text5"
                             << "eny"
                             << "ENY";
    QTest::newRow("hours: letters, comma and plus refused") << "Text6"
                                                            << "a5,+x"
                                                            << "5";
    QTest::newRow("hours: sign, point, slash and digits pass") << "Text6"
                                                               << "-3.5/2"
                                                               << "-3.5/2";
    QTest::newRow("hours: at most seven characters") << "Text6"
                                                     << "123456789"
                                                     << "1234567";
}

void TestStationDialog::keyFilters()
{
    QFETCH(QString, boxName);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QString seen;
    QVERIFY(runSetup([&](frmStationID& d) {
        QLineEdit* target = box(d, boxName.toLatin1().constData());
        tabTo(d, boxName.toLatin1().constData());
        // Clearing removes the stored value, so only the typed characters remain to compare.
        target->clear();
        type(d, typed);
        seen = target->text();
        // Backspace passes every filter.
        press(d, Qt::Key_Backspace);
        // chopped(1) drops the last character: "-3.5/2" must become "-3.5/", and "5" must become
        // empty.
        QCOMPARE(target->text(), seen.chopped(1));
        // Closing through the close box ends the run without Done.
        d.close();
    }));
    QCOMPARE(seen, shown);
}

void TestStationDialog::offsetAtDone_data()
{
    // Each row gives what Done does with Text6's text. Anything that is not a plain decimal
    // number, such as "-", "1/2", "" or "4.5.1", is written back as "0" with offset 0. A number is
    // kept as typed: ".5" stays ".5" with offset 0.5.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<float>("offset");
    QTest::newRow("only a sign") << "-"
                                 << "0" << 0.0f;
    QTest::newRow("fraction with a slash") << "1/2"
                                           << "0" << 0.0f;
    QTest::newRow("nothing") << ""
                             << "0" << 0.0f;
    QTest::newRow("two points") << "4.5.1"
                                << "0" << 0.0f;
    QTest::newRow("fraction kept") << "4.5"
                                   << "4.5" << 4.5f;
    QTest::newRow("sign kept") << "-3"
                               << "-3" << -3.0f;
    QTest::newRow("leading point") << ".5"
                                   << ".5" << 0.5f;
}

void TestStationDialog::offsetAtDone()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(float, offset);
    // Starting from 7 shows that a result of 0 comes from Done, not from the offset being left
    // alone.
    logbook::stationInfo().UTCOffset = 7;
    QString shownAfter;
    QVERIFY(runSetup([&](frmStationID& d) {
        tabTo(d, "Text6");
        box(d, "Text6")->clear();
        type(d, typed);
        // Return in Text6 runs Done directly. The box is read afterwards to see the text Done put
        // back into it.
        press(d, Qt::Key_Return);
        shownAfter = box(d, "Text6")->text();
    }));
    QCOMPARE(shownAfter, stored);
    // Index 2 is OWN_UTC in the dialog's write order, and the value written is the stored text
    // ("0", ".5"), not the parsed float.
    QCOMPARE(xmlCalls.at(2).key, "OWN_UTC");
    QCOMPARE(xmlCalls.at(2).value, stored);
    QCOMPARE(logbook::stationInfo().UTCOffset, offset);
    // Unlike leaving the box by Tab, Done with a bad offset shows no message.
    QVERIFY(fx->prompts.records.isEmpty());
}

void TestStationDialog::contestMode_data()
{
    // held is the stored ContestMode, selectPhone clicks Option2, phoneShown tells whether Option2
    // is checked at opening, and after is the value left once Done has run. Held 7 opens with CW
    // (Option1) and ends as 0.
    QTest::addColumn<int>("held");
    QTest::addColumn<bool>("selectPhone");
    QTest::addColumn<bool>("phoneShown");
    QTest::addColumn<int>("after");
    QTest::newRow("phone opens with Phone") << 1 << false << true << 1;
    QTest::newRow("CW opens with CW") << 0 << false << false << 0;
    QTest::newRow("odd value opens with CW, becomes 0") << 7 << false << false << 0;
    QTest::newRow("Phone selected") << 0 << true << false << 1;
}

void TestStationDialog::contestMode()
{
    QFETCH(int, held);
    QFETCH(bool, selectPhone);
    QFETCH(bool, phoneShown);
    QFETCH(int, after);
    // The int goes through uint8_t, the field's type; 7 fits.
    logbook::stationInfo().ContestMode = uint8_t(held);
    bool phoneAtOpen = false;
    bool cwAtOpen = false;
    QVERIFY(runSetup([&](frmStationID& d) {
        // Both options are read before any click, so they show the state at opening.
        phoneAtOpen = d.control<QRadioButton>("Option2")->isChecked();
        cwAtOpen = d.control<QRadioButton>("Option1")->isChecked();
        if (selectPhone)
            QTest::mouseClick(d.control<QRadioButton>("Option2"), Qt::LeftButton);
        // Command1 is Done, clicked with the mouse rather than Return.
        QTest::mouseClick(d.control<QPushButton>("Command1"), Qt::LeftButton);
    }));
    QCOMPARE(phoneAtOpen, phoneShown);
    // Exactly one of the two options is checked at opening.
    QCOMPARE(cwAtOpen, !phoneShown);
    QCOMPARE(int(logbook::stationInfo().ContestMode), after);
}

void TestStationDialog::closeBoxCancels()
{
    logbook::StationInfo& s = logbook::stationInfo();
    s.OwnCall = "K1ABC";
    s.OwnPrecedence = "B";
    s.OwnCheck = "72";
    s.OwnSection = "MDC";
    s.UTCOffset = 5;
    // 3 is neither 0 nor 1, the two values the options stand for.
    s.ContestMode = 3;
    QVERIFY(runSetup([&](frmStationID& d) {
        // A typed call, the Phone option and an offset of "-" are all changed, and all must be
        // dropped by close(). The "-" is put in with setText while the focus stays elsewhere, so
        // no check on leaving Text6 runs.
        type(d, "zz");
        QTest::mouseClick(d.control<QRadioButton>("Option2"), Qt::LeftButton);
        box(d, "Text6")->setText("-");
        d.close();
        QVERIFY(!d.doneClicked());
    }));
    QCOMPARE(s.OwnCall, "K1ABC");
    QCOMPARE(s.OwnSection, "MDC");
    QCOMPARE(s.UTCOffset, 5.0f);
    // Even this cancel leaves ContestMode at 0 rather than the 3 held before.
    QCOMPARE(int(s.ContestMode), 0);
    QCOMPARE(int(s.StationIDDone), 0);
    // The close path sets no XML element and writes no XML file.
    QVERIFY(xmlCalls.isEmpty());
    QVERIFY(!QFile::exists(xmlPath()));
    QVERIFY(fx->prompts.records.isEmpty());
    // The labels and the preferences follow all the same.
    QCOMPARE(label("Label2")->text(), "K1ABC");
    QCOMPARE(label("Label1")->text(), "B");
    // The preferences file is still rewritten, with the unchanged call as its first quoted item.
    QVERIFY(fx->readFile("nspref.txt").startsWith("\"K1ABC\"\r\n"));
}

void TestStationDialog::emptyPreferencesShowEmptyExchange()
{
    // Before any setup, the main window shows "CALL" in Label2.
    QCOMPARE(label("Label2")->text(), "CALL");
    // Return in the empty call box runs Done with every box empty. All four labels are then
    // cleared and the XML file exists.
    QVERIFY(runSetup([&](frmStationID& d) { press(d, Qt::Key_Return); }));
    for (const char* name : {"Label1", "Label2", "Label3", "Label4"})
        QCOMPARE(label(name)->text(), QString());
    QVERIFY(QFile::exists(xmlPath()));
}

void TestStationDialog::leavingABadOffsetAsksOnce()
{
    QVERIFY(runSetup([&](frmStationID& d) {
        tabTo(d, "Text6");
        box(d, "Text6")->clear();
        // "-" alone passes the key filter but is not a number.
        type(d, "-");
        press(d, Qt::Key_Tab);
        // qWaitFor runs the event loop until the scripted prompt has been recorded, or it times
        // out.
        QVERIFY(QTest::qWaitFor([&] { return !fx->prompts.records.isEmpty(); }));
        // The dialog checks from the event queue, after the focus change that
        // set the check off: once the queue has run, any second check has.
        QVERIFY(testing::runPostedEvents());
        // The scripted prompts record the message instead of showing it. Exactly one record and
        // one beep must result.
        QCOMPARE(fx->prompts.records.size(), 1);
        QCOMPARE(fx->prompts.records[0].text, "Please enter a numerical value.");
        QCOMPARE(fx->prompts.records[0].title, "Numerical value required.");
        QCOMPARE(fx->prompts.beeps, 1);
        // The focus goes back to Text6 with its text kept, so the operator can correct it.
        QCOMPARE(QApplication::focusWidget(), box(d, "Text6"));
        QCOMPARE(box(d, "Text6")->text(), "-"); // the operator corrects it

        // A number leaves quietly.
        type(d, "5");
        press(d, Qt::Key_Tab);
        QVERIFY(testing::runPostedEvents());
        QCOMPARE(fx->prompts.records.size(), 1);
        // Back in the call box, Return runs Done, which stores -5.
        tabTo(d, "Text1");
        press(d, Qt::Key_Return);
    }));
    QCOMPARE(logbook::stationInfo().UTCOffset, -5.0f);
}

void TestStationDialog::leavingABadOffsetWithTheRealBox()
{
    // The real message box takes the focus away from the dialog and gives it
    // back: that must not start a second check.
    platform::setPrompts(nullptr);
    int boxesShown = 0;
    QVERIFY(runSetup([&](frmStationID& d) {
        tabTo(d, "Text6");
        // "/" passes the hours filter but is not a number.
        box(d, "Text6")->setText("/");
        // Until the message box is the active modal widget, answer reschedules itself every 10 ms.
        // It is captured by reference so that it can pass itself to the timer. Once found, the box
        // is counted, its text checked and Return pressed in it.
        std::function<void()> answer = [&] {
            auto* mb = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!mb) {
                QTimer::singleShot(10, &d, answer);
                return;
            }
            ++boxesShown;
            QCOMPARE(mb->text(), "Please enter a numerical value.");
            QVERIFY(QTest::qWaitForWindowActive(mb));
            QTest::keyClick(mb->windowHandle(), Qt::Key_Return);
        };
        // The timer is set before the Tab, because the check opens the modal box from the Tab and
        // the test only regains control once that box is answered.
        QTimer::singleShot(0, &d, answer);
        press(d, Qt::Key_Tab);
        // The wait ends when one box has been answered and the dialog is the modal widget again.
        QVERIFY(QTest::qWaitFor([&] { return boxesShown == 1 && QApplication::activeModalWidget() == &d; }));
        // Activation comes back to the dialog after the box closes, and that return is what must
        // not start a second check.
        QVERIFY(QTest::qWaitFor([&] { return QApplication::activeWindow() == &d; }));
        QVERIFY(testing::runPostedEvents());
        // A second box would be the modal window now.
        QCOMPARE(QApplication::activeModalWidget(), &d);
        QCOMPARE(boxesShown, 1);
        QCOMPARE(QApplication::focusWidget(), box(d, "Text6"));
        press(d, Qt::Key_Return);
    }));
    // Records made while the real box was in use are dropped, and the scripted prompts are put
    // back before the checks and cleanup.
    fx->prompts.records.clear();
    platform::setPrompts(&fx->prompts);
    QCOMPARE(boxesShown, 1);
    // "/" at Done gives offset 0, as in offsetAtDone.
    QCOMPARE(logbook::stationInfo().UTCOffset, 0.0f);
}

void TestStationDialog::clickingDoneSkipsTheOffsetCheck()
{
    QString shown;
    QVERIFY(runSetup([&](frmStationID& d) {
        tabTo(d, "Text6");
        // "-" is a bad offset that leaving the box would normally report.
        box(d, "Text6")->setText("-");
        // The operator's press and release are apart: the focus has moved
        // to Done and settled before Done runs.
        auto* done = d.control<QPushButton>("Command1");
        QTest::mousePress(done, Qt::LeftButton);
        // Any check posted by the focus leaving Text6 has run by now, and none may have recorded a
        // prompt.
        QVERIFY(testing::runPostedEvents());
        QCOMPARE(QApplication::focusWidget(), done);
        QVERIFY(fx->prompts.records.isEmpty());
        // The release completes the click and runs Done.
        QTest::mouseRelease(done, Qt::LeftButton);
        shown = box(d, "Text6")->text();
        QVERIFY(testing::runPostedEvents());
    }));
    // Done writes "0" back into the box for the bad text, with no prompt and no beep.
    QCOMPARE(shown, "0");
    QVERIFY(fx->prompts.records.isEmpty());
    QCOMPARE(fx->prompts.beeps, 0);
}

void TestStationDialog::unwrittenXmlIsReportedAndTheValuesKept()
{
    // This hook never touches the file. It reports success for the calls that only set a value
    // (save 0) and failure for the final call that writes.
    form->startup().steps().station.SetXMLValue = [](const QString&, const QString&, uint8_t save) {
        return save == 0; // the write of the file fails
    };
    bool closed = false;
    QVERIFY(runSetup([&](frmStationID& d) {
        type(d, "n0aa");
        press(d, Qt::Key_Return);
        // The dialog closes even though the write failed.
        closed = !d.isVisible();
    }));
    QVERIFY(closed);
    // The failure gives one prompt, and the new call is still kept in the record and on the main
    // window.
    QCOMPARE(fx->prompts.records.size(), 1);
    QCOMPARE(fx->prompts.records[0].title, "Unable to write file.");
    QCOMPARE(logbook::stationInfo().OwnCall, "N0AA");
    QCOMPARE(label("Label2")->text(), "N0AA");
}

QTEST_MAIN(TestStationDialog)
#include "tst_station_dialog.moc"
