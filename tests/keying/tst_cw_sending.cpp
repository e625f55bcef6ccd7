// Sending the CW messages from the real main window: the function keys, the
// macros, a key that replaces the message being sent, typing, Backspace and
// Esc while it is keyed, the F1 repeat, the remaining text on the message
// line and the WinKey path. The messages are keyed by the keying thread, as
// the program keys them; the keying port is a recording double and the
// clock a fake (one the test holds and lets go where the operator acts in
// the middle of a message), so that what the line keyed is read back as
// text.

#include "keying/cw_sending.h"
#include "keying/cw_settings.h"
#include "keying/cw_window.h"
#include "keying/keying_state.h"
#include "log/main_window.h"
#include "log/records.h"
#include "mainwin/child_windows.h"
#include "mainwin/form1.h"
#include "platform/timer.h"
#include "support/call_log.h"
#include "support/fakes.h"
#include "support/key_typing.h"
#include "support/main_window_test.h"
#include "support/modal_closer.h"
#include "support/morse_reading.h"
#include "support/port_fakes.h"
#include "support/stepped_clock.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <memory>

namespace {
// 20 words per minute.
constexpr double kUnitMs = 60;
// The line the message line is left showing at the end of a message when keyboard CW is on;
// remainingTextOnTheMessageLine expects it as the last line of its keyboard CW row.
constexpr const char* kKeyboardNotice = "Keyboard CW Mode is on.  Press F12 to exit.";
} // namespace

// Each slot runs between init and cleanup, so it starts from a fresh folder, reset keying state
// and new fake serial ports and timers. What was keyed is always read back from the DTR line of
// the first serial port the fakes made.
class TestCWSending : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    // The fakes are made before the window is shown; comm() and repeatTimer() only see what these
    // fakes recorded.
    void init();
    void cleanup();

    void macros_data();
    void macros();
    void functionKeySendsItsMessage_data();
    void functionKeySendsItsMessage();
    void nothingIsSentWithoutKeyingOrMessage_data();
    void nothingIsSentWithoutKeyingOrMessage();
    void aNewKeyReplacesTheMessageAtACharacterBoundary();
    void typingAndBackspaceWhileAMessageIsKeyed_data();
    void typingAndBackspaceWhileAMessageIsKeyed();
    void escEndsTheMessageAfterItsCharacter();
    void aChangeOfSpeedReachesTheMessageBeingKeyed();
    void remainingTextOnTheMessageLine_data();
    void remainingTextOnTheMessageLine();
    void exclamationLogsWhereTheKeyingReachesIt();
    void f1Repeats();
    void repeatNeedsAnInterval_data();
    void repeatNeedsAnInterval();
    void winKeyGetsTheBufferAfterTheLogging_data();
    void winKeyGetsTheBufferAfterTheLogging();
    void repeatIntervals_data();
    void repeatIntervals();
    void aPortThatCannotBeOpenedIsReportedOncePerMessage_data();
    void aPortThatCannotBeOpenedIsReportedOncePerMessage();

private:
    keying::CWFrm* cw() { return form->childWindows().cwFrm(); }
    keying::CWSettings& settings() { return cw()->settings(); }
    // The click goes to the main window's window handle, as a key the operator presses.
    void press(Qt::Key key) { QTest::keyClick(form->windowHandle(), key); }
    // The DTR line of port 3 at 20 WPM.
    void keyOnDtr()
    {
        // At 20 WPM a unit is kUnitMs, 60 ms, and every timing below is counted in these units.
        logbook::stationInfo().ContestMode = 0;
        settings().setCWSpeed("20");
        settings().setCWPort("3");
        settings().selectKeyingOption(keying::kKeyingDtr);
    }
    // Null until the window has made a serial port; keyed() then gives an empty string instead of
    // reading a port that does not exist.
    testing::FakeSerialPort* comm() const { return ports->made.value(0); }
    QString keyed() const
    {
        // The DTR calls are read as Morse up to the clock's current tick, with 60 ms as the unit,
        // so a stretch still running at the end is counted to now.
        return comm() ? testing::readMorse(comm()->dtr, platform::clock().tickUs(), kUnitMs) : QString();
    }
    // Looked up by its name; null when no timer of that name was made.
    testing::FakeTimer* repeatTimer() const { return timers->find("tmrRepeat"); }

    // Held by pointer so that init can make fresh fakes and cleanup can drop them after closeAll.
    std::unique_ptr<testing::FakeSerialPorts> ports;
    std::unique_ptr<testing::FakeTimers> timers;
};

