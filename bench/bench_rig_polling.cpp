// A key typed in the call field while the rig window polls a rig that never
// answers, at the fastest rate, against the same key with no rig: the poll
// ticks run between the keys on the one thread, and must not slow them.

#include "log/records.h"
#include "mainwin/form1.h"
#include "rig/rig_windows.h"
#include "support.h"
#include "support/fake_rig.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <benchmark/benchmark.h>

namespace {

// Each iteration is one key into the call field and one pass of the event
// loop, in which any poll tick that is due runs.
void BM_CallFieldKeystrokeWhilePolling(benchmark::State& state, bool polling)
{
    testing::LogFixture fx;
    bench::writeLog(fx);
    logbook::opTimeState().TimeOn = 1;
    testing::FakeRig rig(testing::FakeRig::Family::Silent, 5);
    mainwin::Form1 form;
    form.show();
    if (!QTest::qWaitForWindowActive(&form)) {
        state.SkipWithError("the window did not become active");
        return;
    }
    form.mnuopen2();
    auto* rigWindow = qobject_cast<rig::RigControlfrm*>(form.loadWindow(QStringLiteral("RigControlfrm")));
    if (polling) {
        auto* list = rigWindow->findChild<QListWidget*>(QStringLiteral("List1"));
        list->setCurrentItem(list->findItems(QStringLiteral("Kenwood"), Qt::MatchExactly).value(0));
        rigWindow->findChild<QRadioButton*>(QStringLiteral("optComm_4"))->click();
        rigWindow->findChild<QRadioButton*>(QStringLiteral("optPollFast"))->click();
        rigWindow->Command1_Click();
        if (!rigWindow->polling()) {
            state.SkipWithError("the rig is not being polled");
            return;
        }
    }
    form.activateWindow();
    auto* call = form.control<QLineEdit>("txtCall");
    auto* dialog = form.control<QLabel>("lblDialog");
    call->setFocus();
    call->setText(QStringLiteral("K1"));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("A"));
    for (auto _ : state) {
        QApplication::sendEvent(call, &press);
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (call->text() != QStringLiteral("K1A") || dialog->text() != QStringLiteral(" ")) {
            state.SkipWithError("the key did not reach the call field");
            break;
        }
        call->setText(QStringLiteral("K1"));
        dialog->setText(QStringLiteral("-"));
        state.ResumeTiming();
    }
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

} // namespace
