/*
 * Keeps the station identity and window options in a 19-line sequential file. preferencesFileBytes
 * writes the shared state in a fixed order, and LoadPref reads it back in that same order, so the
 * two lists must change together. Loading starts from the defaults and stops at the first
 * unreadable item, leaving it and every later item at its default. SavePref replaces the file
 * whole, and the reporting helpers turn a failed save into the shared unwritten-file report.
 */
#include "log/preferences_file.h"

#include "platform/prompts.h"

#include "log/records.h"
#include "platform/seqfile.h"
#include "start/folders.h"

#include <QAction>
#include <QObject>
#include <algorithm>
#include <cmath>
#include <limits>

namespace logbook {

namespace {

const QString kFileName = QStringLiteral("nspref.txt");

// The main-window size is a percentage of the screen; a hand-edited file
// must not shrink the window to nothing or blow it past the screen.
constexpr float kSmallestFormSize = 30;
constexpr float kLargestFormSize = 100;

// This only ever ticks an item. The item is left alone when menus is null or has no child action
// with that name.
void tick(QObject* menus, const char* name)
{
    if (!menus)
        return;
    if (auto* item = menus->findChild<QAction*>(QLatin1String(name)))
        item->setChecked(true);
}

} // namespace

void setPreferenceDefaults()
{
    StationInfo& s = stationInfo();
    s.OwnCall.clear();
    s.OwnPrecedence.clear();
    s.OwnCheck.clear();
    s.OwnSection.clear();
    s.UTCOffset = 0;
    s.ContestMode = 0;
    s.StationIDDone = 0;
    Preferences& p = preferences();
    p.PrefItem2 = 0;
    // The default is full screen size, inside the range LoadPref clamps to.
    p.FormSize = 100;
    p.VoiceNavLevel = 0;
    p.RigType = QStringLiteral("None");
    p.TaskbarOption = 0;
    p.ColorNeededSpots = 0;
    p.AudioAlertSpots = 0;
    entryState().TabOrder = 1;
    bandState().CurBand = QString::fromLatin1(kDefaultBand);
    opTimeState().OpTimeSaved = 0;
    sectionTable().ColorWorked = kDefaultColorWorked;
    sectionTable().ColorRemaining = kDefaultColorRemaining;
}

QByteArray preferencesFileBytes()
{
    const StationInfo& s = stationInfo();
    const Preferences& p = preferences();
    // Items go one per line in exactly LoadPref's read order; swapping two lines here would shift
    // every later item when read back.
    platform::SeqWriter w;
    w.text(s.OwnCall).endLine();
    w.integer(p.PrefItem2).endLine();
    w.text(s.OwnPrecedence).endLine();
    w.text(s.OwnCheck).endLine();
    w.text(s.OwnSection).endLine();
    w.single(s.UTCOffset).endLine();
    w.integer(s.ContestMode).endLine();
    w.integer(entryState().TabOrder).endLine();
    w.integer(s.StationIDDone).endLine();
    w.text(bandState().CurBand).endLine();
    w.single(opTimeState().OpTimeSaved).endLine();
    w.integer(sectionTable().ColorWorked).endLine();
    w.integer(sectionTable().ColorRemaining).endLine();
    w.single(p.FormSize).endLine();
    w.integer(p.VoiceNavLevel).endLine();
    w.text(p.RigType).endLine();
    w.integer(p.TaskbarOption).endLine();
    w.integer(p.ColorNeededSpots).endLine();
    w.integer(p.AudioAlertSpots).endLine();
    return w.bytes();
}

bool SavePref()
{
    // The whole file is rewritten at once, so a failure leaves the previous file in place.
    return platform::writeFileAtomically(start::workFile(kFileName), preferencesFileBytes());
}

void LoadPref(QObject* menus)
{
    // Defaults are set first, so a missing or short file still leaves every item set.
    setPreferenceDefaults();
    if (auto file
        = platform::SeqReader::open(start::workFile(kFileName), platform::SeqReader::Items::Typed)) {
        platform::SeqReader& r = *file;
        auto text = [&r](QString& field) {
            const auto v = r.readText();
            if (!v)
                return false;
            field = *v;
            return true;
        };
        auto byte = [&r](uint8_t& field) {
            // An out-of-range value, such as 300 for a byte, counts as unusable and leaves the
            // field at its default.
            const auto v = r.readIntegerIn(0, 255);
            if (v)
                field = uint8_t(*v);
            return v.has_value();
        };
        auto int16 = [&r](int16_t& field) {
            const auto v
                = r.readIntegerIn(std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
            if (v)
                field = int16_t(*v);
            return v.has_value();
        };
        auto int32 = [&r](int32_t& field) {
            const auto v
                = r.readIntegerIn(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
            if (v)
                field = int32_t(*v);
            return v.has_value();
        };
        auto single = [&r](float& field) {
            const auto v = r.readNumber();
            // A number beyond float's range is refused rather than narrowed to float.
            if (!v || std::fabs(*v) > double(std::numeric_limits<float>::max()))
                return false;
            field = float(*v);
            return true;
        };

        StationInfo& s = stationInfo();
        Preferences& p = preferences();
        // Each item is taken only when every item before it was usable.
        (void)(text(s.OwnCall) && int16(p.PrefItem2) && text(s.OwnPrecedence) && text(s.OwnCheck)
            && text(s.OwnSection) && single(s.UTCOffset) && byte(s.ContestMode) && byte(entryState().TabOrder)
            && byte(s.StationIDDone) && text(bandState().CurBand) && single(opTimeState().OpTimeSaved)
            && int32(sectionTable().ColorWorked) && int32(sectionTable().ColorRemaining) && single(p.FormSize)
            && byte(p.VoiceNavLevel) && text(p.RigType) && byte(p.TaskbarOption) && byte(p.ColorNeededSpots)
            && byte(p.AudioAlertSpots));
        // The clamp applies only after a file was read: 150 becomes 100 and 10 becomes 30.
        p.FormSize = std::clamp(p.FormSize, kSmallestFormSize, kLargestFormSize);
    }
    // With no file, both options keep their default of 0 and nothing is ticked.
    if (preferences().ColorNeededSpots == 1)
        tick(menus, "mnuDXSpotsColor");
    if (preferences().AudioAlertSpots == 1)
        tick(menus, "mnuAudioAlert");
}

bool SavePrefReporting(const QString& what)
{
    if (SavePref())
        return true;
    reportPrefUnsaved(what);
    return false;
}

void reportPrefUnsaved(const QString& what)
{
    // For example, "operating time" gives "The operating time could not be saved in "nspref.txt"."
    platform::reportUnwritten(QStringLiteral("The %1 could not be saved in \"nspref.txt\".").arg(what));
}

} // namespace logbook
