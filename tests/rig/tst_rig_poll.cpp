// The poll cycle: what the send tick writes for each rig family, the mode
// taken from the frequency, and the rig window polling a fake rig on a real
// pseudo-terminal while the real main window follows it.

#include "log/main_window.h"
#include "log/records.h"
#include "mainwin/form1.h"
#include "mainwin/startup.h"
#include "rig/rig_poll.h"
#include "rig/rig_poller.h"
#include "rig/rig_tune_window.h"
#include "rig/rig_windows.h"
#include "support/fake_rig.h"
#include "support/key_typing.h"
#include "support/modal_closer.h"
#include "support/port_fakes.h"
#include "support/pseudo_terminal.h"
#include "support/rig_fixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using testing::FakeRig;

namespace {
// A send tick that refuses its command.
const QByteArray kRefused = QByteArrayLiteral("(refused)");

// How a rig of the types that alternate their polls answers the frequency
// poll `poll` when it stands on `hertz`.
QByteArray frequencyAnswer(const QString& type, const QByteArray& poll, qint64 hertz)
{
    if (type == "Yaesu FTdx9000") // "FA" and eight digits of hertz
        return "FA" + QByteArray::number(hertz).rightJustified(8, '0') + ';';
    if (type == "Ten Tec Fnt Pnl") { // "A", four bytes of hertz (most significant first), CR
        QByteArray out("A");
        for (int shift = 24; shift >= 0; shift -= 8)
            out += char((hertz >> shift) & 0xFF);
        return out + '\r';
    }
    // CI-V: the echo of the poll on the shared line, then FE FE <controller>
    // <rig> 03, five BCD bytes (least significant first), FD.
    QByteArray out = poll + QByteArray("\xFE\xFE", 2) + poll[3] + poll[2] + '\x03';
    for (int i = 0; i < 5; ++i, hertz /= 100) {
        const int pair = int(hertz % 100);
        out += char(((pair / 10) << 4) | (pair % 10));
    }
    return out + '\xFD';
}
} // namespace

class TestRigPoll : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void sendTickWritesThePollCommands_data();
    void sendTickWritesThePollCommands();
    void modeByFrequency_data();
    void modeByFrequency();
    void kenwoodMovesTheBandAndTheLoggedFrequency();
    void icomWithEchoDecodesOverFourTicks();
    void emptyModeCommandIsNotPolled_data();
    void emptyModeCommandIsNotPolled();
    void silentRigLeavesNoResponse();
    void typeChangeForgetsTheOldRigsReadings();
    void unopenablePortAtStartUpShowsTheRigWindow();
    void rigThatStopsAnsweringLogsNoFrequency_data();
    void rigThatStopsAnsweringLogsNoFrequency();
    void silentPortIsOpenedAgain();
    void restartingALostRigsPollingTellsItsReturn_data();
    void restartingALostRigsPollingTellsItsReturn();
    void endingALostRigsPollingTakesItsMarkAway_data();
    void endingALostRigsPollingTakesItsMarkAway();
    void endTestBlanksTheLostWarningAlone_data();
    void endTestBlanksTheLostWarningAlone();
    void aPortBackEndsTheMarkOfARigAskedNothing_data();
    void aPortBackEndsTheMarkOfARigAskedNothing();
    void aRigIsLostOnlyWhenWhatItIsAskedGoesUnanswered_data();
    void aRigIsLostOnlyWhenWhatItIsAskedGoesUnanswered();
    void lostAfterSoManySilentPolls_data();
    void lostAfterSoManySilentPolls();
    void frequencyOlderThanTwoPollsIsNotLogged_data();
    void frequencyOlderThanTwoPollsIsNotLogged();
    void readingOutsideEveryBandIsNoReading_data();
    void readingOutsideEveryBandIsNoReading();
    void closingTheMainWindowHandsTheYaesuBack();
    void scalesToTheWorkArea();
    void readsTheBandPlanAtLoad();

private:
    // The rig window of the main window, shown, with `type` chosen on port 5
    // and Test pressed.
    rig::RigControlfrm* startPolling(const QString& type)
    {
        rig::RigControlfrm* w = rf->startPolling(type);
        if (w)
            w->show();
        return w;
    }
    void tick() { QVERIFY(rf->tick()); }
    // Polls a Kenwood that no longer answers until the operator is told it
    // is lost; false when he never is.
    bool loseTheKenwood(FakeRig& rig);
    // The rig window polling `rig`, a Kenwood that answered once and then
    // fell silent until it was marked lost; none when it never was.
    rig::RigControlfrm* pollTheKenwoodTillLost(FakeRig& rig);
    QString readout(rig::RigControlfrm* w, const char* name) { return w->findChild<QLabel*>(name)->text(); }
    // The texts of the notices given so far.
    QStringList notices() const
    {
        QStringList out;
        for (const testing::PromptRecord& r : rf->fx->prompts.records) {
            if (r.kind == testing::PromptRecord::Notice)
                out << r.text;
        }
        return out;
    }

    std::unique_ptr<testing::RigFixture> rf;
};

void TestRigPoll::init()
{
    rf = std::make_unique<testing::RigFixture>();
}

void TestRigPoll::cleanup()
{
    rf.reset();
}

