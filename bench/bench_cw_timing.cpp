// How true a whole CW message keeps its rhythm. "PARIS " five times (with a
// word space of -4 each word is the standard 50 units) is keyed on a line
// that stamps every change with the monotonic clock. Each keyer is judged by
// its rhythm, as an ear or a decoder judges it: every element and every gap
// (the stretch from one edge to the next) against the keyer's own unit, the
// median of its elements' lengths per unit, and every word gap against its
// own word gap (see rhythmOf). A keyer whose tempo or word spacing is a
// little off is not counted wrong for every edge after the first; its tempo
// and word gap show apart, as `unit_err_pct` and `word_gap_units`. Reported
// are the worst, 99th-percentile and median error of a stretch, the message's
// length against PARIS timing, the processor time spent while keying, in per
// cent of one core, and for BM_Quenda the page faults of the whole process
// meanwhile (the window's side waiting for the progress counts in them too).
//
// BM_Quenda hands the message to the keying thread alone, as the program
// hands it one. Arguments:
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
// (`cwdaemon -n -x n -d pts/N`, at its default priority, the text sent by
// UDP) and measures it the same way, through the line-recording shim loaded
// into it, under the same loads. Arguments: wpm, load.
//
// BM_Cyclictest reads cyclictest's worst wake-up under each load (one thread
// at the keying thread's priority, 15 s): the machine's floor by the common
// tool, beside BM_Floor's. Argument: load.
//
// cwdaemon and cyclictest are not among the packages the program needs:
// `tools/install-deps bench` (which `make bench` runs) installs them; their
// cases are skipped when they are missing.
//
// When the run ends, the cases of floor, program, cwdaemon and cyclictest
// that ran are printed side by side in a table, by speed and load, with the
// program's targets: within 1 ms quiet and with 8 busy processes, within
// twice the floor of the same run under stress-ng.
//
// Each case keys one message (15 s at 20 WPM, 7.5 s at 40); the whole
// benchmark takes about nine minutes, unattended, and needs a quiet machine
// for figures that mean anything. Run as root, or as a user with a
// real-time priority allowance, for the rt:1 cases, the floor and cyclictest:
//   build/bench_cw_timing                                                        everything, with the table
//   build/bench_cw_timing --benchmark_filter='BM_(Floor|Program|Cwdaemon|Cyclictest)'   the table alone
//   build/bench_cw_timing --benchmark_filter='BM_Quenda/wpm:20/rt:1/line:1/load:0'  the thread, quiet
//   build/bench_cw_timing --benchmark_filter='BM_Quenda/.*/load:1'                  8 busy processes
//   build/bench_cw_timing --benchmark_filter='BM_Quenda/.*/load:2'                  stress-ng
// With BENCH_DEBUG set, every stretch more than 0.2 ms off is listed.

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
#include <QProcess>
#include <QRegularExpression>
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
#include <map>
#include <memory>
#include <mutex>
#include <pty.h>
#include <string_view>
#include <sys/wait.h>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <vector>

// Last: the X library it brings defines macros (None, Status) that other
// headers use as names.
#include "e2e/real_program.h"

