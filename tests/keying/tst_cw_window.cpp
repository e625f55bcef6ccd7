// The CW settings window, the CW strings window and the code-practice
// window, driven by keys and clicks in the real windows over the real main
// window; the keying port is a recording double read back as text.

#include "keying/code_practice.h"
#include "keying/cw_file.h"
#include "keying/cw_keyer.h"
#include "keying/cw_sending.h"
#include "keying/cw_settings.h"
#include "keying/cw_strings_window.h"
#include "keying/cw_window.h"
#include "keying/keying_state.h"
#include "mainwin/child_windows.h"
#include "mainwin/form1.h"
#include "platform/timer.h"
#include "support/accessible_action.h"
#include "support/fakes.h"
#include "support/key_typing.h"
#include "support/main_window_test.h"
#include "support/morse_reading.h"
#include "support/port_fakes.h"
#include "support/pseudo_terminal.h"
#include "support/stepped_clock.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>

// Drives the CW settings window (CWFrm), the CW strings window and the code-practice window with
// real keys, clicks and screen-reader presses over a shown main window. It then checks what each
// box holds, which refusal prompts appeared, what cw.txt contains and what Morse came out on a
// port's DTR line. init makes fresh port, timer and settings-store fakes, resets the shared keying
// state and shows the main window; cleanup closes every window before dropping the fakes. The
// tests show a box's value being judged when the focus leaves it, or when Test (Command4) or Done
// (Command1) is pressed from inside it. A refused value puts the earlier text back and is neither
// saved nor keyed. Tests that key a message hold the clock through holdKeying() and step it
// through each message.
class TestCWWindow : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // CW String Selections
    void typedKeys_data();
    void typedKeys();
    void leavingTheBoxes_data();
    void leavingTheBoxes();
    void refusedValuesAreNeverSaved_data();
    void refusedValuesAreNeverSaved();
    void enterTakesTestAndJudgesTheBoxBeingTyped_data();
    void enterTakesTestAndJudgesTheBoxBeingTyped();
    void aRefusedSpeedSpendsNoLaterPress_data();
    void aRefusedSpeedSpendsNoLaterPress();
    void whatWasTypedIsSetUpHoweverItWasTaken_data();
    void whatWasTypedIsSetUpHoweverItWasTaken();
    void aPortTakenByTestKeysTheWholeMessageThere_data();
    void aPortTakenByTestKeysTheWholeMessageThere();
    void aRefusalPutsBackTheSpeedLastStepped_data();
    void aRefusalPutsBackTheSpeedLastStepped();
    void cwTxtAsSaved_data();
    void cwTxtAsSaved();
    void portBoxOpensAndClosesThePort();
    void speedAndWordSpaceSteps();
    void keyingOptions();
    void closingTheWinKeyWindowLeadsBackToDone_data();
    void closingTheWinKeyWindowLeadsBackToDone();
    void testSendsF9_data();
    void testSendsF9();
    void doneSavesAndShowsTheStrings_data();
    void doneSavesAndShowsTheStrings();
    void showsTheValuesOfCwTxt();

    // CW Strings
    void clickSendsTheKeysMessage_data();
    void clickSendsTheKeysMessage();
    void activationRefreshesTheMessages();
    void keysPassOnToTheMainWindow();

    // Code practice
    void randomGroups_data();
    void randomGroups();
    void generateResetsBadCounts();
    void sendKeysEachCharacter();
    void stopEndsTheSending();
    void liveTyping();
    void speedButtons();
    void closeRefusedWhileKeying();

private:
    // Always the instance the main window's child windows hold, so the tests act on the same
    // window the main window uses.
    keying::CWFrm* cw() { return form->childWindows().cwFrm(); }
    keying::CWSettings& settings() { return cw()->settings(); }
    // Looks a control up by object name; findChild gives null when no child has that name.
    template<class T = QWidget> T* control(QWidget* w, const QString& name) const
    {
        return w->findChild<T*>(name);
    }
    // Returns false if the window never becomes active. Callers wrap it in QVERIFY, because keys
    // typed to an inactive window would go elsewhere.
    [[nodiscard]] bool showActive(QWidget* w)
    {
        w->show();
        w->activateWindow();
        // The window system's activation reaches the application a moment
        // later.
        return QTest::qWaitForWindowActive(w)
            && QTest::qWaitFor([w] { return QApplication::activeWindow() == w; });
    }
    // Sets up DTR keying at 20 WPM on port 3 with ContestMode 0. Several tests take their earlier
    // values (port 3, speed 20) from here.
    void keyOnDtr()
    {
        logbook::stationInfo().ContestMode = 0;
        settings().setCWSpeed("20");
        settings().setCWPort("3");
        settings().selectKeyingOption(keying::kKeyingDtr);
    }
    // Decodes the DTR line of the first serial port made, up to the current tick. When no port was
    // ever made, nothing was keyed and the result is empty.
    QString keyed() const
    {
        testing::FakeSerialPort* comm = ports->made.value(0);
        return comm ? testing::readMorse(comm->dtr, platform::clock().tickUs(), 60) : QString();
    }
    // A real left click, so focus changes and the box being left is judged as it would be by hand.
    void click(QWidget* w, const QString& name) { QTest::mouseClick(control(w, name), Qt::LeftButton); }

    // All three are owned per test: made in init and dropped in cleanup.
    std::unique_ptr<testing::FakeSerialPorts> ports;
    std::unique_ptr<testing::FakeTimers> timers;
    std::unique_ptr<testing::FakeSettingsStore> store;
};

void TestCWWindow::init()
{
    // Each test starts in a new folder with reset keying state. The fakes are made after that, and
    // the main window is shown only once they exist.
    newFolder();
    keying::resetKeyingState();
    ports = std::make_unique<testing::FakeSerialPorts>();
    timers = std::make_unique<testing::FakeTimers>();
    store = std::make_unique<testing::FakeSettingsStore>();
    QVERIFY(showWindow());
}

void TestCWWindow::cleanup()
{
    // Windows are closed while the fakes still exist; the keying state is reset last.
    closeAll();
    ports.reset();
    timers.reset();
    store.reset();
    keying::resetKeyingState();
}

// ---- CW String Selections ------------------------------------------------------------

void TestCWWindow::typedKeys_data()
{
    // The box's object name, the keys typed into it, and what the box must then hold.
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    // Message boxes raise letters to capitals and keep digits and symbols as typed.
    QTest::newRow("message: letters raised") << "Text1"
                                             << "cq 7!$"
                                             << "CQ 7!$";
    // A double quote is dropped as it is typed; cw.txt writes each message between double quotes,
    // as cwTxt below shows.
    QTest::newRow("message: no double quote") << "Text12"
                                              << "a\"b"
                                              << "AB";
    // The port box takes digits only, so the colon and the letter are dropped.
    QTest::newRow("port: digits only") << "Text10"
                                       << "1:a2"
                                       << "12";
    QTest::newRow("speed: digits only") << "Text11"
                                        << "2x5"
                                        << "25";
    // The word-space box lets minus, point and slash through as keys, although "1/2" is refused
    // later when the box is left.
    QTest::newRow("word space: sign, point, slash") << "txtSpace"
                                                    << "-1.5/a"
                                                    << "-1.5/";
    // The repeat box takes digits and a point; the trailing "s" and the minus are dropped.
    QTest::newRow("repeat: digits and point") << "txtCWLoop"
                                              << "2.5s-"
                                              << "2.5";
}

