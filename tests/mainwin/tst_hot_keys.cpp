// The main window's hot keys and keyboard CW, driven by real key presses
// into the real window.

#include "keying/cw_settings.h"
#include "keying/cw_strings_window.h"
#include "keying/cw_window.h"
#include "keying/keying_state.h"
#include "keying/phone_frm.h"
#include "log/records.h"
#include "mainwin/child_windows.h"
#include "mainwin/form1.h"
#include "mainwin/hot_keys.h"
#include "platform/forms.h"
#include "platform/timer.h"
#include "support/call_log.h"
#include "support/log_fixture.h"
#include "support/modal_closer.h"
#include "support/morse_reading.h"
#include "support/port_fakes.h"
#include "support/stepped_clock.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {
// The dialog line shows this text when F12 turns keyboard CW on.
const char* kKeyboardCWOn = "Keyboard CW mode is ON!  Press F12 to exit keyboard CW mode.";
// The dialog line's background colours: teal when keyboard CW is off and light yellow while it is
// on.
const QColor kTeal(0, 192, 192);
const QColor kLightYellow(255, 255, 192);
// Long enough that no repeat comes round while a test runs.
constexpr int kRepeatSeconds = 60;
} // namespace

// The keyers' and spotting's procedures are replaced by recorders, so each test checks which of
// them the keys call, and in what order, without any real keying.
class TestHotKeys : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void ctrlKeysOpenTheStationWindows_data();
    void ctrlKeysOpenTheStationWindows();
    void modalWindowIsFreshEachTime();
    void ctrlWithoutCharacterKeepsTheNextOne_data();
    void ctrlWithoutCharacterKeepsTheNextOne();
    void ctrlVInsertsNothing();

    void functionKeys_data();
    void functionKeys();
    void arrowsChangeTheSpeed();
    void anyKeyStopsTheRepeats_data();
    void anyKeyStopsTheRepeats();

    void keyboardCWSendsWhatIsTyped();
    void backspaceInKeyboardCW_data();
    void backspaceInKeyboardCW();
    void escape_data();
    void escape();

    void cwStringsWindowPassesItsKeysOn();

private:
    // The key goes to the window, so it reaches the widget with focus (txtCall after init) and
    // passes through the window's own key handling on the way.
    void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(form->windowHandle(), key, mods);
    }
    void type(const QString& text)
    {
        // Each character is sent as its Latin-1 key, so text must stay within Latin-1.
        for (const QChar c : text)
            QTest::keyClick(form->windowHandle(), c.toLatin1());
    }
    // Needed after another window has been shown or minimised, so that the next keys reach the
    // main window.
    void activateForm()
    {
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
    }
    // ContestMode 0 is a CW contest. A KeyingType of 0 means there is no keying interface, and 5
    // is the WinKey device.
    void cwContest(int keyingType)
    {
        logbook::stationInfo().ContestMode = 0;
        keying::cwSendState().KeyingType = uint8_t(keyingType);
    }
    QLineEdit* field(const QString& name) { return form->control<QLineEdit>(name); }
    QLabel* dialogLine() { return form->control<QLabel>("lblDialog"); }
    keying::CWFrm* cwFrm() { return form->childWindows().cwFrm(); }

    testing::LogFixture* fx = nullptr;
    mainwin::Form1* form = nullptr;
    // The entry row as the Clear command would never leave it: the check
    // field's pass of the current entry marked, a call typed.
    void markEntryRow()
    {
        logbook::entryState().CKFocusSeen = 1;
        field("txtCall")->setText("W1AW");
    }
    bool entryRowCleared()
    {
        // The opposite of markEntryRow: true only when the pass flag is back to 0 and the call
        // field is empty.
        return logbook::entryState().CKFocusSeen == 0 && field("txtCall")->text().isEmpty();
    }
    // The keyers' and spotting's procedures that the keys call, in order;
    // the WinKey device answers with `wkStatus`.
    testing::CallLog keyerCalls;
    testing::CallLog spotCalls;
    // This is what the fake wk_getstatus returns; the fake wk_clearbuf sets it back to 0.
    int32_t wkStatus = 0;
};

