// CW keying in the real program under an X server of its own: F1 with a
// keying port that cannot be opened tells the operator once and opens the
// CW settings once; its Done leaves the main window on the screen, and the
// keyboard goes back to the entry row. However the program ends in the
// middle of a CW or voice message, the keyed line (DTR of a serial port that
// is a pseudo-terminal, or the parallel port, their changes recorded by the
// shim loaded into the program) goes up before the program has gone;
// another line chosen in the middle of a message lets the first one up; a
// port typed in the CW or voice keyer window and taken by Enter on Test
// keys the whole message there, and the port before keys nothing more; a
// keyer device still keying what it was handed drops it when a signal ends
// the program; and a second exit signal of another kind, while the window's thread holds
// the keyboard, ends the program at once by that signal, its line up.

#include "e2e/real_program.h"
#include "support/fake_winkey.h"

#include <QDir>
#include <csignal>
#include <sys/syscall.h>

using namespace e2e;

class TestKeyingReal : public QObject {
    Q_OBJECT
private slots:
    void f1WithAMissingPortAsksOnce_data();
    void f1WithAMissingPortAsksOnce();
    void theKeyGoesUpHoweverTheProgramEnds_data();
    void theKeyGoesUpHoweverTheProgramEnds();
    void anotherLineChosenMidMessageLetsTheFirstUp();
    void aPortTypedAndTakenByTestKeysTheWholeMessageThere_data();
    void aPortTypedAndTakenByTestKeysTheWholeMessageThere();
    void aSecondSignalWhileHeldEndsAtOnce_data();
    void aSecondSignalWhileHeldEndsAtOnce();
    void aKeyerDeviceStillKeyingIsClearedBySignal_data();
    void aKeyerDeviceStillKeyingIsClearedBySignal();

private:
    // One server for the runs that need no window manager, started at the
    // first of them.
    [[nodiscard]] bool plainServer()
    {
        if (!plain_.display().isEmpty())
            return true;
        if (plain_.start())
            return true;
        qWarning("%s", qPrintable(plain_.failure()));
        return false;
    }
    XServer plain_;
};

