// Loading a full 11000-contact log, split where the time goes: reading and
// checking "log.txt" into rows; the whole reload that rebuilds the counts,
// the section grid, the list and the rates from them, on a shown window; and
// the first load of a run, which has no old rows to let go. The reload on a
// window never shown is BM_LoadLog11000 in bench_logging.

#include "log/log_file.h"
#include "log/records.h"
#include "mainwin/form1.h"
#include "support.h"

#include <benchmark/benchmark.h>

namespace {

const QStringList kSections = {"CT", "EMA", "WCF", "GTA", "ct"};

void BM_ReadLogFile11000(benchmark::State& state)
{
    testing::LogFixture fx;
    bench::writeLog(fx, logbook::kMaxContacts, kSections);
    const QString path = logbook::logFilePath();
    // As in the program, the rows read before are let go only once the new
    // ones stand: the heap then keeps the memory it has, as it does in a run.
    logbook::LogReadResult read;
    for (auto _ : state) {
        read = logbook::readLogFile(path);
        benchmark::DoNotOptimize(read.rows.data());
    }
}
BENCHMARK(BM_ReadLogFile11000)->Unit(benchmark::kMillisecond);

// The same read where every log holds serials sent that the run has not met
// before: the run keeps the texts of the logs it reads, up to a limit per
// column, and a reload of the log in use finds its texts kept. Here the
// first logs fill what is kept and the later ones are read past the limit,
// each serial made for its row: the cost of a column whose texts are new.
void BM_ReadLogFileOfNewTexts11000(benchmark::State& state)
{
    testing::LogFixture fx;
    constexpr int kLogs = 8;
    QStringList paths;
    for (int n = 0; n < kLogs; ++n) {
        const QString name = QStringLiteral("log%1.txt").arg(n);
        fx.writeFile(name, testing::makeLog(logbook::kMaxContacts, kSections, 1 + n * logbook::kMaxContacts));
        paths << fx.path(name);
    }
    logbook::LogReadResult read;
    int n = 0;
    for (auto _ : state) {
        read = logbook::readLogFile(paths[n++ % kLogs]);
        benchmark::DoNotOptimize(read.rows.data());
    }
}
BENCHMARK(BM_ReadLogFileOfNewTexts11000)->Unit(benchmark::kMillisecond);

// A full log in the working folder and the main window shown, so that the
// grid's colours and the list's rows reach real widgets.
struct ShownWindow {
    ShownWindow()
    {
        bench::writeLog(fx, logbook::kMaxContacts, kSections);
        form.show();
    }
    testing::LogFixture fx;
    mainwin::Form1 form;
};

// The reload after an edit, a delete or a restore.
void BM_ReloadShown11000(benchmark::State& state)
{
    ShownWindow w;
    for (auto _ : state)
        w.form.mnuopen2();
    benchmark::DoNotOptimize(logbook::contactLog().QSOCount);
}
BENCHMARK(BM_ReloadShown11000)->Unit(benchmark::kMillisecond);

// The load at start-up: the log in memory is still empty, so no old rows
// are let go.
void BM_FirstLoadShown11000(benchmark::State& state)
{
    ShownWindow w;
    for (auto _ : state) {
        state.PauseTiming();
        logbook::contactLog() = logbook::ContactLog {};
        state.ResumeTiming();
        w.form.mnuopen2();
    }
    benchmark::DoNotOptimize(logbook::contactLog().QSOCount);
}
BENCHMARK(BM_FirstLoadShown11000)->Unit(benchmark::kMillisecond);

} // namespace
