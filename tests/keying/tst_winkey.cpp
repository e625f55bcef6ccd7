// The WinKey keyer device through its setup window in the real main window,
// against a fake device on a real pseudo-terminal: opening and the settings
// it sends, feeding the CW buffer while the device's buffer fills, Stop, a
// device that stops taking characters, the setting boxes, and "WK.txt".

#include "keying/code_practice.h"
#include "keying/cw_file.h"
#include "keying/cw_settings.h"
#include "keying/cw_window.h"
#include "keying/keying_state.h"
#include "keying/winkey_file.h"
#include "keying/winkey_window.h"
#include "log/main_window.h"
#include "log/records.h"
#include "mainwin/child_windows.h"
#include "mainwin/form1.h"
#include "platform/timer.h"
#include "start/folders.h"
#include "support/accessible_action.h"
#include "support/fake_winkey.h"
#include "support/fakes.h"
#include "support/key_typing.h"
#include "support/main_window_test.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <memory>

using testing::FakeWinKey;

namespace {

// Exercises frmWinKey, the keyer device's setup window, inside the real main window against
// FakeWinKey, a fake device on a pseudo-terminal for port kPort; the tests check the commands and
// characters the fake records and the messages the fixture's prompts capture. Before each test,
// init sets up a new folder with a data subfolder as DataDir, resets the keying state and sets
// WKPort to kPort. Afterwards, cleanup clears the sleep hook, closes the windows, and only then
// destroys the device. device.forget() clears the fake's record, so a test compares only its own
// step. Sending waits on the fake clock: settleAtSleeps lets the device answer at each sleep, and
// RecordedYields hooks act between yields.
constexpr int kPort = 7;
// The settings the window sends after opening when nothing has changed them. They match what
// loadReadsTheFile shows with no file: speed 13, weight 50, lead-in and tail 0, ratio 50, with
// pins 6 and mode 0 for optTone and optIambicB, which is also what doneWritesTheFile writes.
const QStringList kDesignSettings {"wpm 13", "weight 50", "leadtail 0 0", "ratio 50", "pins 6", "mode 0"};

// The whole text expected when opening fails, with the port filled in; every failed opening is
// compared against it.
QString noDeviceText(int port)
{
    return QString(
        "Unable to establish connection with WinKey on com port %1.  Please check to make sure that you "
        "have specified the correct port and that the Winkey device is properly connected.")
        .arg(port);
}

} // namespace

class TestWinKey : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void openSendsTheSettingsOnce();
    void openFailuresAreShownAndEmptyTheBuffer_data();
    void openFailuresAreShownAndEmptyTheBuffer();
    void sendsEachCharacterAsTheDeviceTakesIt();
    void stopDuringAWaitClearsTheDevice();
    void aDeviceThatTakesNothingIsGivenUpOnce();
    void testButtonOpensAndSendsTheTestText();
    void leavingABoxChecksAndSendsIt_data();
    void leavingABoxChecksAndSendsIt();
    void passingOverABoxChangesNothing_data();
    void passingOverABoxChangesNothing();
    void passingOverABoxTypedInBeforeSendsNothing();
    void theDeviceOpensAtTheSpeedInUse();
    void theDeviceIsSentTheCWSpeedsItCanTake_data();
    void theDeviceIsSentTheCWSpeedsItCanTake();
    void aCWSpeedTheDeviceCannotTakeNeverBlocksTheWindow_data();
    void aCWSpeedTheDeviceCannotTakeNeverBlocksTheWindow();
    void aPortTakenByAnActionIsThePortUsed_data();
    void aPortTakenByAnActionIsThePortUsed();
    void refusedValuesAreNeverSaved_data();
    void refusedValuesAreNeverSaved();
    void boxesTakeDigitsOnly();
    void optionsStoreTheirByteAndResend();
    void closingAndUnloadingCloseTheDevice();
    void doneWritesTheFile();
    void loadReadsTheFile_data();
    void loadReadsTheFile();
    void savedValuesThatCannotWorkAreNeverSentNorStored();
    void doneAfterARefusedValueKeepsTheWindowOpen_data();
    void doneAfterARefusedValueKeepsTheWindowOpen();
    void openByAScreenReaderJudgesTheBoxBeingTyped();
    void openByAScreenReaderSendsWhatWasTypedOnce();
    void escInTheMainWindowClearsTheDevice();
    void theProgramsEndClearsTheDevice_data();
    void theProgramsEndClearsTheDevice();
    void theRepeatWaitsForTheDeviceToFinishKeying();
    void codePracticeKeysTheWholeText();
    void codePracticeStopClearsTheDevice_data();
    void codePracticeStopClearsTheDevice();
    void codePracticeWithoutADeviceToldOnce();

private:
    // The child windows' frmWinKey; a bare call such as window(); loads it, and loadReadsTheFile
    // relies on that to make it read WK.txt.
    keying::frmWinKey* window() { return form->childWindows().winKey(); }
    // Looks up a control of the window by objectName and type T.
    template<class T> T* control(const QString& name) { return window()->findChild<T*>(name); }
    QString text(const QString& name) { return control<QLineEdit>(name)->text(); }
    QString caption(const QString& name) { return control<QLabel>(name)->text(); }
    void click(const QString& name) { control<QPushButton>(name)->click(); }
    // The device settles at every sleep of the sender, so that what it says
    // about a character is there when the sender looks next.
    void settleAtSleeps(FakeWinKey& device)
    {
        // The lambda holds a reference to the device, so cleanup clears onSleep before device_ is
        // reset.
        fx->clock.onSleep = [&device](int) { device.settle(); };
    }
    // Shows the window, not modally, with the keyboard.
    [[nodiscard]] bool showActive()
    {
        window()->show();
        window()->activateWindow();
        // False if the window does not become the active one within qWaitFor's default timeout.
        return QTest::qWaitFor([this] { return QApplication::activeWindow() == window(); });
    }
    // The CW speed typed into the CW window's speed box, which is then left,
    // as the operator sets it there; false when it did not become the speed.
    [[nodiscard]] bool typeCWSpeed(const QString& wpm)
    {
        keying::CWFrm* cw = form->childWindows().cwFrm();
        cw->show();
        cw->activateWindow();
        if (!QTest::qWaitFor([cw] { return QApplication::activeWindow() == cw; }))
            return false;
        // The box is clicked, not focused directly, and its text is selected so that the typed
        // digits replace it; Tab then leaves the box, which is the step on which the CW window
        // takes the speed.
        QTest::mouseClick(cw->Text11, Qt::LeftButton);
        if (!QTest::qWaitFor([cw] { return QApplication::focusWidget() == cw->Text11; }))
            return false;
        cw->Text11->selectAll();
        testing::typeKeys(cw->windowHandle(), wpm);
        QTest::keyClick(cw->windowHandle(), Qt::Key_Tab);
        cw->hide();
        // Compared with what the settings hold after the box is left, so a speed the CW window
        // refused gives false.
        return cw->settings().CWSpeed() == wpm;
    }
    // The device outlives the program's hold on its port: the program lets
    // go of the port (and its lock) before the pseudo-terminal goes.
    FakeWinKey& newDevice(FakeWinKey::Answers answers = {})
    {
        device_.reset(); // first: it takes the port's name with it
        // The new fake takes kPort and the given answers; the default answers let the opening
        // succeed.
        device_ = std::make_unique<FakeWinKey>(kPort, answers);
        return *device_;
    }
    // A device opened from its window that CW is keyed on, with what it
    // said while opening forgotten: still keying a message it was handed,
    // or settling at every sleep of the sender.
    enum class Keying { StillKeying, SettlingAtSleeps };
    FakeWinKey& keyingDevice(Keying state)
    {
        // StillKeying makes the device report kBusy after opening, as if it were keying a message;
        // SettlingAtSleeps makes it answer at each sleep.
        const bool busy = state == Keying::StillKeying;
        FakeWinKey& device = newDevice();
        click("cmdOpenWinkey");
        if (!busy)
            settleAtSleeps(device);
        // With KeyingType set to the device, CW sending and speed changes go through it.
        keying::cwSendState().KeyingType = keying::kKeyingWinKey;
        if (busy)
            device.report(FakeWinKey::kBusy);
        // Forgotten last, so that what callers compare begins after the opening.
        device.forget();
        return device;
    }
    // Owns the current fake; newDevice replaces it, and cleanup resets it only after closeAll, so
    // the program has let go of the port first.
    std::unique_ptr<FakeWinKey> device_;
    // The data folder under the test folder, also set as DataDir; WK.txt is read from it and
    // written to it.
    QString dataDir;
};