void TestRigPoll::sendTickWritesThePollCommands_data()
{
    QTest::addColumn<rig::RigKind>("kind");
    QTest::addColumn<QString>("freqCmd");
    QTest::addColumn<QString>("modeCmd");
    QTest::addColumn<bool>("convToHex");
    QTest::addColumn<QByteArray>("first"); // kRefused: the tick sends nothing, the session unchanged
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<int>("lastRequest"); // after the second tick
    using rig::RigKind;

    QTest::newRow("kenwood sends both as text")
        << RigKind::Kenwood << "FA;"
        << "MD;" << false << QByteArray("FA;MD;") << QByteArray("FA;MD;") << 0;
    QTest::newRow("kenwood 2: no mode command") << RigKind::Kenwood2 << "IF;"
                                                << "" << false << QByteArray("IF;") << QByteArray("IF;") << 0;
    QTest::newRow("kenwood: a character that is no byte is refused")
        << RigKind::Kenwood << QString::fromUtf8("FA\u20AC;") << "MD;" << false << kRefused << kRefused << 0;
    QTest::newRow("icom alternates") << RigKind::Icom << "FE FE 64 E0 03 FD"
                                     << "FE FE 64 E0 04 FD" << false << QByteArray::fromHex("FEFE64E003FD")
                                     << QByteArray::fromHex("FEFE64E004FD") << 0;
    QTest::newRow("icom: lower case and a trailing blank are the same bytes")
        << RigKind::Icom735 << "fe fe 5e e0 03 fd "
        << "FE FE 5E E0 04 FD " << false << QByteArray::fromHex("FEFE5EE003FD")
        << QByteArray::fromHex("FEFE5EE004FD") << 0;
    QTest::newRow("icom: seven pairs would go out as six")
        << RigKind::Icom << "FE FE 64 E0 03 FD 77"
        << "FE FE 64 E0 04 FD" << false << kRefused << kRefused << 0;
    QTest::newRow("icom: pairs without blanks would go out as other bytes")
        << RigKind::Icom << "FEFE64E003FD"
        << "FE FE 64 E0 04 FD" << false << kRefused << kRefused << 0;
    QTest::newRow("icom: a lone last digit") << RigKind::Icom << "FE FE 64 E0 03 F"
                                             << "FE FE 64 E0 04 FD" << false << kRefused << kRefused << 0;
    // An empty box is no command, for every type: the types that alternate
    // send nothing in its turn and still give the other its own.
    QTest::newRow("omni vi: an empty mode command sends nothing in its turn")
        << RigKind::TenTecOmniVI << "FE FE 04 E0 03 FD"
        << "" << false << QByteArray::fromHex("FEFE04E003FD") << QByteArray() << 0;
    QTest::newRow("icom: an empty frequency command sends nothing in its turn")
        << RigKind::Icom << ""
        << "FE FE 64 E0 04 FD" << false << QByteArray() << QByteArray::fromHex("FEFE64E004FD") << 0;
    QTest::newRow("ftdx9000: an empty mode command sends nothing in its turn")
        << RigKind::YaesuFTdx9000 << "FA;"
        << "" << false << QByteArray("FA;") << QByteArray() << 0;
    QTest::newRow("front panel: an empty mode command sends nothing in its turn")
        << RigKind::TenTecFntPnl << "3F 41 0D"
        << "" << false << QByteArray::fromHex("3F410D") << QByteArray() << 0;
    QTest::newRow("yaesu: an empty frequency command sends nothing")
        << RigKind::Yaesu << ""
        << "" << false << QByteArray() << QByteArray() << 0;
    QTest::newRow("orion: an empty mode command, the frequency and its CR alone")
        << RigKind::TenTecOrion << "?AF"
        << "" << false << QByteArray("?AF\r") << QByteArray("?AF\r") << 0;
    QTest::newRow("yaesu: 13 characters are refused") << RigKind::Yaesu << "00 00 00 00 0"
                                                      << "" << false << kRefused << kRefused << 0;
    QTest::newRow("yaesu five bytes, never the mode command")
        << RigKind::Yaesu990 << "00 00 00 00 F7"
        << "01" << false << QByteArray::fromHex("00000000F7") << QByteArray::fromHex("00000000F7") << 0;
    QTest::newRow("front panel: a command too short is refused")
        << RigKind::TenTecFntPnl << "3F"
        << "4D 0D 0A" << false << kRefused << kRefused << 0;
    QTest::newRow("front panel alternates its three bytes")
        << RigKind::TenTecFntPnl << "3F 41 0D"
        << "3F 4D 0D" << false << QByteArray::fromHex("3F410D") << QByteArray::fromHex("3F4D0D") << 0;
    QTest::newRow("ftdx9000: one character is too short") << RigKind::YaesuFTdx9000 << "F"
                                                          << "MD0;" << false << kRefused << kRefused << 0;
    QTest::newRow("orion ends each with CR")
        << RigKind::TenTecOrion << "?AF"
        << "?RMM" << false << QByteArray("?AF\r?RMM\r") << QByteArray("?AF\r?RMM\r") << 0;
    QTest::newRow("other in hex") << RigKind::Other << "46 41 3B"
                                  << "" << true << QByteArray("FA;") << QByteArray("FA;") << 0;
    QTest::newRow("other in hex without blanks") << RigKind::Other << "46413B"
                                                 << "" << true << kRefused << kRefused << 0;
    QTest::newRow("other with empty boxes sends nothing") << RigKind::Other << ""
                                                          << "" << false << QByteArray() << QByteArray() << 0;
}

void TestRigPoll::sendTickWritesThePollCommands()
{
    QFETCH(rig::RigKind, kind);
    QFETCH(QString, freqCmd);
    QFETCH(QString, modeCmd);
    QFETCH(bool, convToHex);
    rig::RigSession s;
    s.RigFreqCmd = freqCmd;
    s.RigModeCmd = modeCmd;
    s.convToHex = convToHex;
    const auto expected = [](const QByteArray& bytes) {
        return bytes == kRefused ? std::nullopt : std::optional<QByteArray>(bytes);
    };
    QFETCH(QByteArray, first);
    QCOMPARE(rig::pollRequest(s, kind), expected(first));
    QFETCH(QByteArray, second);
    QCOMPARE(rig::pollRequest(s, kind), expected(second));
    QTEST(int(s.RigLastRequest), "lastRequest");
}

void TestRigPoll::modeByFrequency_data()
{
    QTest::addColumn<float>("mhz");
    QTest::addColumn<QString>("mode");
    QTest::newRow("a bound matches nothing") << 3.6f << "AM";
    QTest::newRow("80 CW") << 3.55f << "CW";
    QTest::newRow("80 PH") << 3.65f << "PH";
    QTest::newRow("160 has no row") << 1.85f << "AM";
    QTest::newRow("30 has no phone") << 10.14f << "CW";
    QTest::newRow("2 m phone") << 146.0f << "PH";
}

void TestRigPoll::modeByFrequency()
{
    QFETCH(float, mhz);
    QTEST(rig::ModeByFrequency(mhz, "AM"), "mode");
}

