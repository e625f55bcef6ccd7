#include "rig/rig_settings_file.h"

#include "log/records.h"
#include "platform/fixed_width_text.h"
#include "platform/seqfile.h"
#include "start/folders.h"

namespace rig {

namespace {

const QString kFileName = QStringLiteral("RigCntrl.txt");

// Holds the type list's presets off for as long as it lives.
class LoadingFlag {
public:
    explicit LoadingFlag(RigSession& s)
        : s_(s)
        , was_(s.RigLoading)
    {
        s_.RigLoading = 1;
    }
    ~LoadingFlag() { s_.RigLoading = was_; }

private:
    RigSession& s_;
    uint8_t was_;
};

} // namespace

bool LoadRigSettings(RigSession& s)
{
    std::optional<platform::SeqReader> file
        = platform::SeqReader::open(start::workFile(kFileName), platform::SeqReader::Items::Typed);
    if (!file)
        return false;
    platform::SeqReader& r = *file;
    LoadingFlag loading(s);

    // Step 1: every item into its field before any control changes.
    auto fixed = [&](QString& field, int width) {
        const std::optional<QString> v = r.readText();
        if (v)
            field = platform::fixedWidth(*v, width);
        return v.has_value();
    };
    auto text = [&](QString& field) {
        const std::optional<QString> v = r.readText();
        if (v)
            field = *v;
        return v.has_value();
    };
    if (!fixed(s.RigBaud, 5) || !fixed(s.RigParity, 1) || !fixed(s.RigDataBits, 1) || !fixed(s.RigStopBits, 1)
        || !text(s.RigModeCmd) || !text(s.RigFreqCmd) || !text(s.RigCommSettings))
        return false;
    // The port is kept in a byte; what the byte cannot hold stops the read.
    const std::optional<qint64> port = r.readIntegerIn(0, 255);
    if (!port)
        return false;
    s.RigPort = uint8_t(*port);
    if (!fixed(s.RigPower, 1) || !fixed(s.RigPollRate, 1) || !text(logbook::preferences().RigType))
        return false;
    const std::optional<qint64> convToHex = r.readInteger();
    if (!convToHex)
        return false;
    const std::optional<qint64> useFrequency = r.readInteger();
    if (!useFrequency)
        return false;
    const std::optional<qint64> modeBy = r.readInteger();
    if (!modeBy)
        return false;

    // Step 2: the check boxes take only their two states.
    if (*convToHex != 0 && *convToHex != 1)
        return false;
    s.setChkConvToHex(int(*convToHex));
    if (*useFrequency != 0 && *useFrequency != 1)
        return false;
    s.chkFrequency = int(*useFrequency);

    // Step 3: another value leaves the selection as it is.
    if (*modeBy >= 1 && *modeBy <= 3)
        (void)s.selectOption(RigOptionGroup::ModeBy, int(*modeBy - 1));

    // Steps 4 to 6: the commands, the list entry and what the type shows.
    s.setTxtFreq(s.RigFreqCmd);
    s.setTxtMode(s.RigModeCmd);
    const QString& type = logbook::preferences().RigType;
    if (const std::optional<RigKind> kind = rigKindOf(type))
        (void)s.List1_Click(int(*kind));
    if (type == QLatin1String("Other"))
        s.chkConvToHexVisible = true;
    if (type == QLatin1String("Icom"))
        s.Label10Visible = true;

    // Step 7: a port with no option (0 in a file saved before any Test)
    // leaves the serial options as designed.
    if (s.RigPort < 1 || s.RigPort > kPortOptionCount)
        return false;
    (void)s.selectOption(RigOptionGroup::Port, s.RigPort - 1);

    // Step 8: each group ends with the option of the stored value, or none.
    s.fraBaud = optionIndexOf(kBaudOptions, s.RigBaud);
    s.fraParity = optionIndexOf(kParityOptions, s.RigParity);
    s.fraData = optionIndexOf(kDataOptions, s.RigDataBits);
    s.fraStop = optionIndexOf(kStopOptions, s.RigStopBits);
    s.fraPower = optionIndexOf(kPowerOptions, s.RigPower);
    s.fraPoll = optionIndexOf(kPollOptions, s.RigPollRate);
    return true;
}

bool SaveRigSettings(const RigSession& s)
{
    const int modeBy = s.Frame1 == 1 ? 2 : s.Frame1 == 2 ? 3 : 1;
    platform::SeqWriter w;
    w.text(s.RigBaud).endLine();
    w.text(s.RigParity).endLine();
    w.text(s.RigDataBits).endLine();
    w.text(s.RigStopBits).endLine();
    w.text(s.RigModeCmd).endLine();
    w.text(s.RigFreqCmd).endLine();
    w.text(s.RigCommSettings).endLine();
    w.integer(s.RigPort).endLine();
    w.text(s.RigPower).endLine();
    w.text(s.RigPollRate).endLine();
    w.text(logbook::preferences().RigType).endLine();
    w.integer(s.chkConvToHex).endLine();
    w.integer(s.chkFrequency).endLine();
    w.integer(modeBy).endLine();
    return platform::writeFileAtomically(start::workFile(kFileName), w.bytes());
}

} // namespace rig
