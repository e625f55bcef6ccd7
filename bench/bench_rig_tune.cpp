// How long the window thread stands still while the rig is tuned: a spot
// clicked on the section grid and a frequency typed into the tuning window
// (Ctrl+G) with Enter, for a Kenwood, an Elecraft (pauses of 205 and then
// 1000 ms), an Icom on CI-V, each a fake rig on a pseudo-terminal, and for a
// port whose output never drains (a rig with handshaking switched off). A
// 1 ms timer on the window's thread notes the longest gap between its runs
// from the click to the end of the change (the poll running again); a gap
// that long is what the operator sees as a window that does not answer.
// The band buttons of the tuning window, alternating between 15 and 20 m,
// each followed at once by its CW button, move the band and the next
// contact's frequency at the click (the band saved in "nspref.txt") and send
// the mode after the frequency.

#include "log/records.h"
#include "log/section_grid.h"
#include "mainwin/form1.h"
#include "platform/clock.h"
#include "platform/timer.h"
#include "rig/rig_poller.h"
#include "rig/rig_tune_window.h"
#include "rig/rig_windows.h"
#include "spots/spot_line.h"
#include "spots/spot_table.h"
#include "spots/spots.h"
#include "support.h"
#include "support/fake_rig.h"
#include "support/port_fakes.h"
#include "support/rig_fixture.h"
#include "support/spot_lines.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>
#include <optional>

namespace {

enum class Rig { Kenwood, Elecraft, Icom, NeverDrains };
enum class Action { SpotClick, CtrlG, BandThenMode };

// A change that has not ended by then is a fault of the program, not a
// figure: the slowest, a port that never drains, took about 9 s.
constexpr int kGiveUpMs = 30000;

QString typeName(Rig rig)
{
    switch (rig) {
    case Rig::Kenwood:
        return QStringLiteral("Kenwood");
    case Rig::Elecraft:
        return QStringLiteral("Elecraft");
    case Rig::Icom:
        return QStringLiteral("Icom");
    case Rig::NeverDrains:
        return QStringLiteral("Kenwood");
    }
    return {};
}

// The longest time the window's thread spends away from its event loop
// while `act` runs and until `done` holds: the gaps between the runs of a
// 1 ms timer, the time inside `act` counted as one gap.
struct Stall {
    double longestMs = 0;
    // The most processor time the thread itself used between two runs: a
    // long gap with little of it is the machine's doing (another program
    // ran), not the program's.
    double busiestMs = 0;
    double actMs = 0; // inside the click or key itself
    double totalMs = 0;
    bool ended = false;
};

qint64 threadCpuNs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

Stall measureStall(const std::function<void()>& act, const std::function<bool()>& done)
{
    Stall s;
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 lastCpu = threadCpuNs();
    QEventLoop loop;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        const qint64 cpu = threadCpuNs();
        s.longestMs = std::max(s.longestMs, (now - last) / 1e6);
        s.busiestMs = std::max(s.busiestMs, (cpu - lastCpu) / 1e6);
        last = now;
        lastCpu = cpu;
        if (done()) {
            s.ended = true;
            loop.quit();
        } else if (now / 1000000 > kGiveUpMs) {
            loop.quit();
        }
    });
    tick.start();
    const qint64 before = clock.nsecsElapsed();
    act();
    s.actMs = (clock.nsecsElapsed() - before) / 1e6;
    // The time inside the action is a gap of its own, even when no tick
    // comes due after it before the change is done.
    s.longestMs = std::max(s.longestMs, (clock.nsecsElapsed() - last) / 1e6);
    s.busiestMs = std::max(s.busiestMs, (threadCpuNs() - lastCpu) / 1e6);
    loop.exec();
    s.totalMs = clock.nsecsElapsed() / 1e6;
    return s;
}

