// What a contact takes from the rig after the program tunes it: the band and
// frequency the rig reached or was sent, never a frequency that did not go
// out, nor a band its own frequency contradicts. The real main and rig
// windows poll a fake rig on a real pseudo-terminal (or a fake port where a
// port must hold its bytes); the contacts are logged from the entry row.

#include "log/records.h"
#include "mainwin/form1.h"
#include "platform/prompts.h"
#include "rig/rig_poller.h"
#include "rig/rig_tune_window.h"
#include "rig/rig_windows.h"
#include "support/fake_rig.h"
#include "support/port_fakes.h"
#include "support/rig_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

using testing::FakeRig;

class TestTuneRecords : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void aFrequencyNotSentIsNotTaken_data();
    void aFrequencyNotSentIsNotTaken();
    void aDroppedTuneGivesBackTheBand_data();
    void aDroppedTuneGivesBackTheBand();
    void aRigLostDuringATuneGivesNothingBack();
    void aPortThatFailsAfterTakingTheFrameDidNotTune();
    void anAskedFrequencyOffTheBandsIsNone_data();
    void anAskedFrequencyOffTheBandsIsNone();
    void aBandChosenByHandDropsAnotherBandsFrequency_data();
    void aBandChosenByHandDropsAnotherBandsFrequency();
    void aFailedTuneUndoesOnlyItsOwnChange_data();
    void aFailedTuneUndoesOnlyItsOwnChange();
    void twoTunesTheSecondFailing_data();
    void twoTunesTheSecondFailing();
    void everyContactOnABandTheRigDidNotReachIsNamed_data();
    void everyContactOnABandTheRigDidNotReachIsNamed();
    void anEarlierFrameThatReachedTheRigStands_data();
    void anEarlierFrameThatReachedTheRigStands();
    void aFailureOfAReplacedChangeIsNotTold_data();
    void aFailureOfAReplacedChangeIsNotTold();
    void aNoticeInTheStandingOnesPlaceKeepsItsContacts_data();
    void aNoticeInTheStandingOnesPlaceKeepsItsContacts();
    void theRealNoticeKeepsItsContactsUntilOK();
    void theTimeOnTheBandRunsFromTheRigsArrival_data();
    void theTimeOnTheBandRunsFromTheRigsArrival();
    void aControlFileNotWrittenDidNotTune_data();
    void aControlFileNotWrittenDidNotTune();
    void aSilentRigIsSentNothing_data();
    void aSilentRigIsSentNothing();
    void useFrequencyOffLeavesTheBandAlone_data();
    void useFrequencyOffLeavesTheBandAlone();
    void aReadingReplacesTheTunedFrequency();
    void aModeChangeKeepsTheReplyBeforeIt();
    void aLateReplyFromBeforeATuneIsNotRead();

private:
    // A poll cycle: the request goes out, the rig answers it, the answer is
    // read.
    bool pollOnce(FakeRig& rig);
    // The rig read once on 7.030 MHz at `rate`, polled as `type`; band 40.
    rig::RigControlfrm* pollOn40(FakeRig& rig, const QString& type, const QString& rate = "optPollMed");
    // A Kenwood polled on a fake port, read on 7.030 MHz, whose port then
    // holds every byte it is given: a change fails after the drain limit.
    std::pair<rig::RigControlfrm*, testing::FakeSerialPort*> stuckOn40(
        testing::FakeSerialPorts& ports, const QString& type = QStringLiteral("Kenwood"));
    // Holds each frequency frame in the port as it is written, until the
    // test lets it go (`pending` set to 0).
    static void holdFrequencyFrames(testing::FakeSerialPort* port);
    // Runs `steps` against the stuck port: "ask <MHz>" (a spot click),
    // "log <call>", "band <band>" (the Band menu), "read <Hz>" (a poll
    // answered; eight digits, "07030000"), "wait" (until the command to the
    // rig is over), "held" (until a frame is held), "let go" (the port sends
    // what it held), "hold" (from then on each frequency frame is held until
    // let go, as holdFrequencyFrames() does), "unplug" (the port fails),
    // "cw" (CW pressed in the tuning window's stead), "ok" (the notice
    // closed), "end test" and "test" (the rig window's buttons). The clock
    // runs a minute before each "ask"; the times of the asks, in order, go
    // to `asked`.
    void runSteps(rig::RigControlfrm* w, testing::FakeSerialPort* port, const QStringList& steps,
        QList<QDateTime>* asked = nullptr);
    // Ctrl+G, `mhz` in the tuning window and Go, and the window closed.
    bool goTo(const QString& mhz);
    QString band() const { return logbook::bandState().CurBand; }
    QString rigFreq() const { return logbook::bandState().RigFreq; }
    static QString logged(int row)
    {
        const logbook::LogRecord& r = logbook::contactLog().row(row);
        return r.LogBand + ',' + r.LogFreq;
    }

    std::unique_ptr<testing::RigFixture> rf;
};

void TestTuneRecords::init()
{
    rf = std::make_unique<testing::RigFixture>();
}

void TestTuneRecords::cleanup()
{
    rf.reset();
}

bool TestTuneRecords::pollOnce(FakeRig& rig)
{
    return rf->tick() && !rig.serve().isEmpty() && rf->tick();
}

rig::RigControlfrm* TestTuneRecords::pollOn40(FakeRig& rig, const QString& type, const QString& rate)
{
    rig.hertz = 7030000;
    rig::RigControlfrm* w = rf->startPolling(type, rate);
    if (!w || rig.serve().isEmpty() || !rf->tick())
        return nullptr;
    return band() == "40" && rigFreq() == "7.030" ? w : nullptr;
}

std::pair<rig::RigControlfrm*, testing::FakeSerialPort*> TestTuneRecords::stuckOn40(
    testing::FakeSerialPorts& ports, const QString& type)
{
    rig::RigControlfrm* w = rf->startPolling(type);
    testing::FakeSerialPort* port = ports.holding(5);
    if (!w || !port)
        return {nullptr, nullptr};
    port->input = "FA00007030000;MD3;";
    if (!rf->tick() || band() != "40" || rigFreq() != "7.030")
        return {nullptr, nullptr};
    port->written.clear();
    // The cable's handshake is off: nothing the port is given goes out.
    port->pending = 1;
    return {w, port};
}

void TestTuneRecords::holdFrequencyFrames(testing::FakeSerialPort* port)
{
    port->pending = 0;
    port->onWrite = [port](const QByteArray& bytes) {
        if (bytes.startsWith("FA000"))
            port->pending = bytes.size();
    };
}

