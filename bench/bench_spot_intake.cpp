// A cluster's backlog of 10000 spot lines arriving from the TNC in one read:
// cut into lines, shown in the receive window, filed in the spot table and
// listed at the top of the spot list, which is on show; then the windows
// draw what changed.

#include "log/recent_contacts.h"
#include "mainwin/child_windows.h"
#include "mainwin/form1.h"
#include "spots/packet_spot_window.h"
#include "spots/spot_table.h"
#include "support.h"
#include "support/spot_lines.h"

#include <QCoreApplication>
#include <QTreeView>
#include <benchmark/benchmark.h>

namespace {

QByteArray spotLines(int count)
{
    QByteArray out;
    for (int n = 0; n < count; ++n) {
        const QString call = QString("K%1Z%2").arg(n % 10).arg(char('A' + n % 26)) + QString::number(n / 26);
        const QString khz = QString::number(14000 + (n % 3500) * 0.1, 'f', 1);
        out += (QString("DX de W3LPL:").leftJustified(15) + khz.rightJustified(9) + "  "
            + call.leftJustified(13) + QString("CQ SS %1").arg(n).leftJustified(30) + " 1234Z FN20\r\n")
                   .toLatin1();
    }
    return out;
}

void BM_SpotLines10000(benchmark::State& state)
{
    testing::LogFixture fx;
    mainwin::Form1 form;
    form.recentContacts().CreateListColumns();
    form.show();
    form.control<QTreeView>("txtDX")->show();
    spots::PacketSpotfrm* window = form.childWindows().packetSpot();
    window->show();
    QCoreApplication::processEvents();
    const QByteArray backlog = spotLines(10000);
    for (auto _ : state) {
        state.PauseTiming();
        window->receiveText().replace({});
        window->reception().resetTNCBuffer();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        window->reception().takeTncBytes(backlog);
        QCoreApplication::processEvents();
    }
    benchmark::DoNotOptimize(spots::spotTable().SpotFreq[spots::kNewestSlot]);
    state.counters["lines"]
        = benchmark::Counter(10000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SpotLines10000)->Unit(benchmark::kMillisecond);

} // namespace