namespace {

// Gives the Unicode code of each character in order, for comparing with the fake's characters();
// "ABC" gives 65, 66, 67.
QList<int> codesOf(const QString& text)
{
    QList<int> out;
    for (QChar c : text)
        out << c.unicode();
    return out;
}

} // namespace

void TestWinKey::init()
{
    newFolder();
    // The keying state is reset both here and in cleanup, since the windows share it and it
    // outlives a test.
    keying::resetKeyingState();
    dataDir = fx->dir.filePath("data");
    QDir().mkpath(dataDir);
    start::folders().DataDir = dataDir;
    // Every device a test makes is on kPort, so the window starts with that port.
    keying::winKeyState().WKPort = kPort;
    QVERIFY(showWindow());
}

void TestWinKey::cleanup()
{
    fx->clock.onSleep = {};
    closeAll();
    device_.reset();
    keying::resetKeyingState();
}

void TestWinKey::openSendsTheSettingsOnce()
{
    FakeWinKey& device = newDevice();
    QStringList closed;
    window();
    // The closers record each other keyer port that opening the device closes, in the order they
    // are closed.
    form->keyerPorts().setCloser(logbook::KeyerPort::Comm, [&] { closed << "Comm"; });
    form->keyerPorts().setCloser(logbook::KeyerPort::CommPhone, [&] { closed << "CommPhone"; });

    click("cmdOpenWinkey");
    QCOMPARE(fx->prompts.records.size(), 0);
    QCOMPARE(caption("lblOpenStatus"), QString("WK Success!"));
    QCOMPARE(caption("lblVersion"), QString("Version # 23"));
    QCOMPARE(int(keying::winKeyState().WKOpen), 23);
    // The fake answers each step and reports 23 as its version; after the echo and host open, the
    // design settings follow once.
    QCOMPARE(device.commands(), QStringList({"echo 85", "host open"}) + kDesignSettings);
    // Opening closes CommPhone and then Comm before it uses the device's port.
    QCOMPARE(closed, QStringList({"CommPhone", "Comm"}));

    device.forget();
    // A second Open on an open device sends nothing and shows Already Open, but it still closes
    // the two other ports, which doubles the list.
    click("cmdOpenWinkey");
    QCOMPARE(caption("lblOpenStatus"), QString("WK Already Open"));
    QCOMPARE(caption("lblVersion"), QString("Version # 23"));
    QCOMPARE(int(keying::winKeyState().WKOpen), 23);
    QCOMPARE(device.commands(), QStringList());
    QCOMPARE(fx->prompts.records.size(), 0);
    QCOMPARE(closed, QStringList({"CommPhone", "Comm", "CommPhone", "Comm"}));
}

void TestWinKey::openFailuresAreShownAndEmptyTheBuffer_data()
{
    // Each row makes one step of opening fail: no echo, a wrong echo, no answer to host open, or a
    // port whose device file does not exist. The status caption names that step.
    QTest::addColumn<QString>("device"); // "none" for a port with no device file
    QTest::addColumn<QString>("status");
    QTest::newRow("a device that is silent") << "silent"
                                             << "No Echo Response";
    QTest::newRow("a device that echoes wrong") << "wrong echo"
                                                << "Echo Mismatch";
    QTest::newRow("a device that does not open") << "no open"
                                                 << "No Open Response";
    QTest::newRow("no device file at all") << "none"
                                           << "Com Open Failed";
}

void TestWinKey::openFailuresAreShownAndEmptyTheBuffer()
{
    QFETCH(QString, device);
    QFETCH(QString, status);
    FakeWinKey::Answers answers;
    // The fake's answers come from the row; a "none" row makes no device at all.
    answers.echo = device != "silent";
    answers.wrongEcho = device == "wrong echo";
    answers.open = device != "no open";
    FakeWinKey* fake = nullptr;
    if (device != "none")
        fake = &newDevice(answers);
    else
        qputenv("QUENDA_COM7", fx->dir.filePath("no-such-device").toLocal8Bit());

    // A message waits in the CW buffer. WKTransmit opens the device first, and on failure the
    // buffer must be emptied with nothing keyed.
    keying::cwSendState().CWBuffer = "CQ TEST";
    window()->WKTransmit();
    qunsetenv("QUENDA_COM7");

    // One message only, with the same title whichever step failed, and the version caption back to
    // its bare text.
    QCOMPARE(fx->prompts.messageTexts(), QStringList({noDeviceText(kPort)}));
    QCOMPARE(fx->prompts.records.first().title, QString("Unable to establish connection with Winkey."));
    QCOMPARE(caption("lblOpenStatus"), status);
    QCOMPARE(caption("lblVersion"), QString("Version #"));
    QCOMPARE(int(keying::winKeyState().WKOpen), 0);
    QCOMPARE(keying::cwSendState().CWBuffer, QString());
    if (fake)
        QCOMPARE(fake->characters(), QList<int>());
}

void TestWinKey::sendsEachCharacterAsTheDeviceTakesIt()
{
    FakeWinKey& device = newDevice();
    click("cmdOpenWinkey");
    // The device reports its buffer full once it has received b, so the sender must wait before
    // sending the exclamation mark.
    device.fullAfter('b');
    settleAtSleeps(device);
    testing::RecordedYields yields;
    int waits = 0;
    // Counts the waits; at the second wait the device reports kBusy again, after which it takes
    // the rest.
    yields.meanwhile = [&] {
        // The device says "full" at the two looks after "b", then takes more.
        if (++waits == 2)
            device.report(FakeWinKey::kBusy);
    };

    keying::cwSendState().CWBuffer = "ab!c";
    window()->WKTransmit();

    // All four characters arrive in order (97 a, 98 b, 33 the exclamation mark, 99 c), after
    // exactly two waits, with the buffer emptied and no message shown.
    QCOMPARE(device.characters(), QList<int>({97, 98, 33, 99}));
    QCOMPARE(waits, 2);
    QCOMPARE(keying::cwSendState().CWBuffer, QString());
    QCOMPARE(fx->prompts.records.size(), 0);
}

void TestWinKey::stopDuringAWaitClearsTheDevice()
{
    FakeWinKey& device = newDevice();
    click("cmdOpenWinkey");
    device.fullAfter('b');
    settleAtSleeps(device);
    testing::RecordedYields yields;
    yields.meanwhile = [&] {
        // At the first yield, while the sender waits for room after b, the operator presses Stop.
        if (yields.doEvents == 1)
            click("cmdStop");
    };
    device.forget();

    keying::cwSendState().CWBuffer = "abcdef";
    window()->WKTransmit();

    // After a and b, the only command is clear: the rest of abcdef is dropped, and the sending
    // yields no more.
    QCOMPARE(device.commands(), QStringList({"char 97", "char 98", "clear"}));
    QCOMPARE(yields.doEvents, 1);
    QCOMPARE(keying::cwSendState().CWBuffer, QString());
}

