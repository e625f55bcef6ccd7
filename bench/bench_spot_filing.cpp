// Filing spots into the main window's views, as a cluster delivers them:
// one spot line per read with the band map shown and with the spot list
// shown, a backlog of 10000 spots in one read with the band map shown, and
// what the spotting window's receive view costs per read with nothing and
// with 10000 characters already shown. The program's own clock is used, so
// that the local-time arithmetic costs what it costs in the program.
//
// After each read the event loop runs until it is idle, so that the work the
// read left for it is in the figure: the redraws of the maps and of the
// receive view, which wait until the read has been handled. Where the
// argument "painted" is 1, the toolkit's painting of what changed is in the
// figure too; where it is 0, the windows do not paint (their updates are
// turned off), which leaves what the program itself does for a spot.
//
// The spot list takes the rows of spots that come less than 50 ms apart in
// one insertion, by a timer that runs out within the timed reads: the
// figure of back-to-back spots holds that insertion, shared by the spots of
// those 50 ms. BM_OneSpotFiledSpotListShownAlone puts each spot's row into
// the list at once, as for a spot after a quiet spell.

#include "log/recent_contacts.h"
#include "log/records.h"
#include "mainwin/child_windows.h"
#include "mainwin/form1.h"
#include "platform/clock.h"
#include "spots/packet_spot_window.h"
#include "spots/receive_text.h"
#include "spots/spot_table.h"
#include "spots/spots.h"
#include "support.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QTreeView>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

// A spot line of a standard cluster, spot n of a run: calls of several
// widths, all on 20 m, so that every label has its place on the band map,
// at frequencies spread over the band as a cluster's are.
QByteArray spotLine(int n)
{
    const quint32 spread = (quint32(n) * 2654435761u) >> 8;
    const QString call = QStringLiteral("K%1Z%2%3")
                             .arg(n % 10)
                             .arg(QChar(u'A' + n % 26))
                             .arg(QString::number(n / 26).left(3));
    const QString khz = QString::number(14000.5 + (spread % 3490) * 0.1, 'f', 1);
    const QString line = QStringLiteral("DX de W3LPL:").leftJustified(15) + khz.rightJustified(9)
        + QStringLiteral("  ") + call.leftJustified(13) + QStringLiteral("CQ SS %1").arg(n).leftJustified(30)
        + QStringLiteral(" 1234Z FN20\r\n");
    return line.toLatin1();
}

std::vector<QByteArray> spotLines(int count)
{
    std::vector<QByteArray> lines;
    lines.reserve(size_t(count));
    for (int n = 0; n < count; ++n)
        lines.push_back(spotLine(n));
    return lines;
}

// The main window with its spot area laid out as the spotting window's Done
// lays it out, the spotting window hidden (as after Done), the spot table
// full, and the program's clock.
class Station {
public:
    explicit Station(bool bandMap)
    {
        platform::setClock(nullptr);
        logbook::bandState().CurBand = QStringLiteral("20");
        form.recentContacts().CreateListColumns();
        form.show();
        window = form.childWindows().packetSpot();
        window->hide();
        form.spots().calls().PacketResize(QStringLiteral("Telnet"), !bandMap);
        QCoreApplication::processEvents();
        for (int n = 0; n < spots::kSpotSlots; ++n)
            read(spotLine(100000 + n));
    }
    ~Station() { platform::setClock(&fx.clock); }
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    void read(const QByteArray& bytes)
    {
        window->reception().takeTncBytes(bytes);
        QCoreApplication::processEvents();
    }
    // Painting on or off in both windows.
    void paint(bool on)
    {
        form.setUpdatesEnabled(on);
        window->setUpdatesEnabled(on);
        QCoreApplication::processEvents();
    }

    testing::LogFixture fx;
    mainwin::Form1 form;
    spots::PacketSpotfrm* window = nullptr;
};