void TestTuneRecords::runSteps(
    rig::RigControlfrm* w, testing::FakeSerialPort* port, const QStringList& steps, QList<QDateTime>* asked)
{
    for (const QString& step : steps) {
        const QString what = step.section(' ', 0, 0);
        const QString arg = step.section(' ', 1);
        if (what == "ask") {
            rf->fx->clock.local = rf->fx->clock.local.addSecs(60);
            if (asked)
                *asked << rf->fx->clock.local;
            rf->form->ChangeFrequency(arg.toFloat());
        } else if (what == "log") {
            const int count = logbook::contactLog().QSOCount;
            QCOMPARE(rf->logContact(arg), count + 1);
        } else if (what == "band") {
            rf->form->menuItem("mnu" + arg)->trigger();
        } else if (what == "read") {
            // The answer comes after the request: the first poll after a
            // change throws away what came before it.
            QVERIFY(rf->tick());
            port->input = "FA000" + arg.toLatin1() + ";MD3;";
            QVERIFY(rf->tick());
        } else if (what == "wait") {
            QVERIFY(testing::waitForRigCommand(*w));
        } else if (what == "held") {
            QVERIFY(QTest::qWaitFor([&] { return port->pending > 0; }));
        } else if (what == "let") {
            port->pending = 0;
        } else if (what == "hold") {
            holdFrequencyFrames(port);
        } else if (what == "unplug") {
            port->hangUp(QStringLiteral("Input/output error"));
            QVERIFY(!w->poller().answering());
        } else if (what == "cw") {
            QString cw = "CW";
            w->ChangeMode(0, cw);
        } else if (what == "ok") {
            rf->fx->prompts.acknowledgeNotice();
        } else if (what == "end") {
            w->findChild<QPushButton*>("Command2")->click();
            QVERIFY(!w->poller().polling());
        } else if (what == "test") {
            w->findChild<QPushButton*>("Command1")->click();
            QVERIFY(w->poller().polling());
        } else {
            QFAIL(qPrintable("no such step: " + step));
        }
    }
}

bool TestTuneRecords::goTo(const QString& mhz)
{
    return rf->tune([&](rig::frmRigTune& t) {
        t.findChild<QLineEdit*>("txtFreq")->setText(mhz);
        t.findChild<QPushButton*>("Command1")->click();
    });
}

// ---- nothing reached the rig -----------------------------------------------------

void TestTuneRecords::aFrequencyNotSentIsNotTaken_data()
{
    QTest::addColumn<bool>("byTuningWindow");
    QTest::newRow("a spot click") << false;
    QTest::newRow("Ctrl+G") << true;
}

void TestTuneRecords::aFrequencyNotSentIsNotTaken()
{
    // "Other" has no frequency frame: it is sent nothing, and it decodes no
    // frequency of its own, so nothing would ever replace one taken.
    QFETCH(bool, byTuningWindow);
    FakeRig rig(FakeRig::Family::Kenwood, 5);
    rig::RigControlfrm* w = rf->startPolling("Kenwood");
    QVERIFY(w);
    auto* list = w->findChild<QListWidget*>("List1");
    list->setCurrentItem(list->findItems("Other", Qt::MatchExactly).value(0));
    w->findChild<QLineEdit*>("txtFreq")->setText("FA;");
    w->findChild<QLineEdit*>("txtMode")->setText("MD;");
    w->findChild<QPushButton*>("Command1")->click();
    QVERIFY(w->poller().polling());
    rf->form->menuItem("mnu40")->trigger();
    rig.serve();
    QVERIFY(rf->tick());

    if (byTuningWindow)
        QVERIFY(goTo("14.033"));
    else
        rf->form->ChangeFrequency(14.033f);
    QVERIFY(testing::waitForRigCommand(*w));
    QCOMPARE(band(), QString("40"));
    QCOMPARE(rigFreq(), QString());
    // The operator picks 40 again; the rig answers for a while.
    rf->form->menuItem("mnu40")->trigger();
    for (int poll = 0; poll < 6; ++poll)
        QVERIFY(pollOnce(rig));
    QCOMPARE(band(), QString("40"));
    QCOMPARE(rf->logContact("K1ABC"), 1);
    QCOMPARE(logged(1), QString("40,"));
    QCOMPARE(rig.sets.load(), 0);
}

void TestTuneRecords::aDroppedTuneGivesBackTheBand_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<float>("mhz");
    QTest::addColumn<QString>("freqAfter"); // what the next contact carries
    QTest::addColumn<QString>("meanwhile"); // logged during the tune; empty: none
    // Test starts polling again: the rig's reading from before still stands.
    QTest::newRow("Test") << "Test" << 14.033f << "7.030"
                          << "";
    QTest::newRow("End Test") << "End Test" << 14.033f << ""
                              << "";
    QTest::newRow("rig window unloaded") << "unloaded" << 14.033f << ""
                                         << "";
    // 60 m: none stands while the rig is being sent it, but the rig never
    // left 7.030.
    QTest::newRow("Test, 60 m asked") << "Test" << 5.357f << "7.030"
                                      << "";
    // Nothing failed, but a contact went on a band the rig never reached.
    QTest::newRow("End Test, W1ZZZ logged meanwhile") << "End Test" << 14.033f << ""
                                                      << "W1ZZZ";
}

void TestTuneRecords::aDroppedTuneGivesBackTheBand()
{
    QFETCH(QString, how);
    QFETCH(float, mhz);
    QFETCH(QString, freqAfter);
    QFETCH(QString, meanwhile);
    FakeRig rig(FakeRig::Family::Kenwood, 5);
    rig::RigControlfrm* w = pollOn40(rig, "Elecraft");
    QVERIFY(w);
    rf->form->ChangeFrequency(mhz);
    QCOMPARE(band(), QString(mhz > 14 ? "20" : "40"));
    // CW pressed meanwhile waits for the tune.
    QString cw = "CW";
    w->ChangeMode(0, cw);
    const int before = meanwhile.isEmpty() ? 0 : 1;
    if (!meanwhile.isEmpty())
        QCOMPARE(rf->logContact(meanwhile), 1);
    // In the Elecraft's long pause, before its frame goes out.
    QTest::qWait(400);
    QVERIFY(w->poller().commandRunning());
    if (how == "Test")
        w->findChild<QPushButton*>("Command1")->click();
    else if (how == "End Test")
        w->findChild<QPushButton*>("Command2")->click();
    else
        rf->form->unloadWindow("RigControlfrm");
    QVERIFY(!w->poller().commandRunning());
    // The rig never left 40 m.
    QCOMPARE(band(), QString("40"));
    // (Not moved at all by a frequency off the bands.)
    if (mhz > 14) {
        QCOMPARE(rf->form->control<QLabel>("Label30")->text(), QString("40"));
        QVERIFY(rf->form->menuItem("mnu40")->isChecked());
        QVERIFY(!rf->form->menuItem("mnu20")->isChecked());
    }
    QCOMPARE(rigFreq(), freqAfter);
    QCOMPARE(rf->logContact("K1ABC"), before + 1);
    QCOMPARE(logged(before + 1), "40," + freqAfter);
    QVERIFY(!rig.received(1500).contains("FA000"));
    QCOMPARE(rig.sets.load(), 0);
    // The mode that waited for the dropped tune went with it: a later mode
    // goes out alone.
    if (how == "Test") {
        QString usb = "USB";
        w->ChangeMode(0, usb);
        QVERIFY(testing::waitForRigCommand(*w));
        const QByteArray sent = rig.received(300);
        QVERIFY2(sent.contains("MD2;") && !sent.contains("MD3;"), sent.constData());
    }
    if (meanwhile.isEmpty()) {
        QVERIFY(rf->fx->prompts.records.isEmpty());
        return;
    }
    // The contact on the band the rig never reached is named, under the
    // frequency change's own title: the change, not the mode, stopped.
    QCOMPARE(logged(1), QString("20,14.033"));
    QCOMPARE(rf->fx->prompts.records.size(), 1);
    QCOMPARE(rf->fx->prompts.records[0].title, QString("Error Changing Frequency"));
    QCOMPARE(rf->fx->prompts.records[0].text,
        "The frequency change was stopped before it reached the rig.\n\nLogged on a band the rig did not "
        "reach (the rig is on 40 m): "
            + meanwhile + " on 20 m (serial 1). Correct the band with Edit.");
}

