#include "rig/rig_session.h"

#include "log/records.h"

namespace rig {

namespace {

template<size_t N> std::optional<QString> selectedValue(const std::array<RigOption, N>& options, int index)
{
    if (index < 0 || size_t(index) >= N)
        return std::nullopt;
    return QString::fromLatin1(options[size_t(index)].value);
}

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
    return 0;
}

} // namespace

RigReading RigReading::then(const RigReading& later) const
{
    RigReading r = *this;
    if (later.freqMHz)
        r.freqMHz = later.freqMHz;
    if (later.mode)
        r.mode = later.mode;
    if (later.vfo)
        r.vfo = later.vfo;
    return r;
}

QString RigSession::rigTypeText()
{
    return logbook::preferences().RigType;
}

std::optional<RigKind> RigSession::rigKind()
{
    return rigKindOf(rigTypeText());
}

RigChangeFollowUp RigSession::List1_Click(int row)
{
    if (row < 0 || row >= kRigTypeCount)
        return RigChangeFollowUp::Nothing;
    List1 = row;
    // The load selects the saved entry; its presets must not overwrite the
    // saved commands.
    if (RigLoading == 1)
        return RigChangeFollowUp::Nothing;

    const RigTypePreset& preset = rigTypes()[size_t(row)];
    QString& type = logbook::preferences().RigType;
    // A frequency read from the rig used before must not be logged with a
    // contact made on the one chosen now.
    if (type != QLatin1String(preset.text)) {
        logbook::bandState().RigFreq.clear();
        forgetReadings();
    }
    type = QString::fromLatin1(preset.text);

    setTxtFreq(QString());
    setTxtMode(QString());
    setChkConvToHex(0);
    chkConvToHexVisible = false;
    Label10Visible = false;

    if (preset.family == RigFamily::None || preset.family == RigFamily::Pegasus)
        return RigChangeFollowUp::EndTest;
    if (preset.family == RigFamily::User) {
        chkConvToHexVisible = true;
        return RigChangeFollowUp::EndTest;
    }

    // Selecting an option runs its Click, which would end the test: polling
    // has already stopped, so their follow-ups add nothing.
    if (*preset.baud)
        (void)selectOption(RigOptionGroup::Baud, optionIndexOf(kBaudOptions, QLatin1String(preset.baud)));
    if (*preset.dataBits)
        (void)selectOption(RigOptionGroup::Data, optionIndexOf(kDataOptions, QLatin1String(preset.dataBits)));
    if (*preset.stopBits)
        (void)selectOption(RigOptionGroup::Stop, optionIndexOf(kStopOptions, QLatin1String(preset.stopBits)));
    if (preset.setsParity)
        (void)selectOption(RigOptionGroup::Parity, optionIndexOf(kParityOptions, QStringLiteral("N")));
    setTxtFreq(QString::fromLatin1(preset.freqCmd));
    setTxtMode(QString::fromLatin1(preset.modeCmd));
    setChkConvToHex(preset.convToHex ? 1 : 0);
    Label10Visible = preset.label10;
    return RigChangeFollowUp::EndTest;
}

void RigSession::forgetReadings()
{
    RigFreqMHz = 0;
    RigMode.clear();
    RigVFO = 10;
    RigReply.clear();
}

void RigSession::setTxtFreq(const QString& text)
{
    txtFreq = text;
    RigFreqCmd = text;
}

void RigSession::setTxtMode(const QString& text)
{
    txtMode = text;
    RigModeCmd = text;
}

void RigSession::setChkConvToHex(int value)
{
    chkConvToHex = value;
    ChkConvHex = value;
}

RigChangeFollowUp RigSession::selectOption(RigOptionGroup group, int index)
{
    if (index < 0 || index >= optionCount(group))
        return RigChangeFollowUp::Nothing;
    switch (group) {
    case RigOptionGroup::Port:
        optComm = index;
        break;
    case RigOptionGroup::Baud:
        fraBaud = index;
        break;
    case RigOptionGroup::Parity:
        fraParity = index;
        break;
    case RigOptionGroup::Data:
        fraData = index;
        break;
    case RigOptionGroup::Stop:
        fraStop = index;
        break;
    case RigOptionGroup::Power:
        fraPower = index;
        break;
    case RigOptionGroup::Poll:
        fraPoll = index;
        break;
    case RigOptionGroup::ModeBy:
        Frame1 = index;
        RigMode.clear();
        return RigChangeFollowUp::ModeReadoutReset;
    }
    // A changed serial option takes effect at the next Test.
    return RigChangeFollowUp::EndTest;
}

void RigSession::takeSerialOptions()
{
    if (optComm >= 0 && optComm < kPortOptionCount)
        RigPort = uint8_t(optComm + 1);
    if (const auto v = selectedValue(kBaudOptions, fraBaud))
        RigBaud = platform::fixedWidth(*v, 5);
    if (const auto v = selectedValue(kParityOptions, fraParity))
        RigParity = *v;
    if (const auto v = selectedValue(kDataOptions, fraData))
        RigDataBits = *v;
    if (const auto v = selectedValue(kStopOptions, fraStop))
        RigStopBits = *v;
    RigCommSettings = platform::serialSettingsText(RigBaud, RigParity, RigDataBits, RigStopBits);
    if (const auto v = selectedValue(kPowerOptions, fraPower))
        RigPower = *v;
    if (const auto v = selectedValue(kPollOptions, fraPoll))
        RigPollRate = *v;
}

void RigSession::take(const RigReading& reading)
{
    if (reading.freqMHz)
        RigFreqMHz = *reading.freqMHz;
    if (reading.mode)
        RigMode = *reading.mode;
    if (reading.vfo)
        RigVFO = *reading.vfo;
}

} // namespace rig