void TestWinKey::aDeviceThatTakesNothingIsGivenUpOnce()
{
    FakeWinKey& device = newDevice();
    click("cmdOpenWinkey");
    // The device takes a and never has room again, so the sender keeps looking until the stall
    // limit.
    device.fullAfter('a');
    settleAtSleeps(device);
    testing::RecordedYields yields;
    device.forget();

    keying::cwSendState().CWBuffer = "abc";
    // The start is read from the fake clock, which moves only with the sender's sleeps.
    const qint64 start = fx->clock.tickMs();
    window()->WKTransmit();

    QCOMPARE(device.commands(), QStringList({"char 97", "clear"}));
    QCOMPARE(keying::cwSendState().CWBuffer, QString());
    QCOMPARE(fx->prompts.messageTexts(),
        QStringList(
            {"The WinKey on com port 7 has not taken a character for 5 seconds.  The CW message has been "
             "cleared."}));
    // Looked at every 10 ms until five seconds had gone.
    QVERIFY(fx->clock.tickMs() - start >= keying::frmWinKey::kStallMs);
    // The 30 ms allowed over kStallMs covers the 10 ms steps between looks.
    QVERIFY(fx->clock.tickMs() - start <= keying::frmWinKey::kStallMs + 30);
}

void TestWinKey::testButtonOpensAndSendsTheTestText()
{
    FakeWinKey& device = newDevice();
    logbook::stationInfo().OwnCall = "W1AW";
    settleAtSleeps(device);

    // Command3 opens the closed device itself and then keys the test text, which ends with the
    // station's OwnCall.
    click("Command3");

    QCOMPARE(caption("lblOpenStatus"), QString("WK Success!"));
    QCOMPARE(int(keying::winKeyState().WKOpen), 23);
    QList<int> expected;
    for (QChar c : QString("VVV TEST DE W1AW"))
        expected << c.unicode();
    QCOMPARE(device.characters(), expected);
    QCOMPARE(keying::cwSendState().CWBuffer, QString());
}

void TestWinKey::leavingABoxChecksAndSendsIt_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("refusal"); // the word the operator gets; empty for none
    // after is what the box holds once left: the typed text when it is taken, or else the value
    // before, which is 13 for speed, 50 for weight and ratio, and 0 for lead-in and tail. Ratio is
    // taken from 32 to 67, lead-in and tail only if they fit a byte, and an empty box is refused.
    const QString wpm = "WPM must be a number from 0 to 99.";
    QTest::newRow("speed in range") << "txtWKWPM"
                                    << "25"
                                    << "25" << QStringList {"wpm 25"} << QString();
    QTest::newRow("speed out of range: refused, the earlier speed back, nothing sent")
        << "txtWKWPM"
        << "150"
        << "13" << QStringList {} << wpm;
    QTest::newRow("speed empty: refused") << "txtWKWPM"
                                          << ""
                                          << "13" << QStringList {} << wpm;
    QTest::newRow("weight empty: refused")
        << "txtWeight"
        << ""
        << "50" << QStringList {} << "Weight must be a number from 0 to 99.";
    QTest::newRow("weight 99") << "txtWeight"
                               << "99"
                               << "99" << QStringList {"weight 99"} << QString();
    QTest::newRow("ratio 32, the lowest taken") << "txtRatio"
                                                << "32"
                                                << "32" << QStringList {"ratio 32"} << QString();
    QTest::newRow("ratio 67, the highest taken") << "txtRatio"
                                                 << "67"
                                                 << "67" << QStringList {"ratio 67"} << QString();
    QTest::newRow("ratio 31: refused") << "txtRatio"
                                       << "31"
                                       << "50" << QStringList {} << "Ratio must be a number from 32 to 67.";
    QTest::newRow("ratio 68: refused") << "txtRatio"
                                       << "68"
                                       << "50" << QStringList {} << "Ratio must be a number from 32 to 67.";
    // Lead-in and tail go in one command, so typing a lead-in of 5 sends the tail's current 0 with
    // it.
    QTest::newRow("lead-in with the tail") << "txtLeadIn"
                                           << "5"
                                           << "5" << QStringList {"leadtail 5 0"} << QString();
    QTest::newRow("lead-in that no byte holds: refused")
        << "txtLeadIn"
        << "300"
        << "0" << QStringList {} << "Lead In must be a number from 0 to 255 (10 ms each).";
    QTest::newRow("tail empty: refused, nothing sent")
        << "txtTail"
        << ""
        << "0" << QStringList {} << "Tail must be a number from 0 to 255 (10 ms each).";
}

void TestWinKey::leavingABoxChecksAndSendsIt()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    QFETCH(QStringList, sent);
    QFETCH(QString, refusal);
    FakeWinKey& device = newDevice();
    click("cmdOpenWinkey");
    QVERIFY(showActive());
    control<QLineEdit>(box)->setFocus();
    control<QLineEdit>(box)->selectAll();
    // For an empty row, {BS} deletes the selected text and leaves the box empty.
    testing::typeKeys(window()->windowHandle(), typed.isEmpty() ? QString("{BS}") : typed);
    QCOMPARE(text(box), typed);
    // Forgotten after typing, so only what leaving the box sends is compared.
    device.forget();

    // Tab leaves the box; the box is checked, and its value sent or refused, at this step, not
    // while typing.
    QTest::keyClick(window()->windowHandle(), Qt::Key_Tab);

    QCOMPARE(text(box), after);
    QCOMPARE(device.commands(), sent);
    QCOMPARE(fx->prompts.messageTexts(), refusal.isEmpty() ? QStringList {} : QStringList {refusal});
}

void TestWinKey::passingOverABoxChangesNothing_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QByteArray>("file"); // WK.txt; empty for none
    QTest::addColumn<QString>("shown");
    // shown is the box's text: the port from WKPort, the speed 22 typed in the CW window, and the
    // design texts otherwise.
    const QString port = QString::number(kPort);
    // The file ends after the weight: the later boxes keep their design's
    // texts.
    const QByteArray cutShort = port.toLatin1() + "\r\n\"20\"\r\n\"60\"\r\n";
    QTest::newRow("port") << "txtWKComPort" << QByteArray() << port;
    // The short file's port line is kPort itself, so this row checks that a file ending early
    // leaves the port box unchanged.
    QTest::newRow("port, from a file that ends early") << "txtWKComPort" << cutShort << port;
    QTest::newRow("speed, since changed in the CW window") << "txtWKWPM" << QByteArray() << "22";
    QTest::newRow("weight") << "txtWeight" << QByteArray() << "50";
    QTest::newRow("lead-in") << "txtLeadIn" << QByteArray() << "0";
    QTest::newRow("tail") << "txtTail" << QByteArray() << "0";
    QTest::newRow("ratio") << "txtRatio" << QByteArray() << "50";
}