void TestHotKeys::init()
{
    fx = new testing::LogFixture;
    form = new mainwin::Form1;
    keyerCalls.calls.clear();
    spotCalls.calls.clear();
    wkStatus = 0;
    // Watches without a lambda only record the call. The WinKey ones also answer with or change
    // wkStatus, so a wk_getstatus after a wk_clearbuf reports the device as idle.
    mainwin::SubsystemCalls& calls = form->subsystemCalls();
    keyerCalls.watch(calls.FKeyCW);
    keyerCalls.watch(calls.LoopThroughCWBuffer);
    keyerCalls.watch(calls.UpDown1_UpClick);
    keyerCalls.watch(calls.UpDown1_DownClick);
    keyerCalls.watch(calls.FKeyPhone);
    keyerCalls.watch(calls.wk_getstatus, [this] { return wkStatus; });
    keyerCalls.watch(calls.wk_clearbuf, [this] { wkStatus = 0; });
    keyerCalls.watch(calls.wk_backspace, [] {});
    spotCalls.watch(calls.Command3_Click);
    // The watches are installed before the window is shown, so no key can reach the real
    // procedures.
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form));
    // Typed text lands in the call field, so a key that leaks through shows up there.
    field("txtCall")->setFocus();
}

void TestHotKeys::cleanup()
{
    delete form;
    form = nullptr;
    delete fx;
}

// ---- Ctrl keys --------------------------------------------------------------------

void TestHotKeys::ctrlKeysOpenTheStationWindows_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("modal");
    QTest::addColumn<bool>("restored"); // a minimised window comes back normal
    QTest::addColumn<QStringList>("spotCalls");

    QTest::newRow("Ctrl+W CW strings") << Qt::Key_W << "frmCWStrings"
                                       << "CW Strings" << false << true << QStringList {};
    QTest::newRow("Ctrl+P voice keyer") << Qt::Key_P << "PhoneFrm"
                                        << "Phone Wave Selections" << false << true << QStringList {};
    QTest::newRow("Ctrl+D spotting") << Qt::Key_D << "PacketSpotfrm"
                                     << " DX Spotting Setup" << false << true << QStringList {};
    QTest::newRow("Ctrl+B spectrum map") << Qt::Key_B << "SpectrumMap"
                                         << " HF Spectrum Map" << true << false << QStringList {};
    QTest::newRow("Ctrl+F privileges") << Qt::Key_F << "frmBandPlan"
                                       << "Frequency Privileges" << true << false << QStringList {};
    QTest::newRow("Ctrl+R rig window keeps its state")
        << Qt::Key_R << "RigControlfrm"
        << " Rig Interface Setup" << false << false << QStringList {};
    QTest::newRow("Ctrl+S CW keyer") << Qt::Key_S << "CWFrm"
                                     << "CW String Selections" << false << true << QStringList {};
    QTest::newRow("Ctrl+C CW keyer") << Qt::Key_C << "CWFrm"
                                     << "CW String Selections" << false << true << QStringList {};
    QTest::newRow("Ctrl+Z spots the last contact")
        << Qt::Key_Z << "PacketSpotfrm"
        << " DX Spotting Setup" << false << true << QStringList {"Command3_Click"};
    QTest::newRow("Ctrl+G tuning") << Qt::Key_G << "frmRigTune"
                                   << " Change Frequency and Mode (Ctrl G (Go))" << true << false
                                   << QStringList {};
}

void TestHotKeys::ctrlKeysOpenTheStationWindows()
{
    QFETCH(Qt::Key, key);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(bool, modal);
    QFETCH(bool, restored);
    QFETCH(QStringList, spotCalls);

    if (modal) {
        // The closer is armed before the key. It closes the modal window while the key handler
        // waits on it, and records the window's name, caption and modality.
        testing::ModalCloser closer;
        closer.arm();
        press(key, Qt::ControlModifier);
        QCOMPARE(closer.seen, 1);
        QCOMPARE(closer.name, name);
        QCOMPARE(closer.caption, caption);
        QVERIFY(closer.modal);
        QVERIFY2(closer.window.isNull(), "a modal window is unloaded when it closes");
    } else {
        // The window is loaded and minimised first, to see whether the key brings back this same
        // window and whether it restores it. Minimising can take activation away, so the main
        // window is activated again before the key is pressed.
        QDialog* window = form->childWindows().load(name);
        window->showMinimized();
        activateForm();
        press(key, Qt::ControlModifier);
        QCOMPARE(form->childWindows().loaded(name), window);
        QVERIFY(window->isVisible());
        QVERIFY(!window->isModal());
        QCOMPARE(window->windowTitle(), caption);
        // Only the rows marked restored bring the window back to normal; Ctrl+R shows the rig
        // window but leaves it minimised.
        QCOMPARE(window->isMinimized(), !restored);
    }
    // The Ctrl letter never reaches the call field.
    QCOMPARE(field("txtCall")->text(), QString());
    // Only Ctrl+Z asks spotting to send a spot, through Command3_Click.
    QCOMPARE(this->spotCalls.calls, spotCalls);
}

