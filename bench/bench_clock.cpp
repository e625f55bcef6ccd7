// How late the clock's sleep-until returns: 1000 waits of 10 to 60 ms, as a
// Morse element or a rig command gap is timed. The plain sleep is measured
// beside it to show what the spinning last millisecond buys.

#include "platform/clock.h"
#include "support.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <random>
#include <vector>

namespace {

constexpr int kWaits = 1000;

void report(benchmark::State& state, std::vector<double> lateUs)
{
    std::sort(lateUs.begin(), lateUs.end());
    const auto at = [&](double q) { return lateUs[std::size_t(q * double(lateUs.size() - 1))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = lateUs.back();
    state.counters["min_us"] = lateUs.front();
}

template<class Wait> void measure(benchmark::State& state, Wait wait)
{
    platform::Clock& clock = platform::clock();
    std::mt19937 lengths(7);
    std::uniform_int_distribution<int> ms(10, 60);
    std::vector<double> lateUs;
    for (auto _ : state) {
        lateUs.clear();
        for (int i = 0; i < kWaits; ++i) {
            const qint64 deadline = clock.tickUs() + ms(lengths) * 1000;
            wait(clock, deadline);
            lateUs.push_back(double(clock.tickUs() - deadline));
        }
    }
    report(state, std::move(lateUs));
}

void BM_SleepUntilOvershoot(benchmark::State& state)
{
    measure(state, [](platform::Clock& c, qint64 deadline) { c.sleepUntilUs(deadline); });
}
BENCHMARK(BM_SleepUntilOvershoot)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

void BM_PlainSleepOvershoot(benchmark::State& state)
{
    measure(
        state, [](platform::Clock& c, qint64 deadline) { c.sleepMs(int((deadline - c.tickUs()) / 1000)); });
}
BENCHMARK(BM_PlainSleepOvershoot)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

} // namespace
