// The AGW link through the real spotting window and a fake engine on
// 127.0.0.1: registration, monitored spots, connecting to a cluster station,
// typed lines and engine commands, the connection reports, and the
// failures.

#include "log/records.h"
#include "mainwin/child_windows.h"
#include "mainwin/form1.h"
#include "mainwin/link_marks.h"
#include "spots/agw_link.h"
#include "spots/packet_spot_window.h"
#include "spots/spot_table.h"
#include "support/fake_agw_engine.h"
#include "support/fakes.h"
#include "support/key_typing.h"
#include "support/main_window_test.h"
#include "support/spot_lines.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTcpServer>
#include <QTest>

using testing::AgwWireFrame;

namespace {

// The receive box's whole text after a successful Open Port: the attempt notice, a blank line,
// then the success notice. Many checks compare the full text against it, so any change to either
// notice shows up throughout.
const QString kOpened = "** Attempting to Open Port **\r\n\r\n"
                        "\r\n** Successfully connected to AGW Packet Engine **\r\n\r\n";

} // namespace

// Each slot runs against a fresh folder, a shown main window, new fake timers, the real spotting
// window and a new fake engine. The own call is set with blanks around it, and the link is
// expected to trim them.
class TestAgwLink : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void monitoredSpotIsFiled();
    void monitoredTraffic_data();
    void monitoredTraffic();
    void connectTalkAndDisconnect();
    void commands_data();
    void commands();
    void connectWithoutCall();
    void reportsWhileConnected();
    void noEngineListening();
    void silentEngineHoldsNothing();
    void emptyOwnCall();
    void oversizeLengthIsRefused();
    void burstIsTakenAsItArrives();
    void corruptRegistrationAnswer();
    void ownCallTooLongForTheEngine();
    void garbageFromTheEngineShownAsText();
    void openPortAgainStartsANewSession();
    void unloadEndsTheSession();
    void engineGoneWhileListening();

private:
    // True only when all of these hold: the receive text equals kOpened, Timer1 is running, the
    // window is listening, and the engine has taken two frames (the registration 'X' and the 'm'
    // frame).
    [[nodiscard]] bool openLink();
    [[nodiscard]] bool showWithFocusInSendBox();
    // Ticks until the engine's next frame was taken (one per tick).
    [[nodiscard]] bool tickUntil(const std::function<bool()>& done);
    // dynamic_cast gives null if the window's kAgwLink slot holds some other link type, so callers
    // would crash on the null rather than fail a check.
    spots::AgwLink* agw() const;
    // Has to match, character for character, the engine name the window prints in its loss
    // messages.
    QString engineName() const { return QString("AGW Packet Engine at 127.0.0.1:%1").arg(engine->port()); }
    // Sends one frame from the engine, addressed to DX. The default kind 'U' is the one every
    // caller here uses for monitored traffic.
    void monitored(const QByteArray& from, const QByteArray& data, char kind = 'U');
    // Types a connect command in lower case and lets the engine confirm it. Returns false if the
    // request frame never arrives or the peer call never becomes `call`.
    [[nodiscard]] bool connectTo(const QByteArray& call);

    // Owned here through a raw pointer: created in init and deleted last in cleanup.
    testing::FakeTimers* timers = nullptr;
    // Not owned. It points into the main window's child windows, so it is nulled before they
    // close.
    spots::PacketSpotfrm* w = nullptr;
    std::unique_ptr<testing::FakeAgwEngine> engine;
};

// The folder and main window have to exist before the spotting window is fetched from them. The
// engine must be listening before any Open Port.
void TestAgwLink::init()
{
    newFolder();
    QVERIFY(showWindow());
    timers = new testing::FakeTimers;
    w = form->childWindows().packetSpot();
    engine = std::make_unique<testing::FakeAgwEngine>();
    QVERIFY(engine->isListening());
    logbook::stationInfo().OwnCall = " K1ZZ ";
}

// The windows close first, while the engine still exists, so the link's own shutdown has a peer.
// Only then are the engine and the timers released.
void TestAgwLink::cleanup()
{
    w = nullptr;
    closeAll();
    engine.reset();
    delete timers;
    timers = nullptr;
}

spots::AgwLink* TestAgwLink::agw() const
{
    return dynamic_cast<spots::AgwLink*>(w->link(spots::kAgwLink));
}