void TestHotKeys::modalWindowIsFreshEachTime()
{
    testing::ModalCloser first;
    // The first window gets marked before it closes. If the second open reused it, the mark would
    // still be there.
    first.beforeDone = [](QDialog* w) { w->setProperty("seen", true); };
    first.arm();
    press(Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(first.seen, 1);
    QVERIFY(first.window.isNull());

    testing::ModalCloser second;
    // This starts true, so only a callback that ran on an unmarked window can pass the check.
    bool wasSeen = true;
    second.beforeDone = [&](QDialog* w) { wasSeen = w->property("seen").toBool(); };
    second.arm();
    press(Qt::Key_B, Qt::ControlModifier);
    QCOMPARE(second.seen, 1);
    QVERIFY(!wasSeen);
}

void TestHotKeys::ctrlWithoutCharacterKeepsTheNextOne_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Ctrl pressed and released alone") << Qt::Key_Control;
    QTest::newRow("Ctrl with an arrow") << Qt::Key_Left;
}

void TestHotKeys::ctrlWithoutCharacterKeepsTheNextOne()
{
    QFETCH(Qt::Key, key);
    // The key-down of Ctrl itself arrives with Ctrl held, as on most systems.
    QTest::keyPress(form->windowHandle(), key, Qt::ControlModifier);
    QTest::keyRelease(form->windowHandle(), key, Qt::ControlModifier);
    type("W1AW");
    QCOMPARE(field("txtCall")->text(), QString("W1AW"));
    // The Ctrl flag is back to 0 after the release, so the letters that follow are typed rather
    // than taken as shortcuts.
    QCOMPARE(form->hotKeys().ctrlKeyFlag(), uint8_t(0));
}

void TestHotKeys::ctrlVInsertsNothing()
{
    // The clipboard holds a call with a quote. Ctrl+V must leave the field empty, and the next
    // plain key must still type.
    QApplication::clipboard()->setText("K1ABC\"");
    press(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field("txtCall")->text(), QString());
    type("K");
    QCOMPARE(field("txtCall")->text(), QString("K"));
}

// ---- function keys and arrows --------------------------------------------------------

void TestHotKeys::functionKeys_data()
{
    QTest::addColumn<int>("contestMode");
    QTest::addColumn<int>("keyingType");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QStringList>("calls");

    // The number each key passes: F1 gives 112, F5 116, F9 120 and F11 122, so Fn gives 111+n. F10
    // is the exception and passes 124.
    QTest::newRow("CW F1") << 0 << 1 << Qt::Key_F1 << QStringList {"FKeyCW 112"};
    QTest::newRow("CW F9") << 0 << 3 << Qt::Key_F9 << QStringList {"FKeyCW 120"};
    QTest::newRow("CW F10 sends its message as 124") << 0 << 1 << Qt::Key_F10 << QStringList {"FKeyCW 124"};
    QTest::newRow("CW F11") << 0 << 5 << Qt::Key_F11 << QStringList {"FKeyCW 122"};
    // Any ContestMode other than 1 counts as CW, so mode 2 sends through FKeyCW.
    QTest::newRow("any mode but phone is CW") << 2 << 1 << Qt::Key_F5 << QStringList {"FKeyCW 116"};
    // With KeyingType 0 no key calls the keyer, and F12 does not turn keyboard CW on either.
    QTest::newRow("CW without keying: F1 does nothing") << 0 << 0 << Qt::Key_F1 << QStringList {};
    QTest::newRow("CW without keying: F12 does nothing") << 0 << 0 << Qt::Key_F12 << QStringList {};
    QTest::newRow("phone F1") << 1 << 0 << Qt::Key_F1 << QStringList {"FKeyPhone 112"};
    QTest::newRow("phone F9") << 1 << 1 << Qt::Key_F9 << QStringList {"FKeyPhone 120"};
    // In phone mode only F1 to F9 go to the voice keyer; F10 to F12 and Up call nothing.
    QTest::newRow("phone F10 is swallowed") << 1 << 1 << Qt::Key_F10 << QStringList {};
    QTest::newRow("phone F11 passes") << 1 << 1 << Qt::Key_F11 << QStringList {};
    QTest::newRow("phone F12 passes") << 1 << 1 << Qt::Key_F12 << QStringList {};
    QTest::newRow("phone Up passes") << 1 << 1 << Qt::Key_Up << QStringList {};
}

