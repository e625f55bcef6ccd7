// Refilling the recent-contacts list with all 11000 contacts of a full log
// shown, as after every logged contact in all mode: the refill alone, and
// the refill with the paint of the list that follows it in the event loop,
// which is what the operator waits for.

#include "log/recent_contacts.h"
#include "log/records.h"
#include "mainwin/form1.h"
#include "support.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QTreeView>
#include <benchmark/benchmark.h>

namespace {

struct FullList {
    explicit FullList(int contacts = logbook::kMaxContacts)
    {
        bench::writeLog(fx, contacts);
        form.recentContacts().CreateListColumns();
        form.show();
        form.mnuopen2();
        form.control<QPushButton>("cmdList")->click(); // all contacts
        QApplication::processEvents();
    }
    testing::LogFixture fx;
    mainwin::Form1 form;
};

// Counts the paints of a widget.
class Paints : public QObject {
public:
    explicit Paints(QWidget* w)
        : widget_(w)
    {
        widget_->installEventFilter(this);
    }
    ~Paints() override { widget_->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && event->type() == QEvent::Paint)
            ++count;
        return false;
    }

private:
    QWidget* widget_;
};

// One refill and what the event loop then does until the list's rows are on
// the screen: the list lays its rows out and paints what it shows once, as
// after a logged contact. A paint forced on top of that would paint the list
// twice, which no use of the program does.
void refillShown(benchmark::State& state, FullList& f)
{
    constexpr int kMostTurns = 10;
    auto* list = f.form.control<QTreeView>("ListView1");
    Paints paints(list->viewport());
    for (auto _ : state) {
        const int before = paints.count;
        f.form.recentContacts().ListContacts();
        // The list lays out its rows on a zero timer and asks for its paint
        // then: two turns of the event loop.
        for (int turn = 0; turn < kMostTurns && paints.count == before; ++turn)
            QApplication::processEvents();
        if (paints.count == before) {
            state.SkipWithError("the list was not painted");
            break;
        }
    }
    state.counters["paints"] = benchmark::Counter(double(paints.count), benchmark::Counter::kAvgIterations);
}

void BM_ListContactsAll11000(benchmark::State& state)
{
    FullList f;
    for (auto _ : state)
        f.form.recentContacts().ListContacts();
    benchmark::DoNotOptimize(f.form.control<QTreeView>("ListView1")->model()->rowCount());
}
BENCHMARK(BM_ListContactsAll11000)->Unit(benchmark::kMillisecond);

void BM_ListContactsAll11000Shown(benchmark::State& state)
{
    FullList f;
    refillShown(state, f);
}
BENCHMARK(BM_ListContactsAll11000Shown)->Unit(benchmark::kMillisecond);

// The same at several log sizes: the time should grow with the count and no
// faster.
void BM_ListContactsAllShown(benchmark::State& state)
{
    FullList f(int(state.range(0)));
    refillShown(state, f);
}
BENCHMARK(BM_ListContactsAllShown)->Arg(1000)->Arg(3000)->Arg(11000)->Unit(benchmark::kMillisecond);

void BM_SortAll11000ByCall(benchmark::State& state)
{
    FullList f;
    for (auto _ : state) {
        f.form.recentContacts().ListView1_ColumnClick(5);
        state.PauseTiming();
        f.form.recentContacts().ListContacts();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SortAll11000ByCall)->Unit(benchmark::kMillisecond);

} // namespace