void TestCWWindow::typedKeys()
{
    QFETCH(QString, box);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QVERIFY(showActive(cw()));
    auto* edit = control<QLineEdit>(cw(), box);
    // Focus must have reached the box before typing, or the keys go to another control.
    edit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    edit->clear();
    // Keys go to the window handle, so they pass through the window's focus handling as real
    // typing does.
    testing::typeKeys(cw()->windowHandle(), keys);
    QCOMPARE(edit->text(), text);
}

void TestCWWindow::leavingTheBoxes_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<int>("interval"); // the repeat timer's, -1: not looked at
    // An emptied speed is refused when the box is left, and the default 13 comes back.
    QTest::newRow("speed emptied: refused, the earlier speed back") << "Text11"
                                                                    << ""
                                                                    << "13" << -1;
    // A lone minus passes the key filter but is refused on leaving, and the earlier 0 returns.
    QTest::newRow("word space that is no number: refused, the earlier one back") << "txtSpace"
                                                                                 << "-"
                                                                                 << "0" << -1;
    // Leaving with -12 shows the clamped -8 at once, with no refusal.
    QTest::newRow("word space -12 shows -8 at once") << "txtSpace"
                                                     << "-12"
                                                     << "-8" << -1;
    // 60 seconds is refused; the repeat of 5 set below stays, and so does its 5000 ms timer
    // interval.
    QTest::newRow("repeat 60 is too long: refused, the earlier repeat back") << "txtCWLoop"
                                                                             << "60"
                                                                             << "5" << 5000;
    // An accepted 2.5 seconds becomes a repeat interval of 2500 ms.
    QTest::newRow("repeat 2.5 s") << "txtCWLoop"
                                  << "2.5"
                                  << "2.5" << 2500;
    QTest::newRow("repeat that is no number: refused") << "txtCWLoop"
                                                       << "."
                                                       << "5" << 5000;
}

void TestCWWindow::leavingTheBoxes()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(int, interval);
    QVERIFY(showActive(cw()));
    // A repeat is set first, so a refused repeat has an earlier value to fall back on.
    cw()->setRepeatSeconds("5");
    auto* edit = control<QLineEdit>(cw(), box);
    edit->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    edit->selectAll();
    // "{BS}" deletes the selected text, which is how "typed empty" is entered.
    testing::typeKeys(cw()->windowHandle(), typed.isEmpty() ? QString("{BS}") : typed);
    // Moving the focus to the F1 message box is what leaves the box being tested and has its value
    // judged.
    cw()->messageBox(0)->setFocus();
    QCOMPARE(edit->text(), kept);
    // The timer and the saved setting are looked at only for the repeat rows.
    if (interval >= 0) {
        QCOMPARE(cw()->tmrRepeat->interval(), interval);
        QCOMPARE(settings().RepeatSeconds(), kept);
    }
}

void TestCWWindow::refusedValuesAreNeverSaved_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal"); // empty: the value is taken
    QTest::addColumn<QString>("kept"); // what the box holds once left
    // The refusal texts are compared word for word with what the window shows.
    const QString port = "The Serial port must be a whole number from 0 (none) to 255.";
    const QString address = "The Parallel address must be a number up to 32765 (&H7FFD), such as &H378.";
    const QString speed = "WPM must be a number above 0.";
    const QString space = "Word Space must be a number (0 is standard, -8 is no spacing).";
    const QString loop = "Loop (Sec) must be a number of seconds from 0 to under 60.";
    QTest::newRow("port 300") << "Text10"
                              << "300" << port << "";
    QTest::newRow("port 70000") << "Text10"
                                << "70000" << port << "";
    QTest::newRow("port 3") << "Text10"
                            << "3" << QString() << "3";
    // 255 is accepted and 256 is refused, so 255 is the port's upper limit.
    QTest::newRow("port 255, the highest its word allows") << "Text10"
                                                           << "255" << QString() << "255";
    QTest::newRow("port 256") << "Text10"
                              << "256" << port << "";
    // An emptied port means no port and is accepted; the box then shows 0.
    QTest::newRow("port emptied: none") << "Text10"
                                        << "" << QString() << "0";
    QTest::newRow("address LPT1") << "Text14"
                                  << "LPT1" << address << "";
    // An emptied address is accepted and stays empty.
    QTest::newRow("address emptied: none") << "Text14"
                                           << "" << QString() << "";
    // &H8000 is past the 32765 limit named in the prompt; &H278 is within it.
    QTest::newRow("address beyond the ports") << "Text14"
                                              << "&H8000" << address << "";
    QTest::newRow("address &H278") << "Text14"
                                   << "&H278" << QString() << "&H278";
    QTest::newRow("speed emptied") << "Text11"
                                   << "" << speed << "";
    // 0 is refused because the speed must be above 0.
    QTest::newRow("speed 0") << "Text11"
                             << "0" << speed << "";
    QTest::newRow("speed 28") << "Text11"
                              << "28" << QString() << "28";
    QTest::newRow("word space a minus sign") << "txtSpace"
                                             << "-" << space << "";
    // "1/2" gets past the key filter but is not a number.
    QTest::newRow("word space 1/2") << "txtSpace"
                                    << "1/2" << space << "";
    QTest::newRow("word space emptied") << "txtSpace"
                                        << "" << space << "";
    QTest::newRow("word space -2") << "txtSpace"
                                   << "-2" << QString() << "-2";
    QTest::newRow("repeat 60") << "txtCWLoop"
                               << "60" << loop << "";
    QTest::newRow("repeat two points") << "txtCWLoop"
                                       << "1.2.3" << loop << "";
    // An emptied repeat means none, shown as 0.
    QTest::newRow("repeat emptied: none") << "txtCWLoop"
                                          << "" << QString() << "0";
    QTest::newRow("repeat 2.5") << "txtCWLoop"
                                << "2.5" << QString() << "2.5";
}

void TestCWWindow::refusedValuesAreNeverSaved()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    QFETCH(QString, kept);
    // Settings of the operator's, saved by Done.
    settings().setCWPort("2");
    // The values differ from the defaults, so a refusal that wrongly fell back to a default would
    // be caught.
    settings().setCWSpeed("22");
    settings().setWordSpace("1");
    settings().setLPTAddress("&H3BC");
    cw()->setRepeatSeconds("5");
    // As Done saved them last.
    const QByteArray saved = keying::writeCWFile(settings(), keying::cwSendState().KeyingType);
    // Written as Done would write it, so a later byte-for-byte comparison shows whether anything
    // was saved since.
    fx->writeFile("cw.txt", saved);
    QVERIFY(showActive(cw()));
    auto* edit = control<QLineEdit>(cw(), box);
    // The box's text is captured before typing; a refusal must restore exactly this.
    const QString earlier = edit->text();

    QTest::mouseClick(edit, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    edit->selectAll();
    testing::typeKeys(cw()->windowHandle(), typed.isEmpty() ? QString("{BS}") : typed);
    // The typed text got past the key filter, so any refusal comes only when the box is left.
    QCOMPARE(edit->text(), typed);
    QTest::keyClick(cw()->windowHandle(), Qt::Key_Tab);

    // At most one prompt appears, and none for an accepted value.
    QCOMPARE(fx->prompts.messageTexts(), refusal.isEmpty() ? QStringList {} : QStringList {refusal});
    if (!refusal.isEmpty())
        QCOMPARE(fx->prompts.records.first().title, QString("Invalid setting."));
    // A refused box shows its earlier text. An accepted one shows the value as kept, for example
    // an emptied port as 0.
    QCOMPARE(edit->text(), refusal.isEmpty() ? kept : earlier);
    // Done closes the window in both cases, since the refused value was already put back.
    click(cw(), "Command1");
    QVERIFY(!cw()->isVisible());
    if (!refusal.isEmpty()) {
        // The keyer still works with the earlier value, and the file keeps it.
        QCOMPARE(fx->readFile("cw.txt"), saved);
        // The keyer's speed and repeat still hold the earlier values, and the repeat timer keeps
        // 5000 ms.
        QCOMPARE(settings().CWSpeed(), QString("22"));
        QCOMPARE(settings().RepeatSeconds(), QString("5"));
        QCOMPARE(cw()->tmrRepeat->interval(), 5000);
        return;
    }
    const keying::CWFileItems items = keying::readCWFile(fx->readFile("cw.txt"));
    // Picks the one item of the saved file that belongs to the box under test.
    const QString stored = box == "Text10" ? items.port
        : box == "Text14"                  ? items.lptAddress
        : box == "Text11"                  ? items.speed
        : box == "txtSpace"                ? items.wordSpace
                                           : items.repeatSeconds;
    QCOMPARE(stored, kept);
}