void TestHotKeys::functionKeys()
{
    QFETCH(int, contestMode);
    QFETCH(int, keyingType);
    QFETCH(Qt::Key, key);
    QFETCH(QStringList, calls);
    logbook::stationInfo().ContestMode = uint8_t(contestMode);
    keying::cwSendState().KeyingType = uint8_t(keyingType);
    // "before" must survive, which shows that no function key writes to the dialog line.
    dialogLine()->setText("before");
    press(key);
    QCOMPARE(keyerCalls.calls, calls);
    QCOMPARE(keying::cwSendState().KeyboardCW, uint8_t(0));
    QCOMPARE(dialogLine()->text(), QString("before"));
}

void TestHotKeys::arrowsChangeTheSpeed()
{
    cwContest(1);
    // Text11 is the speed box. Up adds 1 and Down takes 1 away: 25, then 26, then 24 after two
    // Downs. The dialog line shows the result followed by " WPM".
    cwFrm()->Text11->setText("25");
    press(Qt::Key_Up);
    QCOMPARE(dialogLine()->text(), QString("26 WPM"));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    QCOMPARE(dialogLine()->text(), QString("24 WPM"));
    QCOMPARE(cwFrm()->Text11->text(), QString("24"));

    // A speed box that holds no number stays as it is.
    cwFrm()->Text11->setText("fast");
    press(Qt::Key_Up);
    // The text that is not a number stays in the box and is still shown with " WPM" after it.
    QCOMPARE(dialogLine()->text(), QString("fast WPM"));

    // Without a keying interface the arrows do nothing.
    cwContest(0);
    cwFrm()->Text11->setText("25");
    dialogLine()->setText(" ");
    press(Qt::Key_Up);
    QCOMPARE(cwFrm()->Text11->text(), QString("25"));
    QCOMPARE(dialogLine()->text(), QString(" "));
}

void TestHotKeys::anyKeyStopsTheRepeats_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<bool>("withCtrl");
    QTest::addColumn<int>("cwRepeatAfter");
    QTest::addColumn<QStringList>("calls");

    // cwRepeatAfter is the CWRepeat flag after the key. F1 stops the repeats and then, through
    // FKeyCW, sets that flag to 1 again.
    QTest::newRow("Shift alone") << Qt::Key_Shift << false << 0 << QStringList {"wk_clearbuf"};
    QTest::newRow("a letter") << Qt::Key_A << false << 0 << QStringList {"wk_clearbuf", "wk_getstatus"};
    QTest::newRow("Ctrl+Q, not a shortcut") << Qt::Key_Q << true << 0 << QStringList {"wk_clearbuf"};
    QTest::newRow("F1 stops and starts again")
        << Qt::Key_F1 << false << 1 << QStringList {"wk_clearbuf", "FKeyCW 112"};
    QTest::newRow("a Ctrl shortcut does not stop them") << Qt::Key_S << true << 1 << QStringList {};
}

