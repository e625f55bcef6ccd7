#pragma once
// "BandPlan.txt": the licence-class privileges shipped beside the program.
// Two readers use it: the frequency-privileges window draws every class, and
// rig control picks a sideband from the Extra class rows. Both go through the
// one reader here, so the file has one format.
//
// The file is a sequential file: the effective date as the first item, then
// rows of five items (band, class letter, mode, low MHz, high MHz). A band's
// rows form one group that begins with its "O" row, which gives the band's
// edges; the other rows are the privileges of one class each.

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace logbook {

struct BandPlanRow {
    QString band; // metres as text: "160", "80", "60", "40" ...
    QString licenceClass; // "N", "T", "P", "G", "A", "E"; "O" for the band's edges
    QString mode; // "CW" for CW; anything else is phone ("PH", or a sideband such as "USB")
    float low = 0; // MHz
    float high = 0; // MHz
};

struct BandPlanFile {
    // The first item; nothing when the file could not be read that far.
    std::optional<QString> effectiveDate;
    // Every whole row read, in file order. A row cut short by the end of the
    // file or by a text where a number belongs is not among them.
    std::vector<BandPlanRow> rows;
    // True when the file was read to its end without a fault. False for a
    // missing or empty file, and for one that stops inside a row or holds a
    // text where a number belongs; the rows before the fault are kept.
    bool complete = false;
};

BandPlanFile parseBandPlan(const QByteArray& bytes);
// Reads the file at `path`; a file that cannot be opened gives an empty,
// incomplete plan.
BandPlanFile readBandPlan(const QString& path);

// The most rows either reader holds.
constexpr int kMaxBandPlanRows = 200;

// The rows the sideband choice works from: the class "E" rows, the first 200
// of them, none at all when the file could not be read whole.
std::vector<BandPlanRow> sidebandRows(const BandPlanFile& file);

// The mode to set for a frequency in MHz: the mode of the first row that
// holds the frequency strictly between its edges; "USB" for a "PH" row, or
// "LSB" on 80, 60 and 40 m; any other mode as the row gives it; empty on
// 160 m and where no row holds the frequency.
QString SidebandForFrequency(const std::vector<BandPlanRow>& rows, float frequency);

} // namespace logbook