void TestTuneRecords::aRigLostDuringATuneGivesNothingBack()
{
    FakeRig rig(FakeRig::Family::Kenwood, 5);
    rig::RigControlfrm* w = pollOn40(rig, "Kenwood");
    QVERIFY(w);
    rf->form->ChangeFrequency(14.033f);
    // The rig is unplugged in the pause before the frame.
    rig.hangUp();
    QVERIFY(testing::waitForRigCommand(*w));
    QVERIFY(QTest::qWaitFor([&] { return !w->poller().answering(); }));
    QCOMPARE(band(), QString("40"));
    QCOMPARE(rigFreq(), QString());
    QCOMPARE(rf->logContact("K1ABC"), 1);
    QCOMPARE(logged(1), QString("40,"));
    QCOMPARE(rf->fx->prompts.records.size(), 1);
    QCOMPARE(rf->fx->prompts.records[0].title, QString("Error Changing Frequency"));
}

void TestTuneRecords::aPortThatFailsAfterTakingTheFrameDidNotTune()
{
    // The port takes the frame into its buffer, then fails and closes before
    // sending it (a line that stopped, an adapter pulled out).
    testing::FakeSerialPorts ports;
    auto [w, port] = stuckOn40(ports);
    QVERIFY(w && port);
    port->pending = 0;
    port->onWrite = [port = port](const QByteArray& bytes) {
        if (!bytes.startsWith("FA000"))
            return;
        port->pending = bytes.size();
        QTimer::singleShot(0, port, [port] {
            port->pending = 0;
            port->hangUp(QStringLiteral("Input/output error"));
        });
    };
    rf->form->ChangeFrequency(14.033f);
    QVERIFY(testing::waitForRigCommand(*w));
    QCOMPARE(band(), QString("40"));
    QCOMPARE(rf->fx->prompts.records.size(), 1);
    QCOMPARE(rf->fx->prompts.records[0].title, QString("Error Changing Frequency"));
    QCOMPARE(rf->logContact("K1ABC"), 1);
    QCOMPARE(logged(1), QString("40,"));
}

void TestTuneRecords::anAskedFrequencyOffTheBandsIsNone_data()
{
    QTest::addColumn<QString>("when");
    QTest::newRow("logged during the tune") << "during";
    QTest::newRow("logged after it") << "after";
    // The rig's reading from before the change is no longer its frequency.
    QTest::newRow("logged after a reply with the mode alone") << "mode alone";
}

void TestTuneRecords::anAskedFrequencyOffTheBandsIsNone()
{
    // 60 m: a band the log does not know. A reading of it is no frequency,
    // and neither is the asking for it.
    QFETCH(QString, when);
    const bool duringTheTune = when == "during";
    FakeRig rig(FakeRig::Family::Kenwood, 5);
    rig::RigControlfrm* w = pollOn40(rig, "Kenwood", "optReallySlow");
    QVERIFY(w);
    rf->form->ChangeFrequency(5.357f);
    if (duringTheTune) {
        QVERIFY(w->poller().commandRunning());
        QCOMPARE(rf->logContact("K1ABC"), 1);
    }
    QVERIFY(testing::waitForRigCommand(*w));
    // The frame went out all the same.
    QVERIFY(rig.received(200).endsWith("FA00005357000;"));
    if (when == "mode alone") {
        QVERIFY(rf->tick());
        QCOMPARE(rig.received(200), QByteArray("FA;MD;"));
        QVERIFY(rig.send("MD3;"));
        QTest::qWait(50);
        QVERIFY(rf->tick());
        QCOMPARE(band(), QString("40"));
    }
    if (!duringTheTune)
        QCOMPARE(rf->logContact("K1ABC"), 1);
    QCOMPARE(logged(1), QString("40,"));
}

// ---- a band beside a frequency ---------------------------------------------------

void TestTuneRecords::aBandChosenByHandDropsAnotherBandsFrequency_data()
{
    QTest::addColumn<int>("rigHz");
    QTest::addColumn<float>("spotMHz"); // 0: no spot clicked
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("record");
    QTest::newRow("rig read on 21.040, 80 chosen") << 21040000 << 0.0f << "80"
                                                   << "80,";
    QTest::newRow("a 15 m spot clicked, 80 chosen 0.3 s later") << 7030000 << 21.040f << "80"
                                                                << "80,";
    // A frequency outside the six bands contradicts none of them.
    QTest::newRow("rig read on 30 m, 40 chosen") << 10110000 << 0.0f << "40"
                                                 << "40,10.110";
    QTest::newRow("rig read on 15 m, 15 chosen") << 21040000 << 0.0f << "15"
                                                 << "15,21.040";
}

void TestTuneRecords::aBandChosenByHandDropsAnotherBandsFrequency()
{
    QFETCH(int, rigHz);
    QFETCH(float, spotMHz);
    QFETCH(QString, chosen);
    QFETCH(QString, record);
    FakeRig rig(FakeRig::Family::Kenwood, 5);
    rig.hertz = rigHz;
    rig::RigControlfrm* w = rf->startPolling("Kenwood", "optReallySlow");
    QVERIFY(w);
    rig.serve();
    QVERIFY(rf->tick());
    if (spotMHz > 0) {
        rf->form->ChangeFrequency(spotMHz);
        QTest::qWait(300);
    }
    rf->form->menuItem("mnu" + chosen)->trigger();
    QCOMPARE(rf->logContact("K1ABC"), 1);
    QCOMPARE(logged(1), record);
    QVERIFY(testing::waitForRigCommand(*w));
}

// ---- a tune that fails -----------------------------------------------------------

void TestTuneRecords::aFailedTuneUndoesOnlyItsOwnChange_data()
{
    QTest::addColumn<bool>("loggedBefore"); // K1AAA, taking 7.030
    QTest::addColumn<QString>("chosenMeanwhile"); // empty: none
    QTest::addColumn<bool>("loggedMeanwhile");
    QTest::addColumn<QString>("bandAfter");
    QTest::newRow("nothing done meanwhile") << false << "" << false << "40";
    QTest::newRow("80 chosen meanwhile") << false << "80" << false << "80";
    QTest::newRow("W1ZZZ logged meanwhile") << false << "" << true << "40";
    // The operator's own band: the rig was never asked for it.
    QTest::newRow("80 chosen, W1ZZZ logged on it") << false << "80" << true << "80";
    // 7.030 went with K1AAA; the tune taking nothing, it is not given again.
    QTest::newRow("K1AAA logged before the tune") << true << "" << false << "40";
}

