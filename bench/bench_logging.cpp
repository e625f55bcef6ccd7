// Loading an 11000-contact log, and logging one contact on a full-size log,
// the append and its flush to disk included.

#include "log/log_file.h"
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
#include <functional>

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
        form.control<QLineEdit>("txtNum")->setText("123");
        form.control<QLineEdit>("txtPre")->setText("A");
        form.control<QLineEdit>("txtCall")->setText("K1NEW");
        form.control<QLineEdit>("txtCK")->setText("85");
        form.control<QLineEdit>("txtSec")->setText("MDC");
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
// iteration, and the row reports only the time spent in one of its parts.
// "rest" is the whole less the four parts measured: the checks other than
// the dupe check, the append and its flush to disk, the section tally, the
// totals and the emptied entry row.
enum class MainsPart { dupcheck, ListContacts, repaints, TimeStats, rest };

using Clock = std::chrono::steady_clock;

// A part of a few microseconds would otherwise run Mains for minutes before
// its own time added up to the benchmark's minimum.
constexpr int kPartIterations = 300;

void BM_MainsPartOn10999(benchmark::State& state, MainsPart part)
{
    MainsSetup m;
    Clock::duration spent[int(MainsPart::rest)] {};
    auto timed = [&spent](MainsPart p, const std::function<void()>& inner) {
        return [&spent, p, inner] {
            const auto start = Clock::now();
            inner();
            spent[int(p)] += Clock::now() - start;
        };
    };
    logbook::Procedures& procs = m.form.procedures();
    procs.dupcheck = timed(MainsPart::dupcheck, procs.dupcheck);
    procs.ListContacts = timed(MainsPart::ListContacts, procs.ListContacts);
    procs.TimeStats = timed(MainsPart::TimeStats, procs.TimeStats);
    platform::setDoEventsHook(
        timed(MainsPart::repaints, [] { QCoreApplication::processEvents(QEventLoop::AllEvents); }));

    for (auto _ : state) {
        m.refill();
        for (auto& d : spent)
            d = {};
        const auto start = Clock::now();
        m.form.Mains();
        const auto whole = Clock::now() - start;
        Clock::duration reported {};
        if (part == MainsPart::rest) {
            reported = whole;
            for (const auto& d : spent)
                reported -= d;
        } else {
            reported = spent[int(part)];
        }
        state.SetIterationTime(std::chrono::duration<double>(reported).count());
    }
    platform::setDoEventsHook({});
}
#define MAINS_PART(part)                                                                                     \
    BENCHMARK_CAPTURE(BM_MainsPartOn10999, part, MainsPart::part)                                            \
        ->UseManualTime()                                                                                    \
        ->Iterations(kPartIterations)                                                                        \
        ->Unit(benchmark::kMicrosecond)
MAINS_PART(dupcheck);
MAINS_PART(ListContacts);
MAINS_PART(repaints);
MAINS_PART(TimeStats);
MAINS_PART(rest);

// The part of "rest" that waits for the disk: one record appended to the
// 10999-contact "log.txt" and flushed.
void BM_AppendOneRecord(benchmark::State& state)
{
    testing::LogFixture fx;
    const QByteArray log = bench::writeLog(fx, logbook::kMaxContacts - 1);
    const QByteArray record = logbook::formatLogRecord(
        {"11000", "123", "A", "K1NEW", "85", "MDC", "2012/11/04", "01:30:15", "40", ""});
    for (auto _ : state) {
        if (!platform::appendAndSync(fx.path("log.txt"), record)) {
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