namespace {

const QString kWord = QStringLiteral("PARIS ");
// As long as a 20 WPM message.
constexpr int kCyclictestSeconds = 15;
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

// How true a keyer's rhythm is, as an ear or a decoder takes it: every
// element and every gap (each stretch from one edge to the next) against the
// keyer's own unit, the median of its elements' lengths per unit. A keyer a
// little slower or faster than its nominal speed is not counted wrong for its
// tempo, only for an element or gap out of step with the rest. Word gaps are
// held against the keyer's own word gap (their median): how wide a keyer
// spaces its words is a setting (this program's word space; cwdaemon keys ten
// units), shown apart; their spread is error like any other.
struct Rhythm {
    bool keyed = false; // the line keyed the message's elements
    double worstUs = 0, p99Us = 0, p50Us = 0;
    double unitUs = 0; // the keyer's own unit
    double wordGapUs = 0; // its own word gap
    double lengthUs = 0; // first key-down to last key-up
};

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

Rhythm rhythmOf(const std::vector<qint64>& keyed, const std::vector<int>& scheduled)
{
    Rhythm r;
    if (keyed.size() != scheduled.size() || keyed.size() < 2)
        return r;
    r.keyed = true;
    const auto lengthUs = [&](size_t i) { return double(keyed[i] - keyed[i - 1]) / 1000.0; };
    const auto units = [&](size_t i) { return scheduled[i] - scheduled[i - 1]; };
    // Stretch i runs from edge i - 1 to edge i; the edges alternate, the
    // first a key-down, so the odd stretches are the elements.
    constexpr int kLongestCharacterGap = 3;
    std::vector<double> perUnit, wordGaps;
    for (size_t i = 1; i < keyed.size(); ++i) {
        if (i % 2 == 1)
            perUnit.push_back(lengthUs(i) / units(i));
        else if (units(i) > kLongestCharacterGap)
            wordGaps.push_back(lengthUs(i));
    }
    r.unitUs = median(perUnit);
    r.wordGapUs = median(wordGaps);
    std::vector<double> errUs;
    for (size_t i = 1; i < keyed.size(); ++i) {
        const double d = lengthUs(i);
        const double want = units(i) > kLongestCharacterGap ? r.wordGapUs : r.unitUs * units(i);
        errUs.push_back(std::fabs(d - want));
        if (qEnvironmentVariableIsSet("BENCH_DEBUG") && errUs.back() > 200)
            std::fprintf(
                stderr, "stretch %zu (%d units) %.0f us, off by %.0f us\n", i, units(i), d, errUs.back());
    }
    std::sort(errUs.begin(), errUs.end());
    r.worstUs = errUs.back();
    r.p99Us = errUs[size_t(0.99 * double(errUs.size() - 1))];
    r.p50Us = errUs[errUs.size() / 2];
    r.lengthUs = double(keyed.back() - keyed.front()) / 1000.0;
    return r;
}

// Fills the counters of a case from the keyed edges; false (the case
// skipped with an error) when the line did not key the message.
bool report(benchmark::State& state, const std::vector<qint64>& keyed, const std::vector<int>& scheduled,
    double unitUs, Rhythm* out = nullptr)
{
    const Rhythm r = rhythmOf(keyed, scheduled);
    if (!r.keyed) {
        state.SkipWithError("the line did not key the message's elements");
        return false;
    }
    // From the first key-down to the last key-up: the message less the gap
    // after its last word.
    const double parisUs = (kWords * kUnitsPerWord - 7) * unitUs;
    state.counters["rhythm_err_max_us"] = r.worstUs;
    state.counters["rhythm_err_p99_us"] = r.p99Us;
    state.counters["rhythm_err_p50_us"] = r.p50Us;
    state.counters["unit_err_pct"] = (r.unitUs - unitUs) / unitUs * 100.0;
    state.counters["word_gap_units"] = r.wordGapUs / r.unitUs;
    state.counters["length_err_pct"] = (r.lengthUs - parisUs) / parisUs * 100.0;
    state.counters["edges"] = double(keyed.size());
    if (out)
        *out = r;
    return true;
}

const char* loadName(int load)
{
    switch (load) {
    case 0:
        return "quiet";
    case 1:
        return "8 busy";
    default:
        return "stress-ng";
    }
}

// The cases of floor, program and cwdaemon (and cyclictest's reading) as
// they ran, printed side by side as a table when the benchmark ends. A case
// run more than once (repetitions) shows its last run.
class SideBySide {
public:
    static SideBySide& get()
    {
        static SideBySide table;
        return table;
    }
    void note(const char* keyer, int wpm, int load, const Rhythm& r, double nominalUnitUs, double cpuPct)
    {
        rows_[{wpm, load, keyerIndex(keyer)}] = {r.worstUs, r.p99Us,
            (r.unitUs - nominalUnitUs) / nominalUnitUs * 100.0, r.wordGapUs / r.unitUs, cpuPct};
    }
    void noteLatency(int load, double maxUs) { latencyUs_[load] = maxUs; }