void TestTuneRecords::aFailedTuneUndoesOnlyItsOwnChange()
{
    QFETCH(bool, loggedBefore);
    QFETCH(QString, chosenMeanwhile);
    QFETCH(bool, loggedMeanwhile);
    QFETCH(QString, bandAfter);
    testing::FakeSerialPorts ports;
    auto [w, port] = stuckOn40(ports);
    QVERIFY(w && port);
    // The band's time began when 40 was chosen; the clock has run since.
    rf->form->menuItem("mnu40")->trigger();
    const QDateTime bandStart = logbook::bandState().BandTimeStart;
    rf->fx->clock.local = rf->fx->clock.local.addSecs(600);
    const int before = loggedBefore ? 1 : 0;
    if (loggedBefore) {
        QCOMPARE(rf->logContact("K1AAA"), 1);
        QCOMPARE(logged(1), QString("40,7.030"));
    }

    rf->form->ChangeFrequency(14.033f);
    QCOMPARE(band(), QString("20"));
    if (!chosenMeanwhile.isEmpty())
        rf->form->menuItem("mnu" + chosenMeanwhile)->trigger();
    if (loggedMeanwhile)
        QCOMPARE(rf->logContact("W1ZZZ"), before + 1);
    QVERIFY(testing::waitForRigCommand(*w));

    QCOMPARE(band(), bandAfter);
    QVERIFY(rf->form->menuItem("mnu" + bandAfter)->isChecked());
    // Back on the band it never left, the time on it runs on from its start,
    // or from the first contact logged, before the tune or during it: Time
    // On is logged with it and restarts the time on the band.
    if (chosenMeanwhile.isEmpty())
        QCOMPARE(logbook::bandState().BandTimeStart,
            loggedBefore || loggedMeanwhile ? rf->fx->clock.local : bandStart);
    // One notice; a contact that went on the asked band is named in it, so
    // that the operator can mend it.
    QCOMPARE(rf->fx->prompts.records.size(), 1);
    const testing::PromptRecord& notice = rf->fx->prompts.records[0];
    QCOMPARE(notice.kind, testing::PromptRecord::Notice);
    QCOMPARE(notice.title, QString("Error Changing Frequency"));
    QVERIFY2(notice.text.startsWith("The rig port did not send what it was given within 2 seconds."),
        qPrintable(notice.text));
    const bool named = loggedMeanwhile && chosenMeanwhile.isEmpty();
    if (named) {
        QCOMPARE(logged(1), QString("20,14.033"));
        QVERIFY2(notice.text.endsWith("\n\nLogged on a band the rig did not reach (the rig is on 40 m): "
                                      "W1ZZZ on 20 m (serial 1). Correct the band with Edit."),
            qPrintable(notice.text));
    } else {
        QVERIFY2(!notice.text.contains("Logged on"), qPrintable(notice.text));
    }
    port->pending = 0;
    const int next = logbook::contactLog().QSOCount + 1;
    QCOMPARE(rf->logContact("K1ABC"), next);
    // 7.030 stands beside 40, unless a contact has taken it; beside a band
    // chosen by hand it is no frequency of that band.
    const bool taken = loggedBefore || loggedMeanwhile;
    QCOMPARE(logged(next), bandAfter + (bandAfter == "40" && !taken ? ",7.030" : ","));
}

void TestTuneRecords::twoTunesTheSecondFailing_data()
{
    QTest::addColumn<bool>("modeMeanwhile");
    QTest::newRow("two spots") << false;
    QTest::newRow("two spots and CW pressed") << true;
}

void TestTuneRecords::twoTunesTheSecondFailing()
{
    QFETCH(bool, modeMeanwhile);
    testing::FakeSerialPorts ports;
    auto [w, port] = stuckOn40(ports);
    QVERIFY(w && port);
    rf->form->ChangeFrequency(14.033f);
    QTest::qWait(100);
    QVERIFY(w->poller().commandRunning());
    // A second spot while the first hangs; it fails in turn.
    rf->form->ChangeFrequency(21.040f);
    QCOMPARE(band(), QString("15"));
    if (modeMeanwhile) {
        QString cw = "CW";
        w->ChangeMode(0, cw);
    }
    QVERIFY(testing::waitForRigCommand(*w));
    // Neither reached the rig: it is on 40 m, where it was before both.
    QCOMPARE(band(), QString("40"));
    QCOMPARE(rigFreq(), QString("7.030"));
    // One notice; the mode that waited is not sent after a failed tune.
    QCOMPARE(rf->fx->prompts.records.size(), 1);
    QVERIFY(!w->poller().commandRunning());
    QCOMPARE(port->written, QByteArray());
    // The rig answers again from 40 m, mode only at first (an Icom's
    // alternate poll would): no asked frequency comes back. The first poll
    // after the tune throws away what came before its request; the answer
    // comes after it.
    port->pending = 0;
    QVERIFY(rf->tick());
    QVERIFY(port->written.endsWith("FA;MD;"));
    port->input = "MD3;";
    QVERIFY(rf->tick());
    QVERIFY(port->input.isEmpty());
    QCOMPARE(band(), QString("40"));
    QCOMPARE(rigFreq(), QString("7.030"));
}

void TestTuneRecords::everyContactOnABandTheRigDidNotReachIsNamed_data()
{
    // The steps of runSteps(). The last change fails: the port holds what
    // it is given (after "hold", each frame until "let go").
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("named"); // empty: the notice names no contact
    QTest::addColumn<QString>("bandAfter");
    QTest::newRow("two spots, a contact after each")
        << QStringList {"ask 28.033", "log W3CCC", "ask 21.034", "log W5EEE"}
        << " (the rig is on 40 m): W3CCC on 10 m (serial 1), W5EEE on 15 m (serial 2)"
        << "40";
    QTest::newRow("20 m, then back to 40 m, a contact between")
        << QStringList {"ask 14.033", "log W1ZZZ", "ask 7.040", "log K1ABC"}
        << " (the rig is on 40 m): W1ZZZ on 20 m (serial 1)"
        << "40";
    // The rig reached 20 m, then 30 m, which left 20 in use: W1ZZZ is on the
    // band in use again, which the rig reached. The rig is on none of the
    // six.
    const QStringList thirtyAfterTwenty {"hold", "ask 14.033", "held", "log W1ZZZ", "ask 10.120", "let go",
        "held", "ask 21.040", "log W5EEE", "let go"};
    QTest::newRow("20 m reached, a contact on it, 30 m reached, 15 failing")
        << thirtyAfterTwenty << ": W5EEE on 15 m (serial 2)"
        << "20";
    QTest::newRow("a contact before the click") << QStringList {"log K1ABC", "ask 14.033"} << ""
                                                << "40";
    QTest::newRow("a contact on 20 m before the click")
        << QStringList {"band 20", "log K1ABC", "band 40", "ask 14.033"} << ""
        << "40";
    QTest::newRow("a contact on a band chosen by hand")
        << QStringList {"ask 14.033", "band 80", "log K1ABC"} << ""
        << "80";
    QTest::newRow("the rig on the band asked")
        << QStringList {"read 14025000", "ask 14.040", "log K1ABC"} << ""
        << "20";
}

