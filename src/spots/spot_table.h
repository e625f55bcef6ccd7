#pragma once
// The spot table: the last fifty spots, in order of arrival, that the band
// maps, the needed-section marking and the section grid read. It lives from
// start to end of the program and is never saved.

#include <QDateTime>
#include <QString>
#include <array>

namespace spots {

// Slots 0..49: slot 49 is the newest spot, slot 0 the oldest.
constexpr int kSpotSlots = 50;
constexpr int kNewestSlot = kSpotSlots - 1;

struct SpotTable {
    std::array<QString, kSpotSlots> SpotCall; // as received, not upper-cased
    // MHz; 0 marks a slot that holds no spot (never filled, or deleted from
    // a band map: the other fields of a deleted slot stay).
    std::array<float, kSpotSlots> SpotFreq {};
    std::array<QDateTime, kSpotSlots> SpotTime; // local time of filing
    std::array<QString, kSpotSlots> SpotPrefix; // caption of the spot's band-map label
    // The comment with the section tag, every word framed by blanks.
    std::array<QString, kSpotSlots> SpotComment;
    // "Needed!" or empty. Only the newest slot's is meaningful: it belongs to
    // the spot being filed and does not move down with the others.
    std::array<QString, kSpotSlots> SpotNeeded;
};

SpotTable& spotTable();
// Back to the empty table of a fresh start (tests).
void resetSpotTable();

} // namespace spots