    ~SideBySide()
    {
        if (rows_.empty() && latencyUs_.empty())
            return;
        std::printf("\nCW rhythm side by side: each element and gap against the keyer's own unit\n"
                    "worst, p99: the error of an element or gap, worst and 99th percentile, in ms\n"
                    "unit:       the keyer's own unit against the nominal one (its tempo), in per cent\n"
                    "word gap:   the keyer's own word gap, in its units\n"
                    "CPU:        the keyer's processor time while keying, in per cent of one core\n\n");
        std::printf("%-4s %-10s %-9s %10s %10s %8s %9s %7s\n", "wpm", "load", "keyer", "worst ms", "p99 ms",
            "unit %", "word gap", "CPU %");
        int lastWpm = -1, lastLoad = -1;
        for (const auto& [key, row] : rows_) {
            const auto [wpm, load, keyer] = key;
            if (wpm != lastWpm || load != lastLoad) {
                if (lastWpm >= 0)
                    std::printf("\n");
                std::printf("%-4d %-10s", wpm, loadName(load));
            } else {
                std::printf("%-4s %-10s", "", "");
            }
            lastWpm = wpm, lastLoad = load;
            std::printf(" %-9s %10.3f %10.3f %+8.2f %9.2f %7.1f\n", kKeyers[keyer], row.worstUs / 1000.0,
                row.p99Us / 1000.0, row.unitPct, row.wordGapUnits, row.cpuPct);
        }
        if (!latencyUs_.empty()) {
            std::printf("\ncyclictest, one thread at the keying thread's priority, worst wake-up:");
            for (const auto& [load, us] : latencyUs_)
                std::printf("  %s %.3f ms", loadName(load), us / 1000.0);
            std::printf("\n");
        }
        // The targets: the program within 1 ms quiet and with 8 busy
        // processes, and within twice the floor of the same run under
        // stress-ng, where the machine itself cannot do better.
        bool anyTarget = false;
        for (const auto& [key, row] : rows_) {
            const auto [wpm, load, keyer] = key;
            if (kKeyers[keyer] != std::string_view("program"))
                continue;
            if (!anyTarget)
                std::printf("\nTargets for the program:\n");
            anyTarget = true;
            if (load < 2) {
                std::printf("  %d WPM %-9s worst %.3f ms, within 1 ms: %s\n", wpm, loadName(load),
                    row.worstUs / 1000.0, row.worstUs <= 1000.0 ? "yes" : "NO");
                continue;
            }
            const auto floor = rows_.find({wpm, load, keyerIndex("floor")});
            if (floor == rows_.end()) {
                std::printf("  %d WPM %-9s worst %.3f ms, no floor measured in this run\n", wpm,
                    loadName(load), row.worstUs / 1000.0);
                continue;
            }
            std::printf("  %d WPM %-9s worst %.3f ms, within 2 x the floor's %.3f ms: %s\n", wpm,
                loadName(load), row.worstUs / 1000.0, floor->second.worstUs / 1000.0,
                row.worstUs <= 2 * floor->second.worstUs ? "yes" : "NO");
        }
        std::fflush(stdout);
    }

private:
    static constexpr const char* kKeyers[] = {"floor", "program", "cwdaemon"};
    static int keyerIndex(const char* keyer)
    {
        for (int i = 0; i < 3; ++i)
            if (std::string_view(kKeyers[i]) == keyer)
                return i;
        return 0;
    }
    struct Row {
        double worstUs, p99Us, unitPct, wordGapUnits, cpuPct;
    };
    std::map<std::tuple<int, int, int>, Row> rows_; // (wpm, load, keyer)
    std::map<int, double> latencyUs_; // by load
};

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
    for (const e2e::RecordedChange& c : e2e::recordedChanges(record, 'm'))
        changes.push_back({c.ns, (c.bits & TIOCM_DTR) != 0});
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
        run.recordLines(pty.devicePath(), record);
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
    const double unitUs = 1200.0 / wpm * 1000.0;
    Rhythm r;
    if (!report(state, keyed, scheduled, unitUs, &r))
        return;
    state.counters["cpu_pct_of_core"] = cpuPct;
    SideBySide::get().note("program", wpm, load, r, unitUs, cpuPct);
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
    double cpuPct = 0;
    for (auto _ : state) {
        const MachineLoad machineLoad(load);
        if (!machineLoad.ready()) {
            state.SkipWithError("stress-ng is not installed");
            break;
        }
        keyed.clear();
        const qint64 cpu0 = processCpuNs();
        const qint64 wall0 = monotonicNs();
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
        cpuPct = double(processCpuNs() - cpu0) / double(monotonicNs() - wall0) * 100.0;
    }
    if (locked)
        munlockall();
    Rhythm r;
    if (!report(state, keyed, scheduled, unitUs, &r))
        return;
    state.counters["cpu_pct_of_core"] = cpuPct;
    SideBySide::get().note("floor", wpm, load, r, unitUs, cpuPct);
}