bool TestAgwLink::openLink()
{
    w->SpotTransport = spots::kAgwLink;
    w->Command1_Click();
    // && stops at the first false, so the frame wait runs only after the text, the timer and the
    // listening state all came out right.
    return QTest::qWaitFor([&] { return w->receiveText().text() == kOpened; }) && w->Timer1->isEnabled()
        && w->isListening() && engine->waitForFrames(2);
}

bool TestAgwLink::showWithFocusInSendBox()
{
    // The send box as the AGW link's layout leaves it: usable.
    w->ShowAGWControls();
    return testing::showWithFocusIn(w, w->txtSent);
}

// Each poll fires Timer1 once, and the spotting window handles incoming frames on that tick. It
// then checks `done`. qWaitFor's default timeout turns a condition that never comes true into
// false.
bool TestAgwLink::tickUntil(const std::function<bool()>& done)
{
    return QTest::qWaitFor([&] {
        timers->find("Timer1")->fire();
        return done();
    });
}

void TestAgwLink::monitored(const QByteArray& from, const QByteArray& data, char kind)
{
    engine->send({kind, from, "DX", data});
}

// The count taken first lets the wait target exactly one new frame. For example, after openLink
// there are 2 frames, so it waits for 3.
bool TestAgwLink::connectTo(const QByteArray& call)
{
    const int before = engine->frames().size();
    w->txtSent->setText(":C " + call.toLower());
    int enter = 13;
    w->txtSent_KeyPress(enter);
    if (!engine->waitForFrames(before + 1))
        return false;
    // The upper-case call in the reply has to come back as AGWPeerCall, even though the typed call
    // was lower case.
    engine->send({'C', call, "K1ZZ", "*** CONNECTED With " + call + "\r"});
    return tickUntil([&] { return agw()->AGWPeerCall == call; });
}

void TestAgwLink::monitoredSpotIsFiled()
{
    QVERIFY(openLink());
    const QList<AgwWireFrame> f = engine->frames();
    // The registration carries "K1ZZ" although OwnCall is " K1ZZ ", so the blanks were trimmed.
    QCOMPARE(f[0].kind, 'X');
    QCOMPARE(f[0].from, QByteArray("K1ZZ"));
    QCOMPARE(f[1].kind, 'm');

    const QString spot = testing::clusterSpotLine("VE3ABC", "14025.0", "cq ss");
    monitored("W3LPL", " 1:Fm W3LPL To DX <UI pid=F0 Len=78 >[21:05:00]\r" + spot.toLatin1());
    // The newest spot lands in slot 49. The cluster's "14025.0" in kHz is filed as 14.025 in MHz.
    QVERIFY(tickUntil([] { return spots::spotTable().SpotCall[49] == "VE3ABC"; }));
    QCOMPARE(spots::spotTable().SpotFreq[49], 14.025f);
    // The cluster's CR LF came back as two pairs; one is dropped.
    QCOMPARE(w->receiveText().text(), kOpened + spot);

    // The same frame again is a repeat: neither shown nor filed.
    monitored("W3LPL", " 1:Fm W3LPL To DX <UI pid=F0 Len=78 >[21:05:10]\r" + spot.toLatin1());
    // A later frame without a spot. Once it shows, the repeat before it has surely been handled.
    monitored("W3LPL", " 1:Fm W3LPL To DX\rmarker");
    QVERIFY(tickUntil([&] { return w->receiveText().text().contains("marker"); }));
    QCOMPARE(w->receiveText().text().count("VE3ABC"), 1);
    // Slot 48 stays empty, so nothing was filed a second time to push the first spot down.
    QCOMPARE(spots::spotTable().SpotFreq[48], 0.0f);
}

