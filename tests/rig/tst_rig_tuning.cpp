// Tuning the rig: the frequency and mode frames of every rig type, the
// tuning window on Ctrl+G and the frequency test window, against a fake
// Kenwood on a real pseudo-terminal behind the real main and rig windows.

#include "log/records.h"
#include "mainwin/form1.h"
#include "rig/frequency_test_window.h"
#include "rig/rig_command_run.h"
#include "rig/rig_commands.h"
#include "rig/rig_poller.h"
#include "rig/rig_tune_window.h"
#include "rig/rig_windows.h"
#include "support/fake_rig.h"
#include "support/key_typing.h"
#include "support/modal_closer.h"
#include "support/port_fakes.h"
#include "support/rig_fixture.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <cmath>
#include <limits>

using testing::FakeRig;

Q_DECLARE_METATYPE(rig::RigKind)
Q_DECLARE_METATYPE(testing::FakeRig::Family)

namespace {

// A band plan in the working folder's format: the date, then class rows.
QByteArray bandPlan(const QList<QByteArray>& rows)
{
    QByteArray out = "\"1/1/2026\"\r\n";
    for (const QByteArray& r : rows)
        out += r + "\r\n";
    return out;
}

const QByteArray kPhone40 = "\"40\",\"E\",\"PH\",7.125,7.3";

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

} // namespace

class TestRigTuning : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void frequencyFrames_data();
    void frequencyFrames();
    void noFrameWithoutWhatTheFrequencyPollGives_data();
    void noFrameWithoutWhatTheFrequencyPollGives();
    void frameLettersAreThePollsOwn_data();
    void frameLettersAreThePollsOwn();
    void frequencyNumbers_data();
    void frequencyNumbers();
    void modeFrames_data();
    void modeFrames();
    void pegasusFile();
    void scanArithmetic_data();
    void scanArithmetic();

    void typedFrequencySetsTheSidebandThenTunes();
    void bandButtonAndScanTune();
    void aHeldAccessKeyActsOnce_data();
    void aHeldAccessKeyActsOnce();
    void notPollingSendsNothing();
    void stepButtonsFollowTheBox();
    void windowRunsDuringATune_data();
    void windowRunsDuringATune();
    void portThatNeverDrainsEndsAtOnce_data();
    void portThatNeverDrainsEndsAtOnce();
    void laterCommandReplacesTheFirst();
    void scanTickWaitsForTheTune();
    void stoppingPollingDropsTheTune_data();
    void stoppingPollingDropsTheTune();
    void failedChangeResumesPolling();
    void aContactTakesTheTunedBand_data();
    void aContactTakesTheTunedBand();
    void aFailedTuneKeepsTheBandBefore_data();
    void aFailedTuneKeepsTheBandBefore();
    void modeAskedDuringATuneFollowsIt_data();
    void modeAskedDuringATuneFollowsIt();
    void restartingPollingDropsTheTuneFirst();
    void aNewFrequencyKeepsAModeNotYetDone_data();
    void aNewFrequencyKeepsAModeNotYetDone();
    void refusedFrequencySendsNothing();
    void noFrameFromAPollBoxCutShort_data();
    void noFrameFromAPollBoxCutShort();
    void frequencyTestWindowSends();
    void dialogsScaleToTheScreen();
    void theFrequencyFrameIsWaitedFor_data();
    void theFrequencyFrameIsWaitedFor();

private:
    // The main window with the rig window loaded, `type` chosen on port 5,
    // polling at "500 ms".
    rig::RigControlfrm* startPolling(const QString& type) { return rf->startPolling(type); }
    // `type` polled as startPolling() does, on a fake port that sends every
    // byte at once, with what went out as the port opened cleared. Nulls
    // when either failed.
    std::pair<rig::RigControlfrm*, testing::FakeSerialPort*> pollOnFakePort(
        testing::FakeSerialPorts& ports, const QString& type);
    // Ctrl+G on the main window; `drive` works the tuning window.
    bool tune(const std::function<void(rig::frmRigTune&)>& drive) { return rf->tune(drive); }
    static void type(QWidget* w, const QString& keys);

    std::unique_ptr<testing::RigFixture> rf;
};

void TestRigTuning::init()
{
    rf = std::make_unique<testing::RigFixture>();
}

void TestRigTuning::cleanup()
{
    rf.reset();
}

// ---- the frames --------------------------------------------------------------------

void TestRigTuning::frequencyFrames_data()
{
    QTest::addColumn<rig::RigKind>("kind");
    QTest::addColumn<QString>("freqCmd");
    QTest::addColumn<int>("vfo");
    QTest::addColumn<float>("mhz");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QList<float>>("pauses");

    using K = rig::RigKind;
    const QList<float> p205 {205};
    QTest::newRow("Kenwood") << K::Kenwood << "FA;" << 10 << 14.025f << QByteArray("FA00014025000;") << p205;
    QTest::newRow("Kenwood 2 on VFO B")
        << K::Kenwood2 << "IF;" << 1 << 14.025f << QByteArray("FB00014025000;") << p205;
    QTest::newRow("Kenwood 2 on VFO A")
        << K::Kenwood2 << "IF;" << 0 << 14.025f << QByteArray("FA00014025000;") << p205;
    QTest::newRow("Elecraft") << K::Elecraft << "FA;" << 10 << 14.025f << QByteArray("FA00014025000;")
                              << QList<float> {205, 1000};
    QTest::newRow("Icom") << K::Icom << "FE FE 64 E0 03 FD" << 10 << 14.025f << hex("FEFE64E0050050021400FD")
                          << QList<float> {140};
    QTest::newRow("Icom at 7.2") << K::Icom << "FE FE 64 E0 03 FD" << 10 << 7.2f
                                 << hex("FEFE64E0050000200700FD") << QList<float> {140};
    QTest::newRow("Icom 735") << K::Icom735 << "FE FE 04 E0 03 FD" << 10 << 14.025f
                              << hex("FEFE04E0050050021400FD") << QList<float> {140};
    QTest::newRow("Omni VI") << K::TenTecOmniVI << "FE FE 04 E0 03 FD" << 10 << 14.025f
                             << hex("FEFE04E0050050021400FD") << QList<float> {140, 220};
    QTest::newRow("Yaesu") << K::Yaesu << "00 00 00 00 03" << 10 << 14.025f << hex("0140250001") << p205;
    for (auto [kind, name] : {std::pair {K::Yaesu757GXII, "Yaesu 757 GX II"}, {K::Yaesu890, "Yaesu 890"},
             {K::Yaesu920, "Yaesu 920"}, {K::Yaesu990, "Yaesu 990"}, {K::Yaesu1000D, "Yaesu 1000 D"}}) {
        QTest::newRow(name) << kind << "00 00 00 00 F7" << 10 << 14.025f << hex("002540010A") << p205;
    }
    QTest::newRow("Yaesu 1000") << K::Yaesu1000 << "00 00 00 00 F7" << 10 << 14.025f << hex("002540010A")
                                << QList<float> {10};
    QTest::newRow("FTdx9000") << K::YaesuFTdx9000 << "FA;" << 10 << 14.025f << QByteArray("FA14025000;")
                              << p205;
    QTest::newRow("Ten-Tec front panel")
        << K::TenTecFntPnl << "3F" << 10 << 14.025f << hex("2A4100D601280D") << p205;
    QTest::newRow("Orion in MHz") << K::TenTecOrion << "?AF" << 10 << 14.025f << QByteArray("*AF14.025\r")
                                  << p205;
    QTest::newRow("Other sends nothing")
        << K::Other << "FA;" << 10 << 14.025f << QByteArray() << QList<float> {};
}

