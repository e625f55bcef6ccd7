// Loading an 11000-contact log, and logging one contact on a full-size log,
// the append and its flush to disk included.

#include "log/dupe_check.h"
#include "log/log_file.h"
#include "log/rates.h"
#include "log/recent_contacts.h"
#include "log/records.h"
#include "mainwin/form1.h"
#include "platform/events.h"
#include "platform/seqfile.h"
#include "support.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

void BM_LoadLog11000(benchmark::State& state)
{
    testing::LogFixture fx;
    bench::writeLog(fx, logbook::kMaxContacts, {"CT", "EMA", "WCF", "GTA", "ct"});
    mainwin::Form1 form;
    for (auto _ : state)
        form.mnuopen2();
    benchmark::DoNotOptimize(logbook::contactLog().QSOCount);
}
BENCHMARK(BM_LoadLog11000)->Unit(benchmark::kMillisecond);

// A full-size log in a shown window, and the entry row filled for one more
// contact; every iteration logs it and then takes it off again, file
// included, while the timing is paused.
struct MainsSetup {
    MainsSetup()
        : log(bench::writeLog(fx, logbook::kMaxContacts - 1))
    {
        form.show();
        form.mnuopen2();
    }
    void refill()
    {
        QFile::resize(fx.path("log.txt"), log.size());
        logbook::ContactLog& l = logbook::contactLog();
        l.QSOCount = logbook::kMaxContacts - 1;
        form.recentContacts().ListContacts();
        form.control<QLineEdit>("txtNum")->setText("123");
        form.control<QLineEdit>("txtPre")->setText("A");
        form.control<QLineEdit>("txtCall")->setText("K1NEW");
        form.control<QLineEdit>("txtCK")->setText("85");
        form.control<QLineEdit>("txtSec")->setText("MDC");
        // The window shows the log as it now stands and the row as typed,
        // painted, as it does when the operator presses Enter.
        QCoreApplication::processEvents();
    }

    testing::LogFixture fx;
    const QByteArray log;
    mainwin::Form1 form;
};

void BM_MainsOn10999(benchmark::State& state)
{
    MainsSetup m;
    for (auto _ : state) {
        state.PauseTiming();
        m.refill();
        state.ResumeTiming();
        m.form.Mains();
    }
}
BENCHMARK(BM_MainsOn10999)->Unit(benchmark::kMillisecond);

// Where the time of one logged contact goes: the whole of Mains runs every
// iteration, and "repaints" reports only the time spent in the event loop
// that paints what the contact changed; "rest" is the whole less that.
enum class MainsPart { repaints, rest };

using Clock = std::chrono::steady_clock;

// A part of a few microseconds would otherwise run Mains for minutes before
// its own time added up to the benchmark's minimum.
constexpr int kPartIterations = 300;

void BM_MainsPartOn10999(benchmark::State& state, MainsPart part)
{
    MainsSetup m;
    Clock::duration painting {};
    platform::setDoEventsHook([&painting] {
        const auto start = Clock::now();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        painting += Clock::now() - start;
    });

    for (auto _ : state) {
        m.refill();
        painting = {};
        const auto start = Clock::now();
        m.form.Mains();
        const auto whole = Clock::now() - start;
        const Clock::duration reported = part == MainsPart::repaints ? painting : whole - painting;
        state.SetIterationTime(std::chrono::duration<double>(reported).count());
    }
    platform::setDoEventsHook({});
}
#define MAINS_PART(part)                                                                                     \
    BENCHMARK_CAPTURE(BM_MainsPartOn10999, part, MainsPart::part)                                            \
        ->UseManualTime()                                                                                    \
        ->Iterations(kPartIterations)                                                                        \
        ->Unit(benchmark::kMicrosecond)
MAINS_PART(repaints);
MAINS_PART(rest);

// The steps of Mains on their own, on the same full-size log: the dupe check
// of a new call, the refill of the last 20 contacts, and the rates.
void BM_DupcheckOn10999(benchmark::State& state)
{
    MainsSetup m;
    m.refill();
    for (auto _ : state)
        m.form.dupeCheck().dupcheck();
}
BENCHMARK(BM_DupcheckOn10999)->Unit(benchmark::kMicrosecond);

void BM_ListContactsLast20On10999(benchmark::State& state)
{
    MainsSetup m;
    for (auto _ : state)
        m.form.recentContacts().ListContacts();
}
BENCHMARK(BM_ListContactsLast20On10999)->Unit(benchmark::kMicrosecond);

void BM_TimeStatsOn10999(benchmark::State& state)
{
    MainsSetup m;
    for (auto _ : state)
        logbook::TimeStats(m.form.view());
}
BENCHMARK(BM_TimeStatsOn10999)->Unit(benchmark::kMicrosecond);

// The rates just after the rows changed otherwise than by a contact added at
// the end (an edit, a delete, a reload): the times kept with the log are
// read afresh.
void BM_TimeStatsAfterChangeOn10999(benchmark::State& state)
{
    MainsSetup m;
    for (auto _ : state) {
        logbook::contactLog().rowsChanged();
        logbook::TimeStats(m.form.view());
    }
}
BENCHMARK(BM_TimeStatsAfterChangeOn10999)->Unit(benchmark::kMicrosecond);

// The part of "rest" that waits for the disk: one record appended to the
// 10999-contact "log.txt" and flushed.
void BM_AppendOneRecord(benchmark::State& state)
{
    testing::LogFixture fx;
    const QByteArray log = bench::writeLog(fx, logbook::kMaxContacts - 1);
    const QByteArray record = logbook::formatLogRecord(
        {"11000", "123", "A", "K1NEW", "85", "MDC", "2012/11/04", "01:30:15", "40", ""});
    for (auto _ : state) {
        if (!platform::appendLineAndSync(fx.path("log.txt"), record)) {
            state.SkipWithError("log.txt could not be written");
            break;
        }
        state.PauseTiming();
        QFile::resize(fx.path("log.txt"), log.size());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AppendOneRecord)->Unit(benchmark::kMicrosecond);

} // namespace
