// How true a whole CW message keeps its rhythm. "PARIS " five times (with a
// word space of -4 each word is the standard 50 units) is handed to the
// keying thread as the program hands it a message, and keyed on a line that
// stamps every change with the monotonic clock. Every element and gap edge
// is compared with the schedule counted from the first key-down; reported
// are the worst and the 99th-percentile error of an edge, the message's
// length from its first key-down to its last key-up against PARIS timing,
// the processor time the program spent while keying, in per cent of one
// core, and the page faults of the whole process meanwhile (the window's
// side waiting for the progress counts in them too).
//
// Arguments of BM_Quenda:
//   wpm   words per minute (20, 40);
//   rt    1 for real-time priority (as the program asks for it), 0 for
//         normal priority (what a user without it gets);
//   line  0 a line that only stamps its changes, standing for the parallel
//         port (whose ppdev ioctl the test machines do not have), 1 the DTR
//         line of a pseudo-terminal keyed as the program keys a serial port
//         (one ioctl per change, on a descriptor of the thread's own);
//   load  0 a quiet machine, 1 eight busy processes at normal priority,
//         2 `stress-ng --cpu 8 --vm 2 --vm-bytes 512M --hdd 1 --hdd-bytes 256M`
//         (started 2 s before the message, ended after it; skipped when
//         stress-ng is not installed: tools/install-deps installs it).
//
// BM_Program keys the same message in the real program: the program is
// started under an X server of its own (Xvfb, as the end-to-end tests start
// it), its F1 message set to the text at the case's speed on the DTR line of
// a pseudo-terminal, and F1 pressed with xdotool; the line-recording shim
// loaded into it stamps each change of the line with the time the program
// asked for it. This is the whole path of a message: the key handler, the
// sender on the window's thread, the keying thread and the serial port, with
// the windows showing the remaining text as it goes. Its processor time is
// that of all the program's threads from F1 to the last edge. Arguments:
// wpm, load.
//
// BM_Floor is what the machine itself allows, under the same loads: the
// message's edges waited for by the same means (the program's clock, which
// sleeps until shortly before a deadline and reads the clock for the rest)
// on a thread at the keying thread's priority with the whole process locked
// in memory, and no keying code at all. Its worst error is a floor under
// BM_Quenda's: the wake-ups that the kernel or, on a virtual machine, the
// host delays, which no program on that machine can make good.
//
// BM_Cwdaemon keys the same text with Debian's cwdaemon on a pseudo-terminal
// (`cwdaemon -n -x n -d pts/N`, the text sent by UDP) and measures it the
// same way, through the line-recording shim loaded into it. It is skipped
// when cwdaemon is not installed (it is not one of the project's packages:
// `apt-get install cwdaemon` for the comparison).
//
// Each case keys one message (15 s at 20 WPM, 7.5 s at 40); all of BM_Quenda
// takes about four minutes, unattended. Run as root, or as a user with a
// real-time priority allowance, for the rt:1 cases:
//   build/bench_cw_timing --benchmark_filter=BM_Quenda
//   build/bench_cw_timing --benchmark_filter='BM_Quenda/wpm:20/rt:1/line:1/load:0'  quiet
//   build/bench_cw_timing --benchmark_filter='BM_Quenda/.*/load:1'                  8 busy processes
//   build/bench_cw_timing --benchmark_filter='BM_Quenda/.*/load:2'                  stress-ng
//   build/bench_cw_timing --benchmark_filter='BM_Floor'                              the machine's floor
//   build/bench_cw_timing --benchmark_filter='BM_Program'                            the real program
// With BENCH_DEBUG set, every edge more than 0.2 ms off is listed.

#include "keying/cw_settings.h"
#include "keying/line_sender.h"
#include "keying/morse_code.h"
#include "platform/clock.h"
#include "platform/keying_line.h"
#include "platform/time_critical.h"
#include "support.h"

#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/resource.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <pty.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Last: the X library it brings defines macros (None, Status) that other
// headers use as names.
#include "e2e/real_program.h"

namespace {

const QString kWord = QStringLiteral("PARIS ");
constexpr int kWords = 5;
constexpr int kUnitsPerWord = 50;
constexpr int kWordSpace = -4; // a 7-unit gap between words, as PARIS timing counts it

qint64 monotonicNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Busy processes at normal priority for as long as this lives.
class BusyProcesses {
public:
    explicit BusyProcesses(int n)
    {
        for (int i = 0; i < n; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                volatile unsigned long x = 0;
                for (;;)
                    x = x + 1;
            }
            if (pid > 0)
                pids_.push_back(pid);
        }
    }
    ~BusyProcesses()
    {
        for (pid_t pid : pids_)
            kill(pid, SIGKILL);
        for (pid_t pid : pids_)
            waitpid(pid, nullptr, 0);
    }

private:
    std::vector<pid_t> pids_;
};

// stress-ng with the load the keying must stand, for as long as this
// lives; nothing when stress-ng is not installed.
class StressNg {
public:
    StressNg()
    {
        if (access("/usr/bin/stress-ng", X_OK) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            setpgid(0, 0);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execl("/usr/bin/stress-ng", "stress-ng", "--cpu", "8", "--vm", "2", "--vm-bytes", "512M", "--hdd",
                "1", "--hdd-bytes", "256M", "--timeout", "120s", static_cast<char*>(nullptr));
            _exit(127);
        }
        // Its workers started and their memory and files under way.
        std::this_thread::sleep_for(std::chrono::seconds(2));
    }
    ~StressNg()
    {
        if (pid_ <= 0)
            return;
        kill(-pid_, SIGKILL);
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    bool running() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
};

// The load a case names (0 none, 1 eight busy processes, 2 stress-ng) for
// as long as this lives; not ready when stress-ng is wanted and missing.
class MachineLoad {
public:
    explicit MachineLoad(int load)
        : busy_(load == 1 ? 8 : 0)
    {
        if (load == 2)
            stress_ = std::make_unique<StressNg>();
    }
    bool ready() const { return !stress_ || stress_->running(); }

private:
    BusyProcesses busy_;
    std::unique_ptr<StressNg> stress_;
};

// Stamps every change; with a descriptor, makes it first as the program
// makes it on a serial port's DTR line.
class StampingLine final : public platform::KeyingLine {
public:
    explicit StampingLine(int fd = -1)
        : fd_(fd)
    {
        // Room for every change of a message, so that stamping one never
        // waits for memory.
        changes.reserve(4096);
    }
    std::mutex mutex;
    std::vector<std::pair<qint64, bool>> changes; // (ns, down)
    bool setKeyDown(bool down) override
    {
        if (fd_ >= 0) {
            int bits = TIOCM_DTR;
            (void)::ioctl(fd_, down ? TIOCMBIS : TIOCMBIC, &bits);
        }
        const qint64 t = monotonicNs();
        const std::lock_guard lock(mutex);
        changes.push_back({t, down});
        return true;
    }

private:
    int fd_;
};

// The page faults of the process so far: minor (a page present in memory,
// mapped in) and major (read from disk).
struct Faults {
    long minor = 0;
    long major = 0;
};
Faults processFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return {usage.ru_minflt, usage.ru_majflt};
}

qint64 processCpuNs()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

QString message()
{
    QString m;
    for (int i = 0; i < kWords; ++i)
        m += kWord;
    return m;
}

// The edges of the message on the schedule, in units from its first
// key-down: where each stretch of key down or key up begins.
std::vector<int> scheduledEdges(const QString& text)
{
    QByteArray digits;
    for (QChar ch : text) {
        if (ch == QLatin1Char(' '))
            digits += QByteArray(qsizetype(keying::wordSpaceUnits(kWordSpace)), '0');
        else
            digits += keying::morsePattern(ch);
    }
    std::vector<int> edges;
    char last = '0';
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (digits.at(i) != last)
            edges.push_back(int(i));
        last = digits.at(i);
    }
    const int first = edges.front();
    for (int& e : edges)
        e -= first;
    return edges;
}

// The edges as keyed: the moments the line changed state.
std::vector<qint64> keyedEdges(const std::vector<std::pair<qint64, bool>>& changes)
{
    std::vector<qint64> out;
    bool down = false;
    for (const auto& [ns, d] : changes) {
        if (d != down)
            out.push_back(ns);
        down = d;
    }
    return out;
}

