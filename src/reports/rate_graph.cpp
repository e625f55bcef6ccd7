#include "reports/rate_graph.h"

#include "platform/forms.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <vector>

namespace reports {

namespace {
constexpr qint64 kRateWindowSeconds = 600; // ten minutes
constexpr float kPerHour = 6; // ten minutes times 6
constexpr int kBridgeReach = 15; // empty columns a bridge may span
constexpr int kSmoothing = 7; // columns in the moving mean
constexpr qint64 kSecondsPerDay = 86400;

QDateTime fromLogSeconds(qint64 s)
{
    const qint64 day = s >= 0 ? s / kSecondsPerDay : (s - kSecondsPerDay + 1) / kSecondsPerDay;
    const qint64 second = s - day * kSecondsPerDay;
    return QDateTime(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(second * 1000)), Qt::UTC);
}

int bandOf(const QString& band)
{
    const auto& bands = rateGraphBands();
    for (int i = 0; i < kRateBands; ++i) {
        if (band == bands[size_t(i)])
            return i;
    }
    return -1;
}

// A gap between two contact columns is bridged by a straight line from the
// column left of the gap to the next contact column, so that a quiet spell
// shorter than the bridge's reach reads as a dip, not as a drop to nothing.
void bridge(RateColumns& g)
{
    auto& raw = g.RawRate;
    for (int c = 1; c <= kRateColumns; ++c) {
        if (raw[c] != 0) {
            g.PlotRate[c] = raw[c];
            continue;
        }
        int m = c + 1;
        while (m <= c + kBridgeReach && !(raw[m] > 0))
            ++m;
        if (m > c + kBridgeReach)
            continue;
        const float a = raw[c - 1];
        const float slope = (raw[m] - a) / float(m - c);
        // The bridged columns count as rates from here on: the pass meets
        // them as non-zero and the smoothing averages them in.
        for (int k = c; k < m; ++k)
            g.PlotRate[k] = raw[k] = a + float(k - c) * slope;
    }
}

void smooth(RateColumns& g)
{
    for (int c = kSmoothing; c <= kRateColumns; ++c) {
        float sum = 0;
        int n = 0;
        for (int k = c - kSmoothing + 1; k <= c; ++k) {
            if (g.RawRate[k] > 0) {
                sum += g.RawRate[k];
                ++n;
            }
        }
        if (n > 0)
            g.PlotRate[c] = sum / float(n);
    }
}

// Columns drawn without a band of their own (bridged, smoothed, or a contact
// on a band outside the legend) take the colour of the last coloured column
// to their left; a drop to zero ends the carry.
void carryColors(RateColumns& g, QRgb background)
{
    QRgb carried = qRgb(0, 0, 0);
    for (int c = 1; c <= kRateColumns; ++c) {
        if (g.PlotRate[c] > 0) {
            if (g.StripColor[c] != background)
                carried = g.StripColor[c];
            else
                g.StripColor[c] = carried;
        } else {
            carried = background;
        }
    }
}

} // namespace

const std::array<QString, kRateBands>& rateGraphBands()
{
    static const std::array<QString, kRateBands> bands
        = {QStringLiteral("160"), QStringLiteral("80"), QStringLiteral("40"), QStringLiteral("20"),
            QStringLiteral("15"), QStringLiteral("10"), QStringLiteral("6")};
    return bands;
}