// The device is open and keys at the speed the CW window was given after the
// WinKey window loaded; the operator tabs through a box of the WinKey window
// without typing in it.
void TestWinKey::passingOverABoxChangesNothing()
{
    QFETCH(QString, box);
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    if (!file.isEmpty())
        fx->writeFile("data/WK.txt", file);
    FakeWinKey& device = newDevice();
    click("cmdOpenWinkey");
    QVERIFY(keying::winKeyState().WKOpen > 0);
    // With KeyingType set to the device, the CW speed typed next reaches it.
    keying::cwSendState().KeyingType = keying::kKeyingWinKey;
    device.forget();
    QVERIFY(typeCWSpeed("22"));
    // Typing 22 in the CW window sends wpm 22 to the open device; this is forgotten before the box
    // is passed over.
    QCOMPARE(device.commands(), QStringList {"wpm 22"});
    device.forget();
    QVERIFY(showActive());
    QLineEdit* edit = control<QLineEdit>(box);
    QCOMPARE(edit->text(), shown);

    // A click and a Tab with nothing typed: the box must send nothing, keep its text, leave WKPort
    // and the CW speed as they were, and show no message.
    QTest::mouseClick(edit, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    QTest::keyClick(window()->windowHandle(), Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != edit);

    QCOMPARE(device.commands(), QStringList {});
    QCOMPARE(edit->text(), shown);
    QCOMPARE(int(keying::winKeyState().WKPort), kPort);
    QCOMPARE(form->childWindows().cwFrm()->settings().CWSpeed(), QString("22"));
    QCOMPARE(fx->prompts.records.size(), 0);
}

// A box typed in and left once is passed over later, after the program put
// another value in it: nothing is sent, for nothing was typed since.
void TestWinKey::passingOverABoxTypedInBeforeSendsNothing()
{
    FakeWinKey& device = newDevice();
    click("cmdOpenWinkey");
    QVERIFY(keying::winKeyState().WKOpen > 0);
    keying::cwSendState().KeyingType = keying::kKeyingWinKey;
    device.forget();
    QVERIFY(showActive());
    QLineEdit* wpm = control<QLineEdit>("txtWKWPM");
    // Typed and left once: this sends wpm 30, and Done then hides the window.
    QVERIFY(testing::typeOver(wpm, "30"));
    QTest::keyClick(window()->windowHandle(), Qt::Key_Tab);
    QCOMPARE(device.commands(), QStringList {"wpm 30"});
    QTest::mouseClick(control<QPushButton>("cmdDone"), Qt::LeftButton);
    QTRY_VERIFY(!window()->isVisible());

    // The program changes the speed through the CW settings: the device gets wpm 25 and the box
    // shows 25.
    form->childWindows().cwFrm()->settings().setCWSpeed("25");
    QCOMPARE(device.commands(), QStringList({"wpm 30", "wpm 25"}));
    device.forget();
    QVERIFY(showActive());
    QCOMPARE(wpm->text(), QString("25"));
    // Passing over the box now sends nothing, since nothing has been typed since the program
    // filled it.
    QTest::mouseClick(wpm, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), wpm);
    QTest::keyClick(window()->windowHandle(), Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != wpm);
    QCOMPARE(device.commands(), QStringList {});
    QCOMPARE(fx->prompts.records.size(), 0);
}

// The CW speed changed while the device was closed: opening it gives it that
// speed, not the one the WinKey window loaded.
void TestWinKey::theDeviceOpensAtTheSpeedInUse()
{
    FakeWinKey& device = newDevice();
    window();
    QVERIFY(typeCWSpeed("22"));
    // While the device is closed, typing the CW speed sends nothing, but the box follows it.
    QCOMPARE(device.commands(), QStringList {});
    QVERIFY(showActive());
    QCOMPARE(text("txtWKWPM"), QString("22"));

    QTest::mouseClick(control<QPushButton>("cmdOpenWinkey"), Qt::LeftButton);

    QCOMPARE(caption("lblOpenStatus"), QString("WK Success!"));
    // The opening sends wpm 22 in place of the design's 13; the rest are kDesignSettings.
    QCOMPARE(device.commands(),
        QStringList(
            {"echo 85", "host open", "wpm 22", "weight 50", "leadtail 0 0", "ratio 50", "pins 6", "mode 0"}));
    // Done keeps the speed in use.
    QTest::mouseClick(control<QPushButton>("cmdDone"), Qt::LeftButton);
    keying::WinKeyFileValues v;
    // readWinKeyFile must parse the file's bytes into v.
    QVERIFY(keying::readWinKeyFile(testing::readBytes(dataDir + "/WK.txt"), v));
    QCOMPARE(v.wpm, QString("22"));
}

void TestWinKey::theDeviceIsSentTheCWSpeedsItCanTake_data()
{
    // The device takes 5 to 99. A fractional speed is rounded, so 4.6 keys at 5 while 99.6 would
    // be 100 and is refused. A refused speed sends nothing, and the box keeps 13.
    QTest::addColumn<QString>("speed"); // the CW speed set while the device keys
    QTest::addColumn<QString>("keyedAt"); // the speed sent and shown; empty: none sent
    QTest::newRow("5, the slowest it takes") << "5"
                                             << "5";
    QTest::newRow("99, the fastest") << "99"
                                     << "99";
    QTest::newRow("4.6 keys at 5") << "4.6"
                                   << "5";
    QTest::newRow("4") << "4" << QString();
    QTest::newRow("100") << "100" << QString();
    QTest::newRow("99.6 would be 100") << "99.6" << QString();
}

void TestWinKey::theDeviceIsSentTheCWSpeedsItCanTake()
{
    QFETCH(QString, speed);
    QFETCH(QString, keyedAt);
    FakeWinKey& device = newDevice();
    click("cmdOpenWinkey");
    QVERIFY(keying::winKeyState().WKOpen > 0);
    keying::cwSendState().KeyingType = keying::kKeyingWinKey;
    device.forget();

    form->childWindows().cwFrm()->settings().setCWSpeed(speed);

    QCOMPARE(device.commands(), keyedAt.isEmpty() ? QStringList {} : QStringList {"wpm " + keyedAt});
    QCOMPARE(text("txtWKWPM"), keyedAt.isEmpty() ? QString("13") : keyedAt);
}

void TestWinKey::aCWSpeedTheDeviceCannotTakeNeverBlocksTheWindow_data()
{
    // How the CW speed came to be one the device cannot take (it keys from 5
    // to 99): "saved", cw.txt holds 100 as the program starts, keying
    // through the device; "faster", Faster in the CW window from 99 once the
    // WinKey window has loaded, the device open.
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("shown"); // the speed the device keys at
    QTest::newRow("saved in cw.txt") << "saved"
                                     << "18";
    QTest::newRow("Faster from 99") << "faster"
                                    << "99";
}

// The WPM box shows the speed the device keys at: a CW speed it cannot take
// is never sent, never put in the box, never told as a saved value that
// cannot work, and Done closes the window at the first press.
void TestWinKey::aCWSpeedTheDeviceCannotTakeNeverBlocksTheWindow()
{
    QFETCH(QString, how);
    QFETCH(QString, shown);
    keying::CWFrm* cw = form->childWindows().cwFrm();
    FakeWinKey& device = newDevice();
    if (how == "saved") {
        // A CW file is written with speed 100 and the speed is then set back to 13, so LoadCWFile
        // must read 100 back; it also reads the device as the keying type.
        cw->settings().setCWSpeed("100");
        fx->writeFile("cw.txt", keying::writeCWFile(cw->settings(), keying::kKeyingWinKey));
        cw->settings().setCWSpeed("13");
        keying::LoadCWFile(*form);
        QCOMPARE(cw->settings().CWSpeed(), QString("100"));
        QCOMPARE(keying::cwSendState().KeyingType, uint8_t(keying::kKeyingWinKey));
    } else {
        cw->settings().setCWSpeed("99");
        click("cmdOpenWinkey");
        QVERIFY(keying::winKeyState().WKOpen > 0);
        keying::cwSendState().KeyingType = keying::kKeyingWinKey;
        device.forget();
        cw->show();
        cw->activateWindow();
        QVERIFY(QTest::qWaitFor([cw] { return QApplication::activeWindow() == cw; }));
        // Command2 is Faster; from 99 it takes the CW speed to 100.
        QTest::mouseClick(cw->findChild<QPushButton*>("Command2"), Qt::LeftButton);
        QCOMPARE(cw->settings().CWSpeed(), QString("100"));
        cw->hide();
    }
    QCOMPARE(fx->prompts.messageTexts(), QStringList {});
    QCOMPARE(device.commands(), QStringList {});
    QVERIFY(showActive());
    // The box shows 18 in the saved case and 99 in the Faster case, never the CW speed of 100.
    QCOMPARE(text("txtWKWPM"), shown);

    QTest::mouseClick(control<QPushButton>("cmdDone"), Qt::LeftButton);
    // A single press must close the window, with no message and nothing sent.
    QTRY_VERIFY2(!window()->isVisible(), "one press of Done closes the window");
    QCOMPARE(fx->prompts.messageTexts(), QStringList {});
    QCOMPARE(device.commands(), QStringList {});
    keying::WinKeyFileValues v;
    // WK.txt stores the shown speed, not the CW speed.
    QVERIFY(keying::readWinKeyFile(testing::readBytes(dataDir + "/WK.txt"), v));
    QCOMPARE(v.wpm, shown);
}