void TestHotKeys::anyKeyStopsTheRepeats()
{
    QFETCH(Qt::Key, key);
    QFETCH(bool, withCtrl);
    QFETCH(int, cwRepeatAfter);
    QFETCH(QStringList, calls);
    // A WinKey contest with the device open, so stopping clears the device's buffer through
    // wk_clearbuf.
    cwContest(5);
    keying::winKeyState().WKOpen = 1;
    // Ctrl goes down before the repeats start; its own key-down is a key
    // like any other.
    if (withCtrl)
        QTest::keyPress(form->windowHandle(), Qt::Key_Control);
    keying::CWSendState& cw = keying::cwSendState();
    // Both repeat intervals are kRepeatSeconds, so neither timer fires during the test.
    cwFrm()->setRepeatSeconds(QString::number(kRepeatSeconds));
    keying::PhoneFrm* phone = form->childWindows().phoneFrm();
    phone->setRepeatSeconds(kRepeatSeconds);
    cw.CWRepeat = 1;
    cw.PhoneRepeat = 1;
    cw.CWBuffer = "CQ CQ";
    // Both repeat timers run, as if repeats were under way.
    cwFrm()->tmrRepeat->setEnabled(true);
    phone->tmrRepeat->setEnabled(true);

    const Qt::KeyboardModifiers mods = withCtrl ? Qt::ControlModifier : Qt::NoModifier;
    // The key alone, without the Ctrl press that keyClick would add.
    const char ascii = QTest::keyToAscii(key);
    // keyToAscii gives 0 for keys that have no text, such as Shift, and then no text is sent.
    const QString text = ascii ? QString(QChar(ascii)) : QString();
    QTest::simulateEvent(form->windowHandle(), true, key, mods, text, false, -1);
    QTest::simulateEvent(form->windowHandle(), false, key, mods, text, false, -1);
    if (withCtrl)
        QTest::keyRelease(form->windowHandle(), Qt::Key_Control, Qt::ControlModifier);
    // Every stopping row begins with wk_clearbuf, so any recorded call means that the repeats were
    // stopped.
    const bool stopped = !calls.isEmpty();
    QCOMPARE(keyerCalls.calls, calls);
    // Stopping turns off both repeat flags and both timers and empties CWBuffer; a key that does
    // not stop them leaves all of these alone.
    QCOMPARE(cw.CWRepeat, uint8_t(cwRepeatAfter));
    QCOMPARE(cwFrm()->tmrRepeat->isEnabled(), !stopped);
    QCOMPARE(cw.PhoneRepeat, uint8_t(stopped ? 0 : 1));
    QCOMPARE(phone->tmrRepeat->isEnabled(), !stopped);
    QCOMPARE(cw.CWBuffer.isEmpty(), stopped);
}

// ---- keyboard CW ---------------------------------------------------------------------

void TestHotKeys::keyboardCWSendsWhatIsTyped()
{
    // The fake ports record each port that is opened. The first one's DTR line carries the keyed
    // Morse.
    testing::FakeSerialPorts ports;
    cwContest(2);
    keying::CWSettings& settings = cwFrm()->settings();
    // Speed 20 on port "3" sets up the port keyer that keys through the fake port.
    settings.setCWSpeed("20");
    settings.setCWPort("3");
    // The exchange fields are filled in, and the test later checks that Return still logs no
    // contact.
    field("txtNum")->setText("1");
    field("txtPre")->setText("A");
    field("txtCK")->setText("85");
    field("txtSec")->setText("CT");
    press(Qt::Key_F12);
    QCOMPARE(keying::cwSendState().KeyboardCW, uint8_t(1));
    QCOMPARE(dialogLine()->text(), QString(kKeyboardCWOn));
    QCOMPARE(platform::backColor(dialogLine()), kLightYellow);

    // Each character is keyed as it is typed, in upper case: one typed
    // while the keyer is idle starts it. (One typed while it still keys
    // joins the message, which the keying thread's tests show.)
    type("c");
    // Waiting for the end of each message means every letter starts an idle keyer, which is why
    // LoopThroughCWBuffer is recorded twice.
    QVERIFY(testing::waitForMessageEnd());
    type("q");
    QVERIFY(testing::waitForMessageEnd());
    const keying::CWSendState& cw = keying::cwSendState();
    QCOMPARE(keyerCalls.calls, (QStringList {"LoopThroughCWBuffer", "LoopThroughCWBuffer"}));
    testing::FakeSerialPort* comm = ports.made.value(0);
    QVERIFY(comm);
    // The fixture's clock times the DTR changes, and the decoded Morse is "CQ", in upper case
    // although "c" and "q" were typed.
    QCOMPARE(testing::readMorse(comm->dtr, fx->clock.nowUs, 60), QString("CQ"));
    QCOMPARE(cw.CWBuffer, QString());
    QCOMPARE(cw.CWSending, uint8_t(0));
    QCOMPARE(field("txtCall")->text(), QString());
    // After the first character the dialog line shows a shorter reminder in place of the one set
    // by F12.
    QCOMPARE(dialogLine()->text(), QString("Keyboard CW Mode is on.  Press F12 to exit."));

    // Enter goes to the keyer like any other character (it keys nothing)
    // and logs nothing.
    field("txtCall")->setText("W1AW");
    press(Qt::Key_Return);
    // Return gives the third LoopThroughCWBuffer call.
    QCOMPARE(keyerCalls.count("LoopThroughCWBuffer"), 3);
    QCOMPARE(logbook::contactLog().QSOCount, 0);

    press(Qt::Key_F12);
    QCOMPARE(cw.KeyboardCW, uint8_t(0));
    QCOMPARE(dialogLine()->text(), QString());
    QCOMPARE(platform::backColor(dialogLine()), kTeal);
    type("K");
    // Once keyboard CW is off, the K goes to the call field after the text already there, and the
    // Morse on the port is still only "CQ".
    QCOMPARE(field("txtCall")->text(), QString("W1AWK"));
    QCOMPARE(testing::readMorse(comm->dtr, fx->clock.nowUs, 60), QString("CQ"));
}