RateColumns rateColumns(const logbook::ContactLog& log, const std::array<QColor, kRateBands>& bandColors,
    const QColor& background)
{
    RateColumns g;
    const QRgb bg = background.rgb();
    g.StripColor.fill(bg);
    // By time, not by row: contacts entered after the event come last in
    // the log whatever their times.
    const std::vector<logbook::RowTimes::Contact>& contacts = log.rowTimes.inTimeOrder(log);
    if (contacts.empty())
        return g;
    g.first = contacts.front().when;
    g.span = contacts.back().when - g.first;
    g.reached = RateColumns::Stage::TimeMarks;
    const double secondsPerColumn = double(g.span) / kRateColumns;
    // Every contact in the same second: no time to spread them over.
    if (secondsPerColumn == 0)
        return g;

    // The contacts of the ten minutes up to a contact run from `oldest` to
    // it: the earlier ones, and those of the same second in earlier rows.
    size_t oldest = 0;
    for (size_t i = 0; i < contacts.size(); ++i) {
        const qint64 t = contacts[i].when;
        while (t - contacts[oldest].when >= kRateWindowSeconds)
            ++oldest;
        const int n = int(i - oldest + 1);
        // Halves go to the even column, as whole numbers are rounded
        // everywhere in the program's arithmetic; the earliest contact
        // takes column 1, never the undrawn column 0.
        const int c = i == 0 ? 1 : int(std::nearbyint(double(t - g.first) / secondsPerColumn));
        g.RawRate[size_t(c)] = kPerHour * float(n);
        if (const int band = bandOf(log.row(contacts[i].row).LogBand); band >= 0)
            g.StripColor[size_t(c)] = bandColors[size_t(band)].rgb();
    }

    bridge(g);
    smooth(g);
    float min = 100000, max = -1;
    for (int c = 1; c <= kRateColumns; ++c) {
        min = std::min(min, g.PlotRate[c]);
        max = std::max(max, g.PlotRate[c]);
    }
    g.min = min;
    g.max = max;
    carryColors(g, bg);
    g.reached = RateColumns::Stage::Columns;
    return g;
}

QDateTime timeMark(const RateColumns& g, int i)
{
    const double offset = std::nearbyint(double(i) * double(g.span) / (kTimeMarks - 1));
    return fromLogSeconds(g.first + qint64(offset));
}

double valueMark(const RateColumns& g, int k)
{
    if (k == 0)
        return g.min;
    if (k == kValueMarks - 1)
        return g.max;
    return double(g.min) + k * (double(g.max) - double(g.min)) / (kValueMarks - 1);
}

QString valueMarkText(double v)
{
    // Halves round away from zero, as a written figure is expected to.
    const double tenths = std::round(v * 10);
    return QString::number(tenths / 10, 'f', 1);
}

bool paintRateColumns(QImage& canvas, const RateColumns& g, const GraphFrame& f)
{
    if (!(g.max > g.min))
        return false;
    const double height = f.bottom - f.top;
    const double w = (f.right - f.left) / kRateColumns;
    // The extremes sit a quarter of a percent inside the frame, so the line
    // never hides under the frame's own lines.
    const double v = 0.995 * height / (double(g.max) - double(g.min));
    const double inset = 0.0025 * height;
    auto x = [&](int c) { return platform::twipsToPixels(f.left + (c - 2) * w + 10); };
    auto y = [&](float p) { return platform::twipsToPixels(f.bottom - (double(p) - g.min) * v - inset); };
    const int stripTop = platform::twipsToPixels(f.stripTop);
    const int stripBottom = platform::twipsToPixels(f.stripBottom);

    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing, false);
    // The line stays within the frame's height. Column 0, before the first
    // contact, has the rate 0; when every later column has a rate, the
    // lowest mark is above 0 and the line's first step would run down over
    // the strip and the time marks.
    p.setClipRect(QRect(QPoint(0, platform::twipsToPixels(f.top)),
        QPoint(canvas.width() - 1, platform::twipsToPixels(f.bottom))));
    p.setPen(QPen(kRateLineBlue, 0));
    for (int c = 1; c <= kRateColumns; ++c)
        p.drawLine(x(c), y(g.PlotRate[c]), x(c - 1), y(g.PlotRate[c - 1]));
    // The strip lies below the frame, so line and boxes never cover one
    // another and are drawn in two passes.
    p.setClipping(false);
    for (int c = 1; c <= kRateColumns; ++c) {
        if (g.PlotRate[c] > 0 || g.PlotRate[c - 1] > 0) {
            // A column is about a pixel wide: the box covers both of its
            // edges, so neighbouring boxes meet without a gap.
            const QRect box = QRect(QPoint(x(c - 1), stripTop), QPoint(x(c), stripBottom)).normalized();
            p.fillRect(box, QColor::fromRgb(g.StripColor[c]));
        }
    }
    return true;
}

} // namespace reports