void TestWinKey::aPortTakenByAnActionIsThePortUsed_data()
{
    // The button is pressed by a screen reader while the focus stays in the port box.
    QTest::addColumn<QString>("button"); // pressed by a screen reader
    QTest::newRow("Open") << "cmdOpenWinkey";
    QTest::newRow("Done") << "cmdDone";
}

// The operator types the device's port over the one shown and a screen
// reader presses a button where the focus is, in the box: the button's
// action uses the port he typed.
void TestWinKey::aPortTakenByAnActionIsThePortUsed()
{
    QFETCH(QString, button);
    // WKPort starts at 3, so only the typed 7 can lead to the device on kPort.
    keying::winKeyState().WKPort = 3;
    FakeWinKey& device = newDevice();
    QVERIFY(showActive());
    QLineEdit* port = control<QLineEdit>("txtWKComPort");
    QTest::mouseClick(port, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), port);
    port->selectAll();
    testing::typeKeys(window()->windowHandle(), QString::number(kPort));

    // The press does not move the focus out of the box, so the typed port has not been left when
    // the action runs.
    QVERIFY(testing::pressAsScreenReader(control<QPushButton>(button)));

    if (button == "cmdOpenWinkey") {
        // Open must use the typed port: it succeeds with no message and sends host open.
        QTRY_COMPARE(caption("lblOpenStatus"), QString("WK Success!"));
        QCOMPARE(fx->prompts.messageTexts(), QStringList {});
        QVERIFY(device.commands().contains("host open"));
    } else {
        // Done must write the typed port to WK.txt.
        QTRY_VERIFY(!window()->isVisible());
        keying::WinKeyFileValues v;
        QVERIFY(keying::readWinKeyFile(testing::readBytes(dataDir + "/WK.txt"), v));
        QCOMPARE(int(v.port), kPort);
    }
    QCOMPARE(int(keying::winKeyState().WKPort), kPort);
    QCOMPARE(port->text(), QString::number(kPort));
}

void TestWinKey::refusedValuesAreNeverSaved_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    // Port is taken from 0 to 255, and an emptied port is taken as 0, for none. For refused rows
    // kept is empty and unused, since the box goes back to its earlier text.
    QTest::addColumn<QString>("refusal"); // empty: the value is taken
    QTest::addColumn<QString>("kept"); // what the box holds once left
    const QString port = "Com Port must be a whole number from 0 (none) to 255.";
    const QString wpm = "WPM must be a number from 0 to 99.";
    const QString weight = "Weight must be a number from 0 to 99.";
    const QString leadIn = "Lead In must be a number from 0 to 255 (10 ms each).";
    const QString tail = "Tail must be a number from 0 to 255 (10 ms each).";
    const QString ratio = "Ratio must be a number from 32 to 67.";
    QTest::newRow("port 300") << "txtWKComPort"
                              << "300" << port << "";
    QTest::newRow("port 70000") << "txtWKComPort"
                                << "70000" << port << "";
    QTest::newRow("port emptied: none") << "txtWKComPort"
                                        << "" << QString() << "0";
    QTest::newRow("port 4") << "txtWKComPort"
                            << "4" << QString() << "4";
    QTest::newRow("port 255, the highest its word allows") << "txtWKComPort"
                                                           << "255" << QString() << "255";
    QTest::newRow("port 256") << "txtWKComPort"
                              << "256" << port << "";
    QTest::newRow("speed 150") << "txtWKWPM"
                               << "150" << wpm << "";
    QTest::newRow("speed emptied") << "txtWKWPM"
                                   << "" << wpm << "";
    QTest::newRow("speed 25") << "txtWKWPM"
                              << "25" << QString() << "25";
    QTest::newRow("weight 100") << "txtWeight"
                                << "100" << weight << "";
    QTest::newRow("weight emptied") << "txtWeight"
                                    << "" << weight << "";
    QTest::newRow("weight 60") << "txtWeight"
                               << "60" << QString() << "60";
    QTest::newRow("lead-in 300") << "txtLeadIn"
                                 << "300" << leadIn << "";
    QTest::newRow("lead-in emptied") << "txtLeadIn"
                                     << "" << leadIn << "";
    QTest::newRow("lead-in 5") << "txtLeadIn"
                               << "5" << QString() << "5";
    QTest::newRow("tail 256") << "txtTail"
                              << "256" << tail << "";
    QTest::newRow("tail emptied") << "txtTail"
                                  << "" << tail << "";
    QTest::newRow("tail 3") << "txtTail"
                            << "3" << QString() << "3";
    QTest::newRow("ratio 31") << "txtRatio"
                              << "31" << ratio << "";
    QTest::newRow("ratio 68") << "txtRatio"
                              << "68" << ratio << "";
    QTest::newRow("ratio emptied") << "txtRatio"
                                   << "" << ratio << "";
    QTest::newRow("ratio 40") << "txtRatio"
                              << "40" << QString() << "40";
}

void TestWinKey::refusedValuesAreNeverSaved()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    QFETCH(QString, kept);
    const QString path = dataDir + "/WK.txt";
    // A WK.txt whose port is 7 and whose values differ from the design, so an earlier value can be
    // told from a default; the CW speed is set to 22 to match its speed line.
    const QByteArray saved("7\r\n\"22\"\r\n\"45\"\r\n\"2\"\r\n\"1\"\r\n\"48\"\r\n6\r\n0\r\n");
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(saved);
    }
    form->childWindows().cwFrm()->settings().setCWSpeed("22");
    QVERIFY(showActive());
    QLineEdit* edit = control<QLineEdit>(box);
    // The text loaded from the file, which a refused value must bring back.
    const QString earlier = edit->text();

    QTest::mouseClick(edit, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    edit->selectAll();
    testing::typeKeys(window()->windowHandle(), typed.isEmpty() ? QString("{BS}") : typed);
    QCOMPARE(edit->text(), typed);
    QTest::keyClick(window()->windowHandle(), Qt::Key_Tab);

    QCOMPARE(fx->prompts.messageTexts(), refusal.isEmpty() ? QStringList {} : QStringList {refusal});
    if (!refusal.isEmpty())
        QCOMPARE(fx->prompts.records.first().title, QString("Invalid setting."));
    QCOMPARE(edit->text(), refusal.isEmpty() ? kept : earlier);
    // WKPort changes only when a port is taken; otherwise it stays kPort.
    QCOMPARE(
        int(keying::winKeyState().WKPort), box == "txtWKComPort" && refusal.isEmpty() ? kept.toInt() : kPort);
    click("cmdDone");
    QVERIFY(!window()->isVisible());
    if (!refusal.isEmpty()) {
        // After a refusal, Done leaves the file byte for byte as it was saved.
        QCOMPARE(testing::readBytes(path), saved);
        return;
    }
    keying::WinKeyFileValues v;
    QVERIFY(keying::readWinKeyFile(testing::readBytes(path), v));
    // Otherwise, the file's field for the box is read back and must equal kept.
    const QString stored = box == "txtWKComPort" ? QString::number(v.port)
        : box == "txtWKWPM"                      ? v.wpm
        : box == "txtWeight"                     ? v.weight
        : box == "txtLeadIn"                     ? v.leadIn
        : box == "txtTail"                       ? v.tail
                                                 : v.ratio;
    QCOMPARE(stored, kept);
}

