// How true a whole CW message keeps its rhythm. "PARIS " five times (with a
// word space of -4 each word is the standard 50 units) is handed to the
// keying thread as the program hands it a message, and keyed on a line that
// stamps every change with the monotonic clock. Every element and gap edge
// is compared with the schedule counted from the first key-down; reported
// are the worst and the 99th-percentile error of an edge, and the message's
// length from its first key-down to its last key-up against PARIS timing.
//
// Arguments: words per minute; 1 for real-time priority (as the program
// asks for it), 0 for normal priority (what a user without it gets); and the
// number of busy processes at normal priority running meanwhile (0 quiet,
// 8 loaded).
//
// BM_Cwdaemon keys the same text with Debian's cwdaemon on a pseudo-terminal
// (`cwdaemon -n -x n -d pts/N`, the text sent by UDP) and measures it the
// same way, through the line-recording shim loaded into it. It is skipped
// when cwdaemon is not installed (it is not one of the project's packages:
// `apt-get install cwdaemon` for the comparison).
//
//   build/bench_cw_timing
//   build/bench_cw_timing --benchmark_filter='BM_Quenda/wpm:20/rt:1/busy:8'
// With BENCH_DEBUG set, every edge more than 0.2 ms off is listed.

#include "keying/cw_settings.h"
#include "keying/line_sender.h"
#include "keying/morse_code.h"
#include "platform/keying_line.h"
#include "support.h"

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
#include <mutex>
#include <pty.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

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

class StampingLine final : public platform::KeyingLine {
public:
    std::mutex mutex;
    std::vector<std::pair<qint64, bool>> changes; // (ns, down)
    bool setKeyDown(bool down) override
    {
        const qint64 t = monotonicNs();
        const std::lock_guard lock(mutex);
        changes.push_back({t, down});
        return true;
    }
};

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
    const int busy = int(state.range(2));
    keying::CWSettings settings;
    settings.setCWSpeed(QString::number(wpm));
    settings.setWordSpace(QString::number(kWordSpace));
    const QString text = message();
    const std::vector<int> scheduled = scheduledEdges(text);

    keying::LineSender sender(
        realTime ? keying::LineSender::Priority::RealTime : keying::LineSender::Priority::Ordinary);
    if (realTime && !sender.realTime()) {
        state.SkipWithError("the system gives no real-time priority");
        return;
    }
    sender.setParams(keying::keyingParamsOf(settings));
    StampingLine line;
    sender.setLine(&line);
    std::vector<qint64> keyed;
    for (auto _ : state) {
        const BusyProcesses load(busy);
        line.changes.clear();
        sender.setText(text);
        int taken = 0;
        for (;;) {
            const keying::LineSender::Progress p = sender.collect();
            taken += p.taken;
            if (taken >= text.size() && p.idle)
                break;
            sender.waitForProgress(100);
        }
        const std::lock_guard lock(line.mutex);
        keyed = keyedEdges(line.changes);
    }
    sender.setLine(nullptr);
    report(state, keyed, scheduled, 1200.0 / wpm * 1000.0);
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
        std::vector<std::pair<qint64, bool>> changes;
        QFile f(record);
        if (f.open(QIODevice::ReadOnly)) {
            for (const QByteArray& l : f.readAll().split('\n')) {
                const QList<QByteArray> parts = l.split(' ');
                if (parts.size() == 3 && parts[1] == "m")
                    changes.push_back({parts[0].toLongLong(), (parts[2].toInt() & 0x002) != 0});
            }
        }
        keyed = keyedEdges(changes);
    }
    close(master);
    close(slave);
    report(state, keyed, scheduled, 1200.0 / wpm * 1000.0);
}

BENCHMARK(BM_Quenda)
    ->ArgNames({"wpm", "rt", "busy"})
    ->ArgsProduct({{20, 40}, {1, 0}, {0, 8}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);
BENCHMARK(BM_Cwdaemon)
    ->ArgNames({"wpm", "rt", "busy"})
    ->ArgsProduct({{20, 40}, {0}, {0, 8}})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace
