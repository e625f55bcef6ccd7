#pragma once
// The program-wide records of the main window and contest log. One instance
// each, reached through its accessor; tests reset them.

#include "log/log_index.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace logbook {

constexpr int kMaxContacts = 11000;

// One contact as "log.txt" stores it, fields in file order.
struct LogRecord {
    QString LogNumSent, LogNumRec, LogPre, LogCall, LogCk, LogSec, LogDate, LogTime, LogBand, LogFreq;
};

// A number no log has had before (see ContactLog::revision).
uint64_t newLogRevision();

// The log in memory: rows 1..QSOCount, oldest first; row 0 is never used.
//
// A contact is logged by writing the row after the last and counting it in
// QSOCount. Any other change to the rows (a reload, an edit, a delete, a new
// log) is followed by rowsChanged(): the call index and the row times below
// follow rows added at the end by themselves, but only the new revision
// tells them that rows they have read are no longer what they were.
struct ContactLog {
    std::vector<LogRecord> rows = std::vector<LogRecord>(1); // rows[0] unused
    int32_t QSOCount = 0;
    // The count of the log as the run opened it, 0 for a new log: at the
    // run's first load, or when a new log or a restored file takes the old
    // one's place (they clear loadedOnce). A backup at close is made only
    // when the count differs from it; the reloads of an edit or a delete do
    // not change it.
    float QSOCountAtOpen = 0;
    bool loadedOnce = false;
    uint64_t revision = newLogRevision();

    LogRecord& row(int i) { return rows[size_t(i)]; }
    const LogRecord& row(int i) const { return rows[size_t(i)]; }
    void rowsChanged() { revision = newLogRevision(); }

    // Kept up to date by their readers (the dupe check and the partial-call
    // list; the rates and the rate graph), never by the writers of rows.
    mutable CallIndex callIndex;
    mutable RowTimes rowTimes;
};

constexpr int kSecCount = 83;

// Section label text colours until the operator chooses others: blue once
// worked, red while still to work; both read well on the grid's light grey.
constexpr int32_t kDefaultColorWorked = 0xFF0000; // red 0, green 0, blue 255
constexpr int32_t kDefaultColorRemaining = 0x0000C0; // red 192, green 0, blue 0

struct SectionTable {
    std::array<QString, kSecCount + 1> SecAbbr; // 1..83
    std::array<QString, kSecCount + 1> SecName; // 1..83
    std::array<int16_t, kSecCount + 1> SecQSOs {}; // 1..83
    int16_t SecCount = kSecCount;
    uint8_t SecWorked = 0;
    // 24-bit colour values, red in the low byte.
    int32_t ColorWorked = kDefaultColorWorked;
    int32_t ColorRemaining = kDefaultColorRemaining;
};

struct StationInfo {
    QString OwnCall;
    QString OwnPrecedence;
    QString OwnCheck;
    QString OwnSection;
    float UTCOffset = 0;
    uint8_t ContestMode = 0; // 1 = phone contest, anything else CW
    uint8_t StationIDDone = 0;
};

struct Preferences {
    int16_t PrefItem2 = 0;
    float FormSize = 100;
    uint8_t VoiceNavLevel = 0;
    QString RigType = QStringLiteral("None");
    uint8_t TaskbarOption = 0;
    uint8_t ColorNeededSpots = 0;
    uint8_t AudioAlertSpots = 0;
};

// The band of a first start, and of a stored band that is none of the six.
inline constexpr char kDefaultBand[] = "40";

struct BandState {
    QString CurBand = QString::fromLatin1(kDefaultBand);
    QString RigFreq; // frequency text kept for the next logged contact
    QDateTime BandTimeStart;
};

struct OpTimeState {
    uint8_t TimeOn = 0; // 1 while the operator is logged on
    QDateTime TimeOnStart; // local instant of the last Time On
    float OpTimeSaved = 0;
    float OpTimeTotal = 0;
};

// EntryState::CarryState: which hand-over of a key from one field to the next
// is under way. It is NoCarry between keys: the field that takes the key
// clears it before the key that started it is done.
enum Carry : uint8_t {
    NoCarry = 0,
    CarryNumToPre = 1, // a letter typed in the number is the precedence
    CarryFromPre = 2, // a key after the precedence: to the call (TabOrder 1) or the check
    CarryCheckToSec = 3, // a letter typed in the check begins the section
    CarryFromCall = 4, // a digit after a whole call: to the check (TabOrder 1) or the number
};

struct EntryState {
    uint8_t TabOrder = 1;
    int CarryKey = 0; // the character code of the key being handed on
    uint8_t CarryState = NoCarry;
    uint8_t NumFocusSeen = 0;
    uint8_t ShowPartials = 1;
    uint8_t ListAll = 0;
    uint8_t FieldMissing = 0;
    uint8_t BadSection = 0;
    uint8_t DupeFlag = 0;
    QDateTime DupeTime;
    // Belongs to the main window: 1 once the check field was reached in the
    // current entry under TabOrder 3.
    uint8_t CKFocusSeen = 0;
    // The call field as typed and the next serial number as shown, copied
    // on every change, for the CW messages' call and number macros.
    QString CurCall;
    QString CurNumber;
};

ContactLog& contactLog();
SectionTable& sectionTable();
StationInfo& stationInfo();
Preferences& preferences();
BandState& bandState();
OpTimeState& opTimeState();
EntryState& entryState();

// Back to the state of a fresh start (tests).
void resetRecords();

} // namespace logbook