void TestRigPoll::kenwoodMovesTheBandAndTheLoggedFrequency()
{
    FakeRig rig(FakeRig::Family::Kenwood, 5);
    rig::RigControlfrm* w = startPolling("Kenwood");
    QVERIFY(w);
    QCOMPARE(w->findChild<QLabel*>("lblFreq")->text(), QString("No Response"));
    QCOMPARE(rf->timers->find("tmrGetData")->interval(), 250);
    QVERIFY(w->findChild<QLabel*>("Label2")->isVisible());

    // Test sent the first poll at once.
    QCOMPARE(rig.serve(), QByteArray("FA;MD;"));
    tick();
    QCOMPARE(w->findChild<QLabel*>("lblFreq")->text(), QString("14.02500"));
    QCOMPARE(w->findChild<QLabel*>("lblMode")->text(), QString("CW"));
    QCOMPARE(w->findChild<QLabel*>("lblUnProcess")->text(), QString("FA00014025000;MD3;"));
    QCOMPARE(rf->form->control<QLabel>("Label30")->text(), QString("20"));

    rf->form->control<QLineEdit>("txtNum")->setText("1");
    rf->form->control<QLineEdit>("txtPre")->setText("A");
    rf->form->control<QLineEdit>("txtCall")->setText("K1ABC");
    rf->form->control<QLineEdit>("txtCK")->setText("85");
    rf->form->control<QLineEdit>("txtSec")->setText("CT");
    rf->form->control<QLineEdit>("txtSec")->setFocus();
    QTest::keyClick(rf->form->windowHandle(), Qt::Key_Return);
    QCOMPARE(logbook::contactLog().QSOCount, 1);
    QCOMPARE(logbook::contactLog().row(1).LogFreq, QString("14.025"));

    // The operator turns the dial while the window is hidden: the band
    // still follows, the readouts stay.
    w->hide();
    rig.hertz = 7050000;
    tick();
    QCOMPARE(rig.serve(), QByteArray("FA;MD;"));
    tick();
    QCOMPARE(rf->form->control<QLabel>("Label30")->text(), QString("40"));
    QCOMPARE(w->findChild<QLabel*>("lblFreq")->text(), QString("14.02500"));

    // End Test stops the cycle and closes the port.
    w->findChild<QPushButton*>("Command2")->click();
    QVERIFY(!rf->timers->find("tmrGetData")->isEnabled());
    QCOMPARE(rig.received(20), QByteArray());
}

void TestRigPoll::icomWithEchoDecodesOverFourTicks()
{
    FakeRig rig(FakeRig::Family::Icom, 5);
    rig.hertz = 21025500;
    rig::RigControlfrm* w = startPolling("Icom");
    QVERIFY(w);
    auto* freq = w->findChild<QLabel*>("lblFreq");
    auto* mode = w->findChild<QLabel*>("lblMode");
    QCOMPARE(rig.serve(), QByteArray::fromHex("FEFE64E003FD"));
    tick(); // receive: the frequency
    QCOMPARE(freq->text(), QString("21.02550"));
    QCOMPARE(mode->text(), QString());
    tick(); // send: the mode request
    QCOMPARE(rig.serve(), QByteArray::fromHex("FEFE64E004FD"));
    tick(); // receive: the mode
    QCOMPARE(mode->text(), QString("CW"));
    QCOMPARE(rf->form->control<QLabel>("Label30")->text(), QString("15"));
}

void TestRigPoll::emptyModeCommandIsNotPolled_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("poll"); // the type's frequency poll, as the port gets it
    QTest::newRow("icom") << "Icom" << QByteArray::fromHex("FEFE64E003FD");
    QTest::newRow("omni vi") << "Ten Tec Omni VI" << QByteArray::fromHex("FEFE04E003FD");
    QTest::newRow("ftdx9000") << "Yaesu FTdx9000" << QByteArray("FA;");
    QTest::newRow("ten-tec front panel") << "Ten Tec Fnt Pnl" << QByteArray::fromHex("3F410D");
}

void TestRigPoll::emptyModeCommandIsNotPolled()
{
    // A type that polls its frequency and its mode in turn, with the mode
    // box emptied: the mode is not polled. Its turns send nothing, the
    // frequency's turns send the frequency poll, and each answer to it is
    // taken. The silence of the mode's turns is no sign of a lost rig.
    QFETCH(QString, type);
    QFETCH(QByteArray, poll);
    testing::PseudoTerminal rig;
    rig.becomePort(5);
    rf->form = std::make_unique<mainwin::Form1>();
    rf->form->show();
    QVERIFY(QTest::qWaitForWindowActive(rf->form.get()));
    rf->form->mnuopen2();
    auto* w = qobject_cast<rig::RigControlfrm*>(rf->form->loadWindow("RigControlfrm"));
    QVERIFY(w);
    auto* list = w->findChild<QListWidget*>("List1");
    const QList<QListWidgetItem*> items = list->findItems(type, Qt::MatchExactly);
    QCOMPARE(items.size(), 1);
    list->setCurrentItem(items.first());
    w->findChild<QRadioButton*>("optComm_4")->click();
    w->findChild<QRadioButton*>("optPollMed")->click();
    auto* mode = w->findChild<QLineEdit*>("txtMode");
    QVERIFY(!mode->text().isEmpty()); // the type's own mode poll, emptied
    mode->clear();
    w->show();
    w->findChild<QPushButton*>("Command1")->click();
    QCOMPARE(rf->fx->prompts.messageTexts(), QStringList {});
    QVERIFY(w->polling());

    // Test sent the first poll: the ticks go receive, send, receive ...
    const QString lost = "Rig not responding!";
    for (int polls = 0; polls < 8; ++polls) {
        // The frequency's turn. Whatever a mode's turn had sent would come
        // before the poll here.
        QCOMPARE(rig.read(int(poll.size())).toHex(' '), poll.toHex(' '));
        const qint64 hertz = 14025000 + polls * 1000;
        QVERIFY(rig.write(frequencyAnswer(type, poll, hertz)));
        tick(); // receive
        const QString readout = rig::frequencyReadout(float(hertz) / 1e6f);
        QCOMPARE(this->readout(w, "lblFreq"), readout);
        QCOMPARE(logbook::bandState().RigFreq, QString::number(double(hertz) / 1e6, 'f', 3));
        // The mode's turn: nothing goes out, nothing comes back.
        tick(); // send
        tick(); // receive
        QCOMPARE(rf->messageLine() == lost, false);
        QVERIFY2(!rf->form->windowTitle().startsWith("["), qPrintable(rf->form->windowTitle()));
        QCOMPARE(this->readout(w, "lblFreq"), readout);
        tick(); // send: the frequency's turn again
    }
    QCOMPARE(rig.read(int(poll.size())).toHex(' '), poll.toHex(' '));
    QCOMPARE(rig.readAvailable(), QByteArray());
}