void TestAgwLink::monitoredTraffic_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("dxOnly");
    QTest::addColumn<QString>("shown");
    // Ordinary traffic is shown behind its kind and sender ("U" then "W1AW"), with its header, and
    // each CR becomes CR LF.
    QTest::newRow("plain frame with kind and sender") << QByteArray(
        " 1:Fm W1AW To ID\rW1AW/B beacon\r") << false << "UW1AW  1:Fm W1AW To ID\r\nW1AW/B beacon\r\n";
    QTest::newRow("DX Only hides it") << QByteArray(" 1:Fm W1AW To ID\rW1AW/B beacon\r") << true << "";
    QTest::newRow("\"DX \" inside, no spot: not shown")
        << QByteArray(" 1:Fm W1AW To ID\rworked DX today\r") << false << "";
    // One character in front of "DX de" still counts as a spot. It is shown without its header
    // even with DX Only on.
    QTest::newRow("one character before DX is a spot")
        << QByteArray(" 1:Fm W1AW To ID\r>DX de W1AW:    7025.0  K5XYZ\r") << true
        << ">DX de W1AW:    7025.0  K5XYZ\r\n";
}

// The K9END spot is a terminator: once it sits in slot 49, the row's frame before it has been
// handled. The exact compare then proves what the row added, if anything, lies between kOpened and
// the spot.
void TestAgwLink::monitoredTraffic()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, dxOnly);
    QFETCH(QString, shown);
    QVERIFY(openLink());
    w->chkDX->setChecked(dxOnly);
    monitored("W1AW", data);
    const QString end = testing::clusterSpotLine("K9END", "1820.0");
    monitored("W1AW", " 1:Fm W1AW To ID\r" + end.toLatin1());
    QVERIFY(tickUntil([] { return spots::spotTable().SpotCall[49] == "K9END"; }));
    QCOMPARE(w->receiveText().text(), kOpened + shown + end);
}

void TestAgwLink::connectTalkAndDisconnect()
{
    QVERIFY(openLink());
    QVERIFY(showWithFocusInSendBox());
    // Compared exactly; the title here has a leading blank that the one after the disconnect
    // lacks.
    QCOMPARE(w->windowTitle(), QString(" DX Spotting Setup"));

    // Esc types the colon of a command.
    testing::typeKeys(w->windowHandle(), "{Esc}c w1aw{Enter}");
    // Frame index 2, after the X and m registration frames, is the connect request, with the typed
    // call upper-cased.
    QVERIFY(engine->waitForFrames(3));
    AgwWireFrame f = engine->frames()[2];
    QCOMPARE(f.kind, 'C');
    QCOMPARE(f.from, QByteArray("K1ZZ"));
    QCOMPARE(f.to, QByteArray("W1AW"));
    QCOMPARE(w->txtSent->text(), QString());
    QVERIFY2(agw()->AGWPeerCall.isEmpty(), "connected only when the engine says so");

    engine->send({'C', "W1AW", "K1ZZ", "*** CONNECTED With W1AW\r"});
    QVERIFY(tickUntil([&] { return !agw()->AGWPeerCall.isEmpty(); }));
    QCOMPARE(agw()->AGWPeerCall, QString("W1AW"));
    QCOMPARE(w->windowTitle(), QString("DX Spotting Setup - Connected to W1AW"));
    QVERIFY(w->receiveText().text().endsWith("** Connected to W1AW **"));
    QCOMPARE(fx->prompts.beeps, 1);

    // While connected, a typed line goes to the peer as a 'D' frame with a CR added.
    testing::typeKeys(w->windowHandle(), "sh/dx{Enter}");
    QVERIFY(engine->waitForFrames(4));
    f = engine->frames()[3];
    QCOMPARE(f.kind, 'D');
    QCOMPARE(f.to, QByteArray("W1AW"));
    QCOMPARE(f.data, QByteArray("sh/dx\r"));

    // The station's data is shown, a spot in it filed; a repeat shown again.
    engine->send({'D', "W1AW", "K1ZZ", "Hello K1ZZ\r"});
    engine->send({'D', "W1AW", "K1ZZ", "Hello K1ZZ\r"});
    engine->send({'D', "W1AW", "K1ZZ", testing::clusterSpotLine("VE3ABC").toLatin1()});
    QVERIFY(tickUntil([] { return spots::spotTable().SpotCall[49] == "VE3ABC"; }));
    // Unlike monitored frames, a connected station's repeated lines are not dropped: both copies
    // are shown.
    QCOMPARE(w->receiveText().text().count("Hello K1ZZ\r\n"), 2);

    engine->send({'d', "W1AW", "K1ZZ", "*** DISCONNECTED From Station W1AW\r"});
    QVERIFY(tickUntil([&] { return agw()->AGWPeerCall.isEmpty(); }));
    QVERIFY(w->receiveText().text().endsWith("\r\n** Disconnected from W1AW **\r\n"));
    QCOMPARE(w->windowTitle(), QString("DX Spotting Setup"));
    QCOMPARE(fx->prompts.beeps, 3);

    // With no station connected a typed line goes nowhere.
    testing::typeKeys(w->windowHandle(), "anyone{Enter}:c n1mm{Enter}");
    QCOMPARE(w->txtSent->text(), QString());
    QVERIFY(engine->waitForFrames(5));
    QCOMPARE(engine->frames()[4].kind, 'C');
    QCOMPARE(engine->frames()[4].to, QByteArray("N1MM"));
}