void TestTuneRecords::everyContactOnABandTheRigDidNotReachIsNamed()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, named);
    QFETCH(QString, bandAfter);
    testing::FakeSerialPorts ports;
    auto [w, port] = stuckOn40(ports);
    QVERIFY(w && port);
    runSteps(w, port, steps);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(testing::waitForRigCommand(*w));
    QCOMPARE(band(), bandAfter);
    QCOMPARE(rf->fx->prompts.records.size(), 1);
    const QString text = rf->fx->prompts.records[0].text;
    if (named.isEmpty())
        QVERIFY2(!text.contains("Logged on"), qPrintable(text));
    else
        QVERIFY2(text.endsWith(
                     "\n\nLogged on a band the rig did not reach" + named + ". Correct the band with Edit."),
            qPrintable(text));
}

void TestTuneRecords::anEarlierFrameThatReachedTheRigStands_data()
{
    QTest::addColumn<float>("firstMHz");
    QTest::addColumn<bool>("rigLost"); // unplugged in the second change's pause
    QTest::addColumn<QString>("bandAfter");
    QTest::addColumn<QString>("freqAfter"); // what the next contact carries
    QTest::addColumn<QString>("named");
    QTest::newRow("20 m reached") << 14.033f << false << "20"
                                  << "14.033"
                                  << " (the rig is on 20 m): W5EEE on 15 m (serial 1)";
    // Lost, the rig has no frequency; the band it last reached stands.
    QTest::newRow("20 m reached, then the rig lost") << 14.033f << true << "20"
                                                     << ""
                                                     << " (the rig is on 20 m): W5EEE on 15 m (serial 1)";
    // 60 m is no band of the log: neither the band nor a frequency follows
    // it, and 40 stays the band in use.
    QTest::newRow("60 m reached") << 5.357f << false << "40"
                                  << ""
                                  << ": W5EEE on 15 m (serial 1)";
}

void TestTuneRecords::anEarlierFrameThatReachedTheRigStands()
{
    // A first spot's frame is still in the port when a second spot is
    // clicked; it goes out as the second change begins, and the second's
    // own frame never does.
    QFETCH(float, firstMHz);
    QFETCH(bool, rigLost);
    QFETCH(QString, bandAfter);
    QFETCH(QString, freqAfter);
    QFETCH(QString, named);
    testing::FakeSerialPorts ports;
    auto [w, port] = stuckOn40(ports);
    QVERIFY(w && port);
    port->pending = 0;
    port->onWrite = [port = port](const QByteArray& bytes) {
        if (bytes.startsWith("FA000"))
            port->pending = bytes.size();
    };
    // Logged on already: logging W5EEE restarts no time on the band.
    rf->form->control<QPushButton>("cmdLogOn")->click();
    QCOMPARE(logbook::opTimeState().TimeOn, uint8_t(1));
    const QDateTime bandStart = logbook::bandState().BandTimeStart;
    rf->fx->clock.local = rf->fx->clock.local.addSecs(600);
    const QDateTime firstAsked = rf->fx->clock.local;
    rf->form->ChangeFrequency(firstMHz);
    QVERIFY(QTest::qWaitFor([&] { return port->pending > 0; }));
    rf->fx->clock.local = rf->fx->clock.local.addSecs(60);
    rf->form->ChangeFrequency(21.040f);
    QCOMPARE(band(), QString("15"));
    port->pending = 0;
    QCOMPARE(rf->logContact("W5EEE"), 1);
    if (rigLost)
        QTimer::singleShot(150, port, [port = port] { port->hangUp(QStringLiteral("Input/output error")); });
    QVERIFY(testing::waitForRigCommand(*w));
    QVERIFY(
        port->written.contains("FA000" + QByteArray::number(qRound(firstMHz * 1000)).rightJustified(5, '0')));

    QCOMPARE(band(), bandAfter);
    QVERIFY(rf->form->menuItem("mnu" + bandAfter)->isChecked());
    // The time on 20 m runs from the change that put it in use; 40 m was
    // never left.
    QCOMPARE(logbook::bandState().BandTimeStart, bandAfter == "20" ? firstAsked : bandStart);
    QCOMPARE(rigFreq(), freqAfter);
    QCOMPARE(rf->fx->prompts.records.size(), 1);
    const QString text = rf->fx->prompts.records[0].text;
    QVERIFY2(
        text.endsWith("\n\nLogged on a band the rig did not reach" + named + ". Correct the band with Edit."),
        qPrintable(text));
    QCOMPARE(rf->logContact("K1ABC"), 2);
    QCOMPARE(logged(2), bandAfter + ',' + freqAfter);
}

void TestTuneRecords::aFailureOfAReplacedChangeIsNotTold_data()
{
    QTest::addColumn<bool>("endTest"); // else a second spot replaces it
    QTest::newRow("a second spot") << false;
    QTest::newRow("End Test") << true;
}

void TestTuneRecords::aFailureOfAReplacedChangeIsNotTold()
{
    // The mode frame of a first spot is refused, the change going on to its
    // frequency; a second spot replaces it and reaches the rig, or End Test
    // drops it in the Elecraft's long pause before its frequency. The
    // operator asked for something else since: the first one's failure is no
    // news.
    QFETCH(bool, endTest);
    testing::FakeSerialPorts ports;
    auto [w, port] = stuckOn40(ports, "Elecraft");
    QVERIFY(w && port);
    port->pending = 0;
    port->refuseWrite = QStringLiteral("Resource temporarily unavailable");
    // CW pressed, then the spot clicked: the mode goes out with the tune.
    QString cw = "CW";
    w->ChangeMode(0, cw);
    rf->form->ChangeFrequency(14.033f);
    QVERIFY(QTest::qWaitFor([&] { return port->refused > 0; }));
    QVERIFY(w->poller().commandRunning());
    port->refuseWrite.clear();
    if (endTest) {
        w->findChild<QPushButton*>("Command2")->click();
        QVERIFY(!w->poller().commandRunning());
        QVERIFY(!port->written.contains("FA000"));
        QCOMPARE(band(), QString("40"));
    } else {
        rf->form->ChangeFrequency(21.040f);
        QVERIFY(testing::waitForRigCommand(*w));
        QVERIFY2(port->written.contains("FA000210400"), port->written.constData());
        QCOMPARE(band(), QString("15"));
    }
    QVERIFY(rf->fx->prompts.records.isEmpty());
}