void TestCWSending::init()
{
    newFolder();
    keying::resetKeyingState();
    ports = std::make_unique<testing::FakeSerialPorts>();
    timers = std::make_unique<testing::FakeTimers>();
    QVERIFY(showWindow());
}

// The windows are closed before the fakes go. The entry state is replaced by a default one so that
// a serial or call set by one slot, such as CurNumber "  123", does not reach the next.
void TestCWSending::cleanup()
{
    closeAll();
    ports.reset();
    timers.reset();
    keying::resetKeyingState();
    logbook::entryState() = logbook::EntryState {};
}

void TestCWSending::macros_data()
{
    // "$" stands for the call, "#" for the serial and "*" for the report, as the rows show.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("rst");
    // rstAfter is rst after the call, because expandMacros may change the report it is given.
    QTest::addColumn<QString>("sent");
    QTest::addColumn<QString>("rstAfter");

    // Blanks around the call and serial are dropped. An empty report with a "*" in the message is
    // sent as 5NN and written back, so rst becomes "5NN".
    QTest::newRow("call and serial without their blanks, report 5NN") << "TU $ # *"
                                                                      << " W1AW "
                                                                      << "  123"
                                                                      << ""
                                                                      << "TU W1AW 123 5NN"
                                                                      << "5NN";
    // Only "$" is replaced, by nothing, so "CQ SS $" gives "CQ SS " with its last blank. The
    // serial goes unused and the empty report stays empty because there is no "*".
    QTest::newRow("no call: the blank before it stays") << "CQ SS $"
                                                        << ""
                                                        << "1"
                                                        << ""
                                                        << "CQ SS "
                                                        << "";
    // Each "*" is sent as 5NN, and the report itself is changed to 5NN.
    QTest::newRow("599 becomes 5NN") << "* *"
                                     << ""
                                     << ""
                                     << "599"
                                     << "5NN 5NN"
                                     << "5NN";
    // Any other report loses its blanks in the message, but rst keeps them.
    QTest::newRow("another report is sent without blanks") << "*"
                                                           << ""
                                                           << ""
                                                           << "5 7 9"
                                                           << "579"
                                                           << "5 7 9";
    // The call is put in before the serial, so the "#" it brings in is replaced too: "$ #" with
    // call "A#B" and serial "12" gives "A12B 12".
    QTest::newRow("a # inside the call is still the serial") << "$ #"
                                                             << "A#B"
                                                             << "12"
                                                             << ""
                                                             << "A12B 12"
                                                             << "";
    // The "$" inside the serial stays, because the serial is put in after the call and is not
    // expanded again.
    QTest::newRow("a $ inside the serial stays") << "#"
                                                 << "W1AW"
                                                 << "1$"
                                                 << ""
                                                 << "1$"
                                                 << "";
}

void TestCWSending::macros()
{
    QFETCH(QString, message);
    QFETCH(QString, call);
    QFETCH(QString, serial);
    QFETCH(QString, rst);
    QFETCH(QString, sent);
    QFETCH(QString, rstAfter);
    QCOMPARE(keying::expandMacros(message, call, serial, rst), sent);
    // Checked after the expansion, because expandMacros may have written 5NN into it.
    QCOMPARE(rst, rstAfter);
}

