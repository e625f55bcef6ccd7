#pragma once
// Where the privileges of one licence class go on the frequency-privileges
// window: one bar per band the class may use, and on each bar one segment per
// privilege, placed by frequency between the band's edges. Pure geometry in
// the window's twips, so that the numbers can be checked without a window.

#include "log/band_plan.h"

#include <QRectF>
#include <QString>
#include <vector>

namespace reports {

// A frequency as the window shows it: three decimals, thousands grouped by
// commas, no digit before the point below 1 ("1.800", ".500", "1,240.000").
QString formatPrivilegeFrequency(double mhz);

// At most this many bars are drawn; the bands of a class beyond them are left
// out.
constexpr int kMaxPrivilegeBars = 20;

struct PrivilegeBar {
    QString band;
    QString toolTip; // band, two blanks, the band's edges
    float low = 0, high = 0; // the band's edges, MHz
    QRectF rect; // twips
    QRectF nameRect; // the band-name label left of the bar
};

struct PrivilegeSegment {
    int bar = 0; // index into the bars
    bool cw = false; // mode "CW"; every other mode is phone
    QString text; // "low - high"
    QString toolTip; // "CW  " or "PH  ", then the text
    QRectF rect; // twips
};

struct PrivilegesLayout {
    std::vector<PrivilegeBar> bars; // top to bottom
    std::vector<PrivilegeSegment> segments; // in file order of their rows
};

// The drawing of class `licenceClass` from `rows` on a window `width` by
// `height` twips whose separator line stands at `lineY`: bars share the space
// below the line, the last one starting at four fifths of it. A band whose
// edges are equal (or reversed) has no scale and gets no bar.
PrivilegesLayout layoutPrivileges(const std::vector<logbook::BandPlanRow>& rows, const QString& licenceClass,
    double width, double height, double lineY);

} // namespace reports
