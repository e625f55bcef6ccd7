/*
 * Implements RigWindowView's change actions. Each action updates the control fields and mirrors
 * them into the RigSession it wraps, then returns a follow-up that the window carries out.
 * List1_Click clears the command boxes and checkboxes and then applies the chosen type's presets
 * through selectOption and the setters. takeSerialOptions copies the selected serial options into
 * the session before a Test. unofferedSerialSetting then checks the session's resulting values
 * against the same option lists.
 */
#include "rig/rig_window_view.h"

#include "log/records.h"

namespace rig {

namespace {

// Maps a group's selected index to its option value, or nothing when the index is -1 or past the
// end. For example, fraBaud 8 gives the ninth baud option's value.
template<size_t N> std::optional<QString> selectedValue(const std::array<RigOption, N>& options, int index)
{
    if (index < 0 || size_t(index) >= N)
        return std::nullopt;
    return QString::fromLatin1(options[size_t(index)].value);
}

// Gives the number of options in each group, which bounds the indices that selectOption accepts.
// Port has 10, Mode by has 3.
int optionCount(RigOptionGroup group)
{
    switch (group) {
    case RigOptionGroup::Port:
        return kPortOptionCount;
    case RigOptionGroup::Baud:
        return int(kBaudOptions.size());
    case RigOptionGroup::Parity:
        return int(kParityOptions.size());
    case RigOptionGroup::Data:
        return int(kDataOptions.size());
    case RigOptionGroup::Stop:
        return int(kStopOptions.size());
    case RigOptionGroup::Power:
        return int(kPowerOptions.size());
    case RigOptionGroup::Poll:
        return int(kPollOptions.size());
    case RigOptionGroup::ModeBy:
        return int(kModeByOptions.size());
    }
    // Reached only for a value outside the enum; a count of 0 makes selectOption refuse any index.
    return 0;
}

} // namespace

RigChangeFollowUp RigWindowView::List1_Click(int row)
{
    // A row outside the list changes nothing, not even List1.
    if (row < 0 || row >= kRigTypeCount)
        return RigChangeFollowUp::Nothing;
    // List1 is set even while loading, so that the window shows the saved type.
    List1 = row;
    // The load selects the saved entry; its presets must not overwrite the
    // saved commands.
    if (RigLoading == 1)
        return RigChangeFollowUp::Nothing;

    const RigTypePreset& preset = rigTypes()[size_t(row)];
    QString& type = logbook::preferences().RigType;
    // Choosing the type already in RigType gives EndTest rather than NewRig, so the readings taken
    // from the rig are kept.
    const bool newRig = type != QLatin1String(preset.text);
    type = QString::fromLatin1(preset.text);
    const RigChangeFollowUp stop = newRig ? RigChangeFollowUp::NewRig : RigChangeFollowUp::EndTest;

    // The boxes and flags are cleared before any preset is applied. Otherwise a type with an empty
    // command would keep the previous type's command, for example Kenwood 2, which has no mode
    // command.
    setTxtFreq(QString());
    setTxtMode(QString());
    setChkConvToHex(0);
    chkConvToHexVisible = false;
    Label10Visible = false;

    // None and Pegasus apply no serial options or commands; they leave the boxes empty.
    if (preset.family == RigFamily::None || preset.family == RigFamily::Pegasus)
        return stop;
    // "Other" leaves the commands empty for the operator and shows "Convert to Hex" so that they
    // can choose it.
    if (preset.family == RigFamily::User) {
        chkConvToHexVisible = true;
        return stop;
    }

    // Selecting an option runs its Click, which would end the test: polling
    // stops anyway, so their follow-ups add nothing.
    if (*preset.baud)
        (void)selectOption(RigOptionGroup::Baud, optionIndexOf(kBaudOptions, QLatin1String(preset.baud)));
    // An empty preset text skips its group. The FTdx9000 sets only the baud. A preset value that
    // no option has gives -1, which selectOption ignores.
    if (*preset.dataBits)
        (void)selectOption(RigOptionGroup::Data, optionIndexOf(kDataOptions, QLatin1String(preset.dataBits)));
    if (*preset.stopBits)
        (void)selectOption(RigOptionGroup::Stop, optionIndexOf(kStopOptions, QLatin1String(preset.stopBits)));
    if (preset.setsParity)
        (void)selectOption(RigOptionGroup::Parity, optionIndexOf(kParityOptions, QStringLiteral("N")));
    // The command texts go through the setters so that the session's poll commands change with the
    // boxes.
    setTxtFreq(QString::fromLatin1(preset.freqCmd));
    setTxtMode(QString::fromLatin1(preset.modeCmd));
    setChkConvToHex(preset.convToHex ? 1 : 0);
    Label10Visible = preset.label10;
    return stop;
}

// Keeps the box text and the session's frequency command in step; the poller reads the session.
void RigWindowView::setTxtFreq(const QString& text)
{
    txtFreq = text;
    rig_.RigFreqCmd = text;
}

void RigWindowView::setTxtMode(const QString& text)
{
    txtMode = text;
    rig_.RigModeCmd = text;
}

// One value drives three things: the "Convert to Hex" box, the "Convert from Hex" readout box, and
// the session's convToHex.
void RigWindowView::setChkConvToHex(int value)
{
    chkConvToHex = value;
    ChkConvHex = value;
    rig_.convToHex = value != 0;
}

void RigWindowView::setChkFrequency(int value)
{
    chkFrequency = value;
    rig_.useFrequency = value != 0;
}

// Returns a reference, so that selectOption can write the index into the group's own field. Mode
// by and any value outside the enum map to Frame1.
int& RigWindowView::selected(RigOptionGroup group)
{
    switch (group) {
    case RigOptionGroup::Port:
        return optComm;
    case RigOptionGroup::Baud:
        return fraBaud;
    case RigOptionGroup::Parity:
        return fraParity;
    case RigOptionGroup::Data:
        return fraData;
    case RigOptionGroup::Stop:
        return fraStop;
    case RigOptionGroup::Power:
        return fraPower;
    case RigOptionGroup::Poll:
        return fraPoll;
    case RigOptionGroup::ModeBy:
        break;
    }
    return Frame1;
}

RigChangeFollowUp RigWindowView::selectOption(RigOptionGroup group, int index)
{
    // An out-of-range index leaves the group and the session unchanged and asks for nothing.
    if (index < 0 || index >= optionCount(group))
        return RigChangeFollowUp::Nothing;
    selected(group) = index;
    if (group == RigOptionGroup::ModeBy) {
        // The option's index becomes the ModeBy value: OptRig, at index 0, gives ModeBy(0). The
        // decoded mode is cleared so that no mode found under the previous rule stays shown.
        rig_.modeBy = ModeBy(index);
        rig_.RigMode.clear();
        return RigChangeFollowUp::ModeReadoutReset;
    }
    // A changed serial option takes effect at the next Test.
    return RigChangeFollowUp::EndTest;
}

void RigWindowView::takeSerialOptions()
{
    // The port is the index plus one: optComm 2 gives port 3. With no selection (-1) the session
    // keeps its port.
    if (optComm >= 0 && optComm < kPortOptionCount)
        rig_.RigPort = uint8_t(optComm + 1);
    // The baud is stored five characters wide by fixedWidth; optionIndexOf trims trailing blanks,
    // so it still matches its option later.
    if (const auto v = selectedValue(kBaudOptions, fraBaud))
        rig_.RigBaud = platform::fixedWidth(*v, 5);
    if (const auto v = selectedValue(kParityOptions, fraParity))
        rig_.RigParity = *v;
    if (const auto v = selectedValue(kDataOptions, fraData))
        rig_.RigDataBits = *v;
    if (const auto v = selectedValue(kStopOptions, fraStop))
        rig_.RigStopBits = *v;
    // Rebuilt after all four serial values are set, so it also holds the values kept for groups
    // that have nothing selected.
    rig_.RigCommSettings
        = platform::serialSettingsText(rig_.RigBaud, rig_.RigParity, rig_.RigDataBits, rig_.RigStopBits);
    if (const auto v = selectedValue(kPowerOptions, fraPower))
        rig_.RigPower = *v;
    if (const auto v = selectedValue(kPollOptions, fraPoll))
        rig_.RigPollRate = *v;
}

std::optional<QString> RigWindowView::unofferedSerialSetting() const
{
    const auto refusal = [](const char* setting, const QString& value) {
        return QStringLiteral("\"RigCntrl.txt\" holds the %1 \"%2\", which is none of the rig window's "
                              "options.  Choose the rig's %1.")
            .arg(QLatin1String(setting), value);
    };
    // The settings are checked in the order port, baud, parity, data bits, stop bits, and only the
    // first one that fails is reported. A port outside 1..10 fails here.
    if (rig_.RigPort < 1 || rig_.RigPort > kPortOptionCount)
        return refusal("comm port", QString::number(rig_.RigPort));
    // The baud is shown without its padding blanks in the message.
    if (optionIndexOf(kBaudOptions, rig_.RigBaud) < 0)
        return refusal("baud rate", platform::withoutTrailingBlanks(rig_.RigBaud));
    if (optionIndexOf(kParityOptions, rig_.RigParity) < 0)
        return refusal("parity", rig_.RigParity);
    if (optionIndexOf(kDataOptions, rig_.RigDataBits) < 0)
        return refusal("data bits", rig_.RigDataBits);
    if (optionIndexOf(kStopOptions, rig_.RigStopBits) < 0)
        return refusal("stop bits", rig_.RigStopBits);
    return std::nullopt;
}

} // namespace rig
