#pragma once
// The amateur bands the program knows, with their edges in MHz: the one
// table behind the band that follows the rig, the band map's window for the
// current band, the spectrum map's rows, and the bands and frequencies a
// contact may be logged or edited with.

#include <QString>
#include <optional>

namespace logbook {

struct BandEdges {
    const char* band; // metres, as CurBand and the band plan name it
    double low; // MHz
    double high;
};

inline constexpr BandEdges kBandEdges[] = {
    {"160", 1.8, 2.0},
    {"80", 3.5, 4.0},
    {"40", 7.0, 7.3},
    {"30", 10.1, 10.15},
    {"20", 14.0, 14.35},
    {"17", 18.068, 18.168},
    {"15", 21.0, 21.45},
    {"12", 24.89, 24.99},
    {"10", 28.0, 29.7},
    {"6", 50.0, 54.0},
    {"2", 144.0, 148.0},
    {"1.25", 219.0, 225.0},
    {"440", 420.0, 450.0},
};

// A frequency a hair outside an edge (a float's rounding of 14.35, a rig set
// exactly on the edge) still counts as inside the band.
inline constexpr double kEdgeSpareMHz = 0.0001;

inline bool inBand(const BandEdges& b, double mhz)
{
    return mhz >= b.low - kEdgeSpareMHz && mhz <= b.high + kEdgeSpareMHz;
}

// The six bands of the contest, the only ones a contact is logged on.
inline constexpr const char* kContestBands[] = {"160", "80", "40", "20", "15", "10"};

// Whether `band` is one of the six, written exactly as the log holds it: the
// Cabrillo line of a contact on any other text ("17", "040", "40M") has no
// frequency, and the contest's checker refuses the file.
inline bool isContestBand(const QString& band)
{
    for (const char* name : kContestBands) {
        if (band == QLatin1String(name))
            return true;
    }
    return false;
}

// The edges of the band of that name; nothing for a band not in the table.
inline std::optional<BandEdges> bandEdges(const QString& band)
{
    for (const BandEdges& b : kBandEdges) {
        if (band == QLatin1String(b.band))
            return b;
    }
    return std::nullopt;
}

// The contest band whose window holds `mhz`: its edges widened by the spare,
// both ends excluded, compared in single precision as the rig's frequency
// comes. Nothing outside all six (30 m, 17 m, 6 m, a time signal).
inline std::optional<QString> contestBandOf(float mhz)
{
    for (const char* name : kContestBands) {
        const BandEdges b = *bandEdges(QLatin1String(name));
        if (mhz > float(b.low - kEdgeSpareMHz) && mhz < float(b.high + kEdgeSpareMHz))
            return QLatin1String(name);
    }
    return std::nullopt;
}

// The frequency a contact on `band` may carry beside it. A frequency inside
// another contest band would make the record contradict itself, and its ADIF
// record would name one band and a frequency of another: the contact keeps
// its band and carries no frequency. One inside `band`, one outside all six
// (30 m, 17 m) and a text that is no number are carried as they are. Logging
// (a band chosen by hand beside the rig's last frequency) and an edit of the
// band both go through here.
QString frequencyOnBand(const QString& freq, const QString& band);

} // namespace logbook