void TestCWSending::functionKeySendsItsMessage_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("index");
    // The key's message index is one less than its number: F2 uses 1, F10 uses 9, F11 uses 10.
    QTest::newRow("F2") << Qt::Key_F2 << 1;
    QTest::newRow("F10 sends the tenth message") << Qt::Key_F10 << 9;
    QTest::newRow("F11") << Qt::Key_F11 << 10;
}

void TestCWSending::functionKeySendsItsMessage()
{
    QFETCH(Qt::Key, key);
    QFETCH(int, index);
    keyOnDtr();
    settings().setMessageText(index, "TU $ # *");
    field("txtCall")->setText(" W1AW ");
    // The serial's caption carries blanks before the number.
    logbook::entryState().CurNumber = "  123";

    press(key);
    QVERIFY(testing::waitForMessageEnd());
    // The call and serial are sent without their blanks, and the empty report goes out as 5NN.
    QCOMPARE(keyed(), QString("TU W1AW 123 5NN"));
    const keying::CWSendState& state = keying::cwSendState();
    QCOMPARE(state.CWBuffer, QString());
    QCOMPARE(state.CWSending, uint8_t(0));
    // With no repeat interval set, the message is not repeated.
    QCOMPARE(state.CWRepeat, uint8_t(0));
    // The call and serial are used as they stand, not changed.
    QCOMPARE(logbook::entryState().CurCall, QString(" W1AW "));
    QCOMPARE(logbook::entryState().CurNumber, QString("  123"));
    // Sending a message logs nothing; only a "!" does that.
    QCOMPARE(logbook::contactLog().QSOCount, 0);
}

void TestCWSending::nothingIsSentWithoutKeyingOrMessage_data()
{
    QTest::addColumn<int>("keyingType");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("repeat");
    // Each row leaves something out: keying, the message, or repeat seconds that are a number.
    QTest::newRow("keying None: F1 sends nothing, no repeat") << 0 << "CQ"
                                                              << "10";
    QTest::newRow("an empty message") << 2 << ""
                                      << "0";
    QTest::newRow("repeat seconds that are no number: F1 sends nothing") << 2 << "CQ"
                                                                         << "x";
}

void TestCWSending::nothingIsSentWithoutKeyingOrMessage()
{
    QFETCH(int, keyingType);
    QFETCH(QString, message);
    QFETCH(QString, repeat);
    keyOnDtr();
    // Set after keyOnDtr so that the row's keying type wins over the option keyOnDtr chose.
    keying::cwSendState().KeyingType = uint8_t(keyingType);
    settings().setMessageText(0, message);
    cw()->setRepeatSeconds(repeat);
    // A buffer that is not empty, so that the test can see FKeyCW clears it even when nothing is
    // keyed.
    keying::cwSendState().CWBuffer = "LEFT";

    // Called as the CW strings window calls it, whatever the keying type.
    int key = 112;
    cw()->FKeyCW(key);
    QCOMPARE(keyed(), QString());
    QCOMPARE(fx->clock.nowUs, qint64(0));
    QCOMPARE(keying::cwSendState().CWBuffer, QString());
    QCOMPARE(keying::cwSendState().CWRepeat, uint8_t(0));
    // No repeat is started either, even with "10" seconds in the first row.
    QVERIFY(!repeatTimer()->isEnabled());
}

void TestCWSending::aNewKeyReplacesTheMessageAtACharacterBoundary()
{
    keyOnDtr();
    settings().setMessageText(1, "EEEE");
    settings().setMessageText(2, "TEST");
    testing::SteppedClock& clock = holdKeying();

    press(Qt::Key_F2);
    // The operator presses F3 while F2 keys its second "E" (an "E" is four
    // units).
    clock.allow(qint64(5 * kUnitMs * 1000));
    QVERIFY(clock.waitForSleeper() > 0);
    press(Qt::Key_F3);
    // CWSending stays 1: the new message follows on without the keying stopping in between.
    QCOMPARE(keying::cwSendState().CWSending, uint8_t(1));
    QVERIFY(clock.stepThroughMessage());
    // The second "E" is finished before F3's message takes the place of the two "E"s still
    // waiting.
    QCOMPARE(keyed(), QString("EETEST"));
    QCOMPARE(keying::cwSendState().CWBuffer, QString());
}