void TestCWWindow::enterTakesTestAndJudgesTheBoxBeingTyped_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<QString>("earlier");
    // The earlier values come from keyOnDtr: word space 0, port 3, speed 20.
    QTest::newRow("word space") << "txtSpace"
                                << "-"
                                << "Word Space must be a number (0 is standard, -8 is no spacing)."
                                << "0";
    QTest::newRow("port") << "Text10"
                          << "300"
                          << "The Serial port must be a whole number from 0 (none) to 255."
                          << "3";
    QTest::newRow("speed") << "Text11"
                           << "0"
                           << "WPM must be a number above 0."
                           << "20";
}

void TestCWWindow::enterTakesTestAndJudgesTheBoxBeingTyped()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    QFETCH(QString, earlier);
    keyOnDtr();
    // Message index 8 is F9, the message Test keys.
    settings().setMessageText(8, "VVV");
    const QByteArray saved = keying::writeCWFile(settings(), keying::cwSendState().KeyingType);
    fx->writeFile("cw.txt", saved);
    QVERIFY(showActive(cw()));
    // Keying moves only as this clock is stepped, so the test decides when each message runs.
    testing::SteppedClock& clock = holdKeying();
    auto* edit = control<QLineEdit>(cw(), box);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    edit->selectAll();
    testing::typeKeys(cw()->windowHandle(), typed);
    QCOMPARE(edit->text(), typed);

    // Enter takes Test while the focus stays in the box: what was typed is
    // refused before anything is keyed with it.
    QTest::keyClick(cw()->windowHandle(), Qt::Key_Return);
    // Stepping must succeed even though nothing is keyed here.
    QVERIFY(clock.stepThroughMessage());
    QCOMPARE(fx->prompts.messageTexts(), QStringList {refusal});
    QCOMPARE(edit->text(), earlier);
    // Nothing came out on any port: the refusal came before anything was keyed with the typed
    // value.
    QCOMPARE(keyed(), QString());
    // The window stays open and cw.txt is untouched.
    QVERIFY(cw()->isVisible());
    QCOMPARE(fx->readFile("cw.txt"), saved);
}

void TestCWWindow::aRefusedSpeedSpendsNoLaterPress_data()
{
    QTest::addColumn<QString>("how"); // what takes the operator out of the box
    // A screen reader presses Done where the focus is: in the box being
    // typed, which the operator has not left.
    QTest::newRow("Done by a screen reader") << "reader";
    // The key moves the focus to Test on its way to pressing it.
    QTest::newRow("Test by its key") << "alt+t";
}

void TestCWWindow::aRefusedSpeedSpendsNoLaterPress()
{
    // WPM 0 is refused on the way out of its box, before anything is saved
    // or keyed, and 13 is back. The press that met the refusal runs
    // nothing: the keys typed next go on into WPM, and the one press of Done
    // after saves what he sees.
    QFETCH(QString, how);
    // keyOnDtr is not used, so the speed stays at its default 13.
    logbook::stationInfo().ContestMode = 0;
    settings().setCWPort("3");
    settings().selectKeyingOption(keying::kKeyingDtr);
    settings().setMessageText(8, "VVV");
    const QByteArray saved = keying::writeCWFile(settings(), keying::cwSendState().KeyingType);
    fx->writeFile("cw.txt", saved);
    QVERIFY(showActive(cw()));
    QTest::mouseClick(cw()->Text11, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), cw()->Text11);
    cw()->Text11->selectAll();
    // Backspace clears the selected 13, then 0 is typed.
    testing::typeKeys(cw()->windowHandle(), "{BS}0");
    // Counts the clicks Test actually receives, to show the press that met the refusal never
    // reached Test.
    QSignalSpy tested(control<QPushButton>(cw(), "Command4"), &QPushButton::clicked);
    if (how == "reader")
        QVERIFY(testing::pressAsScreenReader(cw()->Command1));
    else
        QTest::keyClick(cw()->windowHandle(), Qt::Key_T, Qt::AltModifier);
    // A QTRY wait, because a screen reader's press may complete only after a moment.
    QTRY_COMPARE(fx->prompts.messageTexts(), QStringList {"WPM must be a number above 0."});
    // A screen reader's press shows the button down a moment first.
    QTRY_VERIFY(!cw()->Command1->isDown());
    QCOMPARE(cw()->Text11->text(), QString("13"));
    // The focus stays in WPM, so the next keys go into WPM.
    QCOMPARE(QApplication::focusWidget(), cw()->Text11);
    testing::typeKeys(cw()->windowHandle(), "30");
    // The restored 13 is left selected, so "30" replaces it rather than giving 1330.
    QCOMPARE(cw()->Text11->text(), QString("30"));
    // The F1 message box is untouched, so the focus never moved there.
    QCOMPARE(cw()->messageBox(0)->text(), QString());
    QCOMPARE(tested.count(), 0);
    // Port 3 is not held: nothing was keyed with the refused speed.
    QVERIFY2(!ports->holding(3), "nothing is keyed");
    QVERIFY2(cw()->isVisible(), "the operator sees the earlier value back before anything is saved");
    QCOMPARE(fx->readFile("cw.txt"), saved);

    // A second press, done the same way as the first, now meets no refusal.
    if (how == "reader")
        QVERIFY(testing::pressAsScreenReader(cw()->Command1));
    else
        click(cw(), "Command1");
    QTRY_VERIFY2(!cw()->isVisible(), "one press of Done saves and closes the window");
    QCOMPARE(keying::readCWFile(fx->readFile("cw.txt")).speed, QString("30"));
    // One prompt in all: the second press saved 30 without a refusal.
    QCOMPARE(fx->prompts.records.size(), 1);
    QVERIFY(!ports->holding(3));
}

void TestCWWindow::whatWasTypedIsSetUpHoweverItWasTaken_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    // "enter": Enter takes Test with the focus still in the box, which Test
    // then leaves for the F1 box; "reader": a screen reader presses Done
    // there, and the window closes without the box being left.
    QTest::addColumn<QString>("how");
    // The value typed over the port (3 becomes 4) or over the repeat (5 becomes 2), taken by each
    // of the two routes.
    QTest::newRow("port, Enter takes Test") << "Text10"
                                            << "4"
                                            << "enter";
    QTest::newRow("port, Done by a screen reader") << "Text10"
                                                   << "4"
                                                   << "reader";
    QTest::newRow("repeat, Enter takes Test") << "txtCWLoop"
                                              << "2"
                                              << "enter";
    QTest::newRow("repeat, Done by a screen reader") << "txtCWLoop"
                                                     << "2"
                                                     << "reader";
}