// `kinds` lists the kind of every frame the typed command sent, in order. For example, "d" means
// one disconnect frame and "" means none.
void TestAgwLink::commands_data()
{
    QTest::addColumn<bool>("connected");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kinds"); // frames after the registration, by kind
    QTest::newRow(":D while connected") << true << ":D"
                                        << "d";
    QTest::newRow(":d with blanks") << true << ":d  "
                                    << "d";
    QTest::newRow(":D while not connected") << false << ":D"
                                            << "";
    QTest::newRow("other letter") << true << ":X W1AW"
                                  << "";
    QTest::newRow("colon alone") << true << ":"
                                 << "";
    // The call is trimmed and upper-cased, and a connect is requested even though W1AW is already
    // connected.
    QTest::newRow(":C while connected asks all the same") << true << ":C  n1mm "
                                                          << "C";
}

// SendAGW is called directly, so no key handling is involved. With a connection, before is 3 (X,
// m, C); a ":D" row then waits for 5 frames, f[3] being 'd' and f[4] the MARK request.
void TestAgwLink::commands()
{
    QFETCH(bool, connected);
    QFETCH(QString, typed);
    QFETCH(QString, kinds);
    QVERIFY(openLink());
    if (connected)
        QVERIFY(connectTo("W1AW"));
    const int before = engine->frames().size();
    agw()->SendAGW(typed);
    // A connect request after it marks the end of what the command sent.
    agw()->SendAGW(":C MARK");
    QVERIFY(engine->waitForFrames(before + kinds.size() + 1));
    const QList<AgwWireFrame> f = engine->frames();
    QCOMPARE(f.last().to, QByteArray("MARK"));
    QString sent;
    for (qsizetype i = before; i < f.size() - 1; ++i)
        sent += QChar(f[i].kind);
    QCOMPARE(sent, kinds);
    if (kinds == "C")
        QCOMPARE(f[before].to, QByteArray("N1MM"));
    if (kinds == "d")
        QCOMPARE(f[before].to, QByteArray("W1AW"));
    QVERIFY(fx->prompts.records.isEmpty());
}

// Blanks after ":C" count as no call. The operator gets one prompt with this exact title and text.
void TestAgwLink::connectWithoutCall()
{
    QVERIFY(openLink());
    agw()->SendAGW(":C   ");
    QCOMPARE(fx->prompts.records.size(), 1);
    QCOMPARE(fx->prompts.records[0].title, QString("Call sign Required"));
    QCOMPARE(
        fx->prompts.records[0].text, QString("You must enter a call sign to connect to such as :C Tesmar"));
}

// Only the connected peer's own disconnection clears AGWPeerCall. The marker frame, sent last,
// proves the two N1MM reports were already handled.
void TestAgwLink::reportsWhileConnected()
{
    QVERIFY(openLink());
    QVERIFY(connectTo("W1AW"));
    // A second connection report and another station's disconnection
    // change nothing.
    engine->send({'C', "N1MM", "K1ZZ", "*** CONNECTED To Station N1MM\r"});
    engine->send({'d', "N1MM", "K1ZZ", "*** DISCONNECTED From Station N1MM\r"});
    engine->send({'D', "W1AW", "K1ZZ", "marker\r"});
    QVERIFY(tickUntil([&] { return w->receiveText().text().contains("marker"); }));
    QCOMPARE(agw()->AGWPeerCall, QString("W1AW"));
    QCOMPARE(w->windowTitle(), QString("DX Spotting Setup - Connected to W1AW"));
    QVERIFY(!w->receiveText().text().contains("N1MM"));
}

