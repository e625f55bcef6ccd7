// The voice keyer of the real main window: F1 to F9 play their wave files
// with push-to-talk on the recorded lines, the 40 ms tick releases it when
// the sound has ended, F1 repeats, failures never leave the transmitter
// keyed, also while the rig is being tuned, the port is shared with the
// other keyers, and "wave2.txt" is written as the start-up reads it.

#include "keying/keying_state.h"
#include "keying/phone_frm.h"
#include "keying/voice_keyer_settings.h"
#include "log/main_window.h"
#include "log/records.h"
#include "mainwin/child_windows.h"
#include "mainwin/form1.h"
#include "platform/timer.h"
#include "rig/rig_poller.h"
#include "rig/rig_windows.h"
#include "support/accessible_action.h"
#include "support/key_typing.h"
#include "support/main_window_test.h"
#include "support/port_fakes.h"
#include "support/pseudo_terminal.h"
#include "support/rig_fixture.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using testing::LineCall;

namespace {

constexpr const char* kInvalidPortText
    = "The port you have selected for Phone keying is invalid.  Please select another or enter 0 for none.";

// The states a line went through, each change once: a line set on twice in
// a row stayed on.
QList<bool> changes(const QList<LineCall>& calls)
{
    QList<bool> out;
    for (const LineCall& c : calls) {
        if (out.isEmpty() || out.last() != c.on)
            out << c.on;
    }
    return out;
}

QList<bool> changes(const QList<std::pair<qint64, quint8>>& writes)
{
    return changes(testing::parallelKeyCalls(writes));
}

} // namespace

class TestVoiceKeyer : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void f1RepeatsWithPushToTalk();
    void anotherKeyDuringAMessageKeepsPushToTalk();
    void eachLineOptionKeysItsLines_data();
    void eachLineOptionKeysItsLines();
    void failureReleasesPushToTalkAtOnce_data();
    void failureReleasesPushToTalkAtOnce();
    void escapeStopsTheSound();
    void testAndStopButtons();
    void portBoxOpensThePort_data();
    void portBoxOpensThePort();
    void onlyOneKeyerHoldsASerialPort();
    void loopBoxTakesUnderAMinute_data();
    void loopBoxTakesUnderAMinute();
    void refusedValuesAreNeverSaved_data();
    void refusedValuesAreNeverSaved();
    void wave2TxtAsSaved_data();
    void wave2TxtAsSaved();
    void enterTakesTestAndJudgesTheBoxBeingTyped();
    void doneByAScreenReaderJudgesTheBoxBeingTyped();
    void whatWasTypedIsSetUpHoweverItWasTaken_data();
    void whatWasTypedIsSetUpHoweverItWasTaken();
    void aPortTakenByTestKeysTheWholeMessageThere_data();
    void aPortTakenByTestKeysTheWholeMessageThere();
    void boxesFilterTheirKeys();
    void doneWritesTheSettingsFile();
    void aFailedSaveIsReported();
    void browseChoosesAFile();
    void unloadReleasesEverything();
    void pushToTalkLetUpDuringATune();

private:
    keying::PhoneFrm* phone() { return form->childWindows().phoneFrm(); }
    testing::FakeWavePlayer* player() { return fx->players.last(); }
    testing::FakeSerialPort* port() { return serialPorts->made.value(0); }
    void setUp(const QString& port, QRadioButton* option, const QString& loop = "0")
    {
        phone()->Text10->setText(port);
        option->setChecked(true);
        phone()->setRepeatSeconds(loop.toDouble());
    }
    // Shown and given the keyboard, as the operator opens it.
    bool showPhone()
    {
        phone()->show();
        phone()->activateWindow();
        return QTest::qWaitFor([this] { return QApplication::activeWindow() == phone(); });
    }
    void press(Qt::Key key) { QTest::keyClick(form->windowHandle(), key); }
    // The sound ends, and the 40 ms tick comes.
    void soundEnds()
    {
        player()->playing = false;
        QVERIFY(timers->find("Timer1")->fire());
    }

    testing::FakeTimers* timers = nullptr;
    testing::FakeSerialPorts* serialPorts = nullptr;
    testing::FakeParallelPorts* parallelPorts = nullptr;
};

void TestVoiceKeyer::init()
{
    newFolder();
    keying::resetKeyingState();
    keying::resetVoiceKeyerSettings();
    QVERIFY(showWindow());
    logbook::stationInfo().ContestMode = 1;
    timers = new testing::FakeTimers;
    serialPorts = new testing::FakeSerialPorts;
    parallelPorts = new testing::FakeParallelPorts;
    for (int k = 0; k < 9; ++k)
        phone()->Text[size_t(k)]->setText(fx->path(QString("F%1.wav").arg(k + 1)));
}

void TestVoiceKeyer::cleanup()
{
    // The window goes first: its unload still reaches its ports and timers.
    if (form)
        form->unloadWindow("PhoneFrm");
    delete timers;
    delete serialPorts;
    delete parallelPorts;
    closeAll();
    keying::resetKeyingState();
    keying::resetVoiceKeyerSettings();
}

