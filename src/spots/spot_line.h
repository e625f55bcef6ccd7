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
// consumer (the filters, the spot table, the spot list) takes its fields
// from that value and cuts nothing again.

#include <QString>
#include <optional>

namespace spots {

// True when "DX" (in any case) begins the line. A frame of the packet
// engine may hold one character before it (`oneBefore`).
bool isSpotLine(const QString& line, bool oneBefore = false);

struct SpotLine {
    // The whole line as received, its line end included.
    QString line;
    // The spotted call: the first word of its column, without control
    // characters. What follows a blank in the column (a call shifted by a
    // stray byte before it) is no part of it.
    QString call;
    // The frequency in kHz as the cluster wrote it, blanks removed.
    QString frequencyText;
    // That text as a number; nothing when it is none (the intake then files
    // nothing, though the own-call alert still sounds).
    std::optional<double> kHz;
    // The line less its first three characters, blanks removed at both ends
    // (its line end stays): what the own-call alert shows.
    QString comment;
    // The comment upper-cased: what the request words are looked for in.
    QString upperComment;
    // The section the call's prefix implies (" ON ", " AK "), or empty.
    QString tag;

    // The comment the spot table keeps: the comment words without the
    // spotter, frequency, call, time and locator fields of a standard line,
    // the tag after them, every word framed by blanks.
    QString tableComment;

    // The fields of the spot list, cut from the comment upper-cased, cut at
    // its first carriage return, blanks removed at both ends and the tag
    // after it. Positions there are those of the line less three.
    QString spotter; // 1 to 11, trimmed: "DE W3LPL:"
    QString remarks; // 35 to 59, trimmed: "CQ SS"
    QString listPrefix; // 62 to 66, trimmed
    QString time; // 68 to 71: the UTC hours and minutes, "1234"
    QString from; // 73 to 76, trimmed: the locator's start
};

// The spot of a call, a frequency text in kHz and a comment (the line less
// its first three characters, trimmed): every derived field filled.
SpotLine spotOf(const QString& call, const QString& frequencyText, const QString& comment);

// Cuts a line at the fixed positions; it does not test for "DX" (a link
// may have found the spot one character further on and still cuts at the
// fixed positions of the whole text).
SpotLine cutSpotLine(const QString& line);

} // namespace spots