void TestTuneRecords::aNoticeInTheStandingOnesPlaceKeepsItsContacts_data()
{
    // The steps of runSteps(); every change fails, the port holding what it
    // is given. The first notice names W3CCC.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("shown"); // the notices the steps give
    QTest::addColumn<QString>("title"); // of the last of them
    QTest::addColumn<QString>("text");
    const QString stopped = "The rig port did not send what it was given within 2 seconds.\n\n";
    const QString head = "Logged on a band the rig did not reach (the rig is on 40 m): ";
    const QString w3ccc = "W3CCC on 10 m (serial 1)";
    const QString mend = ". Correct the band with Edit.";
    const QString frequency = "Error Changing Frequency";
    QTest::newRow("a second change naming another") << QStringList {"ask 21.034", "log W5EEE",
        "wait"} << 1 << frequency << stopped + head + w3ccc + ", W5EEE on 15 m (serial 2)" + mend;
    QTest::newRow("a second change naming none")
        << QStringList {"ask 21.034", "wait"} << 1 << frequency << stopped + head + w3ccc + mend;
    // Nothing is sent to a lost rig: the contact goes on 40 m, where it is.
    QTest::newRow("the rig lost, a spot clicked") << QStringList {"unplug", "ask 21.034",
        "log W5EEE"} << 1 << frequency << "Rig port failed! The rig was not tuned.\n\n" + head + w3ccc + mend;
    QTest::newRow("the rig lost, CW pressed")
        << QStringList {"unplug", "cw"} << 1 << "Error Changing Mode"
        << "Rig port failed! The rig's mode was not changed.\n\n" + head + w3ccc + mend;
    // Polling ended and started again meanwhile.
    QTest::newRow("End Test and Test, a second change naming another")
        << QStringList {"end test", "test", "ask 21.034", "log W5EEE", "wait"} << 1 << frequency
        << stopped + head + w3ccc + ", W5EEE on 15 m (serial 2)" + mend;
    // The operator read the first and closed it.
    QTest::newRow("the first closed with OK") << QStringList {"ok", "ask 21.034", "log W5EEE",
        "wait"} << 1 << frequency << stopped + head + "W5EEE on 15 m (serial 2)" + mend;
    // The operator turned the rig to 20 m by hand meanwhile.
    QTest::newRow("the rig on 20 m at the second")
        << QStringList {"read 14025000", "ask 21.034", "log W5EEE", "wait"} << 1 << frequency
        << stopped
            + "Logged on a band the rig did not reach (the rig is on 20 m): W3CCC on 10 m (serial 1, the "
              "rig then on 40 m), W5EEE on 15 m (serial 2)"
            + mend;
    // W5EEE was logged with the rig on 60 m, none of the six: named again
    // beside K1ABC, with the rig back on 40 m, it says nothing of where the
    // rig was then (not "on  m").
    QTest::newRow("the rig on 60 m at the second, on 40 m at a third")
        << QStringList {"hold", "ask 5.357", "held", "ask 21.034", "let go", "log W5EEE", "wait",
               "read 07030000", "ask 14.033", "log K1ABC", "wait"}
        << 2 << frequency
        << stopped + head + w3ccc + ", W5EEE on 15 m (serial 2), K1ABC on 20 m (serial 3)" + mend;
}

void TestTuneRecords::aNoticeInTheStandingOnesPlaceKeepsItsContacts()
{
    QFETCH(QStringList, steps);
    QFETCH(int, shown);
    QFETCH(QString, title);
    QFETCH(QString, text);
    testing::FakeSerialPorts ports;
    auto [w, port] = stuckOn40(ports);
    QVERIFY(w && port);
    runSteps(w, port, {"ask 28.033", "log W3CCC", "wait"});
    if (QTest::currentTestFailed())
        return;
    const QList<testing::PromptRecord>& notices = rf->fx->prompts.records;
    QCOMPARE(notices.size(), 1);
    QCOMPARE(notices[0].text,
        QString("The rig port did not send what it was given within 2 seconds.\n\nLogged on a band the rig "
                "did not reach (the rig is on 40 m): W3CCC on 10 m (serial 1). Correct the band with Edit."));

    runSteps(w, port, steps);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(notices.size(), 1 + shown);
    QCOMPARE(notices.last().kind, testing::PromptRecord::Notice);
    QCOMPARE(notices.last().title, title);
    QCOMPARE(notices.last().text, text);
    QCOMPARE(logged(1), QString("10,28.033"));
}

void TestTuneRecords::theRealNoticeKeepsItsContactsUntilOK()
{
    // The program's own notice: a second failure's words take the place of
    // the first's beside the contact it named; once the operator has closed
    // it with OK, a third names only its own.
    testing::FakeSerialPorts ports;
    auto [w, port] = stuckOn40(ports);
    QVERIFY(w && port);
    platform::setPrompts(nullptr);
    const auto scripted = qScopeGuard([this] { platform::setPrompts(&rf->fx->prompts); });
    const auto shown = [] {
        QList<QPointer<QMessageBox>> boxes;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible())
                boxes << box;
        }
        return boxes;
    };
    const QString stopped = "The rig port did not send what it was given within 2 seconds.\n\n";
    const QString head = "Logged on a band the rig did not reach (the rig is on 40 m): ";
    const QString mend = ". Correct the band with Edit.";

    runSteps(w, port, {"ask 28.033", "log W3CCC", "wait"});
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(shown().size(), 1);
    const QPointer<QMessageBox> notice = shown().first();
    QCOMPARE(notice->windowTitle(), QString("Error Changing Frequency"));
    QCOMPARE(notice->text(), stopped + head + "W3CCC on 10 m (serial 1)" + mend);

    runSteps(w, port, {"ask 21.034", "log W5EEE", "wait"});
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(shown(), QList<QPointer<QMessageBox>> {notice});
    QCOMPARE(notice->text(), stopped + head + "W3CCC on 10 m (serial 1), W5EEE on 15 m (serial 2)" + mend);

    QTest::mouseClick(notice->button(QMessageBox::Ok), Qt::LeftButton);
    QVERIFY(QTest::qWaitFor([&] { return shown().isEmpty(); }));
    runSteps(w, port, {"ask 14.033", "log K1ABC", "wait"});
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(shown().size(), 1);
    QCOMPARE(shown().first()->text(), stopped + head + "K1ABC on 20 m (serial 3)" + mend);
    shown().first()->close();
}