void TestRigTuning::frequencyFrames()
{
    QFETCH(rig::RigKind, kind);
    QFETCH(QString, freqCmd);
    QFETCH(int, vfo);
    QFETCH(float, mhz);
    QFETCH(QByteArray, frame);
    QFETCH(QList<float>, pauses);
    rig::RigSession s;
    s.RigFreqCmd = freqCmd;
    s.RigVFO = uint8_t(vfo);
    const float asked = mhz;
    const std::optional<rig::FrequencyCommand> c = rig::frequencyCommand(kind, mhz, s);
    QVERIFY(c);
    QCOMPARE(c->frame.toHex(' '), frame.toHex(' '));
    QCOMPARE(QList<float>(c->pausesMs.begin(), c->pausesMs.end()), pauses);
    QVERIFY(!c->pegasusFile);
    QCOMPARE(mhz, asked);
}

void TestRigTuning::noFrameWithoutWhatTheFrequencyPollGives_data()
{
    // An empty frequency poll is a setup the rig window takes (that poll is
    // not sent); a tune that takes the rig's address or its command letters
    // from it has none to take and sends nothing, rather than a frame no
    // rig reads. Nor does a lone digit or letter stand for a pair.
    QTest::addColumn<rig::RigKind>("kind");
    QTest::addColumn<QString>("freqCmd");
    QTest::addColumn<QByteArray>("cwFrame"); // the mode frame for CW
    using K = rig::RigKind;
    QTest::newRow("Kenwood") << K::Kenwood << "" << QByteArray("MD3;");
    QTest::newRow("Kenwood, one letter") << K::Kenwood << "F" << QByteArray("MD3;");
    QTest::newRow("FTdx9000") << K::YaesuFTdx9000 << "" << QByteArray("MD03;");
    QTest::newRow("Icom") << K::Icom << "" << QByteArray();
    QTest::newRow("Icom, a lone digit for the address") << K::Icom << "FE FE 6" << QByteArray();
    QTest::newRow("Icom 735") << K::Icom735 << "" << QByteArray();
    QTest::newRow("Omni VI") << K::TenTecOmniVI << "" << QByteArray();
}

void TestRigTuning::noFrameWithoutWhatTheFrequencyPollGives()
{
    QFETCH(rig::RigKind, kind);
    QFETCH(QString, freqCmd);
    QFETCH(QByteArray, cwFrame);
    rig::RigSession s;
    s.RigFreqCmd = freqCmd;
    s.RigModeCmd = "MD0;";
    QVERIFY(!rig::frequencyCommand(kind, 14.025f, s));
    QCOMPARE(rig::modeFrame(kind, "CW", s).toHex(' '), cwFrame.toHex(' '));
}

void TestRigTuning::frameLettersAreThePollsOwn_data()
{
    // A frame repeats a poll's command letters (or, for CI-V, its rig
    // address) only where they are that: the poll's terminator would end the
    // frame before its number, a digit would be read as part of it, and a
    // CI-V address of FD or FE as the end or the start of a frame.
    QTest::addColumn<rig::RigKind>("kind");
    QTest::addColumn<QString>("freqCmd");
    QTest::addColumn<QString>("modeCmd");
    QTest::addColumn<QByteArray>("tune"); // the frame for 7.2 MHz; empty: refused
    QTest::addColumn<QByteArray>("cw"); // the mode frame for CW; empty: none
    using K = rig::RigKind;
    const QByteArray kenwood7200 = "FA00007200000;";
    QTest::newRow("Kenwood FA;") << K::Kenwood << "FA;"
                                 << "MD;" << kenwood7200 << QByteArray("MD3;");
    QTest::newRow("Kenwood small letters") << K::Kenwood << "fa;"
                                           << "MD;" << QByteArray("fa00007200000;") << QByteArray("MD3;");
    QTest::newRow("Kenwood F; holds the terminator") << K::Kenwood << "F;"
                                                     << "MD;" << QByteArray() << QByteArray("MD3;");
    QTest::newRow("Kenwood F1;, a digit") << K::Kenwood << "F1;"
                                          << "MD;" << QByteArray() << QByteArray("MD3;");
    QTest::newRow("Kenwood F and a blank") << K::Kenwood << "F ;"
                                           << "MD;" << QByteArray() << QByteArray("MD3;");
    QTest::newRow("Kenwood F and a carriage return") << K::Kenwood << "F\r"
                                                     << "MD;" << QByteArray() << QByteArray("MD3;");
    QTest::newRow("FTdx9000 FA; MD0;") << K::YaesuFTdx9000 << "FA;"
                                       << "MD0;" << QByteArray("FA07200000;") << QByteArray("MD03;");
    QTest::newRow("FTdx9000 MD1; of the sub receiver")
        << K::YaesuFTdx9000 << "FA;"
        << "MD1;" << QByteArray("FA07200000;") << QByteArray("MD13;");
    QTest::newRow("FTdx9000 MD; holds the terminator") << K::YaesuFTdx9000 << "FA;"
                                                       << "MD;" << QByteArray("FA07200000;") << QByteArray();
    QTest::newRow("FTdx9000 MDA;, a letter for the receiver")
        << K::YaesuFTdx9000 << "FA;"
        << "MDA;" << QByteArray("FA07200000;") << QByteArray();
    QTest::newRow("FTdx9000 M0D;, a digit among the letters")
        << K::YaesuFTdx9000 << "FA;"
        << "M0D;" << QByteArray("FA07200000;") << QByteArray();
    QTest::newRow("FTdx9000 F; holds the terminator") << K::YaesuFTdx9000 << "F;"
                                                      << "MD0;" << QByteArray() << QByteArray("MD03;");
    QTest::newRow("Icom address 64") << K::Icom << "FE FE 64 E0 03 FD"
                                     << "" << hex("FEFE64E0050000200700FD") << hex("FEFE64E00603FD");
    QTest::newRow("Icom address in small letters")
        << K::Icom << "fe fe 5e e0 03 fd"
        << "" << hex("FEFE5EE0050000200700FD") << hex("FEFE5EE00603FD");
    QTest::newRow("Icom address 6G, no hex byte") << K::Icom << "FE FE 6G E0 03 FD"
                                                  << "" << QByteArray() << QByteArray();
    QTest::newRow("Icom address FD, the end of a frame") << K::Icom << "FE FE FD E0 03 FD"
                                                         << "" << QByteArray() << QByteArray();
    QTest::newRow("Omni VI address FE, the start of a frame") << K::TenTecOmniVI << "FE FE FE E0 03 FD"
                                                              << "" << QByteArray() << QByteArray();
}

void TestRigTuning::frameLettersAreThePollsOwn()
{
    QFETCH(rig::RigKind, kind);
    QFETCH(QString, freqCmd);
    QFETCH(QString, modeCmd);
    QFETCH(QByteArray, tune);
    QFETCH(QByteArray, cw);
    rig::RigSession s;
    s.RigFreqCmd = freqCmd;
    s.RigModeCmd = modeCmd;
    const std::optional<rig::FrequencyCommand> c = rig::frequencyCommand(kind, 7.2f, s);
    QCOMPARE(c.has_value(), !tune.isEmpty());
    if (c)
        QCOMPARE(c->frame.toHex(' '), tune.toHex(' '));
    QCOMPARE(rig::modeFrame(kind, "CW", s).toHex(' '), cw.toHex(' '));
}

void TestRigTuning::frequencyNumbers_data()
{
    QTest::addColumn<float>("mhz");
    QTest::addColumn<double>("units");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("digits"); // empty: refused

    QTest::newRow("half down to even") << 0.5f << 1.0 << 3 << "000";
    QTest::newRow("half up to even") << 1.5f << 1.0 << 3 << "002";
    QTest::newRow("two and a half") << 2.5f << 1.0 << 3 << "002";
    QTest::newRow("single precision 14.025") << 14.025f << 1e6 << 11 << "00014025000";
    QTest::newRow("10-Hz units") << 7.2f << 1e5 << 8 << "00720000";
    QTest::newRow("fills the width") << 99.99999f << 1e5 << 8 << "09999999";
    QTest::newRow("too many digits") << 1000.0f << 1e5 << 8 << "";
    QTest::newRow("negative") << -7.2f << 1e6 << 11 << "";
    QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << 1e6 << 11 << "";
    QTest::newRow("infinite") << std::numeric_limits<float>::infinity() << 1e6 << 11 << "";
    QTest::newRow("zero") << 0.0f << 1e6 << 11 << "00000000000";
}

