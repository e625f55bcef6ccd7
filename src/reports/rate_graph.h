#pragma once
// The arithmetic of the rate graph, apart from its window: the contact rate
// at every contact (contacts of the last ten minutes times 6, an hourly
// rate) laid on 1500 time columns from the earliest contact to the latest,
// whatever their rows in the log, gaps
// bridged, smoothed over seven columns, and the band strip's colours; then
// the painting of those columns into the graph's frame.

#include "log/records.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <array>

class QImage;

namespace reports {

constexpr int kRateColumns = 1500; // columns 1..1500 are drawn
// Columns 0..1600: column 0 is column 1's left neighbour, and the bridging
// of the last columns looks ahead into 1501..1600, which stay empty.
constexpr int kRateColumnSlots = 1601;
constexpr int kRateBands = 7;
constexpr int kTimeMarks = 15;
constexpr int kValueMarks = 17;

// The rate line and the 80 m legend and strip: a light blue. Pure blue
// hardly shows on the black background; this shade stands out on the black
// and on the white one alike.
inline const QColor kRateLineBlue {96, 96, 255};

// The band texts that colour the strip, in the legend's order.
const std::array<QString, kRateBands>& rateGraphBands();

struct RateColumns {
    // How far the computation came; what the earlier stages set is kept.
    // Rows whose date or time cannot be read are left out.
    enum class Stage {
        Nothing, // no row whose instant can be read
        TimeMarks, // first instant and span known; no columns
        Columns, // every stage done
    };
    Stage reached = Stage::Nothing;
    qint64 first = 0; // the earliest contact's instant, in log seconds
    qint64 span = 0; // seconds from the earliest contact to the latest

    std::array<float, kRateColumnSlots> RawRate {};
    std::array<float, kRateColumnSlots> PlotRate {};
    std::array<QRgb, kRateColumnSlots> StripColor {};
    float min = 0; // smallest and largest PlotRate of columns 1..1500
    float max = 0;
};

// The columns for rows 1..QSOCount of `log`; `bandColors` are the legend's
// colours in the order of rateGraphBands(), `background` the graph's.
RateColumns rateColumns(const logbook::ContactLog& log, const std::array<QColor, kRateBands>& bandColors,
    const QColor& background);

// Time mark i (0..14): the instant i fourteenths of the span after the
// earliest contact.
QDateTime timeMark(const RateColumns& g, int i);
// Value mark k (0..16): min, fifteen even steps, max.
double valueMark(const RateColumns& g, int k);
// A value mark's text: one decimal, no thousands separator ("6.0", "1234.6").
QString valueMarkText(double v);

// Where the graph goes on its window, in twips: the frame's left and right
// edges, its top and its bottom (the time axis), and the strip's top and
// bottom.
struct GraphFrame {
    double left = 0, right = 0, top = 0, bottom = 0, stripTop = 0, stripBottom = 0;
};

// Draws the rate line in blue and the band strip onto `canvas`, whose pixels
// are the window's. False, with nothing drawn, when every column has the
// same value: there is no scale to draw them on.
bool paintRateColumns(QImage& canvas, const RateColumns& g, const GraphFrame& frame);

} // namespace reports