void TestTuneRecords::theTimeOnTheBandRunsFromTheRigsArrival_data()
{
    // The steps of runSteps(), each frame held in the port until the next
    // spot is clicked; the last change fails.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("bandAfter");
    // The band's time is the clock at this ask (1 the first); 0: from before
    // the asks.
    QTest::addColumn<int>("since");
    QTest::newRow("40 to 20 to 40, both reached, 20 failing")
        << QStringList {"ask 14.033", "held", "ask 7.040", "let go", "held", "ask 14.040", "let go", "wait"}
        << "40" << 2;
    // The first change was replaced before its frame went out: the rig never
    // left 40 m.
    QTest::newRow("20 never sent, 40 reached, 20 failing")
        << QStringList {"ask 14.033", "ask 7.040", "held", "ask 14.040", "let go", "wait"} << "40" << 0;
    QTest::newRow("20 reached, 15 failing")
        << QStringList {"ask 14.033", "held", "ask 21.040", "let go", "wait"} << "20" << 1;
    // 30 m is none of the six: the band in use stayed 40 while the rig was
    // there, and never left it.
    QTest::newRow("30 m reached, 40 reached, 20 failing")
        << QStringList {"ask 10.120", "held", "ask 7.040", "let go", "held", "ask 14.040", "let go", "wait"}
        << "40" << 0;
    // 15 and 20 again were asked while the first frame was still in the
    // port, and never sent: the rig has been on 20 m since the first change,
    // not since the second time 20 was asked.
    QTest::newRow("20 reached, 15 and 20 never sent, 40 failing")
        << QStringList {"ask 14.033", "held", "ask 21.040", "ask 14.040", "ask 7.040", "let go", "wait"}
        << "20" << 1;
    // The rig went to 30 m, which left the band in use 40: the failed change
    // gives 40 back, and the time on it runs on from before the changes.
    QTest::newRow("30 m reached, 20 failing")
        << QStringList {"ask 10.120", "held", "ask 14.040", "let go", "wait"} << "40" << 0;
    // On 20 m since the first change; 30 m after it left 20 in use.
    QTest::newRow("20 reached, 30 m reached, 15 failing")
        << QStringList {"ask 14.033", "held", "ask 10.120", "let go", "held", "ask 21.040", "let go", "wait"}
        << "20" << 1;
    // 40 is in use again when 30 m fails, put there by a change whose frame
    // went out; the rig never left 40 m all the same.
    QTest::newRow("20 never sent, 40 reached, 30 m failing")
        << QStringList {"ask 14.033", "ask 7.040", "held", "ask 10.120", "let go", "wait"} << "40" << 0;
    // The same, but the time on 40 was restarted after the last change, by
    // Time On (the first contact logged) or by 40 chosen again: that stands.
    QTest::newRow("20 never sent, 40 reached, 30 m failing, Time On meanwhile")
        << QStringList {"ask 14.033", "ask 7.040", "held", "ask 10.120", "log K1ABC", "let go", "wait"}
        << "40" << 3;
    QTest::newRow("20 never sent, 40 reached, 30 m failing, 40 chosen again meanwhile")
        << QStringList {"ask 14.033", "ask 7.040", "held", "ask 10.120", "band 40", "let go", "wait"} << "40"
        << 3;
    // Dropped by the operator rather than failing: the same band comes back.
    QTest::newRow("30 m reached, 20 dropped by End Test")
        << QStringList {"ask 10.120", "held", "ask 14.040", "let go", "held", "end test"} << "40" << 0;
}

void TestTuneRecords::theTimeOnTheBandRunsFromTheRigsArrival()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, bandAfter);
    QFETCH(int, since);
    testing::FakeSerialPorts ports;
    auto [w, port] = stuckOn40(ports);
    QVERIFY(w && port);
    rf->form->menuItem("mnu40")->trigger();
    const QDateTime bandStart = logbook::bandState().BandTimeStart;
    holdFrequencyFrames(port);
    QList<QDateTime> asked;
    runSteps(w, port, steps, &asked);
    if (QTest::currentTestFailed())
        return;
    // A change the operator dropped is no failure to tell.
    QCOMPARE(rf->fx->prompts.records.size(), steps.last() == "end test" ? 0 : 1);
    QCOMPARE(band(), bandAfter);
    QVERIFY(rf->form->menuItem("mnu" + bandAfter)->isChecked());
    QCOMPARE(rf->form->control<QLabel>("Label30")->text(), bandAfter);
    QCOMPARE(logbook::bandState().BandTimeStart, since == 0 ? bandStart : asked.value(since - 1));
}

void TestTuneRecords::aControlFileNotWrittenDidNotTune_data()
{
    QTest::addColumn<bool>("loggedMeanwhile");
    QTest::newRow("nothing logged meanwhile") << false;
    QTest::newRow("W1ZZZ logged meanwhile") << true;
}

void TestTuneRecords::aControlFileNotWrittenDidNotTune()
{
    // The Pegasus's control program reads what it is asked from a file, which
    // cannot be written here: a folder stands in its place.
    QFETCH(bool, loggedMeanwhile);
    const QString folder = rf->fx->path("Pegasus");
    QVERIFY(QDir().mkpath(folder + "/PEGASUS.IN"));
    QFile out(folder + "/PEGASUS.OUT");
    QVERIFY(out.open(QIODevice::WriteOnly));
    QVERIFY(out.write("7.03,\"CW\"\r\n") > 0);
    out.close();
    qputenv("QUENDA_PEGASUS_DIR", folder.toLocal8Bit());
    const auto unset = qScopeGuard([] { qunsetenv("QUENDA_PEGASUS_DIR"); });
    rig::RigControlfrm* w = rf->startPolling("Ten Tec Pegasus");
    QVERIFY(w && w->poller().polling());
    QVERIFY(rf->tick());
    QCOMPARE(band(), QString("40"));
    QCOMPARE(rigFreq(), QString("7.030"));

    rf->form->ChangeFrequency(14.033f);
    QCOMPARE(band(), QString("20"));
    if (loggedMeanwhile)
        QCOMPARE(rf->logContact("W1ZZZ"), 1);
    QVERIFY(testing::waitForRigCommand(*w));
    QCOMPARE(band(), QString("40"));
    QVERIFY(rf->form->menuItem("mnu40")->isChecked());
    QCOMPARE(rf->fx->prompts.records.size(), 1);
    const testing::PromptRecord& notice = rf->fx->prompts.records[0];
    QCOMPARE(notice.title, QString("Error Changing Frequency"));
    QString text = "The rig's control file \"" + QDir::toNativeSeparators(folder + "/PEGASUS.IN")
        + "\" could not be written.";
    if (loggedMeanwhile)
        text += "\n\nLogged on a band the rig did not reach (the rig is on 40 m): W1ZZZ on 20 m (serial 1). "
                "Correct the band with Edit.";
    QCOMPARE(notice.text, text);
    const int next = loggedMeanwhile ? 2 : 1;
    QCOMPARE(rf->logContact("K1ABC"), next);
    QCOMPARE(logged(next), QString(loggedMeanwhile ? "40," : "40,7.030"));
}

void TestTuneRecords::aSilentRigIsSentNothing_data()
{
    QTest::addColumn<bool>("mode"); // CW pressed, else a spot clicked
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    QTest::newRow("a spot") << false << "Error Changing Frequency"
                            << "Rig not responding! The rig was not tuned.";
    QTest::newRow("CW") << true << "Error Changing Mode"
                        << "Rig not responding! The rig's mode was not changed.";
}

