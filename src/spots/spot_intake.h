#pragma once
// The rules of taking in one spot, apart from the windows: which spots are
// dropped, the section tag a call implies, the comment the table keeps, the
// prefix the band maps show and the row of the spot list. The main window's
// spot intake (spots.h) applies them in order.

#include "spots/spot_line.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <optional>

namespace spots {

struct SpotTable;

// A spot that passed every filter, ready to be filed: the line's fields as
// cut, and its frequency in MHz.
struct ScreenedSpot {
    SpotLine line;
    double mhz = 0; // the frequency in kHz divided by 1000
};

// The section tag of a call, from its first three characters (or, when
// none of those match, its first two).
QString sectionTag(const QString& call);
// True when the upper-cased comment asks for spots rather than gives one
// (" NEED", " SPOT ", " POST ", " PSE ", " PLEASE ").
bool isSpotRequest(const QString& upperComment);
// True when the call begins with K, A, N, W, V, C or X (upper case only):
// the spots of the contest's stations.
bool passesCallFilter(const QString& call);

// The filters of the intake: the frequency in kHz must be a number, the
// comment no request and the call one of the contest's. Nothing when the
// spot is dropped.
std::optional<ScreenedSpot> screenSpot(const SpotLine& spot);

// Moves every slot one place towards the oldest (the oldest is lost; the
// needed mark stays where it is) and files the spot as the newest.
void fileSpot(SpotTable& table, const ScreenedSpot& spot, const QDateTime& filedAt);

// The short prefix a band map shows for a call: up to its last digit, or
// what a portable indicator after a slash says ("KA1AAAA/7" gives KA7,
// "VE3/KA1AAAA" VE3). Empty for a call of fewer than three characters.
QString CallPrefix(const QString& call);

// The eight cells of the spot list's row for the spot, in column order:
// Call, Frequency, QTH (the needed mark), Status, Comments, Prefix, Time,
// From.
constexpr int kSpotListColumns = 8;
using SpotListRow = std::array<QString, kSpotListColumns>;
SpotListRow spotListRow(const ScreenedSpot& spot, const QString& neededMark);
// The list keeps this many rows, the newest first.
constexpr int kSpotListRows = 200;

} // namespace spots
