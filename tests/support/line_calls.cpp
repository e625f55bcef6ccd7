/*
 * Merges timed line calls into on/off stretches: each call lasts until the next call or endUs, and
 * a call that repeats the state lengthens the current stretch. For example, on at 0, on at 500 and
 * off at 2000, with endUs 3000, give (on, 2.0) and (off, 1.0).
 */
#include "support/line_calls.h"

namespace testing {

QList<std::pair<bool, double>> lineStretches(const QList<LineCall>& calls, qint64 endUs)
{
    QList<std::pair<bool, double>> out;
    for (qsizetype i = 0; i < calls.size(); ++i) {
        const qint64 until = i + 1 < calls.size() ? calls[i + 1].us : endUs;
        const double ms = double(until - calls[i].us) / 1000.0;
        if (!out.isEmpty() && out.last().first == calls[i].on)
            out.last().second += ms;
        else
            out.append({calls[i].on, ms});
    }
    return out;
}

} // namespace testing