void TestVoiceKeyer::f1RepeatsWithPushToTalk()
{
    setUp("3", phone()->Option1, "5");
    platform::Timer* tick = timers->find("Timer1");
    platform::Timer* repeat = timers->find("tmrRepeat");
    QCOMPARE(tick->interval(), 40);
    QCOMPARE(repeat->interval(), 5000);

    press(Qt::Key_F1);
    QCOMPARE(player()->played, QStringList {fx->path("F1.wav")});
    QCOMPARE(port()->opens.size(), 1);
    QCOMPARE(port()->opens.first().number, 3);
    QCOMPARE(changes(port()->rts), (QList<bool> {false, true}));
    QCOMPARE(phone()->MMControl1.Mode(), keying::WavePlayerControl::kModePlaying);
    // While the sound plays the tick keeps the line keyed.
    QVERIFY(timers->find("Timer1")->fire());
    QCOMPARE(changes(port()->rts), (QList<bool> {false, true}));

    soundEnds();
    QCOMPARE(changes(port()->rts), (QList<bool> {false, true, false}));
    QVERIFY(!tick->isEnabled());
    QVERIFY(repeat->isEnabled());

    // Five seconds later F1 plays again, keyed again.
    QVERIFY(timers->find("tmrRepeat")->fire());
    QVERIFY(!repeat->isEnabled());
    QCOMPARE(player()->played.size(), 2);
    QCOMPARE(changes(port()->rts), (QList<bool> {false, true, false, true}));

    // Any key ends the cycle; the message plays on to its end.
    press(Qt::Key_A);
    QCOMPARE(keying::cwSendState().PhoneRepeat, 0);
    QVERIFY(player()->playing);
    soundEnds();
    QCOMPARE(changes(port()->rts), (QList<bool> {false, true, false, true, false}));
    QVERIFY(!repeat->isEnabled());
    QCOMPARE(port()->dtr.last().on, false);
}

void TestVoiceKeyer::anotherKeyDuringAMessageKeepsPushToTalk()
{
    setUp("3", phone()->Option1);
    press(Qt::Key_F1);
    press(Qt::Key_F3);
    QCOMPARE(player()->played, (QStringList {fx->path("F1.wav"), fx->path("F3.wav")}));
    QCOMPARE(player()->closes, 2);
    QCOMPARE(changes(port()->rts), (QList<bool> {false, true}));
    QVERIFY(phone()->pttKeyed());

    // A key with no file stops the sound; the next tick releases the line.
    phone()->Text[1]->setText("  ");
    press(Qt::Key_F2);
    QCOMPARE(player()->played.size(), 2);
    QVERIFY(!player()->playing);
    QVERIFY(timers->find("Timer1")->fire());
    QCOMPARE(changes(port()->rts), (QList<bool> {false, true, false}));
    QVERIFY(!phone()->pttKeyed());

    // F10 is no message key in the phone contest.
    press(Qt::Key_F10);
    QCOMPARE(player()->played.size(), 2);
}

void TestVoiceKeyer::eachLineOptionKeysItsLines_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("option");
    QTest::addColumn<QList<bool>>("rts");
    QTest::addColumn<QList<bool>>("dtr");
    QTest::addColumn<QList<bool>>("parallel");
    const QList<bool> keyed {false, true, false};
    const QList<bool> wasOff {false};
    QTest::newRow("RTS on port 3") << "3"
                                   << "Option1" << keyed << wasOff << QList<bool> {};
    QTest::newRow("DTR on port 3") << "3"
                                   << "Option2" << wasOff << keyed << QList<bool> {};
    QTest::newRow("parallel keys port 3's RTS too")
        << "3"
        << "Option3" << keyed << wasOff << QList<bool> {true, false};
    QTest::newRow("parallel alone") << "0"
                                    << "Option3" << QList<bool> {} << QList<bool> {}
                                    << QList<bool> {true, false};
    QTest::newRow("no port: the message plays for VOX")
        << "0"
        << "Option1" << QList<bool> {} << QList<bool> {} << QList<bool> {};
}

void TestVoiceKeyer::eachLineOptionKeysItsLines()
{
    QFETCH(QString, port);
    QFETCH(QString, option);
    QFETCH(QList<bool>, rts);
    QFETCH(QList<bool>, dtr);
    QFETCH(QList<bool>, parallel);
    setUp(port, phone()->findChild<QRadioButton*>(option));

    press(Qt::Key_F5);
    QCOMPARE(player()->played, QStringList {fx->path("F5.wav")});
    soundEnds();

    testing::FakeSerialPort* serial = this->port();
    QCOMPARE(changes(serial->rts), rts);
    QCOMPARE(changes(serial->dtr), dtr);
    testing::FakeParallelPort* lpt = parallelPorts->made.value(0);
    QCOMPARE(changes(lpt->writes), parallel);
    if (!parallel.isEmpty()) {
        QCOMPARE(lpt->opens, QList<int> {0x378});
        QVERIFY(!lpt->isOpen());
    }
    QVERIFY(!phone()->pttKeyed());
}