// Compares the keyed edges with the schedule and fills the counters.
void report(benchmark::State& state, const std::vector<qint64>& keyed, const std::vector<int>& scheduled,
    double unitUs)
{
    if (keyed.size() != scheduled.size()) {
        state.SkipWithError("the line did not key the message's elements");
        return;
    }
    std::vector<double> errUs;
    for (size_t i = 0; i < keyed.size(); ++i) {
        const double atUs = double(keyed[i] - keyed.front()) / 1000.0;
        errUs.push_back(std::fabs(atUs - scheduled[i] * unitUs));
    }
    if (qEnvironmentVariableIsSet("BENCH_DEBUG")) {
        for (size_t i = 0; i < errUs.size(); ++i)
            if (errUs[i] > 200)
                std::fprintf(stderr, "edge %zu sched %d err %.0f us\n", i, scheduled[i], errUs[i]);
    }
    std::sort(errUs.begin(), errUs.end());
    const double lengthUs = double(keyed.back() - keyed.front()) / 1000.0;
    // From the first key-down to the last key-up: the message less the gap
    // after its last word.
    const double parisUs = (kWords * kUnitsPerWord - 7) * unitUs;
    state.counters["edge_err_max_us"] = errUs.back();
    state.counters["edge_err_p99_us"] = errUs[size_t(0.99 * double(errUs.size() - 1))];
    state.counters["edge_err_p50_us"] = errUs[errUs.size() / 2];
    state.counters["length_err_pct"] = (lengthUs - parisUs) / parisUs * 100.0;
    state.counters["edges"] = double(keyed.size());
}

void BM_Quenda(benchmark::State& state)
{
    const int wpm = int(state.range(0));
    const bool realTime = state.range(1) != 0;
    const bool pty = state.range(2) != 0;
    const int load = int(state.range(3));
    keying::CWSettings settings;
    settings.setCWSpeed(QString::number(wpm));
    settings.setWordSpace(QString::number(kWordSpace));
    const QString text = message();
    const std::vector<int> scheduled = scheduledEdges(text);

    if (realTime && !platform::realTimePriorityAvailable()) {
        state.SkipWithError("the system gives no real-time priority");
        return;
    }
    keying::LineSender sender(platform::clock(),
        realTime ? keying::LineSender::Priority::RealTime : keying::LineSender::Priority::Ordinary);
    sender.setParams(keying::keyingParamsOf(settings));
    int master = -1, slave = -1;
    if (pty && openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    StampingLine line(slave);
    sender.setLine(&line);
    std::vector<qint64> keyed;
    double cpuPct = 0;
    Faults faults;
    for (auto _ : state) {
        const MachineLoad machineLoad(load);
        if (!machineLoad.ready()) {
            state.SkipWithError("stress-ng is not installed");
            return;
        }
        line.changes.clear();
        const qint64 cpu0 = processCpuNs();
        const Faults faults0 = processFaults();
        const qint64 wall0 = monotonicNs();
        sender.setText(text);
        int taken = 0;
        for (;;) {
            const keying::LineSender::Progress p = sender.collect();
            taken += p.taken;
            if (taken >= text.size() && p.idle)
                break;
            sender.waitForProgress(100);
        }
        cpuPct = double(processCpuNs() - cpu0) / double(monotonicNs() - wall0) * 100.0;
        const Faults faults1 = processFaults();
        faults = {faults1.minor - faults0.minor, faults1.major - faults0.major};
        const std::lock_guard lock(line.mutex);
        keyed = keyedEdges(line.changes);
    }
    sender.setLine(nullptr);
    if (pty) {
        close(master);
        close(slave);
    }
    report(state, keyed, scheduled, 1200.0 / wpm * 1000.0);
    state.counters["cpu_pct_of_core"] = cpuPct;
    state.counters["page_faults_minor"] = double(faults.minor);
    state.counters["page_faults_major"] = double(faults.major);
}

// The changes of the DTR line that the shim recorded in `record`.
std::vector<std::pair<qint64, bool>> recordedDtr(const QString& record)
{
    std::vector<std::pair<qint64, bool>> changes;
    QFile f(record);
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray& l : f.readAll().split('\n')) {
            const QList<QByteArray> parts = l.split(' ');
            if (parts.size() == 3 && parts[1] == "m")
                changes.push_back({parts[0].toLongLong(), (parts[2].toInt() & TIOCM_DTR) != 0});
        }
    }
    return changes;
}