void TestRigPoll::silentRigLeavesNoResponse()
{
    FakeRig rig(FakeRig::Family::Silent, 5);
    rig::RigControlfrm* w = startPolling("Kenwood");
    QVERIFY(w);
    const QString band = rf->form->control<QLabel>("Label30")->text();
    for (int i = 0; i < 6; ++i) {
        tick();
        rig.serve(50);
    }
    QCOMPARE(w->findChild<QLabel*>("lblFreq")->text(), QString("No Response"));
    QCOMPARE(w->findChild<QLabel*>("lblMode")->text(), QString("No Response"));
    QCOMPARE(rf->form->control<QLabel>("Label30")->text(), band);
    QVERIFY(rf->timers->find("tmrGetData")->isEnabled());
}

void TestRigPoll::typeChangeForgetsTheOldRigsReadings()
{
    // A Kenwood read at 14.025; the operator then tries it as "Other" with
    // its own frequency command, and turns the dial to 7.050.
    FakeRig rig(FakeRig::Family::Kenwood, 5);
    rig::RigControlfrm* w = startPolling("Kenwood");
    QVERIFY(w);
    rig.serve();
    tick();
    QCOMPARE(readout(w, "lblFreq"), QString("14.02500"));
    QCOMPARE(logbook::bandState().CurBand, QString("20"));

    auto* list = w->findChild<QListWidget*>("List1");
    list->setCurrentItem(list->findItems("Other", Qt::MatchExactly).value(0));
    w->findChild<QLineEdit*>("txtFreq")->setText("FA;");
    w->findChild<QPushButton*>("Command1")->click();
    rig.hertz = 7050000;
    rf->form->menuItem("mnu40")->trigger();
    QCOMPARE(rig.serve(), QByteArray("FA;"));
    tick();

    // "Other" reads nothing out of the answer: no frequency is shown, the
    // band stays where the operator put it, and the next contact carries
    // no frequency at all rather than the Kenwood's last one.
    QCOMPARE(readout(w, "lblUnProcess"), QString("FA00007050000;"));
    QCOMPARE(readout(w, "lblFreq"), QString("No Response"));
    QCOMPARE(w->poller().session().RigFreqMHz, 0.0f);
    QCOMPARE(logbook::bandState().CurBand, QString("40"));
    QCOMPARE(rf->logContact("K1ABC"), 1);
    QCOMPARE(logbook::contactLog().row(1).LogBand, QString("40"));
    QCOMPARE(logbook::contactLog().row(1).LogFreq, QString());
}

void TestRigPoll::unopenablePortAtStartUpShowsTheRigWindow()
{
    // A Kenwood saved on port 7, whose device is gone.
    qputenv("QUENDA_COM7", rf->fx->path("no-such-device").toLocal8Bit());
    rf->fx->writeFile("RigCntrl.txt",
        "\"9600 \"\r\n\"N\"\r\n\"8\"\r\n\"1\"\r\n\"MD;\"\r\n\"FA;\"\r\n\"9600,N,8,1\"\r\n7\r\n"
        "\"N\"\r\n\"M\"\r\n\"Kenwood\"\r\n0\r\n1\r\n1\r\n");
    logbook::preferences().RigType = "Kenwood";
    rf->form = std::make_unique<mainwin::Form1>();
    rf->form->show();
    QVERIFY(QTest::qWaitForWindowActive(rf->form.get()));

    testing::ModalCloser closer;
    int reportsBeforeShown = -1;
    closer.beforeDone = [&](QDialog*) { reportsBeforeShown = int(rf->fx->prompts.records.size()); };
    closer.arm();
    rf->form->startup().steps().RigControlfrm_Command1_Click();
    qunsetenv("QUENDA_COM7");

    // The failure is reported, and then the rig window comes up modally so
    // that the operator can choose another port.
    QCOMPARE(closer.seen, 1);
    QCOMPARE(closer.name, QString("RigControlfrm"));
    QVERIFY(closer.modal);
    QCOMPARE(reportsBeforeShown, 1);
    QCOMPARE(rf->fx->prompts.records[0].title, QString("Invalid Comm Settings."));
    QVERIFY(!qobject_cast<rig::RigControlfrm*>(rf->form->loadedWindow("RigControlfrm"))->polling());
}

void TestRigPoll::rigThatStopsAnsweringLogsNoFrequency_data()
{
    QTest::addColumn<bool>("portGoes"); // else the rig stays silent on a live port
    QTest::addColumn<QString>("message");
    QTest::newRow("the port goes away") << true << "Rig port failed!";
    QTest::newRow("the rig stops answering") << false << "Rig not responding!";
}