void TestVoiceKeyer::failureReleasesPushToTalkAtOnce_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("fileMissing");
    QTest::addColumn<bool>("plays");
    QTest::newRow("missing wave file, RTS") << "Option1"
                                            << "&H378" << true << false;
    QTest::newRow("missing wave file, RTS and parallel") << "Option3"
                                                         << "&H378" << true << false;
    QTest::newRow("no parallel port at the address, RTS keyed first") << "Option3"
                                                                      << "&H3BD" << false << false;
    QTest::newRow("an address that is no number") << "Option3"
                                                  << "LPT1" << false << false;
}

void TestVoiceKeyer::failureReleasesPushToTalkAtOnce()
{
    QFETCH(QString, option);
    QFETCH(QString, address);
    QFETCH(bool, fileMissing);
    QFETCH(bool, plays);
    setUp("3", phone()->findChild<QRadioButton*>(option), "5");
    phone()->Text11->setText(address);
    parallelPorts->made.value(0)->refuseOpen = address == "&H3BD" ? "No such port" : QString();
    if (fileMissing)
        player()->failWith = "The sound file cannot be read.";

    press(Qt::Key_F1);

    QCOMPARE(player()->playing, plays);
    // A wave file that cannot be played is told; it is not left to silence.
    const QStringList told = fileMissing
        ? QStringList {"The wave file of F1 cannot be played:\n" + fx->path("F1.wav")}
        : QStringList {};
    QCOMPARE(fx->prompts.messageTexts(), told);
    if (fileMissing)
        QCOMPARE(fx->prompts.records.first().title, QString("Wave file not played."));
    QVERIFY(!phone()->pttKeyed());
    QCOMPARE(port()->rts.last().on, false);
    testing::FakeParallelPort* lpt = parallelPorts->made.value(0);
    QVERIFY(lpt->writes.isEmpty() || lpt->writes.last().second == 2);
    QVERIFY(!lpt->isOpen());
    // Nothing is left to watch, and no repeat follows.
    QVERIFY(!timers->find("Timer1")->isEnabled());
    QVERIFY(!timers->find("tmrRepeat")->isEnabled());
}

void TestVoiceKeyer::escapeStopsTheSound()
{
    setUp("3", phone()->Option2, "5");
    press(Qt::Key_F1);
    QVERIFY(player()->playing);

    press(Qt::Key_Escape);
    QVERIFY(!player()->playing);
    QCOMPARE(player()->stops, 1);
    QVERIFY(timers->find("Timer1")->fire());
    QCOMPARE(changes(port()->dtr), (QList<bool> {false, true, false}));
    QVERIFY(!timers->find("tmrRepeat")->isEnabled());
}

void TestVoiceKeyer::testAndStopButtons()
{
    // Test plays F1 in the CW contest too.
    logbook::stationInfo().ContestMode = 0;
    setUp("0", phone()->Option1, "5");
    phone()->show();
    QVERIFY(QTest::qWaitForWindowExposed(phone()));
    QVERIFY(phone()->Command12->isHidden());

    phone()->Command11->click();
    QCOMPARE(player()->played, QStringList {fx->path("F1.wav")});
    QVERIFY(phone()->Command12->isVisible());
    soundEnds();
    QVERIFY(timers->find("tmrRepeat")->isEnabled());

    phone()->Command12->click();
    QVERIFY(phone()->Command12->isHidden());
    QCOMPARE(keying::cwSendState().PhoneRepeat, 0);
    QVERIFY(!timers->find("tmrRepeat")->isEnabled());

    // The main window plays nothing in the CW contest.
    press(Qt::Key_F1);
    QCOMPARE(player()->played.size(), 1);
}

void TestVoiceKeyer::portBoxOpensThePort_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("portExists");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("opened"); // the ports it tried to open
    QTest::addColumn<QString>("told"); // the message the operator gets; empty for none
    QTest::newRow("port 4") << "4" << true << "4" << QList<int> {4} << QString();
    QTest::newRow("2.5 goes to the even neighbour") << "2.5" << true << "2.5" << QList<int> {2} << QString();
    QTest::newRow("letters are refused, the open port stays")
        << "com" << true << "1" << QList<int> {} << "Comm Port must be a whole number from 0 (none) to 255.";
    QTest::newRow("a port that does not exist") << "9" << false << "9" << QList<int> {9} << kInvalidPortText;
}