void TestTuneRecords::aSilentRigIsSentNothing()
{
    // The rig is switched off at its end of a cable still plugged in: the
    // port is open and takes every frame, and nobody hears it.
    QFETCH(bool, mode);
    QFETCH(QString, title);
    QFETCH(QString, text);
    FakeRig rig(FakeRig::Family::Kenwood, 5);
    rig::RigControlfrm* w = pollOn40(rig, "Kenwood");
    QVERIFY(w);
    rig.answering = false;
    for (int tick = 0; tick < 40 && w->poller().answering(); ++tick) {
        QVERIFY(rf->tick());
        rig.received(20);
    }
    QVERIFY(!w->poller().answering());
    rig.received(100);
    if (mode) {
        QString cw = "CW";
        w->ChangeMode(0, cw);
    } else {
        rf->form->ChangeFrequency(14.033f);
    }
    QVERIFY(!w->poller().commandRunning());
    QCOMPARE(rig.received(500), QByteArray());
    QCOMPARE(band(), QString("40"));
    QCOMPARE(rf->fx->prompts.records.size(), 1);
    QCOMPARE(rf->fx->prompts.records[0].kind, testing::PromptRecord::Notice);
    QCOMPARE(rf->fx->prompts.records[0].title, title);
    QCOMPARE(rf->fx->prompts.records[0].text, text);
}

void TestTuneRecords::useFrequencyOffLeavesTheBandAlone_data()
{
    QTest::addColumn<bool>("reached");
    QTest::addColumn<QString>("record");
    // An earlier change whose frame reached the rig before the last one
    // failed, W1ZZZ logged meanwhile; 0: a single change.
    QTest::addColumn<float>("earlier");
    // The rig left 7.030 for 14.033, which the operator does not follow.
    QTest::newRow("the tune reached the rig") << true << "40," << 0.0f;
    QTest::newRow("the tune failed") << false << "40,7.030" << 0.0f;
    // The rig left 40 m all the same: 7.030 is not its frequency, nor is the
    // one it reached that of the operator's band.
    QTest::newRow("14.033 reached, 21.040 failed") << false << "40," << 14.033f;
    QTest::newRow("10.120 reached, 21.040 failed") << false << "40," << 10.120f;
}

void TestTuneRecords::useFrequencyOffLeavesTheBandAlone()
{
    QFETCH(bool, reached);
    QFETCH(QString, record);
    QFETCH(float, earlier);
    testing::FakeSerialPorts ports;
    auto [w, port] = stuckOn40(ports);
    QVERIFY(w && port);
    port->pending = reached ? 0 : 1;
    w->findChild<QCheckBox*>("chkFrequency")->click();
    QVERIFY(!w->poller().session().useFrequency);
    if (earlier > 0) {
        holdFrequencyFrames(port);
        runSteps(w, port, {"ask " + QString::number(earlier), "held", "ask 21.040", "let go"});
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(band(), QString("40"));
        QCOMPARE(rf->logContact("W1ZZZ"), 1);
        QCOMPARE(logged(1), QString("40,"));
        QVERIFY(testing::waitForRigCommand(*w));
        QVERIFY(port->written.contains("FA000" + QByteArray::number(qRound(earlier * 1000)) + "000;"));
        QCOMPARE(band(), QString("40"));
        // The change failed; W1ZZZ is on the operator's own band.
        QCOMPARE(rf->fx->prompts.records.size(), 1);
        QVERIFY2(!rf->fx->prompts.records[0].text.contains("Logged on"),
            qPrintable(rf->fx->prompts.records[0].text));
        QCOMPARE(rf->logContact("K1ABC"), 2);
        QCOMPARE(logged(2), record);
        return;
    }
    rf->form->ChangeFrequency(14.033f);
    QCOMPARE(band(), QString("40"));
    QCOMPARE(rigFreq(), QString());
    QVERIFY(testing::waitForRigCommand(*w));
    QCOMPARE(port->written.contains("FA00014033000;"), reached);
    QCOMPARE(band(), QString("40"));
    QCOMPARE(rf->logContact("K1ABC"), 1);
    QCOMPARE(logged(1), record);
}

void TestTuneRecords::aReadingReplacesTheTunedFrequency()
{
    // After a spot click the operator turns the dial on the rig itself.
    FakeRig rig(FakeRig::Family::Kenwood, 5);
    rig::RigControlfrm* w = pollOn40(rig, "Kenwood", "optReallySlow");
    QVERIFY(w);
    rf->form->ChangeFrequency(14.033f);
    QVERIFY(testing::waitForRigCommand(*w));
    QVERIFY(rig.received(200).endsWith("FA00014033000;"));
    QCOMPARE(rigFreq(), QString("14.033"));
    rig.hertz = 14025000;
    QVERIFY(pollOnce(rig));
    QCOMPARE(rigFreq(), QString("14.025"));
    QCOMPARE(rf->logContact("K1ABC"), 1);
    QCOMPARE(logged(1), QString("20,14.025"));
}

// ---- the first reading after a command -------------------------------------------

void TestTuneRecords::aModeChangeKeepsTheReplyBeforeIt()
{
    // The operator turns the dial to 14.025 on the rig itself; a poll has
    // just gone out and been answered when CW is pressed in the tuning
    // window. The answer still tells the rig's frequency truly.
    FakeRig rig(FakeRig::Family::Kenwood, 5);
    rig::RigControlfrm* w = pollOn40(rig, "Kenwood", "optReallySlow");
    QVERIFY(w);
    rig.hertz = 14025000;
    QVERIFY(rf->tick());
    QCOMPARE(rig.serve(), QByteArray("FA;MD;"));
    QString cw = "CW";
    w->ChangeMode(0, cw);
    QVERIFY(testing::waitForRigCommand(*w));
    QCOMPARE(rig.received(200), QByteArray("MD3;"));
    // The next tick reads that answer: the band follows at once, not a
    // whole poll (10 s at this rate) later.
    QVERIFY(rf->tick());
    QCOMPARE(band(), QString("20"));
    QCOMPARE(rigFreq(), QString("14.025"));
}

void TestTuneRecords::aLateReplyFromBeforeATuneIsNotRead()
{
    FakeRig rig(FakeRig::Family::Kenwood, 5);
    rig::RigControlfrm* w = pollOn40(rig, "Kenwood");
    QVERIFY(w);
    // A poll goes out; the rig is slow with its answer.
    QVERIFY(rf->tick());
    QCOMPARE(rig.received(100), QByteArray("FA;MD;"));
    rf->form->ChangeFrequency(14.033f);
    QVERIFY(testing::waitForRigCommand(*w));
    QCOMPARE(rig.received(100), QByteArray("FA00014033000;"));
    rig.hertz = 14033000;
    // The answer to the poll before the frame comes in only now.
    QVERIFY(rig.send("FA00007030000;MD3;"));
    QTest::qWait(50);
    // The first poll after the tune is a request of its own, and its answer
    // alone is read.
    QVERIFY(rf->tick());
    QCOMPARE(rig.serve(), QByteArray("FA;MD;"));
    QVERIFY(rf->tick());
    QCOMPARE(band(), QString("20"));
    QCOMPARE(rigFreq(), QString("14.033"));
}

QTEST_MAIN(TestTuneRecords)
#include "tst_tune_records.moc"