void TestCWSending::typingAndBackspaceWhileAMessageIsKeyed_data()
{
    // The other letters are typed, Backspace among them, while "B" is keyed after "A".
    QTest::addColumn<QString>("typed"); // while "B" is keyed after "A"
    QTest::addColumn<QString>("sent");
    QTest::newRow("typed on: added at the end") << "C"
                                                << "ABC";
    QTest::newRow("Backspace takes the last one not yet keyed") << "CD{BS}"
                                                                << "ABC";
    // The first Backspace takes "C"; the second cannot take "B", which is being keyed, so "T"
    // follows "AB".
    QTest::newRow("Backspace cannot take back what is being keyed") << "C{BS}{BS}T"
                                                                    << "ABT";
}

void TestCWSending::typingAndBackspaceWhileAMessageIsKeyed()
{
    QFETCH(QString, typed);
    QFETCH(QString, sent);
    keyOnDtr();
    // With keyboard CW on, typed letters go into the message as they are typed.
    keying::cwSendState().KeyboardCW = 1;
    testing::SteppedClock& clock = holdKeying();

    // "A" (eight units) is keyed, then the thread takes "B" and holds in its
    // first element; the operator types on before the windows have taken in
    // that the thread took it.
    testing::typeKeys(form->windowHandle(), "AB");
    // "A" is eight units: dot 1, gap 1, dash 3, then the 3 units between characters. That is 480
    // ms.
    clock.allow(qint64(8 * kUnitMs * 1000));
    // A sleep past 480 ms shows the thread has taken "B" and holds in its first element.
    QVERIFY(clock.waitForSleeper() > qint64(8 * kUnitMs * 1000));
    // Each {BS} becomes the single character "<" so that the keys can be typed one character at a
    // time.
    const QString keys = QString(typed).replace("{BS}", "<");
    for (QChar c : keys) {
        if (c == '<')
            QTest::keyClick(form->windowHandle(), Qt::Key_Backspace);
        else
            QTest::keyClick(form->windowHandle(), c.toLatin1());
    }
    QVERIFY(clock.stepThroughMessage());
    QCOMPARE(keyed(), sent);
    QCOMPARE(keying::cwSendState().CWBuffer, QString());
}

void TestCWSending::escEndsTheMessageAfterItsCharacter()
{
    keyOnDtr();
    settings().setMessageText(0, "CQ TEST");
    field("txtCall")->setText("W1AW");
    testing::SteppedClock& clock = holdKeying();

    press(Qt::Key_F1);
    QVERIFY(clock.waitForSleeper() > 0);
    // Esc comes while the thread sleeps in the first element of the "C".
    press(Qt::Key_Escape);
    QVERIFY(clock.stepThroughMessage());
    // The "C" ends whole; the entry row is left as it is.
    QCOMPARE(keyed(), QString("C"));
    QCOMPARE(field("txtCall")->text(), QString("W1AW"));
    QCOMPARE(keying::cwSendState().CWBuffer, QString());
}

void TestCWSending::aChangeOfSpeedReachesTheMessageBeingKeyed()
{
    keyOnDtr();
    settings().setMessageText(1, "TT");
    testing::SteppedClock& clock = holdKeying();

    // Nothing else keys on the line, so the two "T"s are its only changes.
    press(Qt::Key_F2);
    // The operator turns the speed up to 40 WPM while the first "T" is keyed.
    clock.allow(qint64(kUnitMs * 1000 / 2));
    QVERIFY(clock.waitForSleeper() > 0);
    settings().setCWSpeed("40");
    QVERIFY(clock.stepThroughMessage());
    const QList<double> changes = testing::changeTimes(comm()->dtr);
    // Four changes: up and down for each "T".
    QCOMPARE(changes.size(), 4);
    // The second "T" is three units of 30 ms.
    QCOMPARE(changes.at(3) - changes.at(2), 3 * kUnitMs / 2);
}