void TestVoiceKeyer::portBoxOpensThePort()
{
    QFETCH(QString, typed);
    QFETCH(bool, portExists);
    QFETCH(QString, text);
    QFETCH(QList<int>, opened);
    QFETCH(QString, told);
    const bool reported = told == kInvalidPortText;
    phone()->Text10->setText("1");
    phone()->PhoneSetup();
    QCOMPARE(port()->portNumber(), 1);
    if (!portExists)
        port()->refuseOpen = "No such device";
    port()->opens.clear();
    QVERIFY(showPhone());

    phone()->Text10->setFocus();
    QCOMPARE(phone()->Text10->selectedText(), "1");
    QTest::keyClicks(phone()->Text10, typed);
    phone()->txtPHLoop->setFocus();

    QCOMPARE(phone()->Text10->text(), text);
    QList<int> numbers;
    for (const auto& o : port()->opens)
        numbers << o.number;
    QCOMPARE(numbers, opened);
    QCOMPARE(fx->prompts.messageTexts(), told.isEmpty() ? QStringList {} : QStringList {told});
    QCOMPARE(fx->prompts.beeps, reported ? 1 : 0);
    if (reported) {
        QCOMPARE(fx->prompts.records.first().title, "Invalid port.");
        QVERIFY(!port()->isOpen());
    } else {
        QCOMPARE(port()->portNumber(), opened.isEmpty() ? 1 : opened.first());
    }
}

void TestVoiceKeyer::onlyOneKeyerHoldsASerialPort()
{
    QStringList closed;
    logbook::KeyerPorts& ports = form->keyerPorts();
    ports.setCloser(logbook::KeyerPort::Comm, [&closed] { closed << "Comm"; });
    ports.setCloser(logbook::KeyerPort::WinKey, [&closed] { closed << "WinKey"; });
    setUp("3", phone()->Option1);

    press(Qt::Key_F1);
    QCOMPARE(closed, (QStringList {"WinKey", "Comm"}));
    QVERIFY(port()->isOpen());

    // The CW keyer takes the port: push-to-talk goes with it, and the end of
    // the message finds nothing more to release.
    ports.close(logbook::KeyerPort::CommPhone);
    QVERIFY(!port()->isOpen());
    QVERIFY(!phone()->pttKeyed());
    soundEnds();
    QCOMPARE(changes(port()->rts), (QList<bool> {false, true}));

    // The next message opens it again.
    press(Qt::Key_F2);
    QVERIFY(port()->isOpen());
    QCOMPARE(port()->rts.last().on, true);
    ports.clearCloser(logbook::KeyerPort::Comm);
    ports.clearCloser(logbook::KeyerPort::WinKey);
}

void TestVoiceKeyer::loopBoxTakesUnderAMinute_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("intervalMs");
    QTest::newRow("5 seconds") << "5"
                               << "5" << 5000;
    QTest::newRow("half a second") << "0.5"
                                   << "0.5" << 500;
    QTest::newRow("59.9995 rounds to whole milliseconds") << "59.9995"
                                                          << "59.9995" << 60000;
    QTest::newRow("a minute is too long") << "60"
                                          << "0" << 0;
    QTest::newRow("75") << "75"
                        << "0" << 0;
    QTest::newRow("two points") << "1.2.3"
                                << "0" << 0;
}

void TestVoiceKeyer::loopBoxTakesUnderAMinute()
{
    QFETCH(QString, typed);
    QFETCH(QString, text);
    QFETCH(int, intervalMs);
    QVERIFY(showPhone());
    phone()->txtPHLoop->setFocus();
    phone()->txtPHLoop->clear();
    QTest::keyClicks(phone()->txtPHLoop, typed);
    phone()->Command1->setFocus();
    QCOMPARE(phone()->txtPHLoop->text(), text);
    QCOMPARE(timers->find("tmrRepeat")->interval(), intervalMs);
}

void TestVoiceKeyer::refusedValuesAreNeverSaved_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal"); // empty: the value is taken
    QTest::addColumn<QString>("kept"); // what the box holds once left
    const QString port = "Comm Port must be a whole number from 0 (none) to 255.";
    const QString address = "LPT Address must be a number up to 32765 (&H7FFD), such as &H378.";
    const QString loop = "Loop (Sec) must be a number of seconds from 0 to under 60.";
    QTest::newRow("port in letters") << "Text10"
                                     << "COM" << port << "";
    QTest::newRow("port 70000") << "Text10"
                                << "70000" << port << "";
    QTest::newRow("port 256") << "Text10"
                              << "256" << port << "";
    QTest::newRow("port emptied: none") << "Text10"
                                        << "" << QString() << "0";
    QTest::newRow("port 4") << "Text10"
                            << "4" << QString() << "4";
    QTest::newRow("port 255, the highest its word allows") << "Text10"
                                                           << "255" << QString() << "255";
    QTest::newRow("address LPT1") << "Text11"
                                  << "LPT1" << address << "";
    QTest::newRow("address emptied: none") << "Text11"
                                           << "" << QString() << "";
    QTest::newRow("address beyond the ports") << "Text11"
                                              << "&H8000" << address << "";
    QTest::newRow("address &H278") << "Text11"
                                   << "&H278" << QString() << "&H278";
    QTest::newRow("repeat 60") << "txtPHLoop"
                               << "60" << loop << "";
    QTest::newRow("repeat two points") << "txtPHLoop"
                                       << "1.2.3" << loop << "";
    QTest::newRow("repeat emptied: none") << "txtPHLoop"
                                          << "" << QString() << "0";
    QTest::newRow("repeat 0.5") << "txtPHLoop"
                                << "0.5" << QString() << "0.5";
}