void TestWinKey::boxesTakeDigitsOnly()
{
    QVERIFY(showActive());
    QLineEdit* port = control<QLineEdit>("txtWKComPort");
    port->setFocus();
    port->clear();
    // Letters, the minus and the point are dropped as they are typed; only the digits 1 and 2
    // stay.
    testing::typeKeys(window()->windowHandle(), "a1-b2.");
    QCOMPARE(port->text(), QString("12"));
    QTest::keyClick(window()->windowHandle(), Qt::Key_Backspace);
    QCOMPARE(port->text(), QString("1"));

    // A port that no byte holds is refused: the port found in the box is
    // back, and stays the port.
    port->selectAll();
    testing::typeKeys(window()->windowHandle(), "300");
    QTest::keyClick(window()->windowHandle(), Qt::Key_Tab);
    QCOMPARE(int(keying::winKeyState().WKPort), kPort);
    QCOMPARE(port->text(), QString::number(kPort));
    QCOMPARE(
        fx->prompts.messageTexts(), QStringList {"Com Port must be a whole number from 0 (none) to 255."});
    port->setFocus();
    port->selectAll();
    testing::typeKeys(window()->windowHandle(), "{BS}");
    QTest::keyClick(window()->windowHandle(), Qt::Key_Tab);
    // An emptied port is taken as none and shown as 0.
    QCOMPARE(port->text(), QString("0"));
    port->setFocus();
    port->selectAll();
    testing::typeKeys(window()->windowHandle(), "4");
    QTest::keyClick(window()->windowHandle(), Qt::Key_Tab);
    // 4 is taken and becomes WKPort.
    QCOMPARE(int(keying::winKeyState().WKPort), 4);
}

void TestWinKey::optionsStoreTheirByteAndResend()
{
    // Closed: the byte is kept, nothing is sent.
    control<QRadioButton>("optUltimatic")->click();
    // optUltimatic stores 0x20 as WKMode, which the later resend shows as mode 32.
    QCOMPARE(int(keying::winKeyState().WKMode), 0x20);

    FakeWinKey& device = newDevice();
    click("cmdOpenWinkey");
    device.forget();
    // Changing an option on the open device resends the whole group of settings, with pins 5 for
    // optPTT and the mode stored before opening.
    control<QRadioButton>("optPTT")->click();
    QCOMPARE(int(keying::winKeyState().WKPinCfg), 5);
    QCOMPARE(device.commands(),
        QStringList({"wpm 13", "weight 50", "leadtail 0 0", "ratio 50", "pins 5", "mode 32"}));
}

void TestWinKey::closingAndUnloadingCloseTheDevice()
{
    {
        FakeWinKey& device = newDevice();
        click("cmdOpenWinkey");
        device.forget();
        // Close sends host close, resets both captions and sets WKOpen to 0.
        click("cmdCloseWinkey");
        QCOMPARE(device.commands(), QStringList({"host close"}));
        QCOMPARE(caption("lblOpenStatus"), QString("Closed"));
        QCOMPARE(caption("lblVersion"), QString("Version #"));
        QCOMPARE(int(keying::winKeyState().WKOpen), 0);
    }
    {
        // The voice keyer takes the port through the keyer ports.
        FakeWinKey& device = newDevice();
        click("cmdOpenWinkey");
        device.forget();
        form->keyerPorts().close(logbook::KeyerPort::WinKey);
        QCOMPARE(device.commands(), QStringList({"host close"}));
        QCOMPARE(int(keying::winKeyState().WKOpen), 0);
    }
    FakeWinKey& device = newDevice();
    click("cmdOpenWinkey");
    device.forget();
    // Unloading the window also sends host close.
    form->unloadWindow("frmWinKey");
    QCOMPARE(device.commands(), QStringList({"host close"}));
    QCOMPARE(int(keying::winKeyState().WKOpen), 0);
}

void TestWinKey::doneWritesTheFile()
{
    keying::winKeyState().WKPort = 5;
    QVERIFY(showActive());
    // setText changes the box without the focus leaving it, so the speed reaches the file only
    // through Done.
    control<QLineEdit>("txtWKWPM")->setText("18");
    // Escape does not leave this window.
    QTest::keyClick(window()->windowHandle(), Qt::Key_Escape);
    QVERIFY2(window()->isVisible(), "only Done leaves the window");
    click("cmdDone");
    QVERIFY(!window()->isVisible());
    // Eight CRLF lines: the port, then speed, weight, lead-in, tail and ratio in quotes, then pins
    // 6 and mode 0 bare.
    QCOMPARE(testing::readBytes(dataDir + "/WK.txt"),
        QByteArray("5\r\n\"18\"\r\n\"50\"\r\n\"0\"\r\n\"0\"\r\n\"50\"\r\n6\r\n0\r\n"));

    QCOMPARE(fx->prompts.records.size(), 0);

    // A data folder that cannot be written to: the window hides all the
    // same, and the operator is told that the settings were not kept.
    start::folders().DataDir = fx->dir.filePath("missing/folder");
    window()->show();
    click("cmdDone");
    QVERIFY(!window()->isVisible());
    QCOMPARE(fx->prompts.messageTexts(),
        QStringList {"The WinKey settings could not be saved to WK.txt.  They stay in use until you exit."});
    QCOMPARE(fx->prompts.records.first().title, QString("WinKey settings not saved."));
}

void TestWinKey::loadReadsTheFile_data()
{
    QTest::addColumn<QByteArray>("file"); // "-" for no file
    QTest::addColumn<QStringList>("boxes"); // port, WPM, weight, lead-in, tail, ratio
    QTest::addColumn<QString>("pinOption");
    QTest::addColumn<QString>("modeOption");
    QTest::addColumn<QStringList>("told"); // what cannot work, told once as the window loads
    // The six box lines with port 9 and no option lines; the other rows add pins and mode lines to
    // it. The WPM box shows the CW speed of 13 in every row, whatever the file's speed line says.
    const QByteArray six = "9\r\n\"20\"\r\n\"60\"\r\n\"3\"\r\n\"4\"\r\n\"45\"\r\n";
    QTest::newRow("no file: the defaults and the CW speed")
        << QByteArray("-") << QStringList {"0", "13", "50", "0", "0", "50"} << "optTone"
        << "optIambicB" << QStringList {};
    // Pins 5 selects optPTT and mode 48 selects optBug.
    QTest::newRow("all eight lines") << six + "5\r\n48\r\n"
                                     << QStringList {"9", "13", "60", "3", "4", "45"} << "optPTT"
                                     << "optBug" << QStringList {};
    QTest::newRow("six lines: Tone and Iambic B stay")
        << six << QStringList {"9", "13", "60", "3", "4", "45"} << "optTone"
        << "optIambicB" << QStringList {};
    // Pins 8 selects optKey5Out3Off; with no mode line, optIambicB stays.
    QTest::newRow("seven lines: the pins only")
        << six + "8\r\n"
        << QStringList {"9", "13", "60", "3", "4", "45"} << "optKey5Out3Off"
        << "optIambicB" << QStringList {};
    // Pins 4 selects optKey5Off3Out; mode 7 matches no option, so optIambicB stays.
    QTest::newRow("a mode no option has: the design's stays")
        << six + "4\r\n7\r\n"
        << QStringList {"9", "13", "60", "3", "4", "45"} << "optKey5Off3Out"
        << "optIambicB" << QStringList {};
    // Short: what was read stays, the rest keeps its design text; the
    // speed, the port and the options show what is in use.
    QTest::newRow("three lines") << QByteArray("9\r\n\"20\"\r\n\"60\"\r\n")
                                 << QStringList {"9", "13", "60", "0", "0", "50"} << "optTone"
                                 << "optIambicB" << QStringList {};
    // A port line above 255 makes the whole file unread, so every box keeps its default and the
    // port stays 0.
    QTest::newRow("a port above 255: nothing read")
        << QByteArray("300\r\n\"20\"\r\n\"60\"\r\n\"3\"\r\n\"4\"\r\n\"45\"\r\n")
        << QStringList {"0", "13", "50", "0", "0", "50"} << "optTone"
        << "optIambicB" << QStringList {};
    // An unreadable mode line still leaves the pins before it read.
    QTest::newRow("a mode that cannot be read: the pins read before it")
        << six + "5\r\nabc\r\n"
        << QStringList {"9", "13", "60", "3", "4", "45"} << "optPTT"
        << "optIambicB" << QStringList {};
    QTest::newRow("each at its edge, as the window saves them")
        << QByteArray("255\r\n\"99\"\r\n\"99\"\r\n\"255\"\r\n\"255\"\r\n\"67\"\r\n5\r\n48\r\n")
        << QStringList {"255", "13", "99", "255", "255", "67"} << "optPTT"
        << "optBug" << QStringList {};
    // Pins 8 and mode 16 select optKey5Out3Off and optIambicA.
    QTest::newRow("the other edges") << QByteArray(
        "0\r\n\"0\"\r\n\"0\"\r\n\"0\"\r\n\"0\"\r\n\"32\"\r\n8\r\n16\r\n")
                                     << QStringList {"0", "13", "0", "0", "0", "32"} << "optKey5Out3Off"
                                     << "optIambicA" << QStringList {};
    // Values that cannot work are shown as saved and told in one message, in box order.
    QTest::newRow("values by hand that cannot work: told, and kept")
        << QByteArray("9\r\n\"20\"\r\n\"abc\"\r\n\"3\"\r\n\"\"\r\n\"80\"\r\n")
        << QStringList {"9", "13", "abc", "3", "", "80"} << "optTone"
        << "optIambicB"
        << QStringList {"Weight must be a number from 0 to 99.",
               "Tail must be a number from 0 to 255 (10 ms each).", "Ratio must be a number from 32 to 67."};
}