void fileOneSpotPerRead(benchmark::State& state, bool bandMap, bool neededMarked = false, bool alone = false)
{
    const bool painted = state.range(0) != 0;

    Station s(bandMap);
    if (neededMarked) {
        QAction* item = s.form.findChild<QAction*>(QStringLiteral("mnuDXSpotsColor"));
        if (!item) {
            state.SkipWithError("no item for the needed-spot marking");
            return;
        }
        item->setChecked(true);
    }
    if (bandMap != s.form.spots().bandMapShown()) {
        state.SkipWithError("the spot area is not the one asked for");
        return;
    }
    // Enough different lines that none is still in the receive window when
    // it comes round again.
    const std::vector<QByteArray> lines = spotLines(4000);
    s.paint(painted);
    size_t n = 0;
    for (auto _ : state) {
        s.read(lines[n]);
        if (alone) {
            s.form.spots().showWaitingSpotRows();
            QCoreApplication::processEvents();
        }
        n = (n + 1) % lines.size();
    }
    s.paint(true);
    benchmark::DoNotOptimize(spots::spotTable().SpotFreq[spots::kNewestSlot]);
    state.counters["spots"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_OneSpotFiledBandMapShown(benchmark::State& state)
{
    fileOneSpotPerRead(state, true);
}
BENCHMARK(BM_OneSpotFiledBandMapShown)->ArgName("painted")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_OneSpotFiledSpotListShown(benchmark::State& state)
{
    fileOneSpotPerRead(state, false);
}
BENCHMARK(BM_OneSpotFiledSpotListShown)->ArgName("painted")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_OneSpotFiledSpotListShownAlone(benchmark::State& state)
{
    fileOneSpotPerRead(state, false, false, true);
}
BENCHMARK(BM_OneSpotFiledSpotListShownAlone)
    ->ArgName("painted")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

// The same with "Color Needed DX Spots Green" ticked: every spot has the
// section grid marked afresh, all 83 sections still to be worked.
void BM_OneSpotFiledSpotListShownNeededMarked(benchmark::State& state)
{
    fileOneSpotPerRead(state, false, true);
}
BENCHMARK(BM_OneSpotFiledSpotListShownNeededMarked)
    ->ArgName("painted")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

void BM_10000SpotsOneReadBandMapShown(benchmark::State& state)
{
    Station s(true);
    QByteArray backlog;
    for (int n = 0; n < 10000; ++n)
        backlog += spotLine(n);
    for (auto _ : state) {
        state.PauseTiming();
        s.window->receiveText().replace({});
        s.window->reception().resetTNCBuffer();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        s.read(backlog);
    }
    benchmark::DoNotOptimize(spots::spotTable().SpotFreq[spots::kNewestSlot]);
    state.counters["spots"]
        = benchmark::Counter(10000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_10000SpotsOneReadBandMapShown)->Unit(benchmark::kMillisecond);

// A read of one cluster line into the receive window, as the links append
// and trim it, the spotting window shown. With "shown" 0 the text is
// emptied before each read (outside the timing); with 10000 the reads go on
// one after another at the limit, where the trim keeps between 9000 and
// 10000 characters.
void BM_ReceiveViewRead(benchmark::State& state)
{
    Station s(false);
    s.window->show();
    const bool empty = state.range(0) == 0;
    const QString line
        = QStringLiteral("W3LPL de K1TTT 14-Nov 2130Z  SS CW tonight, QRV 40 and 20  <K1TTT>\r\n");
    s.window->receiveText().replace({});
    while (!empty && s.window->receiveText().length() < 9500) {
        s.window->appendReceived(line);
        s.window->TrimReceiveWindow();
    }
    s.paint(state.range(1) != 0);
    for (auto _ : state) {
        if (empty) {
            state.PauseTiming();
            s.window->receiveText().replace({});
            QCoreApplication::processEvents();
            state.ResumeTiming();
        }
        s.window->appendReceived(line);
        s.window->TrimReceiveWindow();
        QCoreApplication::processEvents();
    }
    s.paint(true);
    state.counters["shown"] = double(s.window->receiveText().length());
}
BENCHMARK(BM_ReceiveViewRead)
    ->ArgNames({"shown", "painted"})
    ->ArgsProduct({{0, 10000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// The same reads at the limit with the spotting window hidden, as after its
// Done: the text keeps its rules, the box waits.
void BM_ReceiveViewReadHidden(benchmark::State& state)
{
    Station s(false);
    const QString line
        = QStringLiteral("W3LPL de K1TTT 14-Nov 2130Z  SS CW tonight, QRV 40 and 20  <K1TTT>\r\n");
    while (s.window->receiveText().length() < 9500) {
        s.window->appendReceived(line);
        s.window->TrimReceiveWindow();
    }
    QCoreApplication::processEvents();
    for (auto _ : state) {
        s.window->appendReceived(line);
        s.window->TrimReceiveWindow();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_ReceiveViewReadHidden)->Unit(benchmark::kMicrosecond);

} // namespace