void TestRigPoll::rigThatStopsAnsweringLogsNoFrequency()
{
    QFETCH(bool, portGoes);
    QFETCH(QString, message);
    auto rig = std::make_unique<FakeRig>(FakeRig::Family::Kenwood, 5);
    rig::RigControlfrm* w = startPolling("Kenwood");
    QVERIFY(w);
    rig->serve();
    tick();
    QCOMPARE(logbook::bandState().RigFreq, QString("14.025"));

    // One full poll: the send tick, the rig's turn, the receive tick.
    auto poll = [&] {
        if (!rf->tick())
            return false;
        rig->serve(200);
        return rf->tick();
    };
    if (portGoes) {
        rig->hangUp();
        QTRY_COMPARE(rf->messageLine(), message);
    } else {
        rig->answering = false;
        for (int i = 0; i < 10 && rf->messageLine() != message; ++i)
            QVERIFY(poll());
        QCOMPARE(rf->messageLine(), message);
    }
    // Not current: the readouts say so, polling goes on, and a contact made
    // now carries no frequency; the band stays.
    QCOMPARE(readout(w, "lblFreq"), QString("No Response"));
    QCOMPARE(readout(w, "lblMode"), QString("No Response"));
    QVERIFY(rf->timers->find("tmrGetData")->isEnabled());
    QVERIFY(poll());
    QCOMPARE(rf->logContact("K1ABC"), 1);
    QCOMPARE(logbook::contactLog().row(1).LogFreq, QString());
    QCOMPARE(logbook::contactLog().row(1).LogBand, QString("20"));
    // The contact cleared the message line: it says again why the contact
    // has no frequency, and the title bar has said so all along.
    QCOMPARE(rf->messageLine(), message);
    QVERIFY2(rf->form->windowTitle().startsWith("[" + message + "] "), qPrintable(rf->form->windowTitle()));

    // The rig is back (plugged in again: the same port, a new device), on
    // another band: the program says so and follows it again.
    if (portGoes) {
        rig.reset();
        rig = std::make_unique<FakeRig>(FakeRig::Family::Kenwood, 5);
    } else {
        rig->answering = true;
    }
    rig->hertz = 7050000;
    for (int i = 0; i < 4 && rf->messageLine() != "Rig responding again."; ++i)
        QVERIFY(poll());
    QCOMPARE(rf->messageLine(), QString("Rig responding again."));
    QCOMPARE(readout(w, "lblFreq"), QString("7.05000"));
    QVERIFY2(rf->form->windowTitle().startsWith("Tesmar's Quenda"), qPrintable(rf->form->windowTitle()));
    QCOMPARE(rf->logContact("W2XYZ"), 2);
    QCOMPARE(logbook::contactLog().row(2).LogFreq, QString("7.050"));
    QCOMPARE(logbook::contactLog().row(2).LogBand, QString("40"));
    QCOMPARE(rf->messageLine(), QString(" "));
}

void TestRigPoll::silentPortIsOpenedAgain()
{
    // A device that goes away without a word: the port stays open and
    // nothing comes. Once the rig counts as lost its port is opened again
    // (and now and then while it stays silent), so that the rig plugged back
    // in under the same name is found.
    testing::FakeSerialPorts ports;
    QVERIFY(rf->startPolling("Kenwood"));
    testing::FakeSerialPort* port = ports.holding(5);
    QVERIFY(port);
    QCOMPARE(port->opens.size(), 1);
    // Test sent the first poll: the ticks go receive, send, receive ...
    for (int ticks = 0; rf->messageLine() != "Rig not responding!" && ticks < 20; ++ticks)
        QVERIFY(rf->tick());
    QCOMPARE(rf->messageLine(), QString("Rig not responding!"));
    QCOMPARE(port->opens.size(), 1);
    port->written.clear();
    QVERIFY(rf->tick()); // the send tick after it
    QCOMPARE(port->opens.size(), 2);
    QVERIFY(port->isOpen());
    QCOMPARE(port->written, QByteArray("FA;MD;"));

    port->receive("FA00007050000;MD3;");
    QVERIFY(rf->tick());
    QCOMPARE(rf->messageLine(), QString("Rig responding again."));
    QCOMPARE(logbook::bandState().RigFreq, QString("7.050"));
}

bool TestRigPoll::loseTheKenwood(FakeRig& rig)
{
    rig.answering = false;
    for (int polls = 0; polls < 10; ++polls) {
        if (!rf->tick())
            return false;
        rig.serve(200);
        if (!rf->tick())
            return false;
        if (rf->messageLine() == "Rig not responding!")
            return rf->form->windowTitle().startsWith("[Rig not responding!] ");
    }
    return false;
}

rig::RigControlfrm* TestRigPoll::pollTheKenwoodTillLost(FakeRig& rig)
{
    rig::RigControlfrm* w = startPolling("Kenwood");
    if (!w)
        return nullptr;
    rig.serve();
    if (!rf->tick())
        return nullptr;
    return loseTheKenwood(rig) ? w : nullptr;
}

void TestRigPoll::restartingALostRigsPollingTellsItsReturn_data()
{
    QTest::addColumn<QString>("button");
    QTest::newRow("the rig window's Done") << "cmdDone";
    QTest::newRow("Test") << "Command1";
}

void TestRigPoll::restartingALostRigsPollingTellsItsReturn()
{
    // The rig falls silent and is marked lost; the operator starts polling
    // again from the rig window while it is still silent.
    QFETCH(QString, button);
    FakeRig rig(FakeRig::Family::Kenwood, 5);
    rig::RigControlfrm* w = pollTheKenwoodTillLost(rig);
    QVERIFY(w);
    w->findChild<QPushButton*>(button)->click();
    QVERIFY(w->polling());
    // Nothing was heard from the rig since: it is still marked, and a tune
    // is still refused as to a rig that does not answer.
    QCOMPARE(rig.serve(), QByteArray("FA;MD;"));
    QVERIFY2(
        rf->form->windowTitle().startsWith("[Rig not responding!] "), qPrintable(rf->form->windowTitle()));
    rf->form->ChangeFrequency(7.05f); // as a spot click would
    QCOMPARE(notices(), QStringList {"Rig not responding! The rig was not tuned."});
    QCOMPARE(rig.received(50), QByteArray());

    // It answers the poll after: the mark goes, and the operator is told.
    rig.answering = true;
    rig.hertz = 7050000;
    tick(); // receive: nothing came
    tick();
    QCOMPARE(rig.serve(), QByteArray("FA;MD;"));
    tick();
    QCOMPARE(rf->messageLine(), QString("Rig responding again."));
    QVERIFY2(rf->form->windowTitle().startsWith("Tesmar's Quenda"), qPrintable(rf->form->windowTitle()));
    QCOMPARE(logbook::bandState().RigFreq, QString("7.050"));
    QVERIFY(w->poller().answering());
}

void TestRigPoll::endingALostRigsPollingTakesItsMarkAway_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("End Test") << "end test";
    QTest::newRow("rig type None") << "none";
}

