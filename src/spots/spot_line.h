#pragma once
// The DX spot line of a cluster, as every link hands it on:
//
//   DX de W3LPL:     14025.0  VE3ABC       CQ SS                  1234Z FN20
//
// A spot line begins with "DX" in any case. Its fields stand at fixed
// character positions, whatever the width of the spotter's call: the
// frequency in positions 16 to 24, the spotted call in 27 to 39, the time in
// 71 to 74. A line too short for a field gives an empty field or the part of
// it the line holds. The line is cut here, once, into a SpotLine; every
// consumer takes that value.

#include <QString>
#include <optional>

namespace spots {

bool isSpotLine(const QString& line);

struct SpotLine {
    // The whole line as received, its line end included.
    QString line;
    // The spotted call, blanks removed at both ends.
    QString call;
    // The frequency in kHz as the cluster wrote it, blanks removed.
    QString frequencyText;
    // That text as a number; nothing when it is none (the intake then files
    // nothing, though the own-call alert still sounds).
    std::optional<double> kHz;
    // The line less its first three characters, blanks removed at both ends
    // (its line end stays): what the spot table's comment is made from.
    QString comment;
    // "de W3LPL:" or "de VE3ABC-#:": positions 4 to 14, blanks removed.
    QString spotter;
    // The UTC hours and minutes of a standard line ("1234").
    QString time;
};

// Cuts a line at the fixed positions; it does not test for "DX" (a link
// may have found the spot one character further on and still cuts at the
// fixed positions of the whole text).
SpotLine cutSpotLine(const QString& line);

} // namespace spots