void TestWinKey::loadReadsTheFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, boxes);
    QFETCH(QString, pinOption);
    QFETCH(QString, modeOption);
    QFETCH(QStringList, told);
    // WKPort starts at 0, so any other port shown comes from the file.
    keying::winKeyState().WKPort = 0;
    if (file != "-")
        fx->writeFile("data/WK.txt", file);
    // Loading the window reads the file and shows at most one message.
    window();
    QCOMPARE(fx->prompts.messageTexts(),
        told.isEmpty()
            ? QStringList {}
            : QStringList {"The WinKey settings hold values that cannot work.  They are kept as saved "
                           "until you change them.\n\n"
                + told.join('\n')});

    QStringList shown;
    for (const char* box : {"txtWKComPort", "txtWKWPM", "txtWeight", "txtLeadIn", "txtTail", "txtRatio"})
        shown << text(box);
    QCOMPARE(shown, boxes);
    QVERIFY(control<QRadioButton>(pinOption)->isChecked());
    QVERIFY(control<QRadioButton>(modeOption)->isChecked());
}

void TestWinKey::savedValuesThatCannotWorkAreNeverSentNorStored()
{
    const QByteArray port = QByteArray::number(kPort);
    const QByteArray saved(port + "\r\n\"22\"\r\n\"abc\"\r\n\"2\"\r\n\"1\"\r\n\"80\"\r\n6\r\n0\r\n");
    fx->writeFile("data/WK.txt", saved);
    form->childWindows().cwFrm()->settings().setCWSpeed("22");
    FakeWinKey& device = newDevice();
    window();
    // Loading shows one message, about the weight and the ratio.
    QCOMPARE(fx->prompts.records.size(), 1);

    // Opened, the device keeps its own weight and ratio: nothing is put in
    // their place, in the device or in the boxes.
    QVERIFY(showActive());
    click("cmdOpenWinkey");
    QVERIFY(keying::winKeyState().WKOpen > 0);
    const QStringList sent = device.commands();
    // Opening sends the speed and the lead-in and tail, but no weight or ratio command.
    QVERIFY2(sent.contains("wpm 22"), qPrintable(sent.join(", ")));
    QVERIFY2(sent.contains("leadtail 2 1"), qPrintable(sent.join(", ")));
    for (const QString& c : sent)
        QVERIFY2(!c.startsWith("weight") && !c.startsWith("ratio"), qPrintable(c));
    QCOMPARE(text("txtWeight"), QString("abc"));
    QCOMPARE(text("txtRatio"), QString("80"));

    // Done stores neither: the first is told, and the window stays.
    click("cmdDone");
    QVERIFY(window()->isVisible());
    // mid(1) skips the loading message; Done names only the first refused value, the weight.
    QCOMPARE(fx->prompts.messageTexts().mid(1), QStringList {"Weight must be a number from 0 to 99."});
    QCOMPARE(testing::readBytes(dataDir + "/WK.txt"), saved);
    QCOMPARE(text("txtWeight"), QString("abc"));
    // With valid values, Done saves and closes, writing the new weight and ratio into the file.
    control<QLineEdit>("txtWeight")->setText("55");
    control<QLineEdit>("txtRatio")->setText("45");
    click("cmdDone");
    QVERIFY(!window()->isVisible());
    QCOMPARE(testing::readBytes(dataDir + "/WK.txt"),
        port + "\r\n\"22\"\r\n\"55\"\r\n\"2\"\r\n\"1\"\r\n\"45\"\r\n6\r\n0\r\n");
}

void TestWinKey::doneAfterARefusedValueKeepsTheWindowOpen_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Alt+D") << "alt";
    QTest::newRow("a screen reader's press, the focus staying in the box") << "reader";
}

void TestWinKey::doneAfterARefusedValueKeepsTheWindowOpen()
{
    QFETCH(QString, how);
    const QByteArray saved("7\r\n\"22\"\r\n\"45\"\r\n\"2\"\r\n\"1\"\r\n\"48\"\r\n6\r\n0\r\n");
    fx->writeFile("data/WK.txt", saved);
    form->childWindows().cwFrm()->settings().setCWSpeed("22");
    QVERIFY(showActive());
    QLineEdit* ratio = control<QLineEdit>("txtRatio");
    QTest::mouseClick(ratio, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), ratio);
    ratio->selectAll();
    // 80 is typed into the ratio box, and the box is not left.
    testing::typeKeys(window()->windowHandle(), "80");
    const auto done = [&] {
        if (how == "alt")
            QTest::keyClick(window()->windowHandle(), Qt::Key_D, Qt::AltModifier);
        else
            QVERIFY(testing::pressAsScreenReader(control<QPushButton>("cmdDone")));
    };
    done();
    // The operator sees the earlier ratio back before anything is stored.
    QTRY_COMPARE(fx->prompts.messageTexts(), QStringList {"Ratio must be a number from 32 to 67."});
    // QTRY_COMPARE waits for the message; the further 200 ms lets the events still due run before
    // the box and the file are checked.
    QTest::qWait(200);
    QCOMPARE(ratio->text(), QString("48"));
    QVERIFY(window()->isVisible());
    QCOMPARE(testing::readBytes(dataDir + "/WK.txt"), saved);
    // Done again stores what he sees.
    done();
    QTRY_VERIFY(!window()->isVisible());
    // What he sees is the saved 48, so the file stays as it was, and only the one message was ever
    // shown.
    QCOMPARE(testing::readBytes(dataDir + "/WK.txt"), saved);
    QCOMPARE(fx->prompts.records.size(), 1);
}

void TestWinKey::openByAScreenReaderJudgesTheBoxBeingTyped()
{
    FakeWinKey& device = newDevice();
    QVERIFY(showActive());
    QLineEdit* weight = control<QLineEdit>("txtWeight");
    QTest::mouseClick(weight, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), weight);
    weight->selectAll();
    testing::typeKeys(window()->windowHandle(), "150");
    // A screen reader presses Open where the focus is, in the box: the
    // weight is refused before the device is opened with it.
    QVERIFY(testing::pressAsScreenReader(control<QPushButton>("cmdOpenWinkey")));
    QTRY_COMPARE(fx->prompts.messageTexts(), QStringList {"Weight must be a number from 0 to 99."});
    QTest::qWait(200);
    // The weight box is back to 50, nothing is sent and WKOpen stays 0.
    QCOMPARE(weight->text(), QString("50"));
    QCOMPARE(device.commands(), QStringList {});
    QCOMPARE(int(keying::winKeyState().WKOpen), 0);
    // Again, with the earlier weight, it opens.
    QVERIFY(testing::pressAsScreenReader(control<QPushButton>("cmdOpenWinkey")));
    QTRY_VERIFY(keying::winKeyState().WKOpen > 0);
    QVERIFY(device.commands().contains("weight 50"));
}