void TestVoiceKeyer::refusedValuesAreNeverSaved()
{
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    QFETCH(QString, kept);
    // Settings of the operator's, saved by Done.
    setUp("2", phone()->Option3, "5");
    phone()->Text11->setText("&H3BC");
    // As Done saved them last.
    const QByteArray saved = keying::voiceKeyerFileText(phone()->settings());
    fx->writeFile("wave2.txt", saved);
    QVERIFY(showPhone());
    auto* edit = phone()->findChild<QLineEdit*>(box);
    const QString earlier = edit->text();

    QTest::mouseClick(edit, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    edit->selectAll();
    testing::typeKeys(phone()->windowHandle(), typed.isEmpty() ? QString("{BS}") : typed);
    QCOMPARE(edit->text(), typed);
    QTest::keyClick(phone()->windowHandle(), Qt::Key_Tab);

    QCOMPARE(fx->prompts.messageTexts(), refusal.isEmpty() ? QStringList {} : QStringList {refusal});
    if (!refusal.isEmpty())
        QCOMPARE(fx->prompts.records.first().title, QString("Invalid setting."));
    QCOMPARE(edit->text(), refusal.isEmpty() ? kept : earlier);
    phone()->Command1->click();
    QVERIFY(phone()->isHidden());
    if (!refusal.isEmpty()) {
        // The earlier value stays in use, and in the file.
        QCOMPARE(fx->readFile("wave2.txt"), saved);
        QCOMPARE(timers->find("tmrRepeat")->interval(), 5000);
        return;
    }
    keying::resetVoiceKeyerSettings();
    keying::loadVoiceKeyerSettings();
    const keying::VoiceKeyerSettings& read = keying::voiceKeyerSettings();
    const QString stored = box == "Text10" ? read.Text10 : box == "Text11" ? read.Text11 : read.txtPHLoop;
    QCOMPARE(stored, kept);
}

namespace {

// A "wave2.txt" with an F1 message and these port, line, repeat seconds and
// address.
QByteArray wave2Txt(const QString& port, int line, const QString& loop, const QString& address)
{
    QByteArray out = "\"/home/op/cq.wav\"\r\n";
    for (int k = 1; k < 9; ++k)
        out += "\"\"\r\n";
    return out + "\"" + port.toLatin1() + "\"\r\n" + QByteArray::number(line) + "\r\n\"" + loop.toLatin1()
        + "\"\r\n\"" + address.toLatin1() + "\"\r\n";
}

const QString kPortRefused = "Comm Port must be a whole number from 0 (none) to 255.";
const QString kAddressRefused = "LPT Address must be a number up to 32765 (&H7FFD), such as &H378.";
const QString kLoopRefused = "Loop (Sec) must be a number of seconds from 0 to under 60.";

} // namespace

void TestVoiceKeyer::wave2TxtAsSaved_data()
{
    QTest::addColumn<QStringList>("values"); // port, repeat, address
    QTest::addColumn<int>("interval"); // the repeat timer's
    QTest::addColumn<QStringList>("told"); // what cannot work, told once as the window loads
    QTest::newRow("the window's defaults") << QStringList {"0", "0", "&H378"} << 0 << QStringList {};
    QTest::newRow("boxes an earlier run saved empty: no port, no address")
        << QStringList {"", "0", ""} << 0 << QStringList {};
    QTest::newRow("each at its highest")
        << QStringList {"255", "59.999", "&H7FFD"} << 59999 << QStringList {};
    QTest::newRow("decimal address, hexadecimal port")
        << QStringList {"&HFF", "0.5", "32765"} << 500 << QStringList {};
    QTest::newRow("port 256 and repeat 62")
        << QStringList {"256", "62", "&H378"} << 62000 << QStringList {kPortRefused, kLoopRefused};
    QTest::newRow("an address in words")
        << QStringList {"0", "5", "LPT1"} << 5000 << QStringList {kAddressRefused};
    QTest::newRow("a port in words") << QStringList {"COM2", "0", "&H378"} << 0 << QStringList {kPortRefused};
}

void TestVoiceKeyer::wave2TxtAsSaved()
{
    QFETCH(QStringList, values);
    QFETCH(int, interval);
    QFETCH(QStringList, told);
    form->unloadWindow("PhoneFrm");
    const QByteArray saved = wave2Txt(values[0], 1, values[1], values[2]);
    fx->writeFile("wave2.txt", saved);
    keying::resetVoiceKeyerSettings();
    keying::loadVoiceKeyerSettings();
    QCOMPARE(fx->prompts.messageTexts(), QStringList {});
    QVERIFY(phone());
    QCOMPARE(fx->prompts.messageTexts(),
        told.isEmpty()
            ? QStringList {}
            : QStringList {"The voice keyer settings saved in wave2.txt hold values that cannot work.  "
                           "They are kept as saved until you change them.\n\n"
                + told.join('\n')});
    // Loaded as saved, none put in another's place.
    QCOMPARE(
        (QStringList {phone()->Text10->text(), phone()->txtPHLoop->text(), phone()->Text11->text()}), values);
    QVERIFY(phone()->Option2->isChecked());
    QCOMPARE(timers->find("tmrRepeat")->interval(), interval);

    QVERIFY(showPhone());
    const auto shown = [this] {
        return QStringList {phone()->Text10->text(), phone()->txtPHLoop->text(), phone()->Text11->text()};
    };
    if (!told.isEmpty()) {
        // Done at once stores none of them: it names the first, and the
        // window stays with what the file holds.
        QTest::mouseClick(phone()->Command1, Qt::LeftButton);
        QVERIFY(!phone()->isHidden());
        QCOMPARE(fx->prompts.messageTexts().mid(1), QStringList {told.first()});
        QCOMPARE(shown(), values);
    }

    // Passed over without typing, each box keeps what the file holds.
    for (QLineEdit* box : {phone()->Text10, phone()->txtPHLoop, phone()->Text11}) {
        QTest::mouseClick(box, Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), box);
    }
    QTest::keyClick(phone()->windowHandle(), Qt::Key_Tab);
    QCOMPARE(shown(), values);
    QCOMPARE(timers->find("tmrRepeat")->interval(), interval);
    QCOMPARE(fx->prompts.records.size(), told.isEmpty() ? 0 : 2);

    QTest::mouseClick(phone()->Command1, Qt::LeftButton);
    if (told.isEmpty()) {
        // Done writes back what it read.
        QVERIFY(phone()->isHidden());
        QCOMPARE(fx->readFile("wave2.txt"), saved);
        QCOMPARE(fx->prompts.records.size(), 0);
        return;
    }
    // Nor does Done after them.
    QVERIFY(!phone()->isHidden());
    QCOMPARE(fx->prompts.messageTexts().mid(2), QStringList {told.first()});
    QCOMPARE(fx->readFile("wave2.txt"), saved);
    QCOMPARE(shown(), values);
}

