// One key typed in the call field against a full log of 11000 contacts: the
// partial-call list is made again on every key.

#include "log/dupe_check.h"
#include "log/records.h"
#include "mainwin/form1.h"
#include "support.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

// The log's calls are W0ZZ to W10999ZZ. "K1A" matches none; "W1" matches
// hundreds, and the list stops at its limit.
void BM_PartialCheckKey(benchmark::State& state, const char* inField, int key)
{
    testing::LogFixture fx;
    bench::writeLog(fx);
    logbook::opTimeState().TimeOn = 1;
    mainwin::Form1 form;
    form.mnuopen2();
    form.control<QLineEdit>("txtCall")->setText(QString::fromLatin1(inField));
    for (auto _ : state)
        form.dupeCheck().PartialCheck(key);
}
BENCHMARK_CAPTURE(BM_PartialCheckKey, no_match_full_scan, "K1", 'A')
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_PartialCheckKey, many_matches_list_limit, "W", '1')
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The first key after the log was loaded, edited or cut: the index of the
// calls is built from the whole log before the look-up.
void BM_PartialCheckFirstKeyAfterReload(benchmark::State& state)
{
    testing::LogFixture fx;
    bench::writeLog(fx);
    logbook::opTimeState().TimeOn = 1;
    mainwin::Form1 form;
    form.mnuopen2();
    form.control<QLineEdit>("txtCall")->setText(QStringLiteral("K1"));
    for (auto _ : state) {
        state.PauseTiming();
        logbook::contactLog().rowsChanged();
        state.ResumeTiming();
        form.dupeCheck().PartialCheck('A');
    }
}
BENCHMARK(BM_PartialCheckFirstKeyAfterReload)->Unit(benchmark::kMicrosecond);

// The same key typed into the shown window: the key preview, the call
// field's handler with its partial-call update, and the field's insertion.
void BM_CallFieldKeystroke(benchmark::State& state)
{
    testing::LogFixture fx;
    bench::writeLog(fx);
    logbook::opTimeState().TimeOn = 1;
    mainwin::Form1 form;
    form.show();
    if (!QTest::qWaitForWindowActive(&form)) {
        state.SkipWithError("the window did not become active");
        return;
    }
    form.mnuopen2();
    bench::timeCallFieldKeystroke(state, form);
}
BENCHMARK(BM_CallFieldKeystroke)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