void BM_TuneStall(benchmark::State& state, Rig rig, Action action)
{
    testing::LogFixture fx;
    // The rig's pauses and drains take the time they take in the program.
    platform::setClock(nullptr);
    logbook::opTimeState().TimeOn = 1;
    std::optional<testing::FakeRig> fakeRig;
    std::optional<testing::FakeSerialPorts> fakePorts;
    if (rig == Rig::NeverDrains)
        fakePorts.emplace();
    else
        fakeRig.emplace(
            rig == Rig::Icom ? testing::FakeRig::Family::Icom : testing::FakeRig::Family::Kenwood, 5);
    std::unique_ptr<mainwin::Form1> form;
    rig::RigControlfrm* rigWindow = testing::startPolling(form, typeName(rig));
    if (!rigWindow || !rigWindow->polling()) {
        state.SkipWithError("the rig is not polled");
        return;
    }
    if (fakeRig)
        fakeRig->answerInBackground();
    if (fakePorts) {
        testing::FakeSerialPort* port = fakePorts->holding(5);
        if (!port) {
            state.SkipWithError("no rig port");
            return;
        }
        port->pending = 1; // bytes that never go
    }
    auto* poll = rigWindow->poller().findChild<platform::Timer*>(QStringLiteral("tmrGetData"));
    // The change is over once the poll runs again.
    const auto changed = [poll] { return poll->isEnabled(); };

    std::unique_ptr<rig::frmRigTune> tuneWindow;
    QLabel* grid = nullptr;
    if (action != Action::SpotClick) {
        tuneWindow = std::make_unique<rig::frmRigTune>(*form);
        tuneWindow->show();
        tuneWindow->activateWindow();
        if (!QTest::qWaitForWindowActive(tuneWindow.get())) {
            state.SkipWithError("the tuning window never got the keyboard");
            return;
        }
    } else {
        form->spots().BandMapSpots(spots::cutSpotLine(testing::clusterSpotLine(
            QStringLiteral("K3ABC"), QStringLiteral("3525.0"), QStringLiteral("CQ SS MDC"))));
        form->spots().BandMapSpots(spots::cutSpotLine(testing::clusterSpotLine(
            QStringLiteral("K3XYZ"), QStringLiteral("3530.0"), QStringLiteral("CQ SS VA"))));
        grid = form->view().Label10[size_t(logbook::sectionIndexOf(QStringLiteral("MDC")))];
    }

    double longest = 0;
    double busiest = 0;
    double longestAct = 0;
    double total = 0;
    int n = 0;
    for (auto _ : state) {
        const bool even = n % 2 == 0;
        Stall s;
        // What the set-up of this round left to do (the box's new text and
        // focus painted, the last reading shown) is done before the clock
        // starts: QTest delivers a key by running every pending event, which
        // would count that painting as the key's.
        const auto settled = [] { QCoreApplication::processEvents(); };
        if (action == Action::CtrlG) {
            auto* box = tuneWindow->findChild<QLineEdit*>(QStringLiteral("txtFreq"));
            box->setText(even ? QStringLiteral("14.025") : QStringLiteral("14.03"));
            box->setFocus();
            settled();
            s = measureStall([&] { QTest::keyClick(tuneWindow->windowHandle(), Qt::Key_Return); }, changed);
        } else if (action == Action::BandThenMode) {
            auto* band = tuneWindow->findChild<QPushButton*>(
                even ? QStringLiteral("cmdBand_7") : QStringLiteral("cmdBand_5"));
            auto* cw = tuneWindow->findChild<QPushButton*>(QStringLiteral("cmdCW"));
            settled();
            s = measureStall(
                [&] {
                    QTest::mouseClick(band, Qt::LeftButton);
                    QTest::mouseClick(cw, Qt::LeftButton);
                },
                changed);
        } else {
            QLabel* label
                = even ? grid : form->view().Label10[size_t(logbook::sectionIndexOf(QStringLiteral("VA")))];
            settled();
            s = measureStall([&] { QTest::mouseClick(label, Qt::LeftButton); }, changed);
        }
        if (!s.ended) {
            state.SkipWithError("the change did not end");
            return;
        }
        longest = std::max(longest, s.longestMs);
        busiest = std::max(busiest, s.busiestMs);
        longestAct = std::max(longestAct, s.actMs);
        total += s.totalMs;
        ++n;
    }
    state.counters["longest_stall_ms"] = longest;
    state.counters["busiest_gap_cpu_ms"] = busiest;
    state.counters["click_ms"] = longestAct;
    state.counters["change_ms"] = n ? total / n : 0;
    state.counters["boxes"] = double(fx.prompts.records.size()) / std::max(n, 1);
}

// The same timer with nothing done for as long as the longest change: the
// gaps the machine itself makes (other programs, the scheduler), against
// which the figures above are read.
void BM_IdleStall(benchmark::State& state)
{
    testing::LogFixture fx;
    platform::setClock(nullptr);
    std::unique_ptr<mainwin::Form1> form;
    if (!testing::startPolling(form, QStringLiteral("None"))) {
        state.SkipWithError("no main window");
        return;
    }
    double longest = 0;
    double busiest = 0;
    for (auto _ : state) {
        QElapsedTimer waited;
        waited.start();
        const Stall s = measureStall([] {}, [&waited] { return waited.elapsed() >= 2000; });
        longest = std::max(longest, s.longestMs);
        busiest = std::max(busiest, s.busiestMs);
    }
    state.counters["longest_stall_ms"] = longest;
    state.counters["busiest_gap_cpu_ms"] = busiest;
}

double maxOf(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

#define TUNE_BENCH(name, rig, action)                                                                        \
    BENCHMARK_CAPTURE(BM_TuneStall, name, rig, action)                                                       \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->Iterations(3)                                                                                      \
        ->Repetitions(3)                                                                                     \
        ->ComputeStatistics("max", maxOf)                                                                    \
        ->UseRealTime()

BENCHMARK(BM_IdleStall)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3)
    ->ComputeStatistics("max", maxOf)
    ->UseRealTime();
TUNE_BENCH(spot_click_kenwood, Rig::Kenwood, Action::SpotClick);
TUNE_BENCH(spot_click_elecraft, Rig::Elecraft, Action::SpotClick);
TUNE_BENCH(spot_click_icom, Rig::Icom, Action::SpotClick);
TUNE_BENCH(spot_click_never_drains, Rig::NeverDrains, Action::SpotClick);
TUNE_BENCH(ctrl_g_kenwood, Rig::Kenwood, Action::CtrlG);
TUNE_BENCH(ctrl_g_elecraft, Rig::Elecraft, Action::CtrlG);
TUNE_BENCH(ctrl_g_icom, Rig::Icom, Action::CtrlG);
TUNE_BENCH(ctrl_g_never_drains, Rig::NeverDrains, Action::CtrlG);
TUNE_BENCH(band_then_cw_kenwood, Rig::Kenwood, Action::BandThenMode);
TUNE_BENCH(band_then_cw_elecraft, Rig::Elecraft, Action::BandThenMode);

} // namespace