void TestRigPoll::endingALostRigsPollingTakesItsMarkAway()
{
    // Nothing is polled any more: nothing can be found silent, and the title
    // and the message line no longer say so.
    QFETCH(QString, how);
    FakeRig rig(FakeRig::Family::Kenwood, 5);
    rig::RigControlfrm* w = pollTheKenwoodTillLost(rig);
    QVERIFY(w);
    if (how == "end test") {
        w->findChild<QPushButton*>("Command2")->click();
    } else {
        auto* list = w->findChild<QListWidget*>("List1");
        list->setCurrentItem(list->findItems("None", Qt::MatchExactly).value(0));
    }
    QVERIFY(!w->polling());
    QVERIFY2(rf->form->windowTitle().startsWith("Tesmar's Quenda"), qPrintable(rf->form->windowTitle()));
    QVERIFY(rf->messageLine() != "Rig not responding!");
    QVERIFY(!rf->tick());
    // A contact logged now says nothing of a lost rig.
    QCOMPARE(rf->logContact("K1ABC"), 1);
    QCOMPARE(rf->messageLine(), QString(" "));
    QCOMPARE(logbook::contactLog().row(1).LogFreq, QString());

    // Polled again and still silent, it is found lost anew, and told.
    if (how == "end test") {
        w->findChild<QPushButton*>("Command1")->click();
        QVERIFY(loseTheKenwood(rig));
    }
}

void TestRigPoll::endTestBlanksTheLostWarningAlone_data()
{
    QTest::addColumn<QString>("keys"); // typed into the call field once the rig is lost
    QTest::addColumn<QString>("shown"); // the message line then
    QTest::addColumn<QString>("left"); // the message line after End Test
    const QString callWarning = "The second or third character is not numeric!";
    QTest::newRow("the lost warning goes") << ""
                                           << "Rig not responding!"
                                           << " ";
    QTest::newRow("a later warning stays") << "wxy" << callWarning << callWarning;
}

void TestRigPoll::endTestBlanksTheLostWarningAlone()
{
    // The rig is lost and the message line says so; the operator may have
    // been told something else there since, which End Test has no word on.
    QFETCH(QString, keys);
    FakeRig rig(FakeRig::Family::Kenwood, 5);
    rig::RigControlfrm* w = pollTheKenwoodTillLost(rig);
    QVERIFY(w);
    QVERIFY(testing::showWithFocusIn(rf->form.get(), rf->form->control<QLineEdit>("txtCall")));
    testing::typeKeys(rf->form->windowHandle(), keys);
    QTEST(rf->messageLine(), "shown");

    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QTest::mouseClick(w->findChild<QPushButton*>("Command2"), Qt::LeftButton);
    QVERIFY(!w->polling());
    QVERIFY2(rf->form->windowTitle().startsWith("Tesmar's Quenda"), qPrintable(rf->form->windowTitle()));
    QTEST(rf->messageLine(), "left");
}

void TestRigPoll::aPortBackEndsTheMarkOfARigAskedNothing_data()
{
    QTest::addColumn<QString>("freqCmd");
    QTest::addColumn<QString>("button"); // pressed once the rig is back; none: the poll goes on
    QTest::addColumn<bool>("markGoes");
    // Nothing asked, nothing can be found silent: the port's failure was the
    // whole of the mark, and it is over once the port is open again.
    QTest::newRow("asked nothing, the poll opens the port again") << ""
                                                                  << "" << true;
    QTest::newRow("asked nothing, the rig window's Done") << ""
                                                          << "cmdDone" << true;
    QTest::newRow("asked nothing, Test") << ""
                                         << "Command1" << true;
    // A rig asked its frequency is back only once it answers.
    QTest::newRow("asked its frequency, Test") << "00 00 00 00 03"
                                               << "Command1" << false;
}

void TestRigPoll::aPortBackEndsTheMarkOfARigAskedNothing()
{
    // A Yaesu, whose tune needs nothing of its poll; its cable is pulled
    // and plugged back in.
    QFETCH(QString, freqCmd);
    QFETCH(QString, button);
    QFETCH(bool, markGoes);
    auto rig = std::make_unique<FakeRig>(FakeRig::Family::Silent, 5);
    rig::RigControlfrm* w = rf->startPolling("Yaesu", "optPollMed", testing::pollCommands(freqCmd, ""));
    QVERIFY(w);
    QVERIFY(w->polling());
    tick();
    tick();
    rig->hangUp();
    QTRY_COMPARE(rf->messageLine(), QString("Rig port failed!"));
    tick(); // the rig is away still: the port does not open
    tick();
    QVERIFY2(rf->form->windowTitle().startsWith("[Rig port failed!] "), qPrintable(rf->form->windowTitle()));

    rig.reset();
    rig = std::make_unique<FakeRig>(FakeRig::Family::Silent, 5);
    if (button.isEmpty()) {
        // The receive tick, then the send tick that opens the port again.
        tick();
        tick();
    } else {
        w->show();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QTest::mouseClick(w->findChild<QPushButton*>(button), Qt::LeftButton);
    }
    QVERIFY(w->polling());
    QCOMPARE(w->poller().answering(), markGoes);
    QCOMPARE(rf->form->windowTitle().startsWith("[Rig port failed!] "), !markGoes);
    QCOMPARE(rf->messageLine() == "Rig port failed!", !markGoes);
    // Nor does it come back while nothing is asked; the silence of a rig
    // that is asked makes it lost anew.
    for (int ticks = 0; ticks < 12; ++ticks) {
        rig->received(20); // what the port's opening and the polls sent
        tick();
        QVERIFY2(rf->form->windowTitle().startsWith("[") != markGoes, qPrintable(QString::number(ticks)));
    }
    QCOMPARE(w->poller().answering(), markGoes);
    rig->received(50);

    // A tune goes out to the rig whose port is back, unless it is still
    // taken for lost.
    QVERIFY(rf->tune([](rig::frmRigTune& t) { testing::typeKeys(t.windowHandle(), "7.2{Enter}"); }));
    QVERIFY(testing::waitForRigCommand(*w));
    QCOMPARE(rig->received(100).toHex(' '), markGoes ? QByteArray("00 72 00 00 01") : QByteArray());
    QCOMPARE(
        notices(), markGoes ? QStringList {} : QStringList {"Rig not responding! The rig was not tuned."});
}

