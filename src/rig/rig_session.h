#pragma once
// The state of the rig window: what the operator chose in it (under the
// names of its controls), the serial settings taken from those choices, the
// two poll commands, the last reply and what was decoded from it, and the
// state of the poll cycle. The window binds its controls to the fields here
// and calls the change actions when a control changes, so that the rules
// that tie the controls and the fields together live in one place and work
// without a window. The rig poller owns the one in use, which outlives the
// window.

#include "log/band_plan.h"
#include "platform/fixed_width_text.h"
#include "platform/serial_options.h"
#include "rig/rig_types.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace rig {

// One option button of a group: its control name and the value it stands for.
using RigOption = platform::SerialOption;

// The option groups, in the window's order. A group's field below holds the
// index of its selected option, or -1 when none is (a settings file whose
// value matches no option leaves the group so). The serial ones are those
// the TNC offers too.
using platform::kBaudOptions;
using platform::kDataOptions;
using platform::kParityOptions;
using platform::kPowerOptions;
using platform::kStopOptions;
inline constexpr std::array<RigOption, 4> kPollOptions
    = {{{"optPollFast", "F"}, {"optPollMed", "M"}, {"optPollSlow", "S"}, {"optReallySlow", "R"}}};
// "Mode by": the value is what the settings file stores for it.
inline constexpr std::array<RigOption, 3> kModeByOptions
    = {{{"OptRig", "1"}, {"OptFreq", "2"}, {"OptDont", "3"}}};
constexpr int kPortOptionCount = 10; // optComm(0) .. optComm(9): ports 1 to 10

enum class RigOptionGroup { Port, Baud, Parity, Data, Stop, Power, Poll, ModeBy };

// What the window has to do after a change action.
enum class RigChangeFollowUp {
    Nothing,
    EndTest, // stop polling and close the port
    ModeReadoutReset, // the mode readout shows "No Response"; polling goes on
};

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

class RigSession {
public:
    // --- the controls of the rig window, as designed ---
    int List1 = -1; // the selected rig type (row of rigTypes()), -1 none
    int optComm = 0; // port option index: port = index + 1
    int fraBaud = 8; // index into kBaudOptions: "56"
    int fraParity = 1; // "None"
    int fraData = 1; // "8"
    int fraStop = 0; // "1"
    int fraPower = 0; // "None"
    int fraPoll = 1; // "500 ms"
    int Frame1 = 0; // Mode by: "Rig"
    QString txtFreq; // "String to read frequency:"
    QString txtMode; // "String to read mode:"
    int chkConvToHex = 0; // "Convert to Hex", 0 or 1
    bool chkConvToHexVisible = false;
    int ChkConvHex = 0; // "Convert from Hex": the reply readout in hexadecimal
    int chkFrequency = 1; // "Use Frequency": the band follows the rig
    bool Label10Visible = false; // the note on Icom addresses

    // --- the rig state ---
    // The serial fields start from the options as designed, so that a save
    // before any Test writes a file that loads again.
    QString RigBaud = QStringLiteral("56000"); // exactly 5 characters, blank-padded
    QString RigParity = QStringLiteral("N"); // 1 character
    QString RigDataBits = QStringLiteral("8"); // 1 character
    QString RigStopBits = QStringLiteral("1"); // 1 character
    QString RigModeCmd; // mirrors txtMode
    QString RigFreqCmd; // mirrors txtFreq
    QString RigCommSettings = QStringLiteral("56000,N,8,1");
    uint8_t RigPort = 1;
    QString RigPower = QStringLiteral("N"); // "N" none, "R" RTS, "D" DTR
    QString RigPollRate = QStringLiteral("M"); // "F", "M", "S", "R"
    uint8_t RigLoading = 0; // 1 while the saved settings are being loaded
    QByteArray RigReply; // the reply of the current poll, one byte per character
    float RigFreqMHz = 0; // last decoded frequency; 0 until the first decode
    QString RigMode; // last decoded mode: "PH", "CW", "AM", "FM" or empty
    uint8_t RigLastRequest = 0; // 1 after the frequency poll, 0 after the mode poll
    uint8_t RigAwaitingReply = 0; // 0: the next tick sends; 1: it reads
    uint8_t RigVFO = 0; // VFO digit of the last "Kenwood 2" answer (1 = VFO B)
    // The class "E" rows of "BandPlan.txt", read when the window loads: the
    // sideband a frequency change sets first.
    std::vector<logbook::BandPlanRow> RigBandPlan;

    // --- change actions: what a change of a control sets off ---

    // Click of `List1`: the operator chose the type at `row`. Unless the saved
    // settings are being loaded, the type becomes RigType, and the type's
    // presets are applied; polling must stop. A type that changed forgets
    // everything read from the rig used before (the frequency kept for the
    // next contact too): none of it may be taken for the new rig's.
    RigChangeFollowUp List1_Click(int row);
    // Drops the decoded frequency, mode and VFO and the last reply.
    void forgetReadings();
    // Change of the two command boxes: the poll commands follow them.
    void setTxtFreq(const QString& text);
    void setTxtMode(const QString& text);
    // "Convert to Hex" changed: "Convert from Hex" follows it.
    void setChkConvToHex(int value);
    // An option of a group was selected (`index` into the group's options;
    // for the port, 0..9). A serial option stops polling; a Mode-by option
    // empties the decoded mode.
    RigChangeFollowUp selectOption(RigOptionGroup group, int index);

    // Test's reading of the options: the serial fields from the selected
    // options; a group with none selected leaves its field as it is.
    void takeSerialOptions();

    // A decoder's reading into the decoded fields.
    void take(const RigReading& reading);

    // The rig type now in use (the program-wide RigType) and its entry.
    static QString rigTypeText();
    static std::optional<RigKind> rigKind();
};

// The index of the option that stands for `value` (its trailing blanks
// ignored, so "9600 " is the "9.6" option), -1 when none does.
template<size_t N> int optionIndexOf(const std::array<RigOption, N>& options, const QString& value)
{
    const QString wanted = platform::withoutTrailingBlanks(value);
    for (size_t i = 0; i < N; ++i) {
        if (wanted == QLatin1String(options[i].value))
            return int(i);
    }
    return -1;
}

} // namespace rig