// The processor time every thread of process `pid` has had so far.
qint64 threadsCpuNs(qint64 pid)
{
    qint64 sum = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (f.open(QIODevice::ReadOnly))
            sum += f.readAll().split(' ').value(0).toLongLong();
    }
    return sum;
}

// The real program keys the message on a pseudo-terminal's DTR line.
void BM_Program(benchmark::State& state)
{
    const int wpm = int(state.range(0));
    const int load = int(state.range(1));
    const QString text = message();
    const std::vector<int> scheduled = scheduledEdges(text);
    qputenv("QUENDA_PROGRAM", QUENDA_PROGRAM);
    e2e::XServer x;
    if (!x.start()) {
        state.SkipWithError("no X server (tools/install-deps installs Xvfb)");
        return;
    }
    testing::PseudoTerminal pty;
    // In memory: writing the record must not wait for a disk that the load
    // keeps busy.
    QTemporaryDir shm(QStringLiteral("/dev/shm/quenda-bench-XXXXXX"));
    if (!pty.isOpen() || !shm.isValid()) {
        state.SkipWithError("no pseudo-terminal or no /dev/shm");
        return;
    }
    const QString record = shm.filePath(QStringLiteral("lines.txt"));
    std::vector<qint64> keyed;
    double cpuPct = 0;
    for (auto _ : state) {
        QFile::remove(record);
        e2e::ProgramRun run(x);
        run.setEnvironment(QStringLiteral("QUENDA_COM3"), pty.devicePath());
        run.setEnvironment(QStringLiteral("LD_PRELOAD"), QStringLiteral(QUENDA_LINE_SHIM));
        run.setEnvironment(QStringLiteral("QUENDA_LINE_RECORD"), record);
        // "cw.txt": F1 the message, port 3, the case's speed, the word space,
        // the DTR line, the remaining text shown.
        run.files[QStringLiteral("cw.txt")] = "\"" + text.trimmed().toLatin1() + "\"\r\n"
            + QByteArray("\"\"\r\n").repeated(8) + "\"3\"\r\n\"" + QByteArray::number(wpm)
            + "\"\r\n\"\"\r\n\"\"\r\n\"" + QByteArray::number(kWordSpace)
            + "\"\r\n2\r\n\"&H378\"\r\n1\r\n\"0\"\r\n";
        const QString failed = run.start(1);
        if (!failed.isEmpty()) {
            state.SkipWithError(qPrintable(failed));
            return;
        }
        const MachineLoad machineLoad(load);
        if (!machineLoad.ready()) {
            state.SkipWithError("stress-ng is not installed");
            return;
        }
        const qint64 cpu0 = threadsCpuNs(run.processId());
        const qint64 wall0 = monotonicNs();
        if (!run.op().keys({QStringLiteral("F1")})) {
            state.SkipWithError("xdotool took no keys");
            return;
        }
        // Done when the line has made every change of the message.
        const auto allKeyed = [&] {
            keyed = keyedEdges(recordedDtr(record));
            return keyed.size() >= scheduled.size();
        };
        if (!e2e::waitUntil(allKeyed, 60000)) {
            state.SkipWithError("the program did not key the whole message");
            return;
        }
        // From F1 to the last change the line made.
        cpuPct = double(threadsCpuNs(run.processId()) - cpu0) / double(keyed.back() - wall0) * 100.0;
        (void)run.closeOnceIdle();
    }
    report(state, keyed, scheduled, 1200.0 / wpm * 1000.0);
    state.counters["cpu_pct_of_core"] = cpuPct;
}