// The probe takes a free local port and closes it, so nothing listens there. QUENDA_AGW points the
// link at that port and is unset only after the attempt.
void TestAgwLink::noEngineListening()
{
    engine.reset();
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    qputenv("QUENDA_AGW", "127.0.0.1:" + QByteArray::number(port));
    probe.close();
    w->SpotTransport = spots::kAgwLink;
    w->Command1_Click();
    QTRY_VERIFY(!w->isListening());
    const QString name = QString("AGW Packet Engine at 127.0.0.1:%1").arg(port);
    qunsetenv("QUENDA_AGW");

    // What to do about it is in the spotting window, the loss on the main
    // window; no box holds the operator's keys.
    QVERIFY(fx->prompts.records.isEmpty());
    const QString first
        = "Unable to connect to the AGW Packet Engine.  To use the AGW Packet Engine to send and "
          "receive packet with your soundcard or devices such a Baypac:";
    // The help text is split on blank lines (CR LF CR LF) and checked one paragraph at a time.
    const QStringList paragraphs = w->receiveText().text().split("\r\n\r\n");
    QCOMPARE(paragraphs.value(0), QString("** Attempting to Open Port **"));
    QCOMPARE(paragraphs.value(1), first);
    QVERIFY(paragraphs.value(2).startsWith("- Download the freely available"));
    QCOMPARE(paragraphs.value(3),
        QString("- Run the Packet Engine software and configure it as described on the AGW Packet Engine "
                "website for your sound card or TNC."));
    QCOMPARE(paragraphs.value(4), QString("- Click Open from this program."));
    QCOMPARE(form->view().lblDialog->text(), "DX spotting stopped: " + name + " - it could not be reached");
    QVERIFY(form->linkMarks().isLost(mainwin::StationLink::Spots));
    QVERIFY(!w->Timer1->isEnabled());
}