void TestRigPoll::aRigIsLostOnlyWhenWhatItIsAskedGoesUnanswered_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<FakeRig::Family>("family");
    QTest::addColumn<QString>("freqCmd");
    QTest::addColumn<QString>("modeCmd");
    QTest::addColumn<QString>("mode"); // the mode readout after the polls
    QTest::addColumn<QByteArray>("tune"); // what a tune to 7.2 sends; empty: it is refused
    // The frame of a tune takes the command letters or the rig's address
    // from the frequency poll: without one there is no frame.
    QTest::newRow("kenwood answering its mode poll alone") << "Kenwood" << FakeRig::Family::Kenwood << ""
                                                           << "MD;"
                                                           << "CW" << QByteArray();
    QTest::newRow("icom answering its mode poll alone") << "Icom" << FakeRig::Family::Icom << ""
                                                        << "FE FE 64 E0 04 FD"
                                                        << "CW" << QByteArray();
    QTest::newRow("kenwood asked nothing") << "Kenwood" << FakeRig::Family::Kenwood << ""
                                           << ""
                                           << "No Response" << QByteArray();
    // The Yaesu's frame needs nothing of its poll.
    QTest::newRow("yaesu asked nothing") << "Yaesu" << FakeRig::Family::Silent << ""
                                         << ""
                                         << "No Response" << QByteArray::fromHex("0072000001");
}

void TestRigPoll::aRigIsLostOnlyWhenWhatItIsAskedGoesUnanswered()
{
    // A reply the rig's decoder reads is an answer, though it gives no
    // frequency; a turn that sends nothing asks nothing. Neither is a sign
    // of a lost rig, however long it goes on.
    QFETCH(QString, type);
    QFETCH(FakeRig::Family, family);
    QFETCH(QString, freqCmd);
    QFETCH(QString, modeCmd);
    FakeRig rig(family, 5);
    rig::RigControlfrm* w = rf->startPolling(type, "optPollMed", testing::pollCommands(freqCmd, modeCmd));
    QVERIFY(w);
    w->show();
    QVERIFY(w->polling());
    QCOMPARE(rf->fx->prompts.messageTexts(), QStringList {});
    rig.received(50); // what the port's opening sent
    // Test sent the first poll: the ticks go receive, send, receive ...
    for (int ticks = 0; ticks < 24; ++ticks) {
        if (family != FakeRig::Family::Silent)
            rig.serve(ticks % 2 == 0 ? 100 : 0);
        tick();
        QVERIFY2(rf->messageLine() != "Rig not responding!", qPrintable(QString::number(ticks)));
        QVERIFY2(!rf->form->windowTitle().startsWith("["), qPrintable(rf->form->windowTitle()));
    }
    QVERIFY(w->poller().answering());
    QTEST(readout(w, "lblMode"), "mode");
    rig.received(50);

    // A tune is refused for what it is, or goes out.
    QFETCH(QByteArray, tune);
    QVERIFY(rf->tune([](rig::frmRigTune& t) {
        for (const char c : {'7', '.', '2'})
            QTest::keyClick(t.windowHandle(), c);
        QTest::keyClick(t.windowHandle(), Qt::Key_Return);
    }));
    QVERIFY(testing::waitForRigCommand(*w));
    QCOMPARE(rig.received(100).toHex(' '), tune.toHex(' '));
    QCOMPARE(
        notices(), tune.isEmpty() ? QStringList {"7.2 MHz cannot be sent to this rig."} : QStringList {});
}

void TestRigPoll::lostAfterSoManySilentPolls_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<int>("polls"); // receive ticks without a frequency
    QTest::newRow("three polls at 2 s") << "Kenwood"
                                        << "optPollSlow" << 3;
    QTest::newRow("three polls at 10 s") << "Kenwood"
                                         << "optReallySlow" << 3;
    QTest::newRow("three frequency polls of an alternating type") << "Icom"
                                                                  << "optPollSlow" << 6;
    QTest::newRow("not within 2 s at 500 ms") << "Kenwood"
                                              << "optPollMed" << 4;
    QTest::newRow("not within 2 s at 100 ms") << "Kenwood"
                                              << "optPollFast" << 20;
}

void TestRigPoll::lostAfterSoManySilentPolls()
{
    // A rig busy for a moment must not be reported; one gone must be, after
    // exactly this many polls: the ticks go receive, send, receive ...
    // (Test sent the first poll).
    QFETCH(QString, type);
    QFETCH(QString, rate);
    QFETCH(int, polls);
    testing::FakeSerialPorts ports;
    QVERIFY(rf->startPolling(type, rate));
    const QString lost = "Rig not responding!";
    int silent = 0;
    while (silent < 40) {
        QVERIFY(rf->tick());
        ++silent;
        if (rf->messageLine() == lost)
            break;
        QVERIFY(!rf->form->windowTitle().startsWith("["));
        QVERIFY(rf->tick());
    }
    QCOMPARE(silent, polls);
    QVERIFY2(rf->form->windowTitle().startsWith("[" + lost + "] "), qPrintable(rf->form->windowTitle()));
}

void TestRigPoll::frequencyOlderThanTwoPollsIsNotLogged_data()
{
    QTest::addColumn<FakeRig::Family>("family");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("stale"); // receive ticks without a frequency
    QTest::newRow("every poll reads it") << FakeRig::Family::Kenwood << "Kenwood" << 2;
    QTest::newRow("every other poll reads it") << FakeRig::Family::Icom << "Icom" << 4;
}

void TestRigPoll::frequencyOlderThanTwoPollsIsNotLogged()
{
    // The rig on 14.031 is retuned and falls silent: its last frequency is
    // kept for two polls of it, and then no longer logged, although the rig
    // does not count as lost yet.
    QFETCH(FakeRig::Family, family);
    QFETCH(QString, type);
    QFETCH(int, stale);
    FakeRig rig(family, 5);
    rig.hertz = 14031000;
    QVERIFY(rf->startPolling(type, "optPollSlow"));
    rig.serve();
    QVERIFY(rf->tick());
    QCOMPARE(logbook::bandState().RigFreq, QString("14.031"));

    rig.hertz = 14040000;
    rig.answering = false;
    for (int silent = 1; silent <= stale; ++silent) {
        QVERIFY(rf->tick());
        rig.serve(200);
        QVERIFY(rf->tick());
        QCOMPARE(logbook::bandState().RigFreq, silent < stale ? QString("14.031") : QString());
    }
    QVERIFY(rf->messageLine() != "Rig not responding!");
    QCOMPARE(rf->logContact("K1ABC"), 1);
    QCOMPARE(logbook::contactLog().row(1).LogFreq, QString());
    QCOMPARE(logbook::contactLog().row(1).LogBand, QString("20"));
}