void TestCWWindow::whatWasTypedIsSetUpHoweverItWasTaken()
{
    // Keying by DTR on port 3, which a Test has opened, repeating every 5
    // seconds. What the operator types over the port or the repeat is what
    // the keyer uses from then on, however it was taken on the way.
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, how);
    // Ports 3 and 4 are real devices.
    ports.reset();
    // The settings window is unloaded before the terminals become ports 3 and 4, so cw() gives a
    // window made after them.
    form->unloadWindow("CWFrm");
    testing::PseudoTerminal three, four;
    QVERIFY(three.isOpen() && four.isOpen());
    three.becomePort(3);
    four.becomePort(4);
    keyOnDtr();
    settings().setMessageText(8, "E");
    // A repeat of 5 seconds, so its timer interval shows whether a typed repeat was applied.
    cw()->setRepeatSeconds("5");
    QVERIFY(showActive(cw()));
    testing::SteppedClock& clock = holdKeying();
    // The first Test opens port 3, the port the later change moves away from.
    click(cw(), "Command4");
    QVERIFY(clock.stepThroughMessage());
    // The same port object is kept and checked after the change.
    platform::SerialPort& comm = cw()->keyer().Comm();
    QCOMPARE(comm.portNumber(), 3);

    auto* edit = control<QLineEdit>(cw(), box);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    edit->selectAll();
    testing::typeKeys(cw()->windowHandle(), typed);
    // Return takes Test while the box still has the focus. Test then moves the focus to the F1
    // box, and the accepted text stays as typed.
    if (how == "enter") {
        QTest::keyClick(cw()->windowHandle(), Qt::Key_Return);
        QVERIFY(clock.stepThroughMessage());
        QCOMPARE(QApplication::focusWidget(), cw()->messageBox(0));
        QCOMPARE(edit->text(), typed);
        // The next Test keys with what he typed.
        click(cw(), "Command4");
        // The second Test keys with the new value before Done saves it.
        QVERIFY(clock.stepThroughMessage());
        click(cw(), "Command1");
    } else {
        // This press closes the window without the box ever being left, and the value must still
        // be taken.
        QVERIFY(testing::pressAsScreenReader(cw()->Command1));
    }
    QTRY_VERIFY(!cw()->isVisible());
    QCOMPARE(fx->prompts.messageTexts(), QStringList {});
    const keying::CWFileItems saved = keying::readCWFile(fx->readFile("cw.txt"));
    // The file holds what was typed.
    QCOMPARE(box == "Text10" ? saved.port : saved.repeatSeconds, typed);
    QVERIFY(comm.isOpen());
    // Port 4 when the port was typed; otherwise still port 3.
    QCOMPARE(comm.portNumber(), box == "Text10" ? 4 : 3);
    // A typed repeat of 2 seconds gives 2000 ms; otherwise the 5000 ms stays.
    QCOMPARE(cw()->tmrRepeat->interval(), box == "txtCWLoop" ? 2000 : 5000);
}

void TestCWWindow::aPortTakenByTestKeysTheWholeMessageThere_data()
{
    QTest::addColumn<QString>("how"); // how Test is pressed with the focus in the port box
    QTest::newRow("Enter") << "enter";
    QTest::newRow("a screen reader") << "reader";
}

void TestCWWindow::aPortTakenByTestKeysTheWholeMessageThere()
{
    // Keying by DTR on port 3, which a first Test opened. "4" typed over the
    // port and Test pressed from the box: the port is set up as Test takes
    // it, before anything is keyed, and the whole message goes out on port
    // 4; the move of the focus after Test sets nothing up again under it.
    QFETCH(QString, how);
    // DTR keying on port 3 at 20 WPM.
    keyOnDtr();
    settings().setMessageText(8, "TEST");
    QVERIFY(showActive(cw()));
    testing::SteppedClock& clock = holdKeying();
    click(cw(), "Command4");
    QVERIFY(clock.stepThroughMessage());
    // The first Test keyed TEST on port 3's line.
    QCOMPARE(testing::readMorse(ports->lineOf(3), clock.tickUs(), 60), QString("TEST"));

    // Replaces the port box's text with "4" while the focus stays in the box.
    QVERIFY(testing::typeOver(cw()->Text10, "4"));
    if (how == "enter")
        QTest::keyClick(cw()->windowHandle(), Qt::Key_Return);
    else
        QVERIFY(testing::pressAsScreenReader(control<QPushButton>(cw(), "Command4")));
    // Waits until sending has started, which shows Test was taken.
    QTRY_VERIFY(keying::cwSendState().CWSending == 1);
    QVERIFY(clock.stepThroughMessage());
    // The focus reaches the F1 box only after this first message step.
    QTRY_COMPARE(QApplication::focusWidget(), cw()->messageBox(0));
    // Stepped again after the focus has moved, so a set-up run by leaving the box would show up as
    // a cut or repeated message.
    QVERIFY(clock.stepThroughMessage());
    QCOMPARE(fx->prompts.messageTexts(), QStringList {});
    QCOMPARE(testing::readMorse(ports->lineOf(4), clock.tickUs(), 60), QString("TEST"));
    // Port 3 keyed the first Test only (its silence since reads as blanks).
    QCOMPARE(testing::readMorse(ports->lineOf(3), clock.tickUs(), 60).trimmed(), QString("TEST"));
    // Port 3 has been released and port 4 is held.
    QVERIFY(!ports->holding(3));
    QVERIFY(ports->holding(4));
}

void TestCWWindow::aRefusalPutsBackTheSpeedLastStepped_data()
{
    QTest::addColumn<bool>("fromTheMainWindow"); // stepped by its Down arrow, not by Slower
    QTest::newRow("Slower") << false;
    QTest::newRow("the main window's Down arrow") << true;
}

void TestCWWindow::aRefusalPutsBackTheSpeedLastStepped()
{
    // 125 typed and taken, then the speed is stepped down to 124: a speed
    // refused later gives way to the 124 the operator saw, not to the 125
    // he typed before it.
    QFETCH(bool, fromTheMainWindow);
    // The speed starts at 20 from keyOnDtr.
    keyOnDtr();
    QVERIFY(showActive(cw()));
    QTest::mouseClick(cw()->Text11, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), cw()->Text11);
    cw()->Text11->selectAll();
    // 125 is typed and Tab accepts it.
    testing::typeKeys(cw()->windowHandle(), "125{Tab}");
    // The main window's Down arrow steps the speed down, just as Slower (Command3) does.
    if (fromTheMainWindow) {
        QVERIFY(showActive(form));
        QTest::keyClick(form->windowHandle(), Qt::Key_Down);
        QVERIFY(showActive(cw()));
    } else {
        click(cw(), "Command3");
    }
    // 125 stepped down once gives 124.
    QCOMPARE(cw()->Text11->text(), QString("124"));

    QTest::mouseClick(cw()->Text11, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), cw()->Text11);
    cw()->Text11->selectAll();
    // An emptied speed is refused on Tab.
    testing::typeKeys(cw()->windowHandle(), "{BS}{Tab}");
    QCOMPARE(fx->prompts.messageTexts(), QStringList {"WPM must be a number above 0."});
    // Both the box and the setting go back to the stepped 124.
    QCOMPARE(cw()->Text11->text(), QString("124"));
    QCOMPARE(settings().CWSpeed(), QString("124"));
}