// Command1_Click returns while the registration answer is still awaited. The typed 'x' reaching
// the send box shows the window was not blocked meanwhile.
void TestAgwLink::silentEngineHoldsNothing()
{
    // An engine that takes the registration and never answers it.
    engine->setSilent(true);
    QVERIFY(showWithFocusInSendBox());
    w->SpotTransport = spots::kAgwLink;
    w->Command1_Click();
    // Open Port is over while the engine is still awaited: the operator
    // types on, and no box came.
    QVERIFY(w->isListening());
    QVERIFY(fx->prompts.records.isEmpty());
    QCOMPARE(w->receiveText().text(), QString("** Attempting to Open Port **\r\n\r\n"));
    QTest::keyClick(w->txtSent, Qt::Key_X);
    QCOMPARE(w->txtSent->text(), QString("x"));
    QVERIFY(engine->waitForFrames(1));

    // The wait runs out: told once, on the message line and in the window.
    QTRY_VERIFY_WITH_TIMEOUT(!w->isListening(), 30000);
    const QString lost = "DX spotting stopped: " + engineName() + " - it did not answer the registration";
    QCOMPARE(form->view().lblDialog->text(), lost);
    QCOMPARE(w->receiveText().text().count("Unable to connect to the AGW Packet Engine."), 1);
    QVERIFY(fx->prompts.records.isEmpty());
    QVERIFY(form->linkMarks().isLost(mainwin::StationLink::Spots));

    // Done tries again, without a box this time too.
    w->cmdDone_Click();
    QVERIFY(fx->prompts.records.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(engine->frames().size() >= 2, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(form->view().lblDialog->text() == lost && !w->isListening(), 30000);
    QVERIFY(fx->prompts.records.isEmpty());
}

// A call of blanks only is empty after trimming. The link refuses before connecting, so the engine
// never gets a client.
void TestAgwLink::emptyOwnCall()
{
    logbook::stationInfo().OwnCall = "   ";
    w->SpotTransport = spots::kAgwLink;
    w->Command1_Click();
    QCOMPARE(fx->prompts.beeps, 1);
    QCOMPARE(fx->prompts.records.size(), 1);
    QCOMPARE(fx->prompts.records[0].title, QString("Call Sign Required!"));
    QCOMPARE(
        fx->prompts.records[0].text, QString("Please enter your call sign on the setup form to transmit!"));
    QVERIFY2(!w->isListening(), "nothing listens without a registration");
    QVERIFY(!w->Timer1->isEnabled());
    QCOMPARE(w->receiveText().text(), QString("** Attempting to Open Port **\r\n\r\n"));
    QVERIFY(!engine->hasClient());
}

void TestAgwLink::oversizeLengthIsRefused()
{
    QVERIFY(openLink());
    // The second argument overrides the declared data length: 1u << 31 is 2,147,483,648 bytes. The
    // link drops the connection instead of waiting for that much data.
    engine->sendRaw(testing::encodeAgwFrame({'U', "W1AW", "CQ", "DX de"}, 1u << 31));
    QVERIFY(engine->waitForNoClient());
    // A corrupt engine ends the link, and the operator is told so, on the
    // main window too; no box holds his keys.
    QTRY_VERIFY(!w->isListening());
    const QString lost = engineName() + " - it sent a corrupt frame";
    QCOMPARE(w->receiveText().text(), kOpened + "** " + lost + " **\r\n\r\n** Port Closed **");
    QCOMPARE(form->view().lblDialog->text(), "DX spotting stopped: " + lost);
    QVERIFY(fx->prompts.records.isEmpty());
    QVERIFY(!w->Timer1->isEnabled());
}

// No timer is fired here, so every filing happens on arrival of the data. Calls run "K<n%10>Z<n>":
// the last, n = 399, gives K9Z399 in slot 49, and n = 398 gives K8Z398 in slot 48.
void TestAgwLink::burstIsTakenAsItArrives()
{
    QVERIFY(openLink());
    // A busy channel: hundreds of monitored spots in one burst are filed as
    // they come, without waiting for a tick each.
    constexpr int kFrames = 400;
    QByteArray burst;
    for (int n = 0; n < kFrames; ++n) {
        const QString spot = testing::spotLineFrom(n % 2 ? "VE3ABC-#" : "K1A", "14025.0",
            QString("K%1Z%2").arg(n % 10).arg(n), QString("CQ %1").arg(n));
        burst += testing::encodeAgwFrame({'U', "W3LPL", "DX",
            " 1:Fm W3LPL To DX <UI pid=F0 Len=80 >[12:00:00]\r" + spot.toLatin1() + '\0'});
    }
    engine->sendRaw(burst);
    QTRY_COMPARE(spots::spotTable().SpotCall[49], QString("K9Z%1").arg(kFrames - 1));
    QCOMPARE(spots::spotTable().SpotCall[48], QString("K8Z%1").arg(kFrames - 2));
}

// The engine was reached, so the "Unable to connect" help is not shown; only the corrupt-frame
// loss is.
void TestAgwLink::corruptRegistrationAnswer()
{
    // The engine answers the registration with a frame that announces 2 GB.
    engine->setRegistrationReply(testing::encodeAgwFrame({'X', "K1ZZ", "", "\x01"}, 1u << 31));
    w->SpotTransport = spots::kAgwLink;
    w->Command1_Click();
    QTRY_VERIFY(!w->isListening());
    QVERIFY(!w->Timer1->isEnabled());
    const QString lost = engineName() + " - it sent a corrupt frame";
    QVERIFY2(fx->prompts.records.isEmpty(), "no box about an engine that is not running");
    QVERIFY2(w->receiveText().text().contains("** " + lost + " **"), qPrintable(w->receiveText().text()));
    QVERIFY(!w->receiveText().text().contains("Unable to connect"));
    QCOMPARE(form->view().lblDialog->text(), "DX spotting stopped: " + lost);
}

// "K1ZZ/PORTABLE" has 13 characters against the engine's 9. The link gives up before connecting,
// so the engine never gets a client.
void TestAgwLink::ownCallTooLongForTheEngine()
{
    logbook::stationInfo().OwnCall = "K1ZZ/PORTABLE";
    w->SpotTransport = spots::kAgwLink;
    w->Command1_Click();
    QVERIFY(!w->isListening());
    QVERIFY(!w->Timer1->isEnabled());
    const QString why
        = engineName() + " - the call K1ZZ/PORTABLE is longer than the engine takes (9 characters)";
    QVERIFY(fx->prompts.records.isEmpty());
    QVERIFY2(w->receiveText().text().contains("** " + why + " **"), qPrintable(w->receiveText().text()));
    QVERIFY(!w->receiveText().text().contains("Unable to connect"));
    QCOMPARE(form->view().lblDialog->text(), "DX spotting stopped: " + why);
    QVERIFY(!engine->hasClient());
}

void TestAgwLink::garbageFromTheEngineShownAsText()
{
    QVERIFY(openLink());
    // A connection report whose call is binary: the title takes only its
    // printable characters.
    engine->send({'C', QByteArray("W1\x07\x1b[2J\x01", 8), "K1ZZ", "*** CONNECTED\r"});
    QVERIFY(tickUntil([&] { return !agw()->AGWPeerCall.isEmpty(); }));
    QCOMPARE(w->windowTitle(), QString("DX Spotting Setup - Connected to W1[2J"));
}

// A second Open Port while connected sends, in order: 'd' to the station, 'x' to withdraw the
// registration, then a fresh X and m. Together with the first X, m, C that makes seven frames.
void TestAgwLink::openPortAgainStartsANewSession()
{
    QVERIFY(openLink());
    QVERIFY(connectTo("W1AW"));
    w->Command1_Click();
    QTRY_COMPARE(w->receiveText().text(), kOpened);
    // The station is told, the old registration withdrawn, a new one made.
    QVERIFY(engine->waitForFrames(7));
    QString kinds;
    for (const AgwWireFrame& f : engine->frames())
        kinds += QChar(f.kind);
    QCOMPARE(kinds, QString("XmCdxXm"));
    QVERIFY(agw()->AGWPeerCall.isEmpty());
    QCOMPARE(w->windowTitle(), QString("DX Spotting Setup"));
}

void TestAgwLink::unloadEndsTheSession()
{
    QVERIFY(openLink());
    QVERIFY(connectTo("W1AW"));
    // Unloading destroys the window, so w is nulled and cleanup does not touch it. The engine must
    // see the 'd' to W1AW, then 'x', then the socket close.
    form->childWindows().unload("PacketSpotfrm");
    w = nullptr;
    QVERIFY(engine->waitForFrames(5));
    QCOMPARE(engine->frames()[3].kind, 'd');
    QCOMPARE(engine->frames()[3].to, QByteArray("W1AW"));
    QCOMPARE(engine->frames()[4].kind, 'x');
    QVERIFY(engine->waitForNoClient());
}

void TestAgwLink::engineGoneWhileListening()
{
    QVERIFY(openLink());
    QVERIFY(connectTo("W1AW"));
    const QString spot = testing::clusterSpotLine("VE3ABC", "14025.0");
    engine->send({'D', "W1AW", "K1ZZ", spot.toLatin1()});
    // The engine goes away before the next tick: what it sent is still
    // shown and filed, then the operator is told.
    engine->dropClient();
    QTRY_VERIFY(!w->isListening());
    QVERIFY2(w->receiveText().text().contains(spot), qPrintable(w->receiveText().text()));
    QCOMPARE(spots::spotTable().SpotCall[49], QString("VE3ABC"));
    QVERIFY(w->receiveText().text().endsWith(
        "** " + engineName() + " - it closed the connection **\r\n\r\n** Port Closed **"));
    QCOMPARE(form->view().lblDialog->text(),
        "DX spotting stopped: " + engineName() + " - it closed the connection");
    QVERIFY(!w->Label4->isVisibleTo(w));
    QVERIFY(!w->Timer1->isEnabled());
    QVERIFY(agw()->AGWPeerCall.isEmpty());
    QCOMPARE(w->windowTitle(), QString("DX Spotting Setup"));
    // Two beeps: one for the connection report and one for the loss.
    QCOMPARE(fx->prompts.beeps, 2); // the connection report's, the loss's

    // The operator opens the link again: the engine takes a new session.
    QVERIFY(form->linkMarks().isLost(mainwin::StationLink::Spots));
    // Opening again clears the lost mark and puts "running again" on the main window's message
    // line.
    w->Command1_Click();
    QVERIFY(w->isListening());
    QTRY_VERIFY(
        w->receiveText().text().endsWith("** Successfully connected to AGW Packet Engine **\r\n\r\n"));
    QVERIFY(!form->linkMarks().isLost(mainwin::StationLink::Spots));
    QCOMPARE(form->view().lblDialog->text(), QString("DX spotting running again."));
}

QTEST_MAIN(TestAgwLink)
#include "tst_agw_link.moc"