void TestRigTuning::frequencyNumbers()
{
    QFETCH(float, mhz);
    QFETCH(double, units);
    QFETCH(int, width);
    QFETCH(QString, digits);
    const std::optional<QString> got = rig::frequencyDigits(mhz, units, width);
    QCOMPARE(got.value_or(QString()), digits);

    // A frequency a type's frame cannot carry gives no command at all.
    rig::RigSession s;
    s.RigFreqCmd = "FA;";
    if (digits.isEmpty() && width == 11)
        QVERIFY(!rig::frequencyCommand(rig::RigKind::Kenwood, mhz, s));
}

void TestRigTuning::modeFrames_data()
{
    QTest::addColumn<rig::RigKind>("kind");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QByteArray>("frame");

    using K = rig::RigKind;
    QTest::newRow("Kenwood LSB") << K::Kenwood << "LSB" << QByteArray("MD1;");
    QTest::newRow("Elecraft FSK") << K::Elecraft << "FSK" << QByteArray("MD6;");
    QTest::newRow("Kenwood has no PKT") << K::Kenwood << "PKT" << QByteArray();
    QTest::newRow("case matters") << K::Kenwood << "usb" << QByteArray();
    QTest::newRow("Icom CW") << K::Icom << "CW" << hex("FEFE64E00603FD");
    QTest::newRow("Omni VI RTTY-R") << K::TenTecOmniVI << "RTTY-R" << hex("FEFE64E00608FD");
    QTest::newRow("Icom 735 has no mode command") << K::Icom735 << "CW" << QByteArray();
    QTest::newRow("Yaesu DIG") << K::Yaesu << "DIG" << hex("0A00000007");
    QTest::newRow("Yaesu 990 CW-R") << K::Yaesu990 << "CW-R" << hex("000000030C");
    QTest::newRow("status family has no DIG") << K::Yaesu890 << "DIG" << QByteArray();
    QTest::newRow("FTdx9000 USB") << K::YaesuFTdx9000 << "USB" << QByteArray("MD02;");
    QTest::newRow("Orion") << K::TenTecOrion << "CW" << QByteArray();
    QTest::newRow("Pegasus") << K::TenTecPegasus << "USB" << QByteArray();
}

void TestRigTuning::modeFrames()
{
    QFETCH(rig::RigKind, kind);
    QFETCH(QString, mode);
    QFETCH(QByteArray, frame);
    rig::RigSession s;
    s.RigFreqCmd = "FE FE 64 E0 03 FD";
    s.RigModeCmd = "MD0;";
    QCOMPARE(rig::modeFrame(kind, mode, s).toHex(' '), frame.toHex(' '));
}

void TestRigTuning::pegasusFile()
{
    QCOMPARE(rig::pegasusInContents(14.025f, " USB "), QByteArray("14.025\r\nUSB\r\n"));
    qputenv("QUENDA_PEGASUS_DIR", rf->fx->dir.path().toLocal8Bit());
    QVERIFY(rig::WritePegasusFile(7.2f, "PH"));
    QCOMPARE(rf->fx->readFile("PEGASUS.IN"), QByteArray("7.2\r\nPH\r\n"));
    qputenv("QUENDA_PEGASUS_DIR", rf->fx->path("missing").toLocal8Bit());
    QVERIFY(!rig::WritePegasusFile(7.2f, "PH"));
    qunsetenv("QUENDA_PEGASUS_DIR");

    rig::RigSession s;
    const std::optional<rig::FrequencyCommand> c
        = rig::frequencyCommand(rig::RigKind::TenTecPegasus, 7.2f, s);
    QVERIFY(c && c->pegasusFile && c->frame.isEmpty());
}

void TestRigTuning::scanArithmetic_data()
{
    QTest::addColumn<float>("from");
    QTest::addColumn<float>("to");
    QTest::addColumn<float>("frequency");
    QTest::addColumn<float>("step");
    QTest::addColumn<QString>("text");

    QTest::newRow("first step from 1.8") << 1.8f << 54.0f << 1.8f << 0.00001f << "1.80001";
    QTest::newRow("a whole number keeps its point") << 1.8f << 60.0f << 53.9975f << 0.0025f << "54.";
    QTest::newRow("equal to To does not wrap") << 1.8f << 54.0f << 53.9975f << 0.0025f << "54.";
    QTest::newRow("past To wraps to From") << 1.8f << 54.0f << 54.0f << 0.00001f << "1.8";
    QTest::newRow("From above To") << 60.0f << 54.0f << 60.0f << 0.00001f << "60.";
    QTest::newRow("too fine a step near 1270") << 1.8f << 2000.0f << 1270.0f << 0.00001f << "1270.";
    QTest::newRow("below one MHz") << 0.1f << 54.0f << 0.5f << 0.0005f << ".5005";
}

void TestRigTuning::scanArithmetic()
{
    QFETCH(float, from);
    QFETCH(float, to);
    QFETCH(float, frequency);
    QFETCH(float, step);
    QTEST(rig::scanText(rig::scanNext(frequency, step, from, to)), "text");
}

// ---- the windows -------------------------------------------------------------------

std::pair<rig::RigControlfrm*, testing::FakeSerialPort*> TestRigTuning::pollOnFakePort(
    testing::FakeSerialPorts& ports, const QString& type)
{
    rig::RigControlfrm* w = startPolling(type);
    testing::FakeSerialPort* port = ports.holding(5);
    if (port)
        port->written.clear();
    return {w, port};
}

void TestRigTuning::type(QWidget* w, const QString& keys)
{
    for (QChar c : keys)
        QTest::keyClick(w->windowHandle(), c.toLatin1());
}

void TestRigTuning::typedFrequencySetsTheSidebandThenTunes()
{
    rf->fx->writeFile("BandPlan.txt", bandPlan({kPhone40}));
    FakeRig rig(FakeRig::Family::Kenwood, 5);
    rig::RigControlfrm* w = startPolling("Kenwood");
    QVERIFY(w);
    QCOMPARE(rig.serve(), QByteArray("FA;MD;")); // the first poll, answered

    bool caretAtEnd = false;
    QVERIFY(tune([&](rig::frmRigTune& t) {
        auto* box = t.findChild<QLineEdit*>("txtFreq");
        QCOMPARE(QApplication::focusWidget(), box);
        type(&t, "7.2");
        QTest::keyClick(t.windowHandle(), Qt::Key_Return);
        caretAtEnd = QApplication::focusWidget() == box && box->cursorPosition() == 3;
    }));
    QVERIFY(caretAtEnd);
    // The sideband of the band plan first, then the frequency; the answer
    // to the poll before was thrown away, not taken for the new frequency.
    QVERIFY(testing::waitForRigCommand(*w));
    QCOMPARE(rig.received(100), QByteArray("MD1;FA00007200000;"));
    QVERIFY(rf->timers->find("tmrGetData")->isEnabled());
    QVERIFY(w->findChild<QLabel*>("Label2")->isVisibleTo(w));
    QVERIFY(rf->fx->prompts.records.isEmpty());

    // Polling goes on where it stood, at the receive tick that finds
    // nothing; then the rig reports 7.2 MHz.
    rig.hertz = 7200000;
    QVERIFY(rf->timers->find("tmrGetData")->fire());
    QVERIFY(rf->timers->find("tmrGetData")->fire());
    QCOMPARE(rig.serve(), QByteArray("FA;MD;"));
    QVERIFY(rf->timers->find("tmrGetData")->fire());
    QCOMPARE(logbook::bandState().CurBand, QString("40"));
    QCOMPARE(logbook::bandState().RigFreq, QString("7.200"));
}