namespace {

// A "cw.txt" with these port, speed, word space, address and repeat seconds,
// DTR keying and messages of F1 and F9.
QByteArray cwTxt(const QStringList& values)
{
    // Line one is the F1 message.
    QByteArray out = "\"CQ SS DE $\"\r\n";
    // Seven empty messages, F2 to F8.
    for (int i = 1; i < 8; ++i)
        out += "\"\"\r\n";
    // Then F9 "VVV", the port, the speed, two empty messages, the word space, an unquoted 2 (read
    // as DTR, as cwTxtAsSaved checks), the address, an unquoted 1 and the repeat. Each line ends
    // in CR LF.
    out += "\"VVV\"\r\n\"" + values[0].toLatin1() + "\"\r\n\"" + values[1].toLatin1()
        + "\"\r\n\"\"\r\n\"\"\r\n\"" + values[2].toLatin1() + "\"\r\n2\r\n\"" + values[3].toLatin1()
        + "\"\r\n1\r\n\"" + values[4].toLatin1() + "\"\r\n";
    return out;
}

} // namespace

void TestCWWindow::cwTxtAsSaved_data()
{
    QTest::addColumn<QStringList>("values"); // port, speed, word space, address, repeat
    QTest::addColumn<QStringList>("told"); // what cannot work, told once at start-up
    const QString speed = "WPM must be a number above 0.";
    const QString loop = "Loop (Sec) must be a number of seconds from 0 to under 60.";
    // The values a fresh window shows.
    QTest::newRow("the window's defaults") << QStringList {"0", "13", "0", "&H378", "0"} << QStringList {};
    // An empty port and an empty address load without complaint.
    QTest::newRow("boxes an earlier run saved empty: no port, no address")
        << QStringList {"", "13", "0", "", "0"} << QStringList {};
    // 59.999 is just under the 60-second limit.
    QTest::newRow("each at its highest")
        << QStringList {"255", "99", "20", "&H7FFD", "59.999"} << QStringList {};
    // Speed 0.5 is above 0 and is accepted; -8 is the word-space floor.
    QTest::newRow("each at its lowest") << QStringList {"1", "0.5", "-8", "0", "0.001"} << QStringList {};
    // &HFF is accepted as a port and 32765 as a decimal address.
    QTest::newRow("decimal address, hexadecimal port")
        << QStringList {"&HFF", "28", "1.5", "32765", "5"} << QStringList {};
    // Both bad values are named in the one start-up message.
    QTest::newRow("speed 0 and repeat 62")
        << QStringList {"3", "0", "0", "&H378", "62"} << QStringList {speed, loop};
    QTest::newRow("a port in words") << QStringList {"COM3", "20", "0", "&H378",
        "0"} << QStringList {"The Serial port must be a whole number from 0 (none) to 255."};
    // Three bad values are named, one per line.
    QTest::newRow("port 256, an address beyond the ports, a word space in words")
        << QStringList {"256", "20", "two", "&H8000", "0"}
        << QStringList {"The Serial port must be a whole number from 0 (none) to 255.",
               "The Parallel address must be a number up to 32765 (&H7FFD), such as &H378.",
               "Word Space must be a number (0 is standard, -8 is no spacing)."};
}

void TestCWWindow::cwTxtAsSaved()
{
    QFETCH(QStringList, values);
    QFETCH(QStringList, told);
    const QByteArray saved = cwTxt(values);
    fx->writeFile("cw.txt", saved);
    // Loads the file as start-up does; bad values are told about once here.
    keying::LoadCWFile(*form);
    // One combined prompt: a fixed heading, a blank line, then each bad value's text on its own
    // line.
    QCOMPARE(fx->prompts.messageTexts(),
        told.isEmpty()
            ? QStringList {}
            : QStringList {"The CW settings saved in cw.txt hold values that cannot work.  They are kept "
                           "as saved until you change them.\n\n"
                + told.join('\n')});
    // Loaded as saved, none put in another's place.
    QCOMPARE((QStringList {cw()->Text10->text(), cw()->Text11->text(), cw()->txtSpace->text(),
                 cw()->Text14->text(), cw()->txtCWLoop->text()}),
        values);
    // The unquoted 2 sets DTR keying.
    QCOMPARE(keying::cwSendState().KeyingType, uint8_t(keying::kKeyingDtr));

    QVERIFY(showActive(cw()));
    // The boxes in the same order as cwTxt's values.
    const QList<QLineEdit*> boxes {cw()->Text10, cw()->Text11, cw()->txtSpace, cw()->Text14, cw()->txtCWLoop};
    const auto shown = [&boxes] {
        QStringList texts;
        for (QLineEdit* box : boxes)
            texts << box->text();
        return texts;
    };
    if (!told.isEmpty()) {
        // Done at once stores none of them: it names the first, and the
        // window stays with what the file holds.
        click(cw(), "Command1");
        // Done refuses, and the window stays open.
        QVERIFY(cw()->isVisible());
        // mid(1) skips the start-up prompt; Done names only the first bad value.
        QCOMPARE(fx->prompts.messageTexts().mid(1), QStringList {told.first()});
        QCOMPARE(shown(), values);
    }

    // Passed over without typing, each box keeps what the file holds.
    for (QLineEdit* box : boxes) {
        // Clicking through each box without typing must not refuse the loaded values.
        QTest::mouseClick(box, Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), box);
    }
    QTest::keyClick(cw()->windowHandle(), Qt::Key_Tab);
    QCOMPARE(shown(), values);
    // Only the start-up prompt and the one from the first Done; passing through the boxes added
    // none.
    QCOMPARE(fx->prompts.records.size(), told.isEmpty() ? 0 : 2);

    click(cw(), "Command1");
    if (told.isEmpty()) {
        // Done writes back what it read.
        QVERIFY(!cw()->isVisible());
        // Done writes back exactly the bytes it read.
        QCOMPARE(fx->readFile("cw.txt"), saved);
        QCOMPARE(fx->prompts.records.size(), 0);
        return;
    }
    // Nor does Done after them.
    QVERIFY(cw()->isVisible());
    // mid(2) skips the two earlier prompts; the second Done again names the first bad value.
    QCOMPARE(fx->prompts.messageTexts().mid(2), QStringList {told.first()});
    QCOMPARE(fx->readFile("cw.txt"), saved);
    QCOMPARE(shown(), values);
}

void TestCWWindow::portBoxOpensAndClosesThePort()
{
    QVERIFY(showActive(cw()));
    cw()->Text10->setFocus();
    // Typing a port and leaving the box opens the port at once, with no Test.
    testing::typeKeys(cw()->windowHandle(), "3");
    cw()->messageBox(0)->setFocus();
    platform::SerialPort& comm = cw()->keyer().Comm();
    // Port 3 is open after the box is left.
    QVERIFY(comm.isOpen());
    QCOMPARE(comm.portNumber(), 3);

    cw()->Text10->setFocus();
    cw()->Text10->selectAll();
    // Emptying the port closes it, with no prompt, since empty means none.
    testing::typeKeys(cw()->windowHandle(), "{BS}");
    cw()->messageBox(0)->setFocus();
    QCOMPARE(cw()->Text10->text(), QString("0"));
    QVERIFY(!comm.isOpen());
    QCOMPARE(fx->prompts.records.size(), 0);
}