namespace {

const QString kInvalidPort = QStringLiteral("^Invalid port\\.$");

// The visible windows whose title matches `title`.
int windowsTitled(const Operator& op, const QString& title)
{
    QString out;
    if (!op.run({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"), title},
            &out))
        return 0;
    return int(out.split('\n', Qt::SkipEmptyParts).size());
}

// The keyed line's states as the shim recorded them, one per change (true:
// keyed): DTR of the serial port, or bit 0 of the parallel port's control
// register.
QList<bool> keyedStates(const QString& record, bool parallel)
{
    QList<bool> out;
    constexpr int kDtr = 0x002;
    for (const RecordedChange& c : recordedChanges(record, parallel ? 'p' : 'm'))
        out << ((c.bits & (parallel ? 1 : kDtr)) != 0);
    return out;
}

// A wave file of `seconds` of silence: 8 kHz, 16-bit mono.
QByteArray silentWave(int seconds)
{
    const quint32 data = quint32(seconds) * 8000 * 2;
    QByteArray w;
    const auto u32 = [&w](quint32 v) {
        for (int i = 0; i < 4; ++i)
            w += char((v >> (8 * i)) & 0xFF);
    };
    const auto u16 = [&w](quint16 v) {
        w += char(v & 0xFF);
        w += char(v >> 8);
    };
    w += "RIFF";
    u32(36 + data);
    w += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    w += "data";
    u32(data);
    w += QByteArray(qsizetype(data), '\0');
    return w;
}

// The voice keyer's settings window (Options > Transmit > Voice), whose
// design is 9480 x 6690 twips.
const QString kVoiceSettings = QStringLiteral("^Phone Wave Selections$");
const QSizeF kVoiceDesign(9480, 6690);

// The DTR line of `device` as the shim recorded it, one call a change of
// that device's modem lines (true: keyed).
QList<testing::LineCall> dtrOf(const QString& record, const QString& device)
{
    constexpr int kDtr = 0x002;
    QList<testing::LineCall> out;
    for (const RecordedChange& c : recordedChanges(record, 'm', device))
        out << testing::LineCall {c.ns / 1000, (c.bits & kDtr) != 0};
    return out;
}

// The calls of `line` that changed its state, from up: keyed, let up, ...
QList<testing::LineCall> edgesOf(const QList<testing::LineCall>& line)
{
    QList<testing::LineCall> out;
    bool down = false;
    for (const testing::LineCall& c : line) {
        if (c.on != down)
            out << c;
        down = c.on;
    }
    return out;
}

// `line`'s edges as "down up down ...", for a failure's message.
QString describeEdges(const QList<testing::LineCall>& line)
{
    QStringList out;
    for (const testing::LineCall& c : edgesOf(line))
        out << (c.on ? QStringLiteral("down") : QStringLiteral("up"));
    return out.isEmpty() ? QStringLiteral("never keyed") : out.join(' ');
}

// Waits until no thread of process `pid` has `signal` pending: it has been
// delivered, and its handler has begun.
bool delivered(qint64 pid, int signal)
{
    const auto pending = [&](const QString& status, const QByteArray& field) {
        QFile f(status);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (line.startsWith(field))
                return ((line.mid(field.size()).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1) != 0;
        }
        return false;
    };
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    return waitUntil(
        [&] {
            if (pending(proc + QStringLiteral("/status"), "ShdPnd:"))
                return false;
            const QStringList tasks
                = QDir(proc + QStringLiteral("/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
            return std::none_of(tasks.cbegin(), tasks.cend(), [&](const QString& t) {
                return pending(proc + QStringLiteral("/task/") + t + QStringLiteral("/status"), "SigPnd:");
            });
        },
        kLogWaitMs);
}

// The descriptors process `pid` holds open on the device `path`.
int descriptorsOn(qint64 pid, const QString& path)
{
    const QString fds = QStringLiteral("/proc/%1/fd/").arg(pid);
    const QStringList open = QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    return int(std::count_if(open.cbegin(), open.cend(),
        [&](const QString& fd) { return QFile::symLinkTarget(fds + fd) == path; }));
}

// Whether system call `call` is one of the sleeps the C library's sleep
// functions make, by this processor's numbers.
bool isSleep(long call)
{
#ifdef SYS_nanosleep
    if (call == SYS_nanosleep)
        return true;
#endif
#ifdef SYS_clock_nanosleep
    if (call == SYS_clock_nanosleep)
        return true;
#endif
#ifdef SYS_clock_nanosleep_time64
    if (call == SYS_clock_nanosleep_time64)
        return true;
#endif
    return false;
}

// Waits until the window's thread of process `pid` (the first thread)
// sleeps, as it does only while it holds the keyboard.
bool windowThreadHeld(qint64 pid)
{
    return waitUntil(
        [&] {
            QFile f(QStringLiteral("/proc/%1/syscall").arg(pid));
            if (!f.open(QIODevice::ReadOnly))
                return false;
            // The call's number, or "running" while it is on a processor.
            bool number = false;
            const long call = f.readAll().split(' ').value(0).toLong(&number);
            return number && isSleep(call);
        },
        kLogWaitMs);
}

} // namespace

void TestKeyingReal::theKeyGoesUpHoweverTheProgramEnds_data()
{
    QTest::addColumn<bool>("voice"); // a voice message with push-to-talk, else CW
    QTest::addColumn<bool>("parallel"); // keyed on the parallel port, else on DTR
    QTest::addColumn<QString>("ending");
    for (const bool voice : {false, true}) {
        // CW holds the signals while it keys: each is let go the same way.
        for (const char* ending : {"File > Exit", "close box", "SIGTERM", "SIGINT", "SIGHUP"}) {
            if (voice && QByteArray(ending) == "SIGINT")
                continue;
            QTest::addRow("%s on DTR: %s", voice ? "voice" : "CW", ending)
                << voice << false << QString(ending);
        }
        for (const char* ending : {"File > Exit", "SIGTERM"}) {
            QTest::addRow("%s on the parallel port: %s", voice ? "voice" : "CW", ending)
                << voice << true << QString(ending);
        }
    }
}

void TestKeyingReal::theKeyGoesUpHoweverTheProgramEnds()
{
    QFETCH(bool, voice);
    QFETCH(bool, parallel);
    QFETCH(QString, ending);
    QVERIFY(plainServer());
    XServer& x = plain_;
    testing::PseudoTerminal pty;
    QVERIFY(pty.isOpen());
    ProgramRun run(x);
    const QString record = run.recordLines(pty.devicePath());
    // The parallel port is a plain file, which the shim lets the program
    // claim and write as a port.
    run.files[QStringLiteral("parport")] = QByteArray();
    run.setEnvironment(QStringLiteral("QUENDA_PARPORT"), run.file(QStringLiteral("parport")));
    if (voice) {
        // A phone contest; F1 a 4 s message, push-to-talk on DTR of port 3
        // or on the parallel port.
        run.setPreferencesFile("\"W1AW\"\r\n0\r\n\"A\"\r\n\"85\"\r\n\"CT\"\r\n0\r\n1\r\n1\r\n");
        const QString wave = run.file(QStringLiteral("cq.wav"));
        run.files[QStringLiteral("cq.wav")] = silentWave(4);
        QByteArray settings = "\"" + wave.toLocal8Bit() + "\"\r\n";
        for (int k = 2; k <= 9; ++k)
            settings += "\"\"\r\n";
        settings += parallel ? "\"0\"\r\n2\r\n" : "\"3\"\r\n1\r\n";
        settings += "\"0\"\r\n\"&H378\"\r\n";
        run.files[QStringLiteral("wave2.txt")] = settings;
    } else {
        // "cw.txt": F1 "TTT", port 3, 1 WPM, the DTR line or the parallel
        // port: each dah lasts 3.6 s, so that the program is asked to end
        // while its key is down.
        run.files[QStringLiteral("cw.txt")] = cwFile("TTT", 3, 1, parallel ? 3 : 2);
    }
    const QString started = run.start(1);
    QVERIFY2(started.isEmpty(), qPrintable(started));

    QVERIFY(run.op().keys({QStringLiteral("F1")}));
    // The message is on the air: the line keyed.
    QVERIFY2(waitUntil(
                 [&] {
                     const QList<bool> states = keyedStates(record, parallel);
                     return !states.isEmpty() && states.last();
                 },
                 kLogWaitMs),
        qPrintable(QStringLiteral("the line was never keyed") + run.ended()));

    if (ending == QStringLiteral("File > Exit")) {
        QVERIFY(run.exitByMenu());
    } else if (ending == QStringLiteral("close box")) {
        // Refused while CW is keyed; asked again until it goes through.
        QVERIFY(run.closeOnceIdle());
    } else {
        const int signal = ending == QStringLiteral("SIGTERM") ? SIGTERM
            : ending == QStringLiteral("SIGINT")               ? SIGINT
                                                               : SIGHUP;
        QCOMPARE(::kill(pid_t(run.processId()), signal), 0);
        QVERIFY(run.waitForEnd());
        // Ended by the signal, as it ends any program.
        QCOMPARE(run.exitStatus(), QProcess::CrashExit);
    }
    const QList<bool> states = keyedStates(record, parallel);
    QVERIFY(!states.isEmpty());
    QVERIFY2(!states.last(), "the program ended with its line keyed");
}

void TestKeyingReal::anotherLineChosenMidMessageLetsTheFirstUp()
{
    QVERIFY(plainServer());
    XServer& x = plain_;
    testing::PseudoTerminal pty;
    QVERIFY(pty.isOpen());
    ProgramRun run(x);
    const QString record = run.recordLines(pty.devicePath());
    // "cw.txt": F1 twenty "T", port 3, 2 WPM (3.6 s a character), the DTR
    // line: the message goes on for more than a minute, long enough for the
    // settings window to come up on a busy machine. Closing ends it at the
    // character being keyed.
    run.files[QStringLiteral("cw.txt")] = cwFile(QByteArray(20, 'T'), 3, 2, 2);
    const QString started = run.start(1);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    const Operator& op = run.op();

    QVERIFY(op.keys({QStringLiteral("F1")}));
    QVERIFY2(waitUntil(
                 [&] {
                     const QList<bool> dtr = keyedStates(record, false);
                     return !dtr.isEmpty() && dtr.last();
                 },
                 kLogWaitMs),
        qPrintable(QStringLiteral("DTR never set") + run.ended()));

    // Options > Transmit > CW, and a click on RTS (the window lays its
    // 9480 x 7080 twip design over whatever size it is given).
    QVERIFY(op.keys({QStringLiteral("alt+o"), QStringLiteral("t"), QStringLiteral("c")}));
    const QString settings = run.waitForWindow(kCWSettings);
    QVERIFY2(!settings.isEmpty(), qPrintable(run.ended()));
    const QPoint rts = cwSettingsPoint(op, settings, 5520 + 120 + 300, 120 + 660 + 127);
    QVERIFY(op.click(settings, rts));

    // The rest goes out on RTS, and DTR was let up.
    constexpr int kDtr = 0x002, kRts = 0x004;
    QList<int> modem;
    const auto rtsKeyedAndAllUp = [&] {
        modem.clear();
        for (const RecordedChange& c : recordedChanges(record, 'm'))
            modem << c.bits;
        const bool rtsKeyed = std::any_of(modem.cbegin(), modem.cend(), [](int m) { return m & kRts; });
        return rtsKeyed && !modem.isEmpty() && (modem.last() & (kDtr | kRts)) == 0;
    };
    QVERIFY2(waitUntil(rtsKeyedAndAllUp, kLogWaitMs),
        qPrintable(QStringLiteral("modem lines at the last change: %1").arg(modem.value(modem.size() - 1))));
    QVERIFY(op.click(settings, cwSettingsDone(op, settings)));
    QVERIFY(waitUntil([&] { return windowsTitled(op, kCWSettings) == 0; }, kWindowWaitMs));
    QVERIFY(run.closeOnceIdle());
}

void TestKeyingReal::aPortTypedAndTakenByTestKeysTheWholeMessageThere_data()
{
    QTest::addColumn<bool>("voice"); // the voice keyer's push-to-talk, else the CW key line
    QTest::addColumn<int>("first"); // the port open before
    QTest::addColumn<int>("typed"); // typed over it before Enter takes Test
    QTest::addColumn<bool>("windowManager");
    for (const bool windowManager : {false, true}) {
        const char* where = windowManager ? "under openbox" : "no window manager";
        QTest::addRow("CW on DTR, port 3 then 4, %s", where) << false << 3 << 4 << windowManager;
        QTest::addRow("voice, push-to-talk on DTR, port 1 then 2, %s", where)
            << true << 1 << 2 << windowManager;
    }
}

void TestKeyingReal::aPortTypedAndTakenByTestKeysTheWholeMessageThere()
{
    // Keying by DTR on a port already open (CW: a first Test keyed on it);
    // another port typed over it and Enter, which takes Test with the focus
    // still in the port box. The port typed must be set up before the
    // message is keyed: set up once Test has moved the focus on, it went
    // over under the message, which then went on keyed nowhere.
    QFETCH(bool, voice);
    QFETCH(int, first);
    QFETCH(int, typed);
    QFETCH(bool, windowManager);
    XServer managed;
    if (windowManager)
        QVERIFY2(managed.startWithWindowManager(), qPrintable(managed.failure()));
    else
        QVERIFY(plainServer());
    testing::PseudoTerminal firstPort, typedPort;
    QVERIFY(firstPort.isOpen() && typedPort.isOpen());
    firstPort.becomePort(first);
    typedPort.becomePort(typed);
    ProgramRun run(windowManager ? managed : plain_);
    const QString record = run.recordKeyingLines();
    // The message Test keys: a wave of 4 s, or "TEST" in six elements at
    // 4 WPM, slow enough that a key late by a good part of a unit on a busy
    // machine still reads as sent.
    constexpr int kWaveSeconds = 4;
    constexpr int kElements = 6;
    constexpr int kWpm = 4;
    constexpr double kUnitMs = 1200.0 / kWpm;
    if (voice) {
        // A phone contest; F1 (which Test plays) a wave of 4 s, push-to-talk
        // on DTR, no port yet.
        run.setPreferencesFile("\"W1AW\"\r\n0\r\n\"A\"\r\n\"85\"\r\n\"CT\"\r\n0\r\n1\r\n1\r\n");
        run.files[QStringLiteral("cq.wav")] = silentWave(kWaveSeconds);
        QByteArray settings = "\"" + run.file(QStringLiteral("cq.wav")).toLocal8Bit() + "\"\r\n";
        for (int k = 2; k <= 9; ++k)
            settings += "\"\"\r\n";
        settings += "\"0\"\r\n1\r\n\"0\"\r\n\"&H378\"\r\n";
        run.files[QStringLiteral("wave2.txt")] = settings;
    } else {
        // Keyed on DTR of the first port.
        run.files[QStringLiteral("cw.txt")] = cwFile("CQ", first, kWpm, 2, "TEST");
    }
    const QString started = run.start(1);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    const Operator& op = run.op();
    const auto pid = pid_t(run.processId());

    // Options > Transmit > CW or Voice.
    QVERIFY(op.keys(
        {QStringLiteral("alt+o"), QStringLiteral("t"), voice ? QStringLiteral("v") : QStringLiteral("c")}));
    const QString window = run.waitForWindow(voice ? kVoiceSettings : kCWSettings);
    QVERIFY2(!window.isEmpty(), qPrintable(run.ended()));
    QVERIFY(op.focus(window));
    const auto at = [&](double x, double y) {
        return voice ? designPoint(op, window, kVoiceDesign, x, y) : cwSettingsPoint(op, window, x, y);
    };
    // The middles of Test, of the port box and of Done.
    const QPoint test = voice ? at(120 + 607, 5640 + 187) : at(5520 + 540, 5760 + 187);
    const QPoint portBox = voice ? at(8040 + 300, 120 + 142) : at(5520 + 1560 + 450, 120 + 840 + 142);
    const QPoint done = voice ? at(8040 + 607, 5640 + 187) : cwSettingsDone(op, window);

    // The whole message keyed on `port`, and let go: the CW line keyed its
    // elements and the keying thread has let go of its own descriptor of
    // the port; push-to-talk keyed and released once the wave has played.
    const auto messageOver = [&](const testing::PseudoTerminal& port) {
        const QList<testing::LineCall> edges = edgesOf(dtrOf(record, port.devicePath()));
        if (edges.isEmpty() || edges.last().on)
            return false;
        if (voice)
            return true;
        return std::count_if(edges.cbegin(), edges.cend(), [](const testing::LineCall& c) { return c.on; })
            >= kElements
            && descriptorsOn(pid, port.devicePath()) < 2;
    };
    const auto lines = [&] {
        return QStringLiteral("port %1: %2; port %3: %4%5")
            .arg(first)
            .arg(describeEdges(dtrOf(record, firstPort.devicePath())))
            .arg(typed)
            .arg(describeEdges(dtrOf(record, typedPort.devicePath())), run.ended());
    };

    // `port` typed over what the port box holds, and `key`.
    const auto typePort = [&](int port, const QString& key) {
        return op.click(window, portBox) && op.keys({QStringLiteral("ctrl+a")})
            && op.type(QString::number(port)) && op.keys({key});
    };

    if (voice) {
        // The first port typed and the box left by Tab, which sets it up.
        // Not by a first Test: every message after the first of a run is
        // played after a close of the wave player, whose playing is at times
        // over at once then, and push-to-talk would drop for that reason.
        QVERIFY(typePort(first, QStringLiteral("Tab")));
        QVERIFY2(waitUntil([&] { return descriptorsOn(pid, firstPort.devicePath()) > 0; }, kLogWaitMs),
            qPrintable(QStringLiteral("port %1 never opened").arg(first) + run.ended()));
    } else {
        QVERIFY(op.click(window, test));
        QVERIFY2(waitUntil([&] { return messageOver(firstPort); }, kLogWaitMs), qPrintable(lines()));
    }

    // The other port typed over the first, and Enter.
    QVERIFY(typePort(typed, QStringLiteral("Return")));
    QVERIFY2(waitUntil([&] { return messageOver(typedPort); }, kLogWaitMs), qPrintable(lines()));

    const QList<testing::LineCall> before = dtrOf(record, firstPort.devicePath());
    const QList<testing::LineCall> after = dtrOf(record, typedPort.devicePath());
    if (voice) {
        // Push-to-talk held on the typed port from before the wave began to
        // after it ended; the first port never keyed.
        const QList<testing::LineCall> held = edgesOf(after);
        QCOMPARE(held.size(), 2);
        QVERIFY2(held.last().us - held.first().us >= kWaveSeconds * 1000000LL,
            qPrintable(
                QStringLiteral("push-to-talk held %1 ms").arg((held.last().us - held.first().us) / 1000)));
        QCOMPARE(describeEdges(before), QStringLiteral("never keyed"));
    } else {
        // The whole message on the typed port; the first port keyed the
        // first Test alone (its silence since reads as blanks).
        QCOMPARE(testing::readMorse(after, after.last().us + qint64(10 * kUnitMs * 1000), kUnitMs).trimmed(),
            QStringLiteral("TEST"));
        QCOMPARE(testing::readMorse(before, after.last().us + qint64(10 * kUnitMs * 1000), kUnitMs).trimmed(),
            QStringLiteral("TEST"));
    }

    QVERIFY(op.click(window, done));
    QVERIFY(waitUntil(
        [&] { return windowsTitled(op, voice ? kVoiceSettings : kCWSettings) == 0; }, kWindowWaitMs));
    QVERIFY(run.closeOnceIdle());
}

void TestKeyingReal::aSecondSignalWhileHeldEndsAtOnce_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    // Ctrl+C, then the terminal closed; a log-out's TERM after its HUP.
    QTest::newRow("INT then HUP") << SIGINT << SIGHUP;
    QTest::newRow("HUP then TERM") << SIGHUP << SIGTERM;
    // QUIT ends with its core dump where the limits allow one.
    QTest::newRow("TERM then QUIT") << SIGTERM << SIGQUIT;
}

void TestKeyingReal::aSecondSignalWhileHeldEndsAtOnce()
{
    QFETCH(int, first);
    QFETCH(int, second);
    QVERIFY(plainServer());
    testing::PseudoTerminal pty;
    QVERIFY(pty.isOpen());
    ProgramRun run(plain_);
    const QString record = run.recordLines(pty.devicePath());
    // F1 "E" at 20 WPM on DTR: a message of its own, over at once.
    run.files[QStringLiteral("cw.txt")] = cwFile("E", 3, 20, 2);
    const QString started = run.start(1);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    const Exchange contact {"1", "a", "w1abc", "85", "ct"};
    QVERIFY(run.op().type(keysFor(1, false, contact)));
    QVERIFY(run.op().keys({QStringLiteral("Return")}));
    QCOMPARE(run.waitForContacts(1).join('\n'), loggedAs(1, contact));

    // Keyed and let up, and the message over: the keying thread has let go
    // of its line (its own descriptor of the port), and the signals come
    // between two messages, to the window's thread.
    QVERIFY(run.op().keys({QStringLiteral("F1")}));
    QVERIFY2(waitUntil(
                 [&] {
                     const QList<bool> dtr = keyedStates(record, false);
                     return dtr.contains(true) && !dtr.last();
                 },
                 kLogWaitMs),
        qPrintable(QStringLiteral("DTR never keyed and let up") + run.ended()));
    const auto pid = pid_t(run.processId());
    QVERIFY2(waitUntil([&] { return descriptorsOn(pid, pty.devicePath()) < 2; }, kLogWaitMs),
        "the keying thread kept its line after the message");
    // The same station again: the "8" that leaves the call finds the
    // duplicate, and the window's thread holds the keyboard for 3 s.
    QVERIFY(run.op().type(QStringLiteral("5aw1abc8")));

    QVERIFY(windowThreadHeld(pid));
    QCOMPARE(::kill(pid, first), 0);
    QVERIFY(delivered(pid, first));
    QCOMPARE(::kill(pid, second), 0);
    QVERIFY(run.waitForEnd());
    // Ended by the second signal, as it ends any program, not by the first
    // once the hold was over. The line was up before either came: what the
    // second signal does to a line still keyed is shown by the exit-signal
    // suite, on a program of its own.
    QCOMPARE(run.exitStatus(), QProcess::CrashExit);
    QCOMPARE(run.exitCode(), second);
}

void TestKeyingReal::aKeyerDeviceStillKeyingIsClearedBySignal_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
}

void TestKeyingReal::aKeyerDeviceStillKeyingIsClearedBySignal()
{
    QFETCH(int, signal);
    QVERIFY(plainServer());
    // A WinKey on port 3: the program hands it the whole message and the
    // device keys it at its own pace, long after the program is idle again.
    // Only the window's thread, as the signal ends the program, can tell it
    // to drop the rest; the keying thread has nothing to hold.
    testing::FakeWinKey device(3);
    ProgramRun run(plain_);
    run.files[QStringLiteral("cw.txt")] = cwFile("CQ CQ SS TEST", 3, 20, 5);
    // The device's own settings, port 3 among them, in the data folder.
    QVERIFY(QDir().mkpath(run.dataFolder()));
    QFile wk(run.dataFolder() + QStringLiteral("/WK.txt"));
    QVERIFY(wk.open(QIODevice::WriteOnly));
    wk.write("3\r\n\"20\"\r\n\"50\"\r\n\"0\"\r\n\"0\"\r\n\"50\"\r\n6\r\n0\r\n");
    wk.close();
    const QString started = run.start(1);
    QVERIFY2(started.isEmpty(), qPrintable(started));
    QVERIFY(run.op().keys({QStringLiteral("F1")}));
    QVERIFY2(waitUntil([&] { return device.characters().size() >= 13; }, kLogWaitMs),
        qPrintable(device.commands().join(QStringLiteral(", ")) + run.ended()));
    device.report(testing::FakeWinKey::kBusy);
    device.forget();

    QCOMPARE(::kill(pid_t(run.processId()), signal), 0);
    QVERIFY(run.waitForEnd());
    QCOMPARE(run.exitStatus(), QProcess::CrashExit);
    QCOMPARE(run.exitCode(), signal);
    QCOMPARE(device.commands(), QStringList({QStringLiteral("clear"), QStringLiteral("host close")}));
}

void TestKeyingReal::f1WithAMissingPortAsksOnce_data()
{
    addWindowManagerRows();
}

void TestKeyingReal::f1WithAMissingPortAsksOnce()
{
    QFETCH(bool, windowManager);
    XServer x;
    QVERIFY2(windowManager ? x.startWithWindowManager() : x.start(), qPrintable(x.failure()));
    ProgramRun run(x);
    // Serial port 9 is a device that is not there.
    QTemporaryDir devices;
    QVERIFY(devices.isValid());
    run.environment[QStringLiteral("QUENDA_COM9")] = devices.filePath(QStringLiteral("no-such-port"));
    // "cw.txt": F1 "PARIS", port 9, 20 WPM, the DTR line.
    run.files[QStringLiteral("cw.txt")] = cwFile("PARIS", 9, 20, 2);
    const QString failed = run.start(1);
    QVERIFY2(failed.isEmpty(), qPrintable(failed));
    const Operator& op = run.op();

    QVERIFY(op.keys({QStringLiteral("F1")}));
    const QString box = run.waitForWindow(kInvalidPort);
    QVERIFY2(!box.isEmpty(), qPrintable(run.ended()));
    QCOMPARE(windowsTitled(op, kInvalidPort), 1);
    QVERIFY(op.focus(box));
    QVERIFY(op.keys({QStringLiteral("Return")}));

    // Then the CW settings, to choose another port.
    const QString settings = run.waitForWindow(kCWSettings);
    QVERIFY2(!settings.isEmpty(), qPrintable(run.ended()));
    QCOMPARE(windowsTitled(op, kInvalidPort), 0);
    QCOMPARE(windowsTitled(op, kCWSettings), 1);
    QVERIFY(op.click(settings, cwSettingsDone(op, settings)));
    QVERIFY(waitUntil([&] { return windowsTitled(op, kCWSettings) == 0; }, kWindowWaitMs));

    // F1 ran once: no second box, no second settings window. Done shows
    // the CW strings window minimised; the main window stays on the screen
    // (a window manager that minimises a window's owner with it would take
    // it away), and the next contact is typed into the entry row and logged.
    QVERIFY(op.focus(run.mainWindow()));
    QVERIFY(op.type(QStringLiteral("81bk1abc41ri")));
    QVERIFY(op.keys({QStringLiteral("Return")}));
    QCOMPARE(run.waitForContacts(1), QStringList {QStringLiteral("1,81,B,K1ABC,41,RI")});
    QCOMPARE(windowsTitled(op, kInvalidPort), 0);
    QCOMPARE(windowsTitled(op, kCWSettings), 0);
    QCOMPARE(windowsTitled(op, kMainWindow), 1);
}

QTEST_MAIN(TestKeyingReal)
#include "tst_keying_real.moc"
