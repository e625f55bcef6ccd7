/*
 * Turns band-plan rows into rectangles in three passes. The first picks one bar per qualifying "O"
 * row, the second spaces the bars below the separator line, and the third places one segment per
 * row of the class on each bar of its band. Frequencies are formatted here for both the segment
 * figures and the tooltips.
 */
#include "reports/privileges_layout.h"

#include <cmath>

namespace reports {

QString formatPrivilegeFrequency(double mhz)
{
    // The magnitude is formatted and the sign is added back at the end, so the comma grouping
    // never counts a minus sign. For example, 1240 gives whole "1240", a comma goes in at index 1,
    // and the result is "1,240.000"; 0.5 gives ".500".
    const QString fixed = QString::number(std::fabs(mhz), 'f', 3);
    const qsizetype point = fixed.indexOf(u'.');
    QString whole = fixed.left(point);
    const QString decimals = fixed.mid(point);
    if (whole == QLatin1String("0"))
        whole.clear();
    for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
        whole.insert(at, u',');
    // A negative value that rounds to zero prints with no minus sign: -0.0001 gives ".000".
    const bool negative = mhz < 0 && fixed != QLatin1String("0.000");
    return (negative ? QStringLiteral("-") : QString()) + whole + decimals;
}

namespace {

QString span(float low, float high)
{
    return formatPrivilegeFrequency(low) + QStringLiteral(" - ") + formatPrivilegeFrequency(high);
}

// Whether the group that an "O" row begins holds a row of the class.
bool groupHasClass(
    const std::vector<logbook::BandPlanRow>& rows, size_t edgesRow, const QString& licenceClass)
{
    const QString& band = rows[edgesRow].band;
    // Only the rows right after the "O" row that share its band are scanned; the group ends at the
    // first row of another band.
    for (size_t i = edgesRow + 1; i < rows.size() && rows[i].band == band; ++i) {
        if (rows[i].licenceClass == licenceClass)
            return true;
    }
    return false;
}

// Searches the whole file, not just the group, for the row that sets the bar's scale.
const logbook::BandPlanRow* firstRowOfBand(const std::vector<logbook::BandPlanRow>& rows, const QString& band)
{
    for (const logbook::BandPlanRow& row : rows) {
        if (row.band == band)
            return &row;
    }
    return nullptr;
}

} // namespace

PrivilegesLayout layoutPrivileges(const std::vector<logbook::BandPlanRow>& rows, const QString& licenceClass,
    double width, double height, double lineY)
{
    PrivilegesLayout layout;
    // Candidates are "O" rows in file order, and collection stops once kMaxPrivilegeBars bars are
    // held.
    for (size_t i = 0; i < rows.size() && layout.bars.size() < size_t(kMaxPrivilegeBars); ++i) {
        const logbook::BandPlanRow& edges = rows[i];
        if (edges.licenceClass != QLatin1String("O") || !groupHasClass(rows, i, licenceClass))
            continue;
        // The scale comes from the band's first row, its "O" row in a file
        // that keeps each band in one group.
        const logbook::BandPlanRow* scale = firstRowOfBand(rows, edges.band);
        // scale is never null here, because row i itself has this band. The negated test also
        // skips NaN edges, since any comparison with NaN is false.
        if (!(scale->high > scale->low))
            continue;
        PrivilegeBar bar;
        bar.band = edges.band;
        bar.toolTip = edges.band + QStringLiteral("  ") + span(edges.low, edges.high);
        bar.low = scale->low;
        bar.high = scale->high;
        layout.bars.push_back(bar);
    }

    const size_t count = layout.bars.size();
    if (count == 0)
        return layout;
    // The bars share 80% of the height below the line. With height 7200, lineY 720 and 4 bars,
    // spacing is 1296 and the tops fall at 2016, 3312, 4608 and 5904.
    const double spacing = 0.8 * (height - lineY) / double(count);
    for (size_t m = 0; m < count; ++m) {
        PrivilegeBar& bar = layout.bars[m];
        const double top = lineY + double(m + 1) * spacing;
        bar.rect = QRectF(0.1 * width, top, 0.85 * width, 0.04 * height);
        bar.nameRect = QRectF(0.04 * width, top, 0.05 * width, 0.04 * height);
    }

    // Each row of the class, in file order, yields one segment for every bar whose band matches
    // its own.
    for (const logbook::BandPlanRow& row : rows) {
        if (row.licenceClass != licenceClass)
            continue;
        for (size_t m = 0; m < count; ++m) {
            const PrivilegeBar& bar = layout.bars[m];
            if (bar.band != row.band)
                continue;
            // bandWidth is positive because bars with high <= low were skipped. For example, on a
            // bar of 3.5 to 4.0 that is 8160 twips wide, a row of 3.5 to 3.6 starts at the bar's
            // left and is 1632 twips wide.
            const double bandWidth = double(bar.high) - double(bar.low);
            PrivilegeSegment segment;
            segment.bar = int(m);
            segment.cw = row.mode == QLatin1String("CW");
            segment.text = span(row.low, row.high);
            segment.toolTip = (segment.cw ? QStringLiteral("CW  ") : QStringLiteral("PH  ")) + segment.text;
            segment.rect = QRectF(
                bar.rect.left() + bar.rect.width() * (double(row.low) - bar.low) / bandWidth, bar.rect.top(),
                bar.rect.width() * (double(row.high) - double(row.low)) / bandWidth, bar.rect.height());
            layout.segments.push_back(segment);
        }
    }
    return layout;
}

} // namespace reports