void TestVoiceKeyer::enterTakesTestAndJudgesTheBoxBeingTyped()
{
    setUp("0", phone()->Option1, "0");
    QVERIFY(showPhone());
    QTest::mouseClick(phone()->Text10, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), phone()->Text10);
    phone()->Text10->selectAll();
    testing::typeKeys(phone()->windowHandle(), "300");
    // Enter takes Test while the focus stays in the box: the port is
    // refused before F1 plays with push-to-talk on it.
    QTest::keyClick(phone()->windowHandle(), Qt::Key_Return);
    QCOMPARE(fx->prompts.messageTexts(), QStringList {kPortRefused});
    QCOMPARE(phone()->Text10->text(), QString("0"));
    QCOMPARE(player()->played, QStringList {});
    QVERIFY(!serialPorts->holding(300));
    // Again, with the earlier port, F1 plays.
    QTest::keyClick(phone()->windowHandle(), Qt::Key_Return);
    QCOMPARE(player()->played.size(), 1);
}

void TestVoiceKeyer::doneByAScreenReaderJudgesTheBoxBeingTyped()
{
    setUp("0", phone()->Option1, "5");
    const QByteArray saved = keying::voiceKeyerFileText(phone()->settings());
    fx->writeFile("wave2.txt", saved);
    QVERIFY(showPhone());
    QTest::mouseClick(phone()->Text11, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), phone()->Text11);
    phone()->Text11->selectAll();
    testing::typeKeys(phone()->windowHandle(), "LPT1");
    QVERIFY(testing::pressAsScreenReader(phone()->Command1));
    QTRY_COMPARE(fx->prompts.messageTexts(), QStringList {kAddressRefused});
    // A screen reader's press shows the button down a moment first.
    QTRY_VERIFY(!phone()->Command1->isDown());
    QCOMPARE(phone()->Text11->text(), QString("&H378"));
    QVERIFY(!phone()->isHidden());
    QCOMPARE(fx->readFile("wave2.txt"), saved);
}

void TestVoiceKeyer::whatWasTypedIsSetUpHoweverItWasTaken_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    // How Test or Done is pressed with the focus still in the box: "enter",
    // Enter takes Test; "test by reader", a screen reader presses Test (the
    // repeat box takes no Enter). Test then leaves the box for Done.
    // "reader": a screen reader presses Done, and the window closes without
    // the box being left.
    QTest::addColumn<QString>("how");
    QTest::newRow("port, Enter takes Test") << "Text10"
                                            << "4"
                                            << "enter";
    QTest::newRow("port, Done by a screen reader") << "Text10"
                                                   << "4"
                                                   << "reader";
    QTest::newRow("repeat, Test by a screen reader") << "txtPHLoop"
                                                     << "2"
                                                     << "test by reader";
    QTest::newRow("repeat, Done by a screen reader") << "txtPHLoop"
                                                     << "2"
                                                     << "reader";
}

