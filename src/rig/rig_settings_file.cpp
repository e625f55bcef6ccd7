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
    explicit LoadingFlag(RigWindowView& s)
        : s_(s)
        , was_(s.RigLoading)
    {
        s_.RigLoading = 1;
    }
    ~LoadingFlag() { s_.RigLoading = was_; }

private:
    RigWindowView& s_;
    uint8_t was_;
};

} // namespace

bool LoadRigSettings(RigWindowView& view)
{
    RigSession& s = view.rig();
    std::optional<platform::SeqReader> file
        = platform::SeqReader::open(start::workFile(kFileName), platform::SeqReader::Items::Typed);
    if (!file)
        return false;
    platform::SeqReader& r = *file;
    LoadingFlag loading(view);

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
    view.setChkConvToHex(int(*convToHex));
    if (*useFrequency != 0 && *useFrequency != 1)
        return false;
    view.setChkFrequency(int(*useFrequency));

    // Step 3: another value leaves the selection as it is.
    if (*modeBy >= 1 && *modeBy <= 3)
        (void)view.selectOption(RigOptionGroup::ModeBy, int(*modeBy - 1));

    // Steps 4 to 6: the commands, the list entry and what the type shows.
    view.setTxtFreq(s.RigFreqCmd);
    view.setTxtMode(s.RigModeCmd);
    const QString& type = logbook::preferences().RigType;
    if (const std::optional<RigKind> kind = rigKindOf(type))
        (void)view.List1_Click(int(*kind));
    if (type == QLatin1String("Other"))
        view.chkConvToHexVisible = true;
    if (type == QLatin1String("Icom"))
        view.Label10Visible = true;

    // Step 7: a port with no option (0 in a file saved before any Test)
    // selects none, so that Test names it instead of opening a port the
    // operator never chose; the other groups still show what was saved.
    const bool portOffered = s.RigPort >= 1 && s.RigPort <= kPortOptionCount;
    view.optComm = portOffered ? s.RigPort - 1 : -1;

    // Step 8: each group ends with the option of the stored value, or none.
    view.fraBaud = optionIndexOf(kBaudOptions, s.RigBaud);
    view.fraParity = optionIndexOf(kParityOptions, s.RigParity);
    view.fraData = optionIndexOf(kDataOptions, s.RigDataBits);
    view.fraStop = optionIndexOf(kStopOptions, s.RigStopBits);
    view.fraPower = optionIndexOf(kPowerOptions, s.RigPower);
    view.fraPoll = optionIndexOf(kPollOptions, s.RigPollRate);
    return portOffered;
}

bool SaveRigSettings(const RigSession& s)
{
    const int modeBy = int(s.modeBy) + 1;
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
    w.integer(s.convToHex ? 1 : 0).endLine();
    w.integer(s.useFrequency ? 1 : 0).endLine();
    w.integer(modeBy).endLine();
    return platform::writeFileAtomically(start::workFile(kFileName), w.bytes());
}

} // namespace rig