void TestHotKeys::backspaceInKeyboardCW_data()
{
    QTest::addColumn<int>("keyingType");
    QTest::addColumn<int>("sending");
    QTest::addColumn<int>("wkStatus");
    QTest::addColumn<QString>("buffer");
    QTest::addColumn<QString>("bufferAfter");
    QTest::addColumn<QStringList>("calls");

    // Port keyer, sending, with "CQ" queued: Backspace drops the last queued character and leaves
    // "C".
    QTest::newRow("port: removes the character still queued") << 1 << 1 << 0 << "CQ"
                                                              << "C" << QStringList {};
    QTest::newRow("port idle: keyed at once like any character") << 1 << 0 << 0 << ""
                                                                 << "" << QStringList {"LoopThroughCWBuffer"};
    // Port keyer, sending, with an empty buffer: there is nothing to remove, so a backspace
    // character is queued.
    QTest::newRow("port, empty buffer while sending: appended") << 2 << 1 << 0 << ""
                                                                << "\b" << QStringList {};
    // WinKey with status 2 counts as busy and is told to drop its last character. With status 0
    // the backspace is handed over like any character.
    QTest::newRow("WinKey busy: the device drops its last character")
        << 5 << 0 << 2 << ""
        << "" << QStringList {"wk_getstatus", "wk_backspace"};
    QTest::newRow("WinKey idle: handed to the device")
        << 5 << 0 << 0 << ""
        << "" << QStringList {"wk_getstatus", "LoopThroughCWBuffer"};
}

void TestHotKeys::backspaceInKeyboardCW()
{
    QFETCH(int, keyingType);
    QFETCH(int, sending);
    QFETCH(int, wkStatus);
    QFETCH(QString, buffer);
    QFETCH(QString, bufferAfter);
    QFETCH(QStringList, calls);
    cwContest(keyingType);
    keying::CWSendState& cw = keying::cwSendState();
    cw.KeyboardCW = 1;
    cw.CWSending = uint8_t(sending);
    cw.CWBuffer = buffer;
    // WinKey counts as open only in the rows whose keying type is 5.
    keying::winKeyState().WKOpen = keyingType == 5;
    this->wkStatus = wkStatus;
    field("txtCall")->setText("W1A");
    press(Qt::Key_Backspace);
    QCOMPARE(cw.CWBuffer, bufferAfter);
    QCOMPARE(keyerCalls.calls, calls);
    // In keyboard CW, Backspace never edits the call field.
    QCOMPARE(field("txtCall")->text(), QString("W1A"));
}

// ---- Esc -----------------------------------------------------------------------------------

void TestHotKeys::escape_data()
{
    QTest::addColumn<int>("contestMode");
    QTest::addColumn<int>("keyingType");
    QTest::addColumn<int>("sending");
    QTest::addColumn<int>("wkOpen");
    QTest::addColumn<int>("wkStatus");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<int>("keyboardCW");
    QTest::addColumn<bool>("clears");
    QTest::addColumn<QString>("bufferAfter");
    QTest::addColumn<QStringList>("calls");

    // The row is cleared only when nothing is being sent or played. When Esc stops something, the
    // row is kept.
    QTest::newRow("nothing sent: clears the row")
        << 0 << 1 << 0 << 0 << 0 << false << 0 << true << "TEST" << QStringList {};
    QTest::newRow("port sending: stops, row kept")
        << 0 << 1 << 1 << 0 << 0 << false << 0 << false << "" << QStringList {};
    // WinKey status 3 counts as busy. Esc clears the device through wk_clearbuf and also empties
    // CWBuffer.
    QTest::newRow("WinKey busy: both buffers emptied")
        << 0 << 5 << 0 << 1 << 3 << false << 0 << false << "" << QStringList {"wk_getstatus", "wk_clearbuf"};
    QTest::newRow("WinKey idle: clears the row")
        << 0 << 5 << 0 << 1 << 0 << false << 0 << true << "TEST" << QStringList {"wk_getstatus"};
    // With the device closed its status is never read, even though the fake would report 4.
    QTest::newRow("WinKey closed: not asked")
        << 0 << 5 << 0 << 0 << 4 << false << 0 << true << "TEST" << QStringList {};
    QTest::newRow("voice playing: stops, row kept")
        << 1 << 0 << 0 << 0 << 0 << true << 0 << false << "TEST" << QStringList {};
    QTest::newRow("phone, nothing playing: clears the row")
        << 1 << 0 << 0 << 0 << 0 << false << 0 << true << "TEST" << QStringList {};
    // In a CW contest a playing voice file does not count; the port that is sending is stopped.
    QTest::newRow("CW contest ignores the voice player")
        << 0 << 1 << 1 << 0 << 0 << true << 0 << false << "" << QStringList {};
    QTest::newRow("keyboard CW: Esc is not keyed")
        << 0 << 1 << 0 << 0 << 0 << false << 1 << true << "TEST" << QStringList {};
}

