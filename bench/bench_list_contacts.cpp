// Refilling the recent-contacts list with all 11000 contacts of a full log
// shown, as after every logged contact in all mode: the refill alone, and
// the refill with the window's repaint that follows it.

#include "log/recent_contacts.h"
#include "log/records.h"
#include "mainwin/form1.h"
#include "support.h"

#include <QApplication>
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
    auto* list = f.form.control<QTreeView>("ListView1");
    for (auto _ : state) {
        f.form.recentContacts().ListContacts();
        list->viewport()->repaint();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ListContactsAll11000Shown)->Unit(benchmark::kMillisecond);

// The same at several log sizes: the time should grow with the count and no
// faster.
void BM_ListContactsAllShown(benchmark::State& state)
{
    FullList f(int(state.range(0)));
    auto* list = f.form.control<QTreeView>("ListView1");
    for (auto _ : state) {
        f.form.recentContacts().ListContacts();
        list->viewport()->repaint();
        QApplication::processEvents();
    }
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