void TestRigTuning::bandButtonAndScanTune()
{
    FakeRig rig(FakeRig::Family::Kenwood, 5);
    rig::RigControlfrm* w = startPolling("Kenwood");
    QVERIFY(w);
    rig.serve();
    QVERIFY(tune([&](rig::frmRigTune& t) {
        t.findChild<QPushButton*>("cmdBand_5")->click();
        QCOMPARE(t.findChild<QLineEdit*>("txtFreq")->text(), QString("14.175"));
        // No band plan in the folder: no mode frame.
        QVERIFY(testing::waitForRigCommand(*w));
        QCOMPARE(rig.received(50), QByteArray("FA00014175000;"));

        t.findChild<QLineEdit*>("txtFreq")->clear();
        t.findChild<QCheckBox*>("chkScan")->click();
        QCOMPARE(t.findChild<QLineEdit*>("txtFreq")->text(), QString("1.8"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("Command1"));
        QVERIFY(rf->timers->find("Timer1")->fire());
        QCOMPARE(t.findChild<QLineEdit*>("txtFreq")->text(), QString("1.80001"));
        QVERIFY(testing::waitForRigCommand(*w));
        QCOMPARE(rig.received(50), QByteArray("FA00001800010;"));

        // A key typed anywhere in the window stops the scan.
        QTest::keyClick(t.windowHandle(), Qt::Key_5);
        QVERIFY(!t.findChild<QCheckBox*>("chkScan")->isChecked());
        QVERIFY(rf->timers->find("Timer1")->fire());
        QCOMPARE(rig.received(20), QByteArray());

        // A mode button goes to the rig as it is.
        t.findChild<QPushButton*>("cmdUSB")->click();
        QVERIFY(testing::waitForRigCommand(*w));
        QCOMPARE(rig.received(50), QByteArray("MD2;"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("cmdDone"));
    }));
}

void TestRigTuning::aHeldAccessKeyActsOnce_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("key"); // with Alt
    QTest::addColumn<QByteArray>("sent");
    QTest::newRow("mode button") << "cmdCW" << int(Qt::Key_C) << QByteArray("MD3;");
    QTest::newRow("Go") << "Command1" << int(Qt::Key_G) << QByteArray("FA00007200000;");
}

void TestRigTuning::aHeldAccessKeyActsOnce()
{
    QFETCH(QString, button);
    QFETCH(int, key);
    QFETCH(QByteArray, sent);
    FakeRig rig(FakeRig::Family::Kenwood, 5);
    rig::RigControlfrm* w = startPolling("Kenwood");
    QVERIFY(w);
    rig.serve();
    int clicks = 0;
    QVERIFY(tune([&](rig::frmRigTune& t) {
        type(&t, "7.2");
        connect(t.findChild<QPushButton*>(button), &QPushButton::clicked, [&] { ++clicks; });
        // Held for as long as the keyboard repeats it forty times: the
        // change goes to the rig once, and is not started anew meanwhile.
        testing::holdKey(t.windowHandle(), Qt::Key(key), Qt::AltModifier, 40);
        QVERIFY(testing::waitForRigCommand(*w));
    }));
    QCOMPARE(clicks, 1);
    QCOMPARE(rig.received(100), sent);
}

void TestRigTuning::notPollingSendsNothing()
{
    FakeRig rig(FakeRig::Family::Kenwood, 5);
    rig::RigControlfrm* w = startPolling("Kenwood");
    QVERIFY(w);
    rig.serve();
    w->findChild<QPushButton*>("Command2")->click(); // End Test
    QVERIFY(tune([&](rig::frmRigTune& t) {
        t.findChild<QPushButton*>("cmdBand_3")->click();
        t.findChild<QCheckBox*>("chkScan")->click();
        QVERIFY(rf->timers->find("Timer1")->fire());
        QCOMPARE(t.findChild<QLineEdit*>("txtFreq")->text(), QString("7.15001"));
    }));
    rf->form->ChangeFrequency(14.2f); // as a spot click would
    QCOMPARE(rig.received(50), QByteArray());
    QVERIFY(rf->fx->prompts.records.isEmpty());
    QVERIFY(!rf->timers->find("tmrGetData")->isEnabled());
}

void TestRigTuning::stepButtonsFollowTheBox()
{
    FakeRig rig(FakeRig::Family::Kenwood, 5);
    rig::RigControlfrm* w = startPolling("Kenwood");
    QVERIFY(w);
    rig.serve();
    QVERIFY(tune([&](rig::frmRigTune& t) {
        auto* box = t.findChild<QLineEdit*>("txtFreq");
        auto* up10 = t.findChild<QPushButton*>("cmdTune_0");
        auto* down1M = t.findChild<QPushButton*>("cmdTune_3");
        QVERIFY(!up10->isEnabled());
        type(&t, "7");
        QVERIFY(up10->isEnabled());
        type(&t, "/a");
        QCOMPARE(box->text(), QString("7/")); // letters are filtered out
        QVERIFY(!up10->isEnabled());
        t.findChild<QPushButton*>("Command1")->click();
        QCOMPARE(rig.received(20), QByteArray());

        box->setText("14.175");
        up10->click();
        QCOMPARE(box->text(), QString("14.17501"));
        QVERIFY(testing::waitForRigCommand(*w));
        QCOMPARE(rig.received(50), QByteArray("FA00014175010;"));
        box->setText("14.175");
        down1M->click();
        QCOMPARE(box->text(), QString("13.175"));
        QVERIFY(testing::waitForRigCommand(*w));
        QCOMPARE(rig.received(50), QByteArray("FA00013175000;"));
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("cmdDone"));

        // Enter in the scan limits does nothing.
        t.findChild<QLineEdit*>("txtTo")->setFocus();
        QTest::keyClick(t.windowHandle(), Qt::Key_Return);
        QCOMPARE(t.findChild<QLineEdit*>("txtTo")->text(), QString("54"));
        QVERIFY(t.isVisible());
    }));
}

void TestRigTuning::windowRunsDuringATune_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<int>("pausesMs"); // the mode's and the type's
    QTest::newRow("Kenwood") << "Kenwood" << QByteArray("MD1;") << QByteArray("FA00007200000;") << 99 + 205;
    QTest::newRow("Elecraft") << "Elecraft" << QByteArray("MD1;") << QByteArray("FA00007200000;")
                              << 99 + 205 + 1000;
    QTest::newRow("Icom") << "Icom" << hex("FEFE64E00600FD") << hex("FEFE64E0050000200700FD") << 99 + 140;
}

void TestRigTuning::windowRunsDuringATune()
{
    QFETCH(QString, type);
    QFETCH(QByteArray, mode);
    QFETCH(QByteArray, frame);
    QFETCH(int, pausesMs);
    rf->fx->writeFile("BandPlan.txt", bandPlan({kPhone40}));
    testing::FakeSerialPorts ports;
    auto [w, port] = pollOnFakePort(ports, type);
    QVERIFY(w && port);
    testing::FakeTimer* poll = rf->timers->find("tmrGetData");

    // A timer of the window's thread, as the clocks, the spot intake and the
    // keyers have: it runs while the rig is being tuned, and no poll comes
    // between the frames meanwhile.
    QByteArray sent;
    int ticks = 0;
    bool polled = false;
    QTimer other;
    other.setTimerType(Qt::PreciseTimer);
    connect(&other, &QTimer::timeout, [&] {
        if (port->written == sent)
            return;
        ++ticks;
        polled = polled || poll->isEnabled();
    });
    other.start(5);

    sent = mode + frame;
    QElapsedTimer clock;
    clock.start();
    w->ChangeFrequency(7.2f);
    QVERIFY(testing::waitForRigCommand(*w));
    QVERIFY2(ticks > 0, "the window stood still until the change was sent");
    QVERIFY(!polled);
    // The same bytes in the same order, the pauses still held.
    QCOMPARE(port->written.toHex(' '), sent.toHex(' '));
    QVERIFY(clock.elapsed() >= pausesMs);
    QVERIFY(poll->isEnabled());

    // A mode on its own, as the tuning window sends it, waits its pause the
    // same way.
    port->written.clear();
    ticks = 0;
    sent = mode;
    QString lsb = "LSB";
    clock.restart();
    w->ChangeMode(0, lsb);
    QVERIFY(testing::waitForRigCommand(*w));
    QVERIFY(ticks > 0);
    QVERIFY(!polled);
    QCOMPARE(port->written.toHex(' '), sent.toHex(' '));
    QVERIFY(clock.elapsed() >= 99);
    QVERIFY(poll->isEnabled());
}