void TestCWWindow::speedAndWordSpaceSteps()
{
    // Set directly; the step button reads the box's current text.
    cw()->Text11->setText("13");
    click(cw(), "Command2");
    QCOMPARE(cw()->Text11->text(), QString("14"));
    // The setting follows the box.
    QCOMPARE(settings().CWSpeed(), QString("14"));
    cw()->Text11->setText("99");
    click(cw(), "Command2");
    QCOMPARE(cw()->Text11->text(), QString("100"));
    click(cw(), "Command3");
    click(cw(), "Command3");
    // Two Slower presses take 100 to 98.
    QCOMPARE(cw()->Text11->text(), QString("98"));

    cw()->txtSpace->setText("-7");
    click(cw(), "Command5");
    click(cw(), "Command5");
    // Stepping down from -7 twice stops at the floor of -8.
    QCOMPARE(cw()->txtSpace->text(), QString("-8"));
    click(cw(), "Command6");
    QCOMPARE(cw()->txtSpace->text(), QString("-7"));
    cw()->txtSpace->setText("/");
    click(cw(), "Command6");
    // "/" is not a number, and stepping up from it gives 0.
    QCOMPARE(cw()->txtSpace->text(), QString("0"));
}

void TestCWWindow::keyingOptions()
{
    QVERIFY(showActive(cw()));
    // Option4 is checked at first and the WinKey configure button is hidden.
    QVERIFY(control<QRadioButton>(cw(), "Option4")->isChecked());
    QVERIFY(!cw()->cmdConfWinkey->isVisible());
    // Choosing WinKey shows the configure button and loads the WinKey window, still hidden.
    click(cw(), "Option5");
    QCOMPARE(keying::cwSendState().KeyingType, keying::kKeyingWinKey);
    QVERIFY(cw()->cmdConfWinkey->isVisible());
    QVERIFY(form->childWindows().loaded("frmWinKey"));
    QVERIFY(!form->childWindows().loaded("frmWinKey")->isVisible());
    click(cw(), "Option2");
    QCOMPARE(keying::cwSendState().KeyingType, keying::kKeyingDtr);
    // After switching to DTR the configure button is still shown.
    QVERIFY(cw()->cmdConfWinkey->isVisible());

    // The timing options and the loop count's controls.
    QVERIFY(!cw()->txtLoop->isEnabled());
    // A count is set beforehand, so choosing Loop does not measure again.
    settings().setLoopsPer60ms(1200000);
    click(cw(), "optLoop");
    QCOMPARE(settings().timingMode(), keying::TimingMode::Loop);
    QVERIFY(cw()->txtLoop->isEnabled());
    click(cw(), "cmdLoopFaster");
    // 1200000 × 0.9 = 1080000, and the focus then goes to Done.
    QCOMPARE(cw()->txtLoop->text(), QString("1080000"));
    QCOMPARE(QApplication::focusWidget(), cw()->Command1);
    click(cw(), "OptSleep");
    // Sleep disables the loop count's box again.
    QVERIFY(!cw()->txtLoop->isEnabled());

    click(cw(), "Check1");
    // ShowRemaining starts true, so one click on Check1 turns it off.
    QVERIFY(!settings().ShowRemaining());
}

void TestCWWindow::closingTheWinKeyWindowLeadsBackToDone_data()
{
    // A value refused in the WinKey window first: the refusal leads back to
    // its box, and the close after it still back to the CW window.
    QTest::addColumn<bool>("refusedFirst");
    // The CW window opened as the menu opens it, modally: the close leads
    // back to it all the same, and the focus must still go to its Done.
    QTest::addColumn<bool>("fromTheMenu");
    // Whether a value is refused in the WinKey window first, and whether the CW window was opened
    // from the menu.
    QTest::newRow("Done at once") << false << false;
    QTest::newRow("Done after a refused value") << true << false;
    QTest::newRow("Done after a refused value, the CW window from the menu") << true << true;
}

// The WinKey window opened from the CW window gives the keyboard back to the
// CW window as it closes, to its Done, not to the main window it belongs to.
void TestCWWindow::closingTheWinKeyWindowLeadsBackToDone()
{
    QFETCH(bool, refusedFirst);
    QFETCH(bool, fromTheMenu);
    // Results are recorded here and checked after the nested event loops return, because a failed
    // check inside a lambda would only leave the lambda.
    bool refused = false;
    bool closed = false;
    QWidget* activeAfter = nullptr;
    QWidget* focusedAfter = nullptr;
    // Runs from a timer queued just before the configure click, while that click has not yet
    // returned.
    const auto inWinKey = [&] {
        QWidget* winkey = form->childWindows().loaded("frmWinKey");
        if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == winkey; }))
            return;
        if (refusedFirst) {
            // A ratio out of range, and Done: refused, the window stays.
            QLineEdit* ratio = control<QLineEdit>(winkey, "txtRatio");
            // An out-of-range ratio of 80 is typed over the old one.
            QTest::mouseClick(ratio, Qt::LeftButton);
            ratio->selectAll();
            testing::typeKeys(winkey->windowHandle(), "80");
            // Alt+D presses the WinKey window's Done.
            QTest::keyClick(winkey->windowHandle(), Qt::Key_D, Qt::AltModifier);
            // A refusal counts only with a prompt shown, the window still open and the focus back
            // in the ratio box.
            refused = QTest::qWaitFor([&] { return !fx->prompts.messageTexts().isEmpty(); })
                && winkey->isVisible() && QApplication::focusWidget() == ratio;
        }
        QTest::keyClick(winkey->windowHandle(), Qt::Key_D, Qt::AltModifier);
        closed = !winkey->isVisible();
        // The window is hidden whatever happened, so a failure cannot leave the test stuck waiting
        // on it.
        if (!closed)
            winkey->hide();
    };
    const auto inCW = [&] {
        // Hidden in the end whatever happened: the menu waits for it.
        const auto hide = qScopeGuard([this] { cw()->hide(); });
        if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == cw(); }))
            return;
        // Choosing WinKey makes cmdConfWinkey visible.
        click(cw(), "Option5");
        QTimer::singleShot(0, this, inWinKey);
        click(cw(), "cmdConfWinkey");
        // Read as soon as the configure click returns, after the WinKey window has closed.
        activeAfter = QApplication::activeWindow();
        focusedAfter = QApplication::focusWidget();
    };
    // From the menu, inCW is queued first and runs while choose("mnuCW") waits for the CW window
    // to be hidden.
    if (fromTheMenu) {
        QTimer::singleShot(0, this, inCW);
        choose("mnuCW");
    } else {
        QVERIFY(showActive(cw()));
        inCW();
    }
    QCOMPARE(refused, refusedFirst);
    QVERIFY(closed);
    // The keyboard is back in the CW window, on Done, not in the main window.
    QCOMPARE(activeAfter, cw());
    QCOMPARE(focusedAfter, cw()->Command1);
}

void TestCWWindow::testSendsF9_data()
{
    QTest::addColumn<int>("keyingType");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QStringList>("messages");
    // DTR on port 3 keys the F9 message.
    QTest::newRow("DTR: the F9 message") << 2 << "3"
                                         << "VVV" << QStringList {};
    // With keying set to None, nothing is keyed and no prompt appears.
    QTest::newRow("None: nothing") << 0 << "3" << QString() << QStringList {};
    // DTR with port 0 asks for a port instead of keying.
    QTest::newRow("DTR without a port: asked for one")
        << 2 << "0" << QString() << QStringList {"Please enter a com port for CW rig interface."};
}