// A screen reader presses Open with the focus in the speed box he typed 30
// into: the device opens at 30, and Open's move of the focus out of the box
// afterwards sends nothing again.
void TestWinKey::openByAScreenReaderSendsWhatWasTypedOnce()
{
    FakeWinKey& device = newDevice();
    QVERIFY(showActive());
    QVERIFY(testing::typeOver(control<QLineEdit>("txtWKWPM"), "30"));
    QVERIFY(testing::pressAsScreenReader(control<QPushButton>("cmdOpenWinkey")));
    QTRY_VERIFY(keying::winKeyState().WKOpen > 0);
    // Open hands the focus on to Done.
    QTRY_COMPARE(QApplication::focusWidget(), control<QPushButton>("cmdDone"));
    // wpm 30 is sent once among the opening settings; the focus leaving the box afterwards adds no
    // second wpm.
    QCOMPARE(device.commands(),
        QStringList(
            {"echo 85", "host open", "wpm 30", "weight 50", "leadtail 0 0", "ratio 50", "pins 6", "mode 0"}));
    QCOMPARE(fx->prompts.records.size(), 0);
}

void TestWinKey::escInTheMainWindowClearsTheDevice()
{
    FakeWinKey& device = keyingDevice(Keying::StillKeying);
    keying::cwSendState().CWBuffer = "TEST";

    QTest::keyClick(form->windowHandle(), Qt::Key_Escape);

    // Escape in the main window sets WKStatus to 1, sends clear to the device and empties the CW
    // buffer.
    QCOMPARE(keying::winKeyState().WKStatus, 1);
    QCOMPARE(device.commands(), QStringList({"clear"}));
    QCOMPARE(keying::cwSendState().CWBuffer, QString());
}

void TestWinKey::theProgramsEndClearsTheDevice_data()
{
    QTest::addColumn<bool>("closeBox"); // else File > Exit
    QTest::newRow("File > Exit") << false;
    QTest::newRow("the close box") << true;
}

void TestWinKey::theProgramsEndClearsTheDevice()
{
    QFETCH(bool, closeBox);
    // The device still keys a message it was handed when the program ends:
    // it drops the rest before the program lets go of it.
    FakeWinKey& device = keyingDevice(Keying::StillKeying);

    if (closeBox)
        QVERIFY(form->close());
    else
        form->findChild<QAction*>("mnuExit")->trigger();

    // clear comes before host close, so the device drops the rest before the program lets go of
    // it.
    QCOMPARE(device.commands(), QStringList({"clear", "host close"}));
    QCOMPARE(int(keying::winKeyState().WKOpen), 0);
}

void TestWinKey::theRepeatWaitsForTheDeviceToFinishKeying()
{
    FakeWinKey& device = newDevice();
    click("cmdOpenWinkey");
    settleAtSleeps(device);
    logbook::stationInfo().ContestMode = 0;
    keying::CWFrm* cw = form->childWindows().cwFrm();
    // Message 0 is CQ with a 2 second repeat, and ContestMode is 0.
    cw->settings().setMessageText(0, "CQ");
    cw->setRepeatSeconds("2");
    keying::cwSendState().KeyingType = keying::kKeyingWinKey;
    // The device takes the message and keys it: busy until it says it is
    // done, a few looks later.
    device.report(FakeWinKey::kBusy);
    testing::RecordedYields yields;
    bool startedWhileKeying = false;
    bool done = false;
    // At each yield, notes whether the repeat timer runs while the device is still busy; at the
    // third yield the device reports idle.
    yields.meanwhile = [&] {
        if (!done && cw->tmrRepeat->isEnabled())
            startedWhileKeying = true;
        if (yields.doEvents == 3) {
            device.report(FakeWinKey::kIdle);
            done = true;
        }
    };

    int key = 112;
    cw->FKeyCW(key);

    QCOMPARE(device.characters(), QList<int>({'C', 'Q'}));
    QVERIFY2(!startedWhileKeying, "the repeat's silence began while the device was still keying");
    QVERIFY(yields.doEvents >= 3);
    // The repeat timer runs only once the device is idle, and CWRepeat is 1.
    QVERIFY(cw->tmrRepeat->isEnabled());
    QCOMPARE(keying::cwSendState().CWRepeat, uint8_t(1));
}

// ---- code practice on the device ----------------------------------------------------------

void TestWinKey::codePracticeKeysTheWholeText()
{
    FakeWinKey& device = keyingDevice(Keying::SettlingAtSleeps);
    // A practice window on the CW window, owned by this test and destroyed when the test ends.
    keying::frmCodePractice practice(*form->childWindows().cwFrm());
    practice.show();
    practice.Text1->setPlainText("ABC");

    QTest::mouseClick(practice.findChild<QPushButton*>("Command3"), Qt::LeftButton);

    // The device keys each character itself: every one is handed over, not
    // only the first.
    QVERIFY(QTest::qWaitFor([&] { return device.characters() == codesOf("ABC"); }));
    QCOMPARE(practice.Text2->toPlainText(), QString("ABC"));
    // Text2 echoes the keyed text, and the cursor in Text1 ends after the third character.
    QCOMPARE(practice.Text1->textCursor().position(), 3);
    QCOMPARE(keying::cwSendState().CWBuffer, QString());
    QCOMPARE(fx->prompts.records.size(), 0);
}

void TestWinKey::codePracticeStopClearsTheDevice_data()
{
    QTest::addColumn<bool>("closing");
    QTest::newRow("Stop") << false;
    QTest::newRow("closing the window") << true;
}

void TestWinKey::codePracticeStopClearsTheDevice()
{
    QFETCH(bool, closing);
    FakeWinKey& device = keyingDevice(Keying::SettlingAtSleeps);
    keying::frmCodePractice practice(*form->childWindows().cwFrm());
    practice.show();
    practice.Text1->setPlainText("ABCDEF");
    // The device's buffer fills after "B"; the operator stops while the
    // sending waits for room.
    device.fullAfter('B');
    testing::RecordedYields yields;
    // Only at the first yield, while the sender waits for room after B, the operator stops or
    // closes the window.
    yields.meanwhile = [&] {
        if (yields.doEvents != 1)
            return;
        if (closing)
            practice.close();
        else
            practice.findChild<QPushButton*>("Command4")->click();
    };

    // Command3_Click is called directly, as a press of Command3 would.
    practice.Command3_Click();
    QVERIFY(QTest::qWaitFor([&] { return device.commands().contains("clear"); }));
    // Nothing more follows once the sending has had its turn again.
    QTest::qWait(50);

    // A and B, then clear, and nothing after it; the window stays visible only when Stop was used.
    QCOMPARE(device.commands(), QStringList({"char 65", "char 66", "clear"}));
    QCOMPARE(keying::cwSendState().CWBuffer, QString());
    QCOMPARE(practice.isVisible(), !closing);
}

void TestWinKey::codePracticeWithoutADeviceToldOnce()
{
    // A device that never echoes, so every opening fails.
    newDevice(FakeWinKey::Answers {.echo = false});
    keying::cwSendState().KeyingType = keying::kKeyingWinKey;
    keying::frmCodePractice practice(*form->childWindows().cwFrm());
    practice.show();
    practice.Text1->setPlainText("ABC");

    practice.Command3_Click();
    QTest::qWait(50);

    // Each character would only meet the same silent device again.
    QCOMPARE(fx->prompts.messageTexts(), QStringList({noDeviceText(kPort)}));
    // The sending ended after the first character failed to open the device: Text2 holds only A,
    // and one message was shown.
    QCOMPARE(practice.Text2->toPlainText(), QString("A"));
    QCOMPARE(keying::cwSendState().CWBuffer, QString());
}

QTEST_MAIN(TestWinKey)
#include "tst_winkey.moc"