void TestCWSending::remainingTextOnTheMessageLine_data()
{
    QTest::addColumn<bool>("show");
    QTest::addColumn<int>("keyboardCW");
    QTest::addColumn<QStringList>("lines"); // as the keying goes on, then at the end

    // The lines run "BC" and "C" as characters are taken, then empty; the last entry is what the
    // line shows at the end.
    QTest::newRow("shown, cleared at the end") << true << 0 << QStringList {"BC", "C", "", ""};
    QTest::newRow("keyboard CW: the notice at the end")
        << true << 1 << QStringList {"BC", "C", "", kKeyboardNotice};
    // With the text not shown, the line keeps "before" throughout, and still after the message.
    QTest::newRow("not shown: the line is left alone") << false << 0 << QStringList {"before", "before"};
}

void TestCWSending::remainingTextOnTheMessageLine()
{
    QFETCH(bool, show);
    QFETCH(int, keyboardCW);
    QFETCH(QStringList, lines);
    keyOnDtr();
    settings().setShowRemaining(show);
    keying::cwSendState().KeyboardCW = uint8_t(keyboardCW);
    label("lblDialog")->setText("before");
    testing::SteppedClock& clock = holdKeying();

    // An empty buffer only ends the message, so the line shows at once what a message leaves at
    // its end.
    cw()->LoopThroughCWBuffer(); // an empty buffer: only the closing line
    QCOMPARE(label("lblDialog")->text(), lines.last());
    // Put back so that the "not shown" row can tell that the message left the line alone.
    label("lblDialog")->setText("before");
    keying::cwSendState().CWBuffer = "ABC";
    cw()->LoopThroughCWBuffer();
    QStringList seen;
    // A step adds the line only when it has changed since the last look, so repeated steps do not
    // fill the list.
    const auto look = [&] {
        const QString now = label("lblDialog")->text();
        if (seen.isEmpty() || seen.last() != now)
            seen << now;
    };
    QVERIFY(clock.stepThroughMessage(look));
    // The line is read once more after the end, whatever it was last: hence the row's two empty
    // lines.
    seen << label("lblDialog")->text();
    QCOMPARE(seen, lines);
    QCOMPARE(keyed(), QString("ABC"));
}

void TestCWSending::exclamationLogsWhereTheKeyingReachesIt()
{
    keyOnDtr();
    settings().setMessageText(0, "TU !EE");
    field("txtCall")->setText("W1AW");
    testing::SteppedClock& clock = holdKeying();
    testing::CallLog log;
    QString keyedWhenLogged;
    bool keyingWhenLogged = false;
    // The watcher notes what had been keyed, and whether the keying still ran, each time Mains is
    // called.
    log.watch(form->procedures().Mains, [&] {
        keyedWhenLogged = keyed();
        keyingWhenLogged = keying::cwSendState().CWSending == 1;
    });

    press(Qt::Key_F1);
    QVERIFY(clock.stepThroughMessage());
    // Mains is called once; the "!" itself is never keyed.
    QCOMPARE(log.calls, QStringList {"Mains"});
    // Logged once "TU " is out, while the keying goes on.
    QVERIFY2(keyedWhenLogged.startsWith("TU "), qPrintable(keyedWhenLogged));
    QVERIFY(keyingWhenLogged);
    // Nothing but the "!" is dropped from "TU !EE".
    QCOMPARE(keyed(), QString("TU EE"));
}