void TestVoiceKeyer::whatWasTypedIsSetUpHoweverItWasTaken()
{
    // Push-to-talk on port 3, which a Test has opened, F1 repeating every 5
    // seconds. What the operator types over the port or the repeat is what
    // the keyer uses from then on, however it was taken on the way.
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, how);
    // Ports 3 and 4 are real devices.
    form->unloadWindow("PhoneFrm");
    delete serialPorts;
    serialPorts = nullptr;
    testing::PseudoTerminal three, four;
    QVERIFY(three.isOpen() && four.isOpen());
    three.becomePort(3);
    four.becomePort(4);
    phone()->Text[0]->setText(fx->path("F1.wav"));
    setUp("3", phone()->Option1, "5");
    QVERIFY(showPhone());
    phone()->Command11->click();
    platform::SerialPort& comm = phone()->CommPhone();
    QCOMPARE(comm.portNumber(), 3);

    auto* edit = phone()->findChild<QLineEdit*>(box);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), edit);
    edit->selectAll();
    testing::typeKeys(phone()->windowHandle(), typed);
    if (how != "reader") {
        if (how == "enter")
            QTest::keyClick(phone()->windowHandle(), Qt::Key_Return);
        else
            QVERIFY(testing::pressAsScreenReader(phone()->Command11));
        QTRY_COMPARE(QApplication::focusWidget(), phone()->Command1);
        QCOMPARE(edit->text(), typed);
        // The next Test keys with what he typed.
        phone()->Command11->click();
        QTest::mouseClick(phone()->Command1, Qt::LeftButton);
    } else {
        QVERIFY(testing::pressAsScreenReader(phone()->Command1));
    }
    QTRY_VERIFY(phone()->isHidden());
    QCOMPARE(fx->prompts.messageTexts(), QStringList {});
    QVERIFY(comm.isOpen());
    QCOMPARE(comm.portNumber(), box == "Text10" ? 4 : 3);
    QCOMPARE(timers->find("tmrRepeat")->interval(), box == "txtPHLoop" ? 2000 : 5000);
    keying::loadVoiceKeyerSettings();
    const keying::VoiceKeyerSettings& saved = keying::voiceKeyerSettings();
    QCOMPARE(box == "Text10" ? saved.Text10 : saved.txtPHLoop, typed);
}

void TestVoiceKeyer::aPortTakenByTestKeysTheWholeMessageThere_data()
{
    QTest::addColumn<QString>("how"); // how Test is pressed with the focus in the port box
    QTest::newRow("Enter") << "enter";
    QTest::newRow("a screen reader") << "reader";
}

void TestVoiceKeyer::aPortTakenByTestKeysTheWholeMessageThere()
{
    // Push-to-talk by DTR on port 1, which a first Test opened. "2" typed
    // over the port and Test pressed from the box: port 2 is set up as Test
    // takes it, before the message is keyed, and push-to-talk holds there
    // for the whole message; the move of the focus after Test sets nothing
    // up again under it.
    QFETCH(QString, how);
    setUp("1", phone()->Option2);
    QVERIFY(showPhone());
    phone()->Command11->click();
    soundEnds();
    QCOMPARE(changes(serialPorts->lineOf(1)), (QList<bool> {true, false}));

    QVERIFY(testing::typeOver(phone()->Text10, "2"));
    if (how == "enter")
        QTest::keyClick(phone()->windowHandle(), Qt::Key_Return);
    else
        QVERIFY(testing::pressAsScreenReader(phone()->Command11));
    QTRY_COMPARE(player()->played.size(), 2);
    QTRY_COMPARE(QApplication::focusWidget(), phone()->Command1);
    QVERIFY(player()->playing);
    QVERIFY(timers->find("Timer1")->fire());
    QCOMPARE(fx->prompts.messageTexts(), QStringList {});
    QCOMPARE(changes(serialPorts->lineOf(2)), (QList<bool> {true}));
    QCOMPARE(changes(serialPorts->lineOf(1)), (QList<bool> {true, false}));
    soundEnds();
    QCOMPARE(changes(serialPorts->lineOf(2)), (QList<bool> {true, false}));
    QCOMPARE(changes(serialPorts->lineOf(1)), (QList<bool> {true, false}));
}

void TestVoiceKeyer::boxesFilterTheirKeys()
{
    QVERIFY(showPhone());
    phone()->Text11->setFocus();
    phone()->Text11->clear();
    QTest::keyClicks(phone()->Text11, "&h3\"78");
    QCOMPARE(phone()->Text11->text(), "&H378");
    phone()->txtPHLoop->setFocus();
    phone()->txtPHLoop->clear();
    QTest::keyClicks(phone()->txtPHLoop, "1a5.-5");
    QTest::keyClick(phone()->txtPHLoop, Qt::Key_Backspace);
    QCOMPARE(phone()->txtPHLoop->text(), "15.");
}