void TestRigTuning::portThatNeverDrainsEndsAtOnce_data()
{
    QTest::addColumn<bool>("modeAlone");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");
    const QString stuck = "The rig port did not send what it was given within 2 seconds.";
    QTest::newRow("frequency change") << false << "Error Changing Frequency" << stuck;
    QTest::newRow("mode alone") << true << "Error Changing Mode" << stuck + " CW";
}

void TestRigTuning::portThatNeverDrainsEndsAtOnce()
{
    QFETCH(bool, modeAlone);
    QFETCH(QString, title);
    QFETCH(QString, text);
    rf->fx->writeFile("BandPlan.txt", bandPlan({kPhone40}));
    testing::FakeSerialPorts ports;
    auto [w, port] = pollOnFakePort(ports, "Kenwood");
    QVERIFY(w && port);
    // A rig with handshaking, switched off: the port holds its bytes.
    port->pending = 1;

    QElapsedTimer clock;
    clock.start();
    QString cw = "CW";
    if (modeAlone)
        w->ChangeMode(0, cw);
    else
        w->ChangeFrequency(7.2f);
    QVERIFY(testing::waitForRigCommand(*w));
    const qint64 took = clock.elapsed();
    // One report, no frame after the wait that failed, and one limit, not
    // one for every wait of the command.
    QCOMPARE(rf->fx->prompts.records.size(), 1);
    QCOMPARE(rf->fx->prompts.records[0].title, title);
    QCOMPARE(rf->fx->prompts.records[0].text, text);
    QCOMPARE(port->written, QByteArray());
    // The 2 s the box tells of, given once.
    QVERIFY(took >= 2000);
    QVERIFY2(took < 4000, qPrintable(QString::number(took)));
    QVERIFY(rf->timers->find("tmrGetData")->isEnabled());
}

void TestRigTuning::laterCommandReplacesTheFirst()
{
    rf->fx->writeFile("BandPlan.txt", bandPlan({kPhone40}));
    testing::FakeSerialPorts ports;
    auto [w, port] = pollOnFakePort(ports, "Elecraft");
    QVERIFY(w && port);
    QSignalSpy ended(&w->poller(), &rig::RigPoller::commandEnded);

    // A second spot clicked while the first is still going out: the rig
    // ends on the second, and nothing more of the first is sent.
    w->ChangeFrequency(7.2f);
    w->ChangeFrequency(14.025f);
    QVERIFY(testing::waitForRigCommand(*w));
    QCOMPARE(port->written, QByteArray("FA00014025000;"));
    QCOMPARE(ended.size(), 1);
    QVERIFY(rf->timers->find("tmrGetData")->isEnabled());

    // A mode button in the pauses before the frequency: the frequency still
    // goes out, and the mode after it, so that the rig ends on both.
    port->written.clear();
    ended.clear();
    w->ChangeFrequency(7.2f);
    QTRY_COMPARE(port->written, QByteArray("MD1;"));
    QVERIFY(w->poller().commandRunning());
    QString cw = "CW";
    w->ChangeMode(0, cw);
    QVERIFY(testing::waitForRigCommand(*w));
    QCOMPARE(port->written, QByteArray("MD1;FA00007200000;MD3;"));
    // One command to the operator's eye: ended once, the poll held to its end.
    QCOMPARE(ended.size(), 1);
    QVERIFY(rf->timers->find("tmrGetData")->isEnabled());
}

void TestRigTuning::scanTickWaitsForTheTune()
{
    testing::FakeSerialPorts ports;
    auto [w, port] = pollOnFakePort(ports, "Elecraft");
    QVERIFY(w && port);
    QVERIFY(tune([&](rig::frmRigTune& t) {
        auto* box = t.findChild<QLineEdit*>("txtFreq");
        box->setText("14.175");
        t.findChild<QPushButton*>("Command1")->click();
        t.findChild<QCheckBox*>("chkScan")->click();
        // A tick while the rig is still being tuned steps nothing.
        QVERIFY(rf->timers->find("Timer1")->fire());
        QCOMPARE(box->text(), QString("14.175"));
        QVERIFY(testing::waitForRigCommand(*w));
        QCOMPARE(port->written, QByteArray("FA00014175000;"));
        // The next one, with the rig tuned, does.
        QVERIFY(rf->timers->find("Timer1")->fire());
        QCOMPARE(box->text(), QString("14.17501"));
        QVERIFY(testing::waitForRigCommand(*w));
        QCOMPARE(port->written, QByteArray("FA00014175000;FA00014175010;"));
    }));
}

void TestRigTuning::stoppingPollingDropsTheTune_data()
{
    QTest::addColumn<QString>("how");
    // The poller and its port belong to the main window: they stay while
    // it does, and go with it.
    QTest::addColumn<bool>("mainWindowStays");
    QTest::newRow("End Test") << "End Test" << true;
    QTest::newRow("rig window unloaded") << "unloaded" << true;
    QTest::newRow("main window closed") << "closed" << false;
}

void TestRigTuning::stoppingPollingDropsTheTune()
{
    QFETCH(QString, how);
    QFETCH(bool, mainWindowStays);
    testing::FakeSerialPorts ports;
    auto [w, fakePort] = pollOnFakePort(ports, "Elecraft");
    QVERIFY(w && fakePort);
    QPointer<testing::FakeSerialPort> port = fakePort;
    QPointer<rig::RigPoller> poller(&w->poller());
    w->ChangeFrequency(14.025f);
    QVERIFY(poller->commandRunning());
    QSignalSpy ended(poller.data(), &rig::RigPoller::commandEnded);

    if (how == "End Test")
        w->findChild<QPushButton*>("Command2")->click();
    else if (how == "unloaded")
        rf->form->unloadWindow("RigControlfrm");
    else
        rf->form.reset();
    // Ended at once and told once, also by a poller on its way out.
    QCOMPARE(ended.size(), 1);
    QCOMPARE(!poller.isNull(), mainWindowStays);
    QCOMPARE(!port.isNull(), mainWindowStays);
    if (mainWindowStays) {
        // Nothing of it left waiting, polling off.
        QVERIFY(!poller->commandRunning());
        for (const QTimer* t : poller->findChildren<QTimer*>())
            QVERIFY(!t->isActive());
        const testing::FakeTimer* poll = rf->timers->find("tmrGetData");
        QVERIFY(poll);
        QVERIFY(!poll->isEnabled());
    }
    // The pauses pass with nothing left to send and nothing reported.
    QTest::qWait(1300);
    QCOMPARE(ports.holding(5), nullptr);
    QCOMPARE(!port.isNull(), mainWindowStays);
    if (mainWindowStays)
        QCOMPARE(port->written, QByteArray());
    QVERIFY(rf->fx->prompts.records.isEmpty());
}