void TestCWSending::f1Repeats()
{
    keyOnDtr();
    settings().setMessageText(0, "CQ");
    cw()->setRepeatSeconds("10");
    testing::FakeTimer* timer = repeatTimer();
    QVERIFY(timer);
    // "10" seconds gives the timer 10000 ms.
    QCOMPARE(timer->interval(), 10000);

    press(Qt::Key_F1);
    QVERIFY(testing::waitForMessageEnd());
    QCOMPARE(keyed(), QString("CQ"));
    QCOMPARE(keying::cwSendState().CWRepeat, uint8_t(1));
    // The silence runs from the end of the message.
    QVERIFY(timer->isEnabled());

    for (int round = 0; round < 2; ++round) {
        // The DTR record is cleared each round so that keyed() reads only the message that round
        // sent.
        comm()->dtr.clear();
        // The fake clock is moved on the full 10 s before the timer fires, as the silence would
        // take.
        fx->clock.nowUs += 10000000;
        QVERIFY(timer->fire());
        QVERIFY(testing::waitForMessageEnd());
        QCOMPARE(keyed(), QString("CQ"));
        QVERIFY(timer->isEnabled());
    }

    // Any key in the main window ends the cycle.
    press(Qt::Key_A);
    QCOMPARE(keying::cwSendState().CWRepeat, uint8_t(0));
    QVERIFY(!timer->isEnabled());
    comm()->dtr.clear();
    // A disabled timer does not fire, and nothing more is keyed.
    QVERIFY(!timer->fire());
    QVERIFY(testing::waitForMessageEnd());
    QCOMPARE(keyed(), QString());
}

void TestCWSending::repeatNeedsAnInterval_data()
{
    QTest::addColumn<bool>("accepted"); // the window gave the timer its interval
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<int>("repeat");
    QTest::newRow("0 seconds: no repeat") << true << "0" << 0;
    // The settings alone hold the seconds here: the window never set the timer's interval, so the
    // repeat is marked as 1 but the timer never starts.
    QTest::newRow("typed but not yet accepted: no interval, never started") << false << "5" << 1;
}

void TestCWSending::repeatNeedsAnInterval()
{
    QFETCH(bool, accepted);
    QFETCH(QString, seconds);
    QFETCH(int, repeat);
    keyOnDtr();
    settings().setMessageText(0, "CQ");
    if (accepted)
        cw()->setRepeatSeconds(seconds);
    else
        settings().setRepeatSeconds(seconds);
    press(Qt::Key_F1);
    QVERIFY(testing::waitForMessageEnd());
    QCOMPARE(keyed(), QString("CQ"));
    QCOMPARE(keying::cwSendState().CWRepeat, uint8_t(repeat));
    QVERIFY(!repeatTimer()->isEnabled());
}

void TestCWSending::winKeyGetsTheBufferAfterTheLogging_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QStringList>("logged"); // the buffer as the logging saw it
    QTest::newRow("! logs first, once") << "TU ! !"
                                        << "W1AW" << QStringList {"TU ! !"};
    QTest::newRow("no call: nothing logged") << "TU !"
                                             << "" << QStringList {};
    QTest::newRow("no !: nothing logged") << "TU"
                                          << "W1AW" << QStringList {};
}

void TestCWSending::winKeyGetsTheBufferAfterTheLogging()
{
    QFETCH(QString, message);
    QFETCH(QString, call);
    QFETCH(QStringList, logged);
    logbook::stationInfo().ContestMode = 0;
    // WinKey is set directly; there is no serial port, and no speed, on this path.
    keying::cwSendState().KeyingType = keying::kKeyingWinKey;
    settings().setMessageText(0, message);
    cw()->setRepeatSeconds("10");
    field("txtCall")->setText(call);
    label("lblDialog")->setText("before");
    QStringList bufferWhenLogged;
    testing::CallLog log;
    log.watch(form->procedures().Mains, [&] { bufferWhenLogged << keying::cwSendState().CWBuffer; });

    press(Qt::Key_F1);
    // Mains is called at most once, with the whole message still in the buffer: "TU ! !" logs
    // once, not once per "!".
    QCOMPARE(bufferWhenLogged, logged);
    // The device took the whole buffer; the port path's flag and message
    // line are not touched, and the repeat runs from the hand-over.
    QCOMPARE(keying::cwSendState().CWBuffer, QString());
    QCOMPARE(keying::cwSendState().CWSending, uint8_t(0));
    QCOMPARE(label("lblDialog")->text(), QString("before"));
    QVERIFY(repeatTimer()->isEnabled());
    // The hand-over loaded the WinKey window.
    QVERIFY(form->childWindows().loaded("frmWinKey"));
}

