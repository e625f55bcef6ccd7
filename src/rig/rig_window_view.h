#pragma once
// The rig window's controls as plain state, under their names: what the
// operator chose in the window and what it shows. The window binds its
// widgets to the fields here and calls the change actions when a control
// changes, so that the rules tying the controls to each other and to the
// poller's settings live in one place and work without a window. The
// settings the controls stand for belong to the poller (RigSession): a
// change action sets them where the window's rules say it does.

#include "platform/fixed_width_text.h"
#include "platform/serial_options.h"
#include "rig/rig_session.h"

#include <QString>
#include <array>
#include <cstdint>
#include <optional>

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
    // Another rig type was chosen: polling stops, and nothing read from the
    // rig used before may be taken for the new one's (the frequency kept for
    // the next contact neither).
    NewRig,
    ModeReadoutReset, // the mode readout shows "No Response"; polling goes on
};

class RigWindowView {
public:
    explicit RigWindowView(RigSession& rig)
        : rig_(rig)
    {
    }

    // The poller's settings that the controls edit.
    RigSession& rig() { return rig_; }
    const RigSession& rig() const { return rig_; }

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
    uint8_t RigLoading = 0; // 1 while the saved settings are being loaded

    // --- change actions: what a change of a control sets off ---

    // Click of `List1`: the operator chose the type at `row`. Unless the saved
    // settings are being loaded, the type becomes RigType, and the type's
    // presets are applied; polling must stop.
    RigChangeFollowUp List1_Click(int row);
    // Change of the two command boxes: the poll commands follow them.
    void setTxtFreq(const QString& text);
    void setTxtMode(const QString& text);
    // "Convert to Hex" changed: "Convert from Hex" follows it.
    void setChkConvToHex(int value);
    // "Use Frequency" changed.
    void setChkFrequency(int value);
    // An option of a group was selected (`index` into the group's options;
    // for the port, 0..9). A serial option stops polling; a Mode-by option
    // empties the decoded mode.
    RigChangeFollowUp selectOption(RigOptionGroup group, int index);
    // The field that holds the selected option of `group`.
    int& selected(RigOptionGroup group);

    // Test's reading of the options: the serial settings from the selected
    // options; a group with none selected leaves its setting as it is.
    void takeSerialOptions();
    // The refusal of the first serial setting the port would be opened with
    // (port, baud rate, parity, data bits, stop bits) that no option of its
    // group stands for, as a settings file can hold; nothing when each is
    // an option's.
    std::optional<QString> unofferedSerialSetting() const;

private:
    RigSession& rig_;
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