void TestRigTuning::failedChangeResumesPolling()
{
    testing::FakeSerialPorts ports;
    rf->fx->writeFile("BandPlan.txt", bandPlan({kPhone40}));
    auto [w, port] = pollOnFakePort(ports, "Kenwood");
    QVERIFY(w && port);
    port->refuseWrite = QStringLiteral("The device took no output.");
    // The notice comes once the change is over, before the poll resumes.
    QList<bool> pollingAtBox;
    rf->fx->prompts.onMessage
        = [&](const testing::PromptRecord&) { pollingAtBox << rf->timers->find("tmrGetData")->isEnabled(); };
    w->ChangeFrequency(7.2f);
    QVERIFY(testing::waitForRigCommand(*w));
    QCOMPARE(pollingAtBox, (QList<bool> {false}));
    // The mode and the frequency both failed: one click, one notice, which
    // takes no keys; the frequency's failure is the one that matters.
    QCOMPARE(rf->fx->prompts.records.size(), 1);
    QCOMPARE(rf->fx->prompts.records[0].kind, testing::PromptRecord::Notice);
    QCOMPARE(rf->fx->prompts.records[0].title, QString("Error Changing Frequency"));
    QCOMPARE(rf->fx->prompts.records[0].text, QString("The device took no output."));
    QCOMPARE(port->written, QByteArray());
    // Still polling, and saying so.
    QVERIFY(rf->timers->find("tmrGetData")->isEnabled());
    QVERIFY(w->findChild<QLabel*>("Label2")->isVisibleTo(w));

    // A mode on its own (the tuning window's buttons) holds the poll as well.
    pollingAtBox.clear();
    QString mode = "USB";
    w->ChangeMode(0, mode);
    QVERIFY(testing::waitForRigCommand(*w));
    QCOMPARE(pollingAtBox, QList<bool> {false});
    QCOMPARE(rf->fx->prompts.records.last().title, QString("Error Changing Mode"));
    QVERIFY(rf->timers->find("tmrGetData")->isEnabled());
    rf->fx->prompts.onMessage = nullptr;

    // A port that goes away is told on the message line; polling goes on,
    // to find the rig again when it comes back.
    port->hangUp();
    QCOMPARE(rf->messageLine(), QString("Rig port failed!"));
    QVERIFY(rf->timers->find("tmrGetData")->isEnabled());
    QVERIFY(w->findChild<QLabel*>("Label2")->isVisibleTo(w));
}

void TestRigTuning::aContactTakesTheTunedBand_data()
{
    QTest::addColumn<FakeRig::Family>("family");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<bool>("duringTheTune");
    QTest::newRow("Elecraft, logged during the tune") << FakeRig::Family::Kenwood << "Elecraft"
                                                      << "optPollMed" << true;
    QTest::newRow("Elecraft, logged after it") << FakeRig::Family::Kenwood << "Elecraft"
                                               << "optPollMed" << false;
    QTest::newRow("Elecraft, slowest rate, during") << FakeRig::Family::Kenwood << "Elecraft"
                                                    << "optReallySlow" << true;
    QTest::newRow("Kenwood, slowest rate, after") << FakeRig::Family::Kenwood << "Kenwood"
                                                  << "optReallySlow" << false;
    // The frequency is asked every other poll: the first reading after the
    // tune may give only a mode.
    QTest::newRow("Icom, after") << FakeRig::Family::Icom << "Icom"
                                 << "optPollSlow" << false;
}

void TestRigTuning::aContactTakesTheTunedBand()
{
    QFETCH(FakeRig::Family, family);
    QFETCH(QString, type);
    QFETCH(QString, rate);
    QFETCH(bool, duringTheTune);
    FakeRig rig(family, 5);
    rig.hertz = 7030000;
    rig::RigControlfrm* w = rf->startPolling(type, rate);
    QVERIFY(w);
    auto* band = rf->form->control<QLabel>("Label30");
    QVERIFY(!rig.serve().isEmpty());
    QVERIFY(rf->tick());
    QCOMPARE(logbook::bandState().CurBand, QString("40"));
    QCOMPARE(logbook::bandState().RigFreq, QString("7.030"));
    // A rig that asks for the frequency every other poll has just asked for
    // it: the next poll is its mode's, and the one after it the frequency's.
    if (family == FakeRig::Family::Icom) {
        QVERIFY(rf->tick());
        QVERIFY(!rig.serve().isEmpty());
        QVERIFY(rf->tick());
    }
    // The next poll goes out; the operator clicks a spot on 20 m before the
    // rig answers it from 7.030, as the tune begins.
    QVERIFY(rf->tick());
    rf->form->ChangeFrequency(14.033f);
    QVERIFY(!rig.serve().isEmpty());
    QVERIFY(w->poller().commandRunning());
    // The band follows at once, before the rig has been given the frequency.
    QCOMPARE(band->text(), QString("20"));
    QCOMPARE(logbook::bandState().CurBand, QString("20"));
    if (duringTheTune) {
        QCOMPARE(rf->logContact("K1ABC"), 1);
        QVERIFY(w->poller().commandRunning());
    }
    QVERIFY(testing::waitForRigCommand(*w));
    QVERIFY(!rig.serve().isEmpty());
    QCOMPARE(rig.setHertz.load(), int64_t(14033000));
    if (!duringTheTune)
        QCOMPARE(rf->logContact("K1ABC"), 1);
    QCOMPARE(logbook::contactLog().row(1).LogBand, QString("20"));
    QCOMPARE(logbook::contactLog().row(1).LogFreq, QString("14.033"));
    // A frequency goes with one logging attempt: the next contact before the
    // rig is read again has the band and no frequency.
    QCOMPARE(rf->logContact("N2XX"), 2);
    QCOMPARE(logbook::contactLog().row(2).LogBand, QString("20"));
    QCOMPARE(logbook::contactLog().row(2).LogFreq, QString());

    // The answer that was on its way as the tune began tells of 7.030: it is
    // not taken for the rig's reading after the tune. The first tick after
    // the tune asks anew, and the rig is slow with its answer: the tick that
    // reads finds nothing of its own yet.
    QVERIFY(rf->tick());
    QVERIFY(rf->tick());
    QCOMPARE(band->text(), QString("20"));
    QVERIFY2(!rig.serve(200).isEmpty(), "the first tick after the tune sent no request");
    // The polls after it read the rig on 14.033.
    for (int tick = 0; tick < 4; ++tick) {
        QVERIFY(rf->tick());
        rig.serve(200);
        QCOMPARE(band->text(), QString("20"));
    }
    QCOMPARE(logbook::bandState().RigFreq, QString("14.033"));
    QCOMPARE(rf->logContact("W1AW"), 3);
    QCOMPARE(logbook::contactLog().row(3).LogBand, QString("20"));
}

void TestRigTuning::aFailedTuneKeepsTheBandBefore_data()
{
    QTest::addColumn<bool>("rigRead");
    QTest::newRow("the rig read on 7.030") << true;
    QTest::newRow("no reading yet, 80 m chosen") << false;
}

void TestRigTuning::aFailedTuneKeepsTheBandBefore()
{
    QFETCH(bool, rigRead);
    testing::FakeSerialPorts ports;
    auto [w, port] = pollOnFakePort(ports, "Kenwood");
    QVERIFY(w && port);
    QVERIFY(port->written.isEmpty());
    auto* band = rf->form->control<QLabel>("Label30");
    if (rigRead) {
        port->input = "FA00007030000;MD3;";
        QVERIFY(rf->tick());
    } else {
        rf->form->menuItem("mnu80")->trigger();
    }
    const QString bandBefore = rigRead ? "40" : "80";
    const QString freqBefore = rigRead ? "7.030" : "";
    QCOMPARE(logbook::bandState().CurBand, bandBefore);
    QCOMPARE(logbook::bandState().RigFreq, freqBefore);

    // The cable's handshake is off: nothing the port is given goes out.
    port->pending = 1;
    rf->form->ChangeFrequency(14.033f);
    QCOMPARE(band->text(), QString("20"));
    QVERIFY(testing::waitForRigCommand(*w));
    QCOMPARE(rf->fx->prompts.records.size(), 1);
    QCOMPARE(rf->fx->prompts.records[0].title, QString("Error Changing Frequency"));
    // The rig never left: the band and the frequency are those before.
    QCOMPARE(band->text(), bandBefore);
    QCOMPARE(logbook::bandState().CurBand, bandBefore);
    QCOMPARE(logbook::bandState().RigFreq, freqBefore);
    QVERIFY(rf->form->menuItem("mnu" + bandBefore)->isChecked());
    QVERIFY(!rf->form->menuItem("mnu20")->isChecked());
    port->pending = 0;
    QCOMPARE(rf->logContact("K1ABC"), 1);
    QCOMPARE(logbook::contactLog().row(1).LogBand, bandBefore);
    QCOMPARE(logbook::contactLog().row(1).LogFreq, freqBefore);
}

