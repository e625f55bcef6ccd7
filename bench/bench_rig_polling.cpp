// A key typed in the call field while the rig window polls a rig that never
// answers, at the fastest rate, against the same key with no rig: the poll
// ticks run between the keys on the one thread, and must not slow them.

#include "log/records.h"
#include "mainwin/form1.h"
#include "platform/timer.h"
#include "rig/rig_poller.h"
#include "rig/rig_windows.h"
#include "support.h"
#include "support/fake_rig.h"
#include "support/rig_fixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <benchmark/benchmark.h>

namespace {

// Each iteration is one key into the call field and one pass of the event
// loop, in which any poll tick that has come due runs.
void BM_CallFieldKeystrokeWhilePolling(benchmark::State& state, bool polling)
{
    testing::LogFixture fx;
    bench::writeLog(fx);
    logbook::opTimeState().TimeOn = 1;
    testing::FakeRig rig(testing::FakeRig::Family::Silent, 5);
    std::unique_ptr<mainwin::Form1> form;
    rig::RigControlfrm* rigWindow = testing::startPolling(
        form, polling ? QStringLiteral("Kenwood") : QStringLiteral("None"), QStringLiteral("optPollFast"));
    if (!rigWindow || rigWindow->polling() != polling) {
        state.SkipWithError("the rig is not polled as asked");
        return;
    }
    // The silent rig is reported on the message line once it counts as
    // lost: that happens before the keys, which clear the line each time.
    while (polling && rigWindow->poller().answering())
        rigWindow->poller().tmrGetData_Timer();
    form->activateWindow();
    // The poll ticks that ran among the keys, to show that they did.
    int ticks = 0;
    if (auto* timer = rigWindow->poller().findChild<platform::Timer*>(QStringLiteral("tmrGetData")))
        QObject::connect(timer, &platform::Timer::timeout, [&ticks] { ++ticks; });
    bench::timeCallFieldKeystroke(state, *form, [] { QCoreApplication::processEvents(); });
    state.counters["poll_ticks"] = ticks;
    if (polling
        && rigWindow->findChild<QLabel*>(QStringLiteral("lblFreq"))->text() != QStringLiteral("No Response"))
        state.SkipWithError("the silent rig was not polled");
}
BENCHMARK_CAPTURE(BM_CallFieldKeystrokeWhilePolling, idle, false)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_CallFieldKeystrokeWhilePolling, polling_silent_rig_100ms, true)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(3)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// One poll tick on its own, send and receive ticks in turn, against a rig
// that never answers: what a key can at most wait for when a tick comes
// first.
void BM_PollTickSilentRig(benchmark::State& state)
{
    testing::LogFixture fx;
    testing::FakeRig rig(testing::FakeRig::Family::Silent, 5);
    std::unique_ptr<mainwin::Form1> form;
    rig::RigControlfrm* rigWindow = testing::startPolling(form, QStringLiteral("Kenwood"));
    if (!rigWindow || !rigWindow->polling()) {
        state.SkipWithError("the rig is not polled");
        return;
    }
    for (auto _ : state)
        rigWindow->poller().tmrGetData_Timer();
}
BENCHMARK(BM_PollTickSilentRig)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

} // namespace
