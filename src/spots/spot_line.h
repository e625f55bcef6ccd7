#pragma once
// The DX spot line of a cluster, as every link hands it on:
//
//   DX de W3LPL:     14025.0  VE3ABC       CQ SS                  1234Z FN20
//
// A spot line begins with "DX" in any case. Its fields stand at fixed
// character positions; a line too short for a field gives an empty field or
// the part of it the line holds.

#include <QString>

namespace spots {

bool isSpotLine(const QString& line);

struct SpotLineFields {
    QString frequency; // kHz as the cluster wrote it, positions 16 to 24
    QString call; // the spotted call, positions 27 to 39
};
SpotLineFields cutSpotLine(const QString& line);

// What the intake gets as the spot's comment: the line less its first three
// characters, blanks removed at both ends (its line end stays).
QString spotLineComment(const QString& line);

} // namespace spots