void TestRigTuning::modeAskedDuringATuneFollowsIt_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("modeAfterMs");
    QTest::addColumn<QByteArray>("sent");
    // In the Elecraft's long pause before its frequency, and at once after
    // the Kenwood's band button.
    QTest::newRow("Elecraft, CW 0.4 s after 15 m")
        << "Elecraft" << 400 << QByteArray("MD2;FA00021225000;MD3;");
    QTest::newRow("Kenwood, CW at once after 15 m") << "Kenwood" << 0 << QByteArray("MD2;FA00021225000;MD3;");
}

void TestRigTuning::modeAskedDuringATuneFollowsIt()
{
    QFETCH(QString, type);
    QFETCH(int, modeAfterMs);
    QFETCH(QByteArray, sent);
    rf->fx->writeFile("BandPlan.txt", bandPlan({kPhone40, "\"15\",\"E\",\"PH\",21.2,21.45"}));
    FakeRig rig(FakeRig::Family::Kenwood, 5);
    rig.hertz = 7030000;
    rig::RigControlfrm* w = startPolling(type);
    QVERIFY(w);
    rig.serve();
    QVERIFY(tune([&](rig::frmRigTune& t) {
        t.findChild<QPushButton*>("cmdBand_7")->click();
        if (modeAfterMs > 0)
            QTest::qWait(modeAfterMs);
        QVERIFY(w->poller().commandRunning());
        t.findChild<QPushButton*>("cmdCW")->click();
        QVERIFY(testing::waitForRigCommand(*w));
    }));
    QCOMPARE(rig.received(100), sent);
    QVERIFY(rf->timers->find("tmrGetData")->isEnabled());
    QCOMPARE(rf->form->control<QLabel>("Label30")->text(), QString("15"));
}

void TestRigTuning::aNewFrequencyKeepsAModeNotYetDone_data()
{
    QTest::addColumn<bool>("duringATune");
    QTest::addColumn<QByteArray>("sent");
    // No band plan: the new frequency brings no mode of its own.
    QTest::newRow("CW still going out") << false << QByteArray("MD3;FA00014025000;");
    QTest::newRow("CW waiting for a tune") << true << QByteArray("MD3;FA00014025000;");
}

void TestRigTuning::aNewFrequencyKeepsAModeNotYetDone()
{
    QFETCH(bool, duringATune);
    QFETCH(QByteArray, sent);
    testing::FakeSerialPorts ports;
    auto [w, port] = pollOnFakePort(ports, "Kenwood");
    QVERIFY(w && port);
    if (duringATune)
        w->ChangeFrequency(7.2f);
    QString cw = "CW";
    w->ChangeMode(0, cw);
    QVERIFY(w->poller().commandRunning());
    // A spot clicked at once: the rig ends on its frequency and on CW.
    w->ChangeFrequency(14.025f);
    QVERIFY(testing::waitForRigCommand(*w));
    QCOMPARE(port->written, sent);
    QVERIFY(rf->fx->prompts.records.isEmpty());
}

void TestRigTuning::restartingPollingDropsTheTuneFirst()
{
    testing::FakeSerialPorts ports;
    rf->fx->writeFile("BandPlan.txt", bandPlan({kPhone40}));
    auto [w, port] = pollOnFakePort(ports, "Elecraft");
    QVERIFY(w && port);
    QVERIFY(rf->tick()); // the first poll's receive tick: the next one sends
    w->ChangeFrequency(7.2f);
    QTRY_COMPARE(port->written, QByteArray("MD1;"));
    QVERIFY(w->poller().commandRunning());
    // Test in the rig window, in the Elecraft's pause before the frequency:
    // polling starts again with its first poll, and nothing of the tune
    // follows it.
    w->findChild<QPushButton*>("Command1")->click();
    QVERIFY(!w->poller().commandRunning());
    QCOMPARE(port->written, QByteArray("MD1;FA;MD;"));
    QTest::qWait(1500);
    QCOMPARE(port->written, QByteArray("MD1;FA;MD;"));
    QVERIFY(rf->timers->find("tmrGetData")->isEnabled());
    QVERIFY(rf->fx->prompts.records.isEmpty());
}

void TestRigTuning::refusedFrequencySendsNothing()
{
    testing::FakeSerialPorts ports;
    rig::RigControlfrm* w = startPolling("Yaesu FTdx9000");
    QVERIFY(w);
    testing::FakeSerialPort* port = ports.holding(5);
    QVERIFY(port);
    for (float f : {146.0f, -7.0f, std::numeric_limits<float>::quiet_NaN()}) {
        port->written.clear();
        rf->fx->prompts.records.clear();
        w->ChangeFrequency(f);
        QCOMPARE(port->written, QByteArray());
        QCOMPARE(rf->fx->prompts.records.size(), 1);
        QCOMPARE(rf->fx->prompts.records[0].title, QString("Error Changing Frequency"));
        QVERIFY(rf->timers->find("tmrGetData")->isEnabled());
    }
    w->ChangeFrequency(14.025f);
    QVERIFY(testing::waitForRigCommand(*w));
    QCOMPARE(port->written, QByteArray("FA14025000;"));
}

void TestRigTuning::noFrameFromAPollBoxCutShort_data()
{
    // A frame that repeats letters of a poll command needs all of them: with
    // fewer it would reach no rig, or do something else there.
    QTest::addColumn<QString>("rigType");
    QTest::addColumn<QString>("freqCmd");
    QTest::addColumn<QString>("modeCmd");
    QTest::addColumn<QByteArray>("tuned"); // what Go sends for 7.2, the band plan's LSB first
    QTest::addColumn<QStringList>("told");
    QTest::addColumn<QByteArray>("cw"); // what CW then sends
    // The frequency goes out without the mode frame it cannot have.
    QTest::newRow("FTdx9000 without a mode poll")
        << "Yaesu FTdx9000"
        << "FA;"
        << "" << QByteArray("FA07200000;") << QStringList {} << QByteArray();
    QTest::newRow("FTdx9000 mode poll short of three letters")
        << "Yaesu FTdx9000"
        << "FA;"
        << "MD" << QByteArray("FA07200000;") << QStringList {} << QByteArray();
    // A lone letter is no pair of them: the tune is refused.
    QTest::newRow("Kenwood frequency poll of one letter")
        << "Kenwood"
        << "F"
        << "MD;" << QByteArray() << QStringList {"7.2 MHz cannot be sent to this rig."} << QByteArray("MD3;");
    // Nor is a letter and the poll's terminator: "MD;3;" and "F;00007200000;"
    // would end at the first ";".
    QTest::newRow("FTdx9000 mode poll MD;")
        << "Yaesu FTdx9000"
        << "FA;"
        << "MD;" << QByteArray("FA07200000;") << QStringList {} << QByteArray();
    QTest::newRow("Kenwood frequency poll F;")
        << "Kenwood"
        << "F;"
        << "MD;" << QByteArray() << QStringList {"7.2 MHz cannot be sent to this rig."} << QByteArray("MD3;");
    // An Icom addressed FD would read its frame as ended before its number.
    QTest::newRow("Icom address FD") << "Icom"
                                     << "FE FE FD E0 03 FD"
                                     << "FE FE FD E0 04 FD" << QByteArray()
                                     << QStringList {"7.2 MHz cannot be sent to this rig."} << QByteArray();
}