void TestHotKeys::escape()
{
    QFETCH(int, contestMode);
    QFETCH(int, keyingType);
    QFETCH(int, sending);
    QFETCH(int, wkOpen);
    QFETCH(int, wkStatus);
    QFETCH(bool, playing);
    QFETCH(int, keyboardCW);
    QFETCH(bool, clears);
    QFETCH(QString, bufferAfter);
    QFETCH(QStringList, calls);
    logbook::stationInfo().ContestMode = uint8_t(contestMode);
    keying::CWSendState& cw = keying::cwSendState();
    cw.KeyingType = uint8_t(keyingType);
    cw.CWSending = uint8_t(sending);
    cw.KeyboardCW = uint8_t(keyboardCW);
    // The buffer holds "TEST", so each row shows whether Esc emptied it.
    cw.CWBuffer = "TEST";
    keying::winKeyState().WKOpen = wkOpen;
    this->wkStatus = wkStatus;
    keying::PhoneFrm* phone = form->childWindows().phoneFrm();
    // The check confirms that playback really started before Esc.
    if (playing)
        QVERIFY(phone->MMControl1.play(fx->path("cq.wav")));
    // The entry row is marked so that a clear can be seen.
    markEntryRow();

    press(Qt::Key_Escape);
    QCOMPARE(entryRowCleared(), clears);
    QCOMPARE(field("txtCall")->text(), clears ? QString() : QString("W1AW"));
    QCOMPARE(cw.CWBuffer, bufferAfter);
    QCOMPARE(keyerCalls.calls, calls);
    if (wkOpen)
        QCOMPARE(keying::winKeyState().WKStatus, wkStatus);
    if (contestMode == 1)
        QCOMPARE(phone->MMControl1.Mode(), int(keying::WavePlayerControl::kModeStopped));
}

// ---- the CW strings window ----------------------------------------------------------------

void TestHotKeys::cwStringsWindowPassesItsKeysOn()
{
    cwContest(1);
    // Ctrl+W opens the CW strings window, which becomes the active window.
    press(Qt::Key_W, Qt::ControlModifier);
    keying::frmCWStrings* strings = form->childWindows().cwStrings();
    QVERIFY(QTest::qWaitForWindowActive(strings));

    // F5 pressed in the strings window reaches the main window's handler and sends 116.
    QTest::keyClick(strings->windowHandle(), Qt::Key_F5);
    QCOMPARE(keyerCalls.calls, QStringList {"FKeyCW 116"});
    markEntryRow();
    QTest::keyClick(strings->windowHandle(), Qt::Key_Escape);
    QVERIFY(entryRowCleared());
    QVERIFY2(strings->isVisible(), "Esc is the main window's, not a close of this window");

    // Its Done minimises it; Ctrl+W from the main window brings it back.
    testing::doneButton(strings)->click();
    QVERIFY(strings->isMinimized());
    activateForm();
    press(Qt::Key_W, Qt::ControlModifier);
    // Ctrl+W brings back the same instance, restored, and types nothing into the call field.
    QCOMPARE(form->childWindows().cwStrings(), strings);
    QVERIFY(!strings->isMinimized());
    QCOMPARE(field("txtCall")->text(), QString());
}

QTEST_MAIN(TestHotKeys)
#include "tst_hot_keys.moc"
