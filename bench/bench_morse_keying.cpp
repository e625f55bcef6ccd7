// How true the keyed Morse runs: "PARIS " ten times at 20, 30 and 40 WPM,
// handed to the keying thread as the program hands it a message, on a line that stamps every
// change with the monotonic clock. With a word space of -4 the word is the
// standard 50 units, so the message should last 500 units. Reported: the
// whole message's error against that, and the worst error of one element
// (a stretch of key down or key up) against its units. The Timer method is
// the one that counts; Sleep and Loop are measured beside it.

#include "keying/cw_settings.h"
#include "keying/line_sender.h"
#include "keying/morse_code.h"
#include "platform/clock.h"
#include "platform/keying_line.h"
#include "support.h"

#include <QString>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

namespace {

const QString kWord = QStringLiteral("PARIS ");
constexpr int kWords = 10;
constexpr int kUnitsPerWord = 50;

class StampingLine final : public platform::KeyingLine {
public:
    struct Change {
        qint64 us;
        bool down;
    };
    std::vector<Change> changes;
    bool setKeyDown(bool down) override
    {
        changes.push_back({platform::clock().tickUs(), down});
        return true;
    }
};

// The message's elements as runs of key down or up, in units.
std::vector<std::pair<bool, int>> expectedRuns(const QString& message, double wordSpace)
{
    QByteArray digits;
    for (QChar ch : message) {
        if (ch == QLatin1Char(' '))
            digits += QByteArray(int(keying::wordSpaceUnits(wordSpace)), '0');
        else
            digits += keying::morsePattern(ch);
    }
    std::vector<std::pair<bool, int>> runs;
    for (char d : digits) {
        const bool down = d == '1';
        if (!runs.empty() && runs.back().first == down)
            ++runs.back().second;
        else
            runs.push_back({down, 1});
    }
    return runs;
}

void BM_ParisTimes10(benchmark::State& state, keying::TimingMode mode)
{
    const int wpm = int(state.range(0));
    keying::CWSettings settings;
    settings.setCWSpeed(QString::number(wpm));
    settings.setWordSpace(QStringLiteral("-4"));
    settings.selectTimingMode(mode); // Loop measures its count here
    const double unitUs = 1200.0 / wpm * 1000.0;

    QString message;
    for (int i = 0; i < kWords; ++i)
        message += kWord;
    const std::vector<std::pair<bool, int>> runs = expectedRuns(message, -4);

    StampingLine line;
    line.changes.reserve(4096);
    keying::LineSender sender(platform::clock());
    sender.setParams(keying::keyingParamsOf(settings));
    double messageErrorPct = 0;
    std::vector<double> elementErrUs;
    for (auto _ : state) {
        line.changes.clear();
        sender.setLine(&line);
        sender.setText(message);
        for (int taken = 0;;) {
            const keying::LineSender::Progress p = sender.collect();
            taken += p.taken;
            if (taken >= message.size() && p.idle)
                break;
            sender.waitForProgress(100);
        }
        const qint64 endUs = platform::clock().tickUs();
        sender.setLine(nullptr);

        // Stretches between the changes of state; the last one ends when
        // the thread has told its end.
        std::vector<std::pair<bool, qint64>> starts;
        for (const auto& c : line.changes) {
            if (starts.empty() || starts.back().first != c.down)
                starts.push_back({c.down, c.us});
        }
        if (starts.size() != runs.size()) {
            state.SkipWithError("the line did not key the message's elements");
            return;
        }
        elementErrUs.clear();
        for (size_t i = 0; i < runs.size(); ++i) {
            const qint64 until = i + 1 < starts.size() ? starts[i + 1].second : endUs;
            elementErrUs.push_back(std::fabs(double(until - starts[i].second) - runs[i].second * unitUs));
        }
        const double expectedUs = kWords * kUnitsPerWord * unitUs;
        messageErrorPct = (double(endUs - starts.front().second) - expectedUs) / expectedUs * 100.0;
    }
    std::sort(elementErrUs.begin(), elementErrUs.end());
    const auto at = [&](double q) { return elementErrUs[size_t(q * double(elementErrUs.size() - 1))]; };
    state.counters["message_err_pct"] = messageErrorPct;
    state.counters["element_err_p50_us"] = at(0.5);
    state.counters["element_err_p99_us"] = at(0.99);
    state.counters["element_err_max_us"] = elementErrUs.back();
    state.counters["elements_over_500us"]
        = double(std::count_if(elementErrUs.begin(), elementErrUs.end(), [](double e) { return e > 500; }));
    state.counters["elements"] = double(runs.size());
}

void BM_Timer(benchmark::State& state)
{
    BM_ParisTimes10(state, keying::TimingMode::Timer);
}
void BM_Sleep(benchmark::State& state)
{
    BM_ParisTimes10(state, keying::TimingMode::Sleep);
}
void BM_Loop(benchmark::State& state)
{
    BM_ParisTimes10(state, keying::TimingMode::Loop);
}

BENCHMARK(BM_Timer)->Arg(20)->Arg(30)->Arg(40)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Sleep)->Arg(20)->Arg(30)->Arg(40)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Loop)->Arg(20)->Arg(30)->Arg(40)->Iterations(1)->Repetitions(1)->Unit(benchmark::kSecond);

} // namespace