void TestRigTuning::noFrameFromAPollBoxCutShort()
{
    QFETCH(QString, rigType);
    QFETCH(QString, freqCmd);
    QFETCH(QString, modeCmd);
    QFETCH(QByteArray, tuned);
    QFETCH(QByteArray, cw);
    rf->fx->writeFile("BandPlan.txt", bandPlan({kPhone40}));
    FakeRig rig(FakeRig::Family::Silent, 5);
    rig::RigControlfrm* w = rf->startPolling(rigType, "optPollMed", testing::pollCommands(freqCmd, modeCmd));
    QVERIFY(w);
    QVERIFY(w->polling());
    rig.received(50); // the first poll
    QVERIFY(tune([&](rig::frmRigTune& t) {
        type(&t, "7.2");
        QTest::keyClick(t.windowHandle(), Qt::Key_Return);
        QVERIFY(testing::waitForRigCommand(*w));
        QCOMPARE(rig.received(100), tuned);
        QTest::keyClick(t.windowHandle(), Qt::Key_C, Qt::AltModifier);
        QVERIFY(testing::waitForRigCommand(*w));
        QCOMPARE(rig.received(100), cw);
    }));
    QStringList told;
    for (const testing::PromptRecord& r : rf->fx->prompts.records)
        told << r.text;
    QTEST(told, "told");
}

void TestRigTuning::frequencyTestWindowSends()
{
    FakeRig rig(FakeRig::Family::Kenwood, 5);
    rig::RigControlfrm* w = startPolling("Kenwood");
    QVERIFY(w);
    rig.serve();
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    auto* change = w->findChild<QPushButton*>("Command3");
    QVERIFY(testing::driveModal<rig::frmFrequencyTest>(
        w, [&] { change->click(); },
        [&](rig::frmFrequencyTest& t) {
            QCOMPARE(t.windowTitle(), QString("Test Change Frequency Function"));
            auto* text1 = t.findChild<QLineEdit*>("Text1");
            QCOMPARE(QApplication::focusWidget(), text1);
            QCOMPARE(text1->text(), QString("FA00028475000;"));
            QCOMPARE(t.findChild<QLineEdit*>("Text2")->text(), QString("28.475"));
            auto* send = t.findChild<QPushButton*>("Command1");
            text1->setText("  FA00028475000; ");
            send->click();
            QCOMPARE(rig.received(50), QByteArray("FA00028475000;"));
            t.findChild<QCheckBox*>("Check1")->setChecked(true);
            text1->setText("FE FE 64 E0 03 FD");
            send->click();
            QCOMPARE(rig.received(50), hex("FEFE64E003FD"));
            text1->setText("FEFE"); // pairs read at every third place
            send->click();
            QCOMPARE(rig.received(50), hex("FE0E"));
            text1->setText("FE GG");
            send->click();
            QCOMPARE(rig.received(20), QByteArray());

            t.findChild<QPushButton*>("Command2")->click();
            QVERIFY(testing::waitForRigCommand(*w));
            QCOMPARE(rig.received(50), QByteArray("FA00028475000;"));
            t.findChild<QLineEdit*>("Text2")->setText("abc");
            t.findChild<QPushButton*>("Command2")->click();
            QCOMPARE(rig.received(20), QByteArray());
        }));
    QVERIFY(!w->findChild<rig::frmFrequencyTest*>());
    QVERIFY(rf->timers->find("tmrGetData")->isEnabled());
}

void TestRigTuning::dialogsScaleToTheScreen()
{
    testing::FakeScreen screen(19200, 14400);
    testing::FakeSerialPorts ports;
    rig::RigControlfrm* w = startPolling("Kenwood");
    QVERIFY(w);
    const double mainFont = rf->form->design().window().fontSize();
    QVERIFY(tune([&](rig::frmRigTune& t) {
        auto* go = t.findChild<QPushButton*>("Command1");
        // Positions and sizes double, fonts grow by half.
        QCOMPARE(go->geometry(), QRect(464, 232, 114, 50));
        QCOMPARE(go->font().pointSizeF(), 8.25 * 1.5);
        QCOMPARE(t.findChild<QLabel*>("Label2")->font().pointSizeF(), 9.75 * 1.5);
        // An option is 840 twips wide, the step before the last one.
        QCOMPARE(t.findChild<QRadioButton*>("Option4")->geometry(), QRect(512, 32, 112, 26));
        QCOMPARE(t.font().pointSizeF(), mainFont * 2);
    }));

    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QVERIFY(testing::driveModal<rig::frmFrequencyTest>(
        w, [&] { w->findChild<QPushButton*>("Command3")->click(); },
        [&](rig::frmFrequencyTest& t) {
            // Centred exactly, its inside of the scaled size with the frame
            // around it; the same doubling, fonts by half again.
            QCOMPARE(t.frameGeometry().topLeft(), QPoint(271, 215));
            QCOMPARE(t.size(), QSize(738, 530));
            auto* send = t.findChild<QPushButton*>("Command1");
            QCOMPARE(send->geometry(), QRect(640, 208, 82, 50));
            QCOMPARE(send->font().pointSizeF(), 8.25 * 1.5);
            QCOMPARE(t.findChild<QLabel*>("Label4")->font().pointSizeF(), 8.25 * 1.5);
        }));
}

void TestRigTuning::theFrequencyFrameIsWaitedFor_data()
{
    QTest::addColumn<bool>("sent"); // the port sends the frame it holds, else never
    QTest::newRow("sent after a while") << true;
    QTest::newRow("never sent") << false;
}

void TestRigTuning::theFrequencyFrameIsWaitedFor()
{
    QFETCH(bool, sent);
    rf->fx->writeFile("BandPlan.txt", bandPlan({kPhone40}));
    testing::FakeSerialPorts ports;
    auto [w, port] = pollOnFakePort(ports, "Kenwood");
    QVERIFY(w && port);
    const rig::RigPoller& poller = w->poller();
    // The mode goes out at once; the frequency frame is held in the port,
    // as by a rig that holds its handshake line while it retunes. Held, it
    // is sent at the event loop's next turn, or never.
    const QByteArray frame("FA00007200000;");
    QList<bool> runningAsSent;
    QElapsedTimer sinceFrame;
    port->onWrite = [&, port = port](const QByteArray& bytes) {
        if (bytes != frame)
            return;
        sinceFrame.start();
        port->pending = bytes.size();
        if (sent)
            QTimer::singleShot(0, port, [&, port] {
                runningAsSent << poller.commandRunning();
                port->pending = 0;
            });
    };
    QList<bool> runningAtNotice;
    rf->fx->prompts.onMessage
        = [&](const testing::PromptRecord&) { runningAtNotice << poller.commandRunning(); };

    w->ChangeFrequency(7.2f);
    QVERIFY(testing::waitForRigCommand(*w));
    rf->fx->prompts.onMessage = nullptr;
    QCOMPARE(port->written, QByteArray("MD1;") + frame);
    if (sent) {
        // The command ran until its last frame had gone.
        QCOMPARE(runningAsSent, QList<bool> {true});
        QVERIFY(rf->fx->prompts.records.isEmpty());
    } else {
        // Given the limit, then one notice, once the command is over.
        QVERIFY(sinceFrame.elapsed() >= 2000);
        QCOMPARE(rf->fx->prompts.records.size(), 1);
        QCOMPARE(rf->fx->prompts.records[0].title, QString("Error Changing Frequency"));
        QCOMPARE(rf->fx->prompts.records[0].text,
            QString("The rig port did not send what it was given within 2 seconds."));
        QCOMPARE(runningAtNotice, QList<bool> {false});
    }
    QVERIFY(rf->timers->find("tmrGetData")->isEnabled());
}

QTEST_MAIN(TestRigTuning)
#include "tst_rig_tuning.moc"