void TestCWWindow::testSendsF9()
{
    QFETCH(int, keyingType);
    QFETCH(QString, port);
    QFETCH(QString, sent);
    QFETCH(QStringList, messages);
    keyOnDtr();
    // Replaces keyOnDtr's port 3 with the row's port.
    settings().setCWPort(port);
    keying::cwSendState().KeyingType = uint8_t(keyingType);
    settings().setMessageText(8, "VVV");
    QVERIFY(showActive(cw()));
    testing::SteppedClock& clock = holdKeying();

    click(cw(), "Command4");
    // Shown while the thread keys the message.
    const bool keying = keying::cwSendState().CWSending == 1;
    // Read right after the click, before the clock moves, while the message is still being keyed.
    const bool shownWhileKeying = cw()->Label23->isVisible();
    QVERIFY(clock.stepThroughMessage());
    QCOMPARE(keyed(), sent);
    QCOMPARE(fx->prompts.messageTexts(), messages);
    // The label is hidden again once the message has ended.
    QVERIFY(!cw()->Label23->isVisible());
    QCOMPARE(keying, !sent.isEmpty());
    QCOMPARE(shownWhileKeying, keying);
    // After keying the focus goes to the F1 box; after asking for a port it goes to the port box.
    if (messages.isEmpty()) {
        QCOMPARE(QApplication::focusWidget(), cw()->messageBox(0));
    } else {
        QCOMPARE(QApplication::focusWidget(), cw()->Text10);
    }
}

void TestCWWindow::doneSavesAndShowsTheStrings_data()
{
    QTest::addColumn<int>("keyingType");
    QTest::addColumn<bool>("strings");
    // With None only the settings window hides; with DTR the strings window also appears,
    // minimised.
    QTest::newRow("None: hidden, nothing more") << 0 << false;
    QTest::newRow("DTR: the strings window minimised") << 2 << true;
}

void TestCWWindow::doneSavesAndShowsTheStrings()
{
    QFETCH(int, keyingType);
    QFETCH(bool, strings);
    QVERIFY(showActive(cw()));
    keying::cwSendState().KeyingType = uint8_t(keyingType);
    // Set without leaving the box; Done still picks up 28.
    cw()->Text11->setText("28");
    click(cw(), "Command1");
    QVERIFY(!cw()->isVisible());
    const keying::CWFileItems items = keying::readCWFile(fx->readFile("cw.txt"));
    // The saved file holds every one of its items.
    QCOMPARE(items.count, keying::CWFileItems::kItems);
    QCOMPARE(items.speed, QString("28"));
    // The timing mode is stored under its name, Timer.
    QCOMPARE(store->setting("UserCWSelection"), QString("Timer"));
    QDialog* window = form->childWindows().loaded("frmCWStrings");
    // The strings window is loaded only in the DTR row.
    QCOMPARE(window != nullptr, strings);
    if (window) {
        QVERIFY(window->isVisible());
        QVERIFY(window->isMinimized());
    }
}

void TestCWWindow::showsTheValuesOfCwTxt()
{
    // The file has nine messages with F9 empty, then port 4, speed 22, F10 "TEN", F11 "ELEVEN",
    // word space -2, an unquoted 3, address &H278, an unquoted 0 and repeat 7.
    fx->writeFile("cw.txt",
        "\"CQ SS "
        "$\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"4\"\r\n\"22\"\r\n\"TEN\"\r"
        "\n"
        "\"ELEVEN\"\r\n\"-2\"\r\n3\r\n\"&H278\"\r\n0\r\n\"7\"\r\n");
    keying::LoadCWFile(*form);
    keying::CWFrm* w = cw();
    QCOMPARE(w->messageBox(0)->text(), QString("CQ SS $"));
    // An empty F9 message in the file is shown as "VVV DE ".
    QCOMPARE(w->messageBox(8)->text(), QString("VVV DE "));
    QCOMPARE(w->messageBox(9)->text(), QString("TEN"));
    QCOMPARE(w->messageBox(10)->text(), QString("ELEVEN"));
    QCOMPARE(w->Text10->text(), QString("4"));
    QCOMPARE(w->Text11->text(), QString("22"));
    QCOMPARE(w->txtSpace->text(), QString("-2"));
    QCOMPARE(w->Text14->text(), QString("&H278"));
    // After the unquoted 0 that follows the address, Check1 is unchecked.
    QVERIFY(!w->Check1->isChecked());
    QCOMPARE(w->txtCWLoop->text(), QString("7"));
    // After the unquoted 3, Option3 is checked; the timing stays on Timer.
    QVERIFY(control<QRadioButton>(w, "Option3")->isChecked());
    QVERIFY(control<QRadioButton>(w, "optTimer")->isChecked());
}

// ---- CW Strings -----------------------------------------------------------------------

void TestCWWindow::clickSendsTheKeysMessage_data()
{
    // The keying type, the control clicked, what is keyed, and what the send buffer holds
    // afterwards.
    QTest::addColumn<int>("keyingType");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("bufferAfter");
    // A message label and its key-name label (both numbered 9) send F10's message.
    QTest::newRow("F10's message") << 2 << "lblCWString_9"
                                   << "TEN"
                                   << "";
    QTest::newRow("F10's key name") << 2 << "Label1_9"
                                    << "TEN"
                                    << "";
    QTest::newRow("F1") << 2 << "Label1_0"
                        << "ONE"
                        << "";
    // The label numbered 11 sends nothing, and the buffer keeps "LEFT".
    QTest::newRow("F12 does nothing") << 2 << "lblCWString_11" << QString() << "LEFT";
    // With keying None nothing is sent, and the buffer keeps "LEFT".
    QTest::newRow("no keying: nothing") << 0 << "lblCWString_0" << QString() << "LEFT";
}

void TestCWWindow::clickSendsTheKeysMessage()
{
    QFETCH(int, keyingType);
    QFETCH(QString, label);
    QFETCH(QString, sent);
    QFETCH(QString, bufferAfter);
    keyOnDtr();
    keying::cwSendState().KeyingType = uint8_t(keyingType);
    settings().setMessageText(0, "ONE");
    settings().setMessageText(9, "TEN");
    // Filled beforehand, so the test can see whether a send cleared it.
    keying::cwSendState().CWBuffer = "LEFT";
    keying::frmCWStrings* strings = form->childWindows().cwStrings();
    QVERIFY(showActive(strings));
    click(strings, label);
    // Waits for sending to end before the line is read back.
    QVERIFY(testing::waitForMessageEnd());
    QCOMPARE(keyed(), sent);
    QCOMPARE(keying::cwSendState().CWBuffer, bufferAfter);
}

void TestCWWindow::activationRefreshesTheMessages()
{
    keying::frmCWStrings* strings = form->childWindows().cwStrings();
    QVERIFY(showActive(strings));
    // Label 11 reads "Keyboard" and key label 9 reads "F10".
    QCOMPARE(strings->lblCWString(11)->text(), QString("Keyboard"));
    QCOMPARE(strings->Label1(9)->text(), QString("F10"));
    settings().setMessageText(4, "NR # A");
    settings().setMessageText(10, "ELEVEN");
    // A changed message is not shown until the window is activated again.
    QCOMPARE(strings->lblCWString(4)->text(), QString());
    QVERIFY(showActive(cw()));
    // Activating another window and then this one refreshes the labels from the settings.
    QVERIFY(showActive(strings));
    QCOMPARE(strings->lblCWString(4)->text(), QString("NR # A"));
    QCOMPARE(strings->lblCWString(10)->text(), QString("ELEVEN"));
    QCOMPARE(strings->lblCWString(11)->text(), QString("Keyboard"));
}

void TestCWWindow::keysPassOnToTheMainWindow()
{
    keyOnDtr();
    settings().setMessageText(4, "FIVE");
    keying::frmCWStrings* strings = form->childWindows().cwStrings();
    QVERIFY(showActive(strings));
    // F5 pressed in the strings window keys message 4.
    QTest::keyClick(strings->windowHandle(), Qt::Key_F5);
    QVERIFY(testing::waitForMessageEnd());
    QCOMPARE(keyed(), QString("FIVE"));
    click(strings, "Command1");
    // Command1 minimises the strings window instead of closing it.
    QVERIFY(strings->isMinimized());
}