void TestCWSending::repeatIntervals_data()
{
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<int>("ms"); // -1: none
    QTest::newRow("whole seconds") << "10" << 10000;
    QTest::newRow("fraction") << "2.5" << 2500;
    // 0.0025 s is 2.5 ms, which rounds to the even 2.
    QTest::newRow("half a millisecond to even") << "0.0025" << 2;
    QTest::newRow("the longest a timer takes") << "65.535" << 65535;
    // 65.536 s is 65536 ms, one more than the longest timer, so no interval is given.
    QTest::newRow("longer") << "65.536" << -1;
    QTest::newRow("negative") << "-1" << -1;
    QTest::newRow("not a number") << "ten" << -1;
}

void TestCWSending::repeatIntervals()
{
    QFETCH(QString, seconds);
    QFETCH(int, ms);
    const std::optional<int> interval = keying::repeatIntervalMs(seconds);
    // An empty result is read as -1 so that it can be compared with the row.
    QCOMPARE(interval.value_or(-1), ms);
}

void TestCWSending::aPortThatCannotBeOpenedIsReportedOncePerMessage_data()
{
    QTest::addColumn<bool>("settingsShown");
    QTest::addColumn<QString>("portPutRight"); // as the operator leaves the window
    QTest::newRow("settings window hidden: shown once to put the port right") << false << "0";
    QTest::newRow("settings window already up") << true << "0";
}

void TestCWSending::aPortThatCannotBeOpenedIsReportedOncePerMessage()
{
    QFETCH(bool, settingsShown);
    QFETCH(QString, portPutRight);
    keyOnDtr();
    settings().setMessageText(0, "CQ TEST");
    if (settingsShown)
        cw()->show();
    // Every open of the fake port fails with this reason.
    comm()->refuseOpen = "No such device.";
    testing::ModalCloser closer;
    // The operator puts the port right (0: none), or leaves it, passing
    // through its box, before leaving the window; a second window would be
    // closed and counted too.
    closer.beforeDone = [&](QDialog* w) {
        auto* box = w->findChild<QLineEdit*>("Text10");
        box->setFocus();
        box->setText(portPutRight);
        closer.arm();
    };
    closer.arm();

    press(Qt::Key_F1);
    QVERIFY(testing::waitForMessageEnd());

    // One message, one box: the rest of the message goes nowhere.
    QCOMPARE(fx->prompts.records.size(), 1);
    QCOMPARE(fx->prompts.records.first().title, QString("Invalid port."));
    // One beep with the one box.
    QCOMPARE(fx->prompts.beeps, 1);
    // The settings window comes up modally only when it was hidden; an open window is not shown
    // again.
    QCOMPARE(closer.seen, settingsShown ? 0 : 1);
    // The port is tried once for the whole message, not once per character.
    QCOMPARE(comm()->opens.size(), 1);
    QCOMPARE(keying::cwSendState().CWBuffer, QString());
    QCOMPARE(keying::cwSendState().CWSending, uint8_t(0));

    // The next message tries the port again.
    settings().setCWPort("3");
    closer.arm();
    int key = 112;
    cw()->FKeyCW(key);
    QVERIFY(testing::waitForMessageEnd());
    QCOMPARE(fx->prompts.records.size(), 2);
    // A new message tries the port again, which brings a second box.
    QCOMPARE(comm()->opens.size(), 2);
}

QTEST_MAIN(TestCWSending)
#include "tst_cw_sending.moc"
