// Loading an 11000-contact log, and logging one contact on a full-size log,
// the append and its flush to disk included.

#include "log/log_file.h"
#include "log/records.h"
#include "mainwin/form1.h"
#include "support.h"

#include <QFile>
#include <QLineEdit>
#include <benchmark/benchmark.h>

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

void BM_MainsOn10999(benchmark::State& state)
{
    testing::LogFixture fx;
    const QByteArray log = bench::writeLog(fx, logbook::kMaxContacts - 1);
    mainwin::Form1 form;
    form.show();
    form.mnuopen2();
    auto* num = form.control<QLineEdit>("txtNum");
    auto* pre = form.control<QLineEdit>("txtPre");
    auto* call = form.control<QLineEdit>("txtCall");
    auto* ck = form.control<QLineEdit>("txtCK");
    auto* sec = form.control<QLineEdit>("txtSec");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::resize(fx.path("log.txt"), log.size());
        logbook::contactLog().QSOCount = logbook::kMaxContacts - 1;
        num->setText("123");
        pre->setText("A");
        call->setText("K1NEW");
        ck->setText("85");
        sec->setText("MDC");
        state.ResumeTiming();
        form.Mains();
    }
}
BENCHMARK(BM_MainsOn10999)->Unit(benchmark::kMillisecond);

} // namespace
