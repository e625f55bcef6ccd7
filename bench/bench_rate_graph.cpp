// The rate graph of a full log: 11000 contacts over 24 hours, in runs of
// busy and quiet spells on four bands. The columns alone, the whole drawing
// as the window's load and the background switch do it, and the drawing
// with the window's repaint that shows it.

#include "log/records.h"
#include "mainwin/form1.h"
#include "reports/graph_qso.h"
#include "reports/rate_graph.h"
#include "support.h"

#include <QApplication>
#include <QLabel>
#include <benchmark/benchmark.h>

namespace {

// Gaps of 2 to 14 s between contacts, shorter in the busy hours, with a
// few long breaks: about a day from the first contact to the last.
logbook::ContactLog fullDay()
{
    QList<qint64> seconds;
    QStringList bands;
    const QStringList bandCycle = {"20", "40", "80", "15"};
    qint64 t = 0;
    quint32 seed = 12345;
    for (int i = 0; i < logbook::kMaxContacts; ++i) {
        seed = seed * 1103515245u + 12345u;
        const qint64 hour = t / 3600;
        const qint64 gap = (hour % 6 < 3 ? 2 : 6) + qint64((seed >> 16) % 7);
        t += (i % 1500 == 1499) ? 1800 : gap;
        seconds << t;
        bands << bandCycle[int(hour / 5) % bandCycle.size()];
    }
    return testing::timedLog(seconds, bands);
}

struct FullGraph {
    FullGraph()
    {
        logbook::contactLog() = fullDay();
        graph = new reports::GraphQSO(form);
    }
    ~FullGraph() { delete graph; }
    testing::LogFixture fx;
    mainwin::Form1 form;
    reports::GraphQSO* graph = nullptr;
};

void BM_RateColumns11000(benchmark::State& state)
{
    const logbook::ContactLog log = fullDay();
    std::array<QColor, reports::kRateBands> colors;
    colors.fill(Qt::green);
    for (auto _ : state) {
        const reports::RateColumns g = reports::rateColumns(log, colors, Qt::black);
        benchmark::DoNotOptimize(g.max);
    }
}
BENCHMARK(BM_RateColumns11000)->Unit(benchmark::kMillisecond);

void BM_DrawRateGraph11000(benchmark::State& state)
{
    FullGraph f;
    // A log the graph could not place would measure nothing.
    if (f.graph->findChild<QLabel*>("lblY_16")->text() == "0")
        state.SkipWithError("no graph drawn");
    for (auto _ : state)
        f.graph->DrawRateGraph();
}
BENCHMARK(BM_DrawRateGraph11000)->Unit(benchmark::kMillisecond);

void BM_DrawRateGraph11000Shown(benchmark::State& state)
{
    FullGraph f;
    f.graph->show();
    QApplication::processEvents();
    for (auto _ : state) {
        f.graph->DrawRateGraph();
        f.graph->repaint();
    }
}
BENCHMARK(BM_DrawRateGraph11000Shown)->Unit(benchmark::kMillisecond);

} // namespace