void TestVoiceKeyer::aFailedSaveIsReported()
{
    // A folder where the file should be: nothing can be written there.
    QVERIFY(QDir().mkpath(fx->path("wave2.txt")));
    phone()->show();
    QVERIFY(QTest::qWaitForWindowExposed(phone()));

    phone()->Command1->click();

    QVERIFY(phone()->isHidden());
    QCOMPARE(fx->prompts.messageTexts(),
        QStringList {"The voice keyer settings could not be saved in \"wave2.txt\"."});
}

void TestVoiceKeyer::doneWritesTheSettingsFile()
{
    phone()->Text[0]->setText("  /home/op/cq.wav ");
    for (int k = 1; k < 9; ++k)
        phone()->Text[size_t(k)]->clear();
    phone()->Text[8]->setText("/home/op/tu.wav");
    phone()->Text10->setText("0");
    phone()->Option3->setChecked(true);
    phone()->txtPHLoop->setText("5");
    phone()->Text11->setText("&H378");
    phone()->show();
    QVERIFY(QTest::qWaitForWindowExposed(phone()));

    phone()->Command1->click();

    QVERIFY(phone()->isHidden());
    QCOMPARE(fx->readFile("wave2.txt"),
        QByteArray("\"/home/op/cq.wav\"\r\n"
                   "\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n"
                   "\"/home/op/tu.wav\"\r\n"
                   "\"0\"\r\n"
                   "2\r\n"
                   "\"5\"\r\n"
                   "\"&H378\"\r\n"));

    // What the start-up reads back is what the window held.
    keying::resetVoiceKeyerSettings();
    keying::loadVoiceKeyerSettings();
    const keying::VoiceKeyerSettings& read = keying::voiceKeyerSettings();
    QCOMPARE(read.Text[0], "/home/op/cq.wav");
    QCOMPARE(read.Text[8], "/home/op/tu.wav");
    QCOMPARE(read.PttLine, 2);
    QCOMPARE(read.tmrRepeatInterval, 5000);
    QCOMPARE(read.Text11, "&H378");
}

void TestVoiceKeyer::browseChoosesAFile()
{
    phone()->Text[3]->setText("/old.wav");
    phone()->findChild<QPushButton*>("Command5")->click();
    QCOMPARE(fx->prompts.beeps, 1);
    QCOMPARE(phone()->Text[3]->text(), "/old.wav");

    fx->prompts.fileAnswers << "/home/op/f4.wav";
    phone()->findChild<QPushButton*>("Command5")->click();
    QCOMPARE(phone()->Text[3]->text(), "/home/op/f4.wav");
    QCOMPARE(fx->prompts.records.last().filter, "(*.wav)");
}

void TestVoiceKeyer::unloadReleasesEverything()
{
    setUp("3", phone()->Option3);
    press(Qt::Key_F1);
    QVERIFY(phone()->pttKeyed());
    QPointer<testing::FakeWavePlayer> sound = player();

    form->unloadWindow("PhoneFrm");

    QVERIFY(!sound);
    QCOMPARE(serialPorts->retired.size(), 1);
    QCOMPARE(changes(serialPorts->retired.first().rts), (QList<bool> {false, true, false}));
    QVERIFY(!serialPorts->retired.first().open);
    QCOMPARE(parallelPorts->retired.size(), 1);
    QCOMPARE(changes(parallelPorts->retired.first().first), (QList<bool> {true, false}));
    QVERIFY(!parallelPorts->retired.first().second);
}

void TestVoiceKeyer::pushToTalkLetUpDuringATune()
{
    // The keyer's 40 ms tick is a real timer this time: it has to run while
    // the rig is being tuned. The rig window and its poll get real timers
    // too; the rig's port is a fake one, as the keyer's.
    form->unloadWindow("PhoneFrm");
    delete timers;
    timers = nullptr;
    for (int k = 0; k < 9; ++k)
        phone()->Text[size_t(k)]->setText(fx->path(QString("F%1.wav").arg(k + 1)));
    setUp("3", phone()->Option1);
    rig::RigControlfrm* rigWindow = testing::startPolling(*form, "Elecraft");
    QVERIFY(rigWindow && rigWindow->polling());
    QPointer<testing::FakeSerialPort> rigPort = serialPorts->holding(5);
    QVERIFY(rigPort);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form));

    press(Qt::Key_F1);
    QVERIFY(phone()->pttKeyed());
    // A spot clicked as the message ends: the Elecraft's pauses before its
    // frequency take 1.2 s, and the transmitter must not stay keyed so long.
    form->ChangeFrequency(14.025f);
    player()->playing = false;
    QTRY_VERIFY(!phone()->pttKeyed());
    QVERIFY2(!rigPort->written.contains("FA00014025000;"), "let up only once the rig was tuned");
    QVERIFY(rigWindow->poller().commandRunning());
    QVERIFY(testing::waitForRigCommand(*rigWindow));
    QVERIFY(rigPort->written.endsWith("FA00014025000;"));
}

QTEST_MAIN(TestVoiceKeyer)
#include "tst_voice_keyer.moc"