void TestRigPoll::readingOutsideEveryBandIsNoReading_data()
{
    QTest::addColumn<qint64>("hertz");
    QTest::addColumn<QString>("sent");
    QTest::newRow("far above every band") << qint64(99999999999) << "FA99999999999;MD3;";
    QTest::newRow("zero") << qint64(0) << "FA00000000000;MD3;";
    QTest::newRow("between two bands") << qint64(12000000) << "FA00012000000;MD3;";
    QTest::newRow("a time-signal station") << qint64(10000000) << "FA00010000000;MD3;";
    QTest::newRow("a band the log does not know") << qint64(5300000) << "FA00005300000;MD3;";
}

void TestRigPoll::readingOutsideEveryBandIsNoReading()
{
    QFETCH(qint64, hertz);
    QFETCH(QString, sent);
    FakeRig rig(FakeRig::Family::Kenwood, 5);
    QVERIFY(rf->startPolling("Kenwood", "optPollSlow"));
    auto poll = [&] {
        if (!rf->tick())
            return false;
        rig.serve(200);
        return rf->tick();
    };
    rig.serve();
    QVERIFY(rf->tick());
    QCOMPARE(logbook::bandState().RigFreq, QString("14.025"));

    // The operator is told what the rig sent, once, and the frequency before
    // is no longer the rig's. The rig answers every poll: it is not lost
    // however long it stays there, but no frequency is logged, and the band
    // stays.
    rig.hertz = hertz;
    QVERIFY(poll());
    QCOMPARE(rf->messageLine(), "The rig sent no frequency of any band: " + sent);
    QCOMPARE(logbook::bandState().RigFreq, QString());
    rf->form->control<QLabel>("lblDialog")->setText(" ");
    for (int polls = 0; polls < 6; ++polls) {
        QVERIFY(poll());
        QCOMPARE(rf->messageLine(), QString(" "));
        QVERIFY2(!rf->form->windowTitle().startsWith("["), qPrintable(rf->form->windowTitle()));
    }
    QCOMPARE(rf->logContact("K1ABC"), 1);
    QCOMPARE(logbook::contactLog().row(1).LogFreq, QString());
    QCOMPARE(logbook::contactLog().row(1).LogBand, QString("20"));
    QCOMPARE(rf->messageLine(), QString(" "));

    // A usable reading again: the frequency is logged, and nothing was lost
    // that could come back.
    rig.hertz = 7050000;
    QVERIFY(poll());
    QCOMPARE(rf->messageLine(), QString(" "));
    QVERIFY(!rf->form->windowTitle().startsWith("["));
    QCOMPARE(rf->logContact("W2XYZ"), 2);
    QCOMPARE(logbook::contactLog().row(2).LogFreq, QString("7.050"));
    QCOMPARE(logbook::contactLog().row(2).LogBand, QString("40"));

    // A rig that goes silent from there is still found lost.
    rig.answering = false;
    for (int polls = 0; polls < 10 && rf->messageLine() != "Rig not responding!"; ++polls)
        QVERIFY(poll());
    QCOMPARE(rf->messageLine(), QString("Rig not responding!"));
}

void TestRigPoll::closingTheMainWindowHandsTheYaesuBack()
{
    FakeRig rig(FakeRig::Family::Silent, 5);
    QVERIFY(startPolling("Yaesu 990"));
    rig.received(50); // the opening frame and the first poll
    rf->form->close();
    QCOMPARE(rig.received(200), QByteArray::fromHex("0000000080"));
}

void TestRigPoll::scalesToTheWorkArea()
{
    // Three times the design screen: places and sizes follow the work area
    // in full, the fonts grow by half at most.
    testing::FakeScreen screen(28800, 21600);
    screen.workArea = QSizeF(28800, 20160);
    rf->form = std::make_unique<mainwin::Form1>();
    auto* w = qobject_cast<rig::RigControlfrm*>(rf->form->loadWindow("RigControlfrm"));
    QVERIFY(w);
    QCOMPARE(w->geometry().size(), QSize(1890, 1246));
    QCOMPARE(w->pos(), QPoint(15, 49));
    auto* test = w->findChild<QPushButton*>("Command1");
    QCOMPARE(test->geometry(), QRect(528, 560, 243, 70));
    QCOMPARE(test->font().pointSizeF(), 8.25 * 1.5);
    auto* rate = w->findChild<QRadioButton*>("optPollMed");
    QCOMPARE(rate->font().pointSizeF(), 8.25 * 1.5);
    QCOMPARE(w->findChild<QLabel*>("Label1")->font().pointSizeF(), 8.25 * 1.5);
}

void TestRigPoll::readsTheBandPlanAtLoad()
{
    rf->fx->writeFile("BandPlan.txt",
        "\"1/1/2026\"\r\n\"40\",\"O\",\"\",7,7.3\r\n\"40\",\"G\",\"PH\",7.175,7.3\r\n"
        "\"40\",\"E\",\"PH\",7.125,7.3\r\n\"20\",\"E\",\"CW\",14,14.15\r\n");
    rf->form = std::make_unique<mainwin::Form1>();
    auto* w = qobject_cast<rig::RigControlfrm*>(rf->form->loadWindow("RigControlfrm"));
    QVERIFY(w);
    // Only the Extra class rows, in file order.
    const std::vector<logbook::BandPlanRow>& rows = w->poller().session().RigBandPlan;
    QCOMPARE(int(rows.size()), 2);
    QCOMPARE(rows[0].band, QString("40"));
    QCOMPARE(rows[0].low, 7.125f);
    QCOMPARE(rows[1].mode, QString("CW"));
}

QTEST_MAIN(TestRigPoll)
#include "tst_rig_poll.moc"