// cwdaemon on a pseudo-terminal, its DTR line recorded by the shim.
void BM_Cwdaemon(benchmark::State& state)
{
    const int wpm = int(state.range(0));
    const int load = int(state.range(1));
    if (access("/usr/sbin/cwdaemon", X_OK) != 0) {
        state.SkipWithError("cwdaemon is not installed (tools/install-deps bench installs it)");
        return;
    }
    // In memory, as for the program: the shim's record must not wait for a
    // disk that the load keeps busy.
    QTemporaryDir dir(QStringLiteral("/dev/shm/quenda-bench-XXXXXX"));
    int master = -1, slave = -1;
    char name[64] = {};
    if (!dir.isValid() || openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        state.SkipWithError("no pseudo-terminal or no /dev/shm");
        return;
    }
    const QString record = dir.filePath(QStringLiteral("lines.txt"));
    const QByteArray device = QByteArray(name).mid(5); // "pts/N"
    const quint16 port = quint16(20000 + getpid() % 20000);
    const QString text = message();
    const std::vector<int> scheduled = scheduledEdges(text);
    std::vector<qint64> keyed;
    double cpuPct = 0;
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
            const MachineLoad machineLoad(load);
            if (!machineLoad.ready()) {
                kill(daemon, SIGTERM);
                waitpid(daemon, nullptr, 0);
                close(master);
                close(slave);
                state.SkipWithError("stress-ng is not installed");
                return;
            }
            const qint64 cpu0 = threadsCpuNs(daemon);
            const qint64 wall0 = monotonicNs();
            QUdpSocket udp;
            udp.writeDatagram(text.toLatin1(), QHostAddress::LocalHost, port);
            // Done when the line has made every change and then kept still
            // for a second (more changes would show as a mismatch), or has
            // been still for five seconds.
            qsizetype lastSize = -1;
            qint64 cpuAtLastChange = cpu0;
            auto stillSince = std::chrono::steady_clock::now();
            for (;;) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                keyed = keyedEdges(recordedDtr(record));
                const qsizetype size = qsizetype(keyed.size());
                if (size != lastSize) {
                    lastSize = size;
                    stillSince = std::chrono::steady_clock::now();
                    cpuAtLastChange = threadsCpuNs(daemon);
                }
                const auto still = std::chrono::steady_clock::now() - stillSince;
                if (still > std::chrono::seconds(5)
                    || (size >= qsizetype(scheduled.size()) && still > std::chrono::seconds(1)))
                    break;
            }
            if (!keyed.empty() && keyed.back() > wall0)
                cpuPct = double(cpuAtLastChange - cpu0) / double(keyed.back() - wall0) * 100.0;
        }
        kill(daemon, SIGTERM);
        waitpid(daemon, nullptr, 0);
        keyed = keyedEdges(recordedDtr(record));
    }
    close(master);
    close(slave);
    const double unitUs = 1200.0 / wpm * 1000.0;
    Rhythm r;
    if (!report(state, keyed, scheduled, unitUs, &r))
        return;
    state.counters["cpu_pct_of_core"] = cpuPct;
    SideBySide::get().note("cwdaemon", wpm, load, r, unitUs, cpuPct);
}

// cyclictest's worst wake-up under each load, one thread at the keying
// thread's priority with its memory locked, for as long as a 20 WPM
// message: what the machine's scheduler allows, read by the common tool.
void BM_Cyclictest(benchmark::State& state)
{
    const int load = int(state.range(0));
    if (access("/usr/bin/cyclictest", X_OK) != 0) {
        state.SkipWithError("cyclictest is not installed (tools/install-deps bench installs it)");
        return;
    }
    double maxUs = -1;
    for (auto _ : state) {
        const MachineLoad machineLoad(load);
        if (!machineLoad.ready()) {
            state.SkipWithError("stress-ng is not installed");
            return;
        }
        QProcess cyclictest;
        cyclictest.start(QStringLiteral("/usr/bin/cyclictest"),
            {QStringLiteral("-m"), QStringLiteral("-q"), QStringLiteral("-p"), QStringLiteral("1"),
                QStringLiteral("-i"), QStringLiteral("1000"), QStringLiteral("-D"),
                QString::number(kCyclictestSeconds)});
        if (!cyclictest.waitForFinished((kCyclictestSeconds + 30) * 1000)) {
            cyclictest.kill();
            cyclictest.waitForFinished();
        }
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Max:\\s*(\\d+)"))
                                              .match(QString::fromLatin1(cyclictest.readAll()));
        if (m.hasMatch())
            maxUs = m.captured(1).toDouble();
    }
    if (maxUs < 0) {
        state.SkipWithError("cyclictest gave no reading (it needs real-time priority)");
        return;
    }
    state.counters["latency_max_us"] = maxUs;
    SideBySide::get().noteLatency(load, maxUs);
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
    ->ArgNames({"wpm", "load"})
    ->ArgsProduct({{20, 40}, {0, 1, 2}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_Cyclictest)->ArgName("load")->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
