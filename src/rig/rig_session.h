#pragma once
// The rig as polling knows it: the settings it runs with (the serial
// settings, the two poll commands, the poll rate and what is done with a
// reading), the last reply and what was decoded from it, and the state of
// the poll cycle. The rig poller owns the one in use, which outlives the rig
// window; the window edits the settings through its controls
// (rig_window_view.h).

#include "log/band_plan.h"
#include "rig/rig_types.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace rig {

// What a decoder read from a reply. A field it found no value for is
// absent, and the session keeps what it had.
struct RigReading {
    std::optional<float> freqMHz {};
    std::optional<QString> mode {};
    std::optional<uint8_t> vfo {};

    // This reading with the fields `later` has overriding them.
    RigReading then(const RigReading& later) const;
    bool operator==(const RigReading&) const = default;
};

// "Mode by": where the mode handed on comes from.
enum class ModeBy { Rig, Frequency, DontUse };

// The VFO digit before any "Kenwood 2" answer: no VFO at all.
inline constexpr uint8_t kNoVFO = 10;

struct RigSession {
    // --- the settings polling runs with ---
    // The serial fields start from the rig window's options as designed, so
    // that a save before any Test writes a file that loads again.
    QString RigBaud = QStringLiteral("56000"); // exactly 5 characters, blank-padded
    QString RigParity = QStringLiteral("N"); // 1 character
    QString RigDataBits = QStringLiteral("8"); // 1 character
    QString RigStopBits = QStringLiteral("1"); // 1 character
    QString RigModeCmd; // the mode poll command
    QString RigFreqCmd; // the frequency poll command
    QString RigCommSettings = QStringLiteral("56000,N,8,1");
    uint8_t RigPort = 1;
    QString RigPower = QStringLiteral("N"); // "N" none, "R" RTS, "D" DTR
    QString RigPollRate = QStringLiteral("M"); // "F", "M", "S", "R"
    bool convToHex = false; // "Other"'s commands are spaced hexadecimal pairs
    ModeBy modeBy = ModeBy::Rig;
    bool useFrequency = true; // the band and the logged frequency follow the rig
    // The class "E" rows of "BandPlan.txt": the sideband a frequency change
    // sets first.
    std::vector<logbook::BandPlanRow> RigBandPlan;

    // --- the rig state ---
    QByteArray RigReply; // the reply of the current poll, one byte per character
    float RigFreqMHz = 0; // last decoded frequency; 0 until the first decode
    QString RigMode; // last decoded mode: "PH", "CW", "AM", "FM" or empty
    uint8_t RigLastRequest = 0; // 1 after the frequency poll, 0 after the mode poll
    uint8_t RigAwaitingReply = 0; // 0: the next tick sends; 1: it reads
    uint8_t RigVFO = kNoVFO; // VFO digit of the last "Kenwood 2" answer (1 = VFO B)

    // A decoder's reading into the decoded fields.
    void take(const RigReading& reading);
    // Drops the decoded frequency, mode and VFO and the last reply.
    void forgetReadings();

    // The rig type now in use (the program-wide RigType) and its entry.
    static QString rigTypeText();
    static std::optional<RigKind> rigKind();
};

} // namespace rig
