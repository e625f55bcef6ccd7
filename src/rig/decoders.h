#pragma once
// The rig reply decoders: each reads the bytes the rig sent at one poll and
// gives the frequency (MHz) and mode it found there. They are pure
// functions of the reply (and, for some, of the poll commands, whose first
// characters are the answer's prefix); a reply a decoder cannot use gives an
// empty reading, and the session keeps what it had. Replies are arbitrary
// bytes, never text in some encoding: every position is checked against the
// reply's length before it is read.

#include "rig/rig_session.h"
#include "rig/rig_types.h"

#include <QByteArray>
#include <QString>

namespace rig {

// --- text answers (kenwood_decoder.cpp, ftdx9000_decoder.cpp, orion_decoder.cpp) ---

// Kenwood and Elecraft: the frequency answer whose prefix is the first two
// characters of the frequency poll (e.g. "FA" of "FA;"): 11 digits of hertz,
// and the answer's end after them. Needs a poll of 3 characters or more.
RigReading ReadKenwoodFrequency(const QByteArray& reply, const QString& txtFreq);
// The "MD" answer: mode digit 3 or 7 is CW, anything else phone.
RigReading ReadKenwoodMode(const QByteArray& reply);
// Kenwood 2: the "IF" answer: frequency, mode digit (3 is CW) and VFO digit.
RigReading ReadKenwood2Reply(const QByteArray& reply);
// FTdx9000: the frequency answer (prefix: first two characters of the
// frequency poll, 8 digits of hertz) and the mode answer (prefix: first
// three characters of the mode poll, then the mode digit, 3 is CW); either
// may be missing.
RigReading ReadFTdx9000Reply(const QByteArray& reply, const QString& txtFreq, const QString& txtMode);
// Orion: "@AF" with hertz up to a CR; "@RMM" with the mode digit (2 or 3 CW).
RigReading ReadOrionFrequency(const QByteArray& reply);
RigReading ReadOrionMode(const QByteArray& reply);

// --- byte frames (yaesu_decoder.cpp, civ_decoder.cpp, yaesu_status_decoder.cpp, tentec_decoder.cpp) ---

// "Yaesu": four BCD bytes of 10-Hz units, most significant first, then the
// mode byte.
RigReading ReadYaesuReply(const QByteArray& reply);
// Eight digits d1..d8 of 10-Hz units as MHz text: d1 d2 d3 without leading
// zeros, a point, d4..d8 ("01425000" gives "14.25000").
QString YaesuDigitsToMHz(const QString& digits);

// CI-V: the data of the frames for command 03 (frequency), BCD with the
// least significant byte first. A frame counts only once its FD end byte has
// come. The Icom 735 reports in units a hundred times smaller.
RigReading ReadIcomFrequency(const QByteArray& reply, bool icom735);
// Digits as the frequency reader collects them (most significant first) as
// MHz text: up to four digits before the point without leading zeros, six
// after it.
QString IcomDigitsToMHz(const QString& digits);
// CI-V: the first data byte of a command 04 frame: 03 is CW, others phone.
RigReading ReadIcomMode(const QByteArray& reply);

// The status-record Yaesus: a window of the record's hex digits is the
// frequency, hex digit 16 (the low half of byte 8) the mode.
RigReading ReadYaesu890Status(const QByteArray& reply);
RigReading ReadYaesu1000Status(const QByteArray& reply);
RigReading ReadYaesu990Status(const QByteArray& reply); // also the 1000 D
RigReading ReadYaesu920Status(const QByteArray& reply);
// The 757 GX II: BCD bytes 6 to 9 (least significant first) and mode byte 10.
RigReading ReadYaesu757Status(const QByteArray& reply);

// Ten-Tec front panel: bytes 2 to 5 are hertz, most significant first; the
// low half of byte 2 of the mode answer is the mode.
RigReading ReadTenTecFrequency(const QByteArray& reply);
RigReading ReadTenTecMode(const QByteArray& reply);

// --- the Pegasus exchange file (pegasus_file.cpp) ---

// The folder the Pegasus control program keeps its exchange files in:
// QUENDA_PEGASUS_DIR when set, else "Pegasus" in the home folder.
QString pegasusFolder();
// The contents of "PEGASUS.OUT": the frequency in MHz, then the mode text
// ("CW", or any other non-empty text for phone). What is read before a
// missing or unusable item stands.
RigReading ReadPegasusOut(const QByteArray& contents);
// Reads "PEGASUS.OUT" from the Pegasus folder; a missing or unreadable file
// gives an empty reading.
RigReading ReadPegasusFile();

// --- by rig type (decode_reply.cpp) ---

// The decoders of a rig type applied to one reply, as the poll's receive
// tick runs them: the types that alternate their two polls decode the
// frequency when `lastRequest` is 1 (the frequency poll went out last),
// else the mode. "Ten Tec Pegasus" (a file, not a reply), "Other" and
// "None" give an empty reading.
RigReading decodeRigReply(RigKind kind, uint8_t lastRequest, const QByteArray& reply, const QString& txtFreq,
    const QString& txtMode);

} // namespace rig