// The machine's own wake-up error on the message's edges.
void BM_Floor(benchmark::State& state)
{
    const int wpm = int(state.range(0));
    const int load = int(state.range(1));
    if (!platform::realTimePriorityAvailable()) {
        state.SkipWithError("the system gives no real-time priority");
        return;
    }
    const double unitUs = 1200.0 / wpm * 1000.0;
    const std::vector<int> scheduled = scheduledEdges(message());
    std::vector<qint64> keyed;
    keyed.reserve(scheduled.size());
    const bool locked = mlockall(MCL_CURRENT | MCL_FUTURE) == 0;
    for (auto _ : state) {
        const MachineLoad machineLoad(load);
        if (!machineLoad.ready()) {
            state.SkipWithError("stress-ng is not installed");
            break;
        }
        keyed.clear();
        std::thread waiter([&] {
            (void)platform::makeThisThreadTimeCritical();
            platform::Clock& clock = platform::clock();
            const qint64 startUs = clock.tickUs() + 10000;
            for (int edge : scheduled) {
                clock.sleepUntilUs(startUs + qint64(std::llround(edge * unitUs)));
                keyed.push_back(monotonicNs());
            }
        });
        waiter.join();
    }
    if (locked)
        munlockall();
    report(state, keyed, scheduled, unitUs);
}

// cwdaemon on a pseudo-terminal, its DTR line recorded by the shim.
void BM_Cwdaemon(benchmark::State& state)
{
    const int wpm = int(state.range(0));
    const int busy = int(state.range(2));
    if (access("/usr/sbin/cwdaemon", X_OK) != 0) {
        state.SkipWithError("cwdaemon is not installed");
        return;
    }
    QTemporaryDir dir;
    const QString record = dir.filePath(QStringLiteral("lines.txt"));
    int master = -1, slave = -1;
    char name[64] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    const QByteArray device = QByteArray(name).mid(5); // "pts/N"
    const quint16 port = quint16(20000 + getpid() % 20000);
    const QString text = message();
    const std::vector<int> scheduled = scheduledEdges(text);
    std::vector<qint64> keyed;
    for (auto _ : state) {
        QFile::remove(record);
        const pid_t daemon = fork();
        if (daemon == 0) {
            setenv("LD_PRELOAD", QUENDA_LINE_SHIM, 1);
            setenv("QUENDA_LINE_RECORD", record.toLocal8Bit().constData(), 1);
            const QByteArray speed = QByteArray::number(wpm);
            const QByteArray portText = QByteArray::number(port);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execl("/usr/sbin/cwdaemon", "cwdaemon", "-n", "-x", "n", "-d", device.constData(), "-s",
                speed.constData(), "-p", portText.constData(), static_cast<char*>(nullptr));
            _exit(127);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        {
            const BusyProcesses load(busy);
            QUdpSocket udp;
            udp.writeDatagram(text.toLatin1(), QHostAddress::LocalHost, port);
            // Done when the line has made every change, or has been still
            // for five seconds.
            qsizetype lastSize = -1;
            auto stillSince = std::chrono::steady_clock::now();
            for (;;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                QFile f(record);
                const qsizetype size = f.open(QIODevice::ReadOnly) ? f.readAll().count('\n') : 0;
                if (size != lastSize) {
                    lastSize = size;
                    stillSince = std::chrono::steady_clock::now();
                }
                if (std::chrono::steady_clock::now() - stillSince > std::chrono::seconds(5))
                    break;
            }
        }
        kill(daemon, SIGTERM);
        waitpid(daemon, nullptr, 0);
        keyed = keyedEdges(recordedDtr(record));
    }
    close(master);
    close(slave);
    report(state, keyed, scheduled, 1200.0 / wpm * 1000.0);
}

BENCHMARK(BM_Quenda)
    ->ArgNames({"wpm", "rt", "line", "load"})
    ->ArgsProduct({{20, 40}, {1}, {0, 1}, {0, 1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
// What a user without real-time priority gets.
BENCHMARK(BM_Quenda)
    ->ArgNames({"wpm", "rt", "line", "load"})
    ->ArgsProduct({{20, 40}, {0}, {0}, {0, 1}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_Floor)
    ->ArgNames({"wpm", "load"})
    ->ArgsProduct({{20, 40}, {0, 1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_Program)
    ->ArgNames({"wpm", "load"})
    ->ArgsProduct({{20, 40}, {0, 1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_Cwdaemon)
    ->ArgNames({"wpm", "rt", "busy"})
    ->ArgsProduct({{20, 40}, {0}, {0, 8}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