// ---- code practice ----------------------------------------------------------------------

void TestCWWindow::randomGroups_data()
{
    // Whether only letters are used, the group count, the group length, and the pattern the text
    // must match.
    QTest::addColumn<bool>("lettersOnly");
    QTest::addColumn<double>("groups");
    QTest::addColumn<double>("length");
    QTest::addColumn<QString>("pattern");
    // Ten groups of five characters, each group followed by a space.
    QTest::newRow("10 groups of 5, all") << false << 10.0 << 5.0 << "^([A-Z0-9.,?/-]{5} ){10}$";
    QTest::newRow("letters only") << true << 10.0 << 5.0 << "^([A-Z]{5} ){10}$";
    // Only the whole parts count: 2.9 groups give 2, and length 3.5 gives 3.
    QTest::newRow("fractions count their whole part") << false << 2.9 << 3.5 << "^([A-Z0-9.,?/-]{3} ){2}$";
    QTest::newRow("no groups") << false << 0.0 << 5.0 << "^$";
    // A length of -1 gives three empty groups: three spaces.
    QTest::newRow("empty groups") << false << 3.0 << -1.0 << "^   $";
}

void TestCWWindow::randomGroups()
{
    QFETCH(bool, lettersOnly);
    QFETCH(double, groups);
    QFETCH(double, length);
    QFETCH(QString, pattern);
    testing::FakeRandom random;
    // The whole range, both ends included.
    for (int i = 0; i < 50; ++i)
        random.values << (i == 49 ? 0.9999999999 : i / 49.0);
    // The 50 values run from 0 to just under 1, so the first draw picks the first character and a
    // later draw reaches the last.
    const QString text = keying::practiceGroups(groups, length, lettersOnly, random);
    QVERIFY2(QRegularExpression(pattern).match(text).hasMatch(), qPrintable(text));
    if (!lettersOnly && groups == 10) {
        // The draw of 0 gives A.
        QVERIFY(text.startsWith('A'));
        QVERIFY(text.contains('-')); // the last of the alphabet is reached
    }
}

void TestCWWindow::generateResetsBadCounts()
{
    testing::FakeRandom random;
    // A practice window made on the settings window, which holds the speed and the sender.
    keying::frmCodePractice practice(*cw());
    practice.Text3->setText("x");
    practice.Command2_Click();
    // A count that is not a number is reset to 10. With no values queued, every draw gives A.
    QCOMPARE(practice.Text3->text(), QString("10"));
    QCOMPARE(practice.Text1->toPlainText(), QString("AAAAA ").repeated(10));
    // Generate reseeds once.
    QCOMPARE(random.reseeds, 1);
    practice.Text3->setText("0");
    practice.Command2_Click();
    // 0 groups is kept and gives empty text.
    QCOMPARE(practice.Text1->toPlainText(), QString());
    QApplication::clipboard()->setText("cq test");
    // Command1 puts the clipboard text in as it is, with no capitals.
    practice.Command1_Click();
    QCOMPARE(practice.Text1->toPlainText(), QString("cq test"));
}

void TestCWWindow::sendKeysEachCharacter()
{
    keyOnDtr();
    keying::frmCodePractice practice(*cw());
    QVERIFY(showActive(&practice));
    practice.Text1->setPlainText("ABC");
    // Counts message endings; each character sent is a message of its own.
    QSignalSpy ended(&cw()->sender(), &keying::CWSender::messageEnded);
    practice.Command3_Click();
    // Each character a message of its own, the next sent when one ends.
    QVERIFY(QTest::qWaitFor([&] { return ended.size() == 3 && keying::cwSendState().CWSending == 0; }));
    // Three endings, the characters keyed in order, and the sent text echoed in Text2.
    QCOMPARE(keyed(), QString("ABC"));
    QCOMPARE(practice.Text2->toPlainText(), QString("ABC"));
    // The cursor has moved past the three characters sent.
    QCOMPARE(practice.Text1->textCursor().position(), 3);
}

void TestCWWindow::stopEndsTheSending()
{
    keyOnDtr();
    keying::frmCodePractice practice(*cw());
    QVERIFY(showActive(&practice));
    practice.Text1->setPlainText("ABCDE");
    testing::SteppedClock& clock = holdKeying();
    practice.Command3_Click();
    // "A" is eight units; "B" follows once it has ended, and Stop comes
    // while "B" is keyed.
    clock.allow(480000);
    // 480000 µs is A's eight units at 60 ms each (20 WPM from keyOnDtr). A wait longer than that
    // means B has started.
    QVERIFY(QTest::qWaitFor([&] { return clock.sleeper() > 480000; }));
    practice.Command4_Click();
    // After Stop the clock is stepped through what is left of the message.
    QVERIFY(clock.stepThroughMessage());
    // A short real wait lets the end of sending be handled.
    QTest::qWait(20);
    QCOMPARE(keying::cwSendState().CWSending, uint8_t(0));
    QCOMPARE(keyed(), QString("AB"));
    // Only A and B were keyed, and Stop emptied the buffer.
    QCOMPARE(keying::cwSendState().CWBuffer, QString());
}

void TestCWWindow::liveTyping()
{
    keyOnDtr();
    keying::frmCodePractice practice(*cw());
    QVERIFY(showActive(&practice));
    practice.Text5->setFocus();
    // A key typed in Text5 is keyed at once, raised to a capital, echoed in Text2, and Text5 is
    // cleared.
    testing::typeKeys(practice.windowHandle(), "k");
    QVERIFY(testing::waitForMessageEnd());
    QCOMPARE(keyed(), QString("K"));
    QCOMPARE(practice.Text2->toPlainText(), QString("K"));
    QCOMPARE(practice.Text5->text(), QString());
    // Backspace removes the last character from Text2 and keys nothing more.
    testing::typeKeys(practice.windowHandle(), "{BS}");
    QCOMPARE(practice.Text2->toPlainText(), QString());
    QCOMPARE(keyed(), QString("K"));

    // In "Text to Send" letters are raised as typed.
    practice.Text1->setFocus();
    // Letters typed in Text1 become capitals as they are typed.
    testing::typeKeys(practice.windowHandle(), "cq 5");
    QCOMPARE(practice.Text1->toPlainText(), QString("CQ 5"));
}

void TestCWWindow::speedButtons()
{
    settings().setCWSpeed("13");
    keying::frmCodePractice practice(*cw());
    QCOMPARE(practice.Label8->text(), QString("13"));
    // Command7 raises the setting and the label together.
    practice.Command7_Click();
    QCOMPARE(settings().CWSpeed(), QString("14"));
    QCOMPARE(practice.Label8->text(), QString("14"));
    practice.Command8_Click();
    // Two presses of Command8 take 14 down to 12.
    practice.Command8_Click();
    QCOMPARE(practice.Label8->text(), QString("12"));
}

void TestCWWindow::closeRefusedWhileKeying()
{
    keying::frmCodePractice practice(*cw());
    QVERIFY(showActive(&practice));
    keying::CWSendState& state = keying::cwSendState();
    // Marks a send as in progress, with text still waiting in the buffer.
    state.CWSending = 1;
    state.CWBuffer = "REST";
    // Close is refused while sending, but it empties the buffer.
    QVERIFY(!practice.close());
    QVERIFY(practice.isVisible());
    QCOMPARE(state.CWBuffer, QString());
    state.CWSending = 0;
    // Once sending has stopped, close succeeds.
    QVERIFY(practice.close());
}

QTEST_MAIN(TestCWWindow)
#include "tst_cw_window.moc"
