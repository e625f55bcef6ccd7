/*
 * Keeps the CW keyer's settings between runs: "cw.txt" as 18 typed items, one per line, plus the
 * timing method and loop count in the settings store. The kItemOrder table drives both reading and
 * writing, so the two always agree on the file's layout. Reading walks the table item by item and
 * stops at the first item that cannot be read, recording how many succeeded. Applying then replays
 * only that prefix onto the window's settings. The keying option is chosen only when the whole
 * file was read.
 */
#include "keying/cw_file.h"

#include "keying/cw_sending.h"
#include "keying/cw_settings.h"
#include "keying/cw_window.h"
#include "keying/keying_state.h"
#include "log/main_window.h"
#include "platform/seqfile.h"
#include "platform/settings_store.h"
#include "start/folders.h"

namespace keying {

namespace {

// Store keys under the application's section: the timing method's name and the loop count, read by
// loadCWStoreValues and written by saveCWSettings.
const QString kSelectionKey = QStringLiteral("UserCWSelection");
const QString kLoopOffsetKey = QStringLiteral("UserCWLoopOffset");

// F9 is the test message: a file that left it empty gets the usual one.
const QString kDefaultF9 = QStringLiteral("VVV DE ");

// The file's items in order: which message or field each one is.
enum class Item { Message, Port, Speed, WordSpace, KeyingType, LptAddress, ShowRemaining, RepeatSeconds };
// `message` is meaningful only for Item::Message, where it indexes the 11-entry messages array;
// other items leave it at -1 and never use it.
struct ItemSpec {
    Item item;
    int message = -1; // message index for Item::Message
};
// Port and speed sit between F9 and F10, so F10 and F11 (indices 9 and 10) follow speed.
// Reordering this table changes the file format, and `count` from a read indexes straight into it.
constexpr ItemSpec kItemOrder[CWFileItems::kItems] = {
    {Item::Message, 0},
    {Item::Message, 1},
    {Item::Message, 2},
    {Item::Message, 3},
    {Item::Message, 4},
    {Item::Message, 5},
    {Item::Message, 6},
    {Item::Message, 7},
    {Item::Message, 8},
    {Item::Port},
    {Item::Speed},
    {Item::Message, 9},
    {Item::Message, 10},
    {Item::WordSpace},
    {Item::KeyingType},
    {Item::LptAddress},
    {Item::ShowRemaining},
    {Item::RepeatSeconds},
};

// Reads one item into its field; false when it cannot be read or does not
// fit the field.
bool readItem(platform::SeqReader& in, const ItemSpec& spec, CWFileItems& out)
{
    // An integer outside its range fails the item just as unreadable text does, so reading ends
    // there.
    if (spec.item == Item::KeyingType) {
        const std::optional<qint64> type = in.readIntegerIn(0, 255);
        if (type)
            out.keyingType = int(*type);
        return type.has_value();
    }
    if (spec.item == Item::ShowRemaining) {
        const std::optional<qint64> state = in.readIntegerIn(0, 2);
        if (state)
            out.showRemaining = int(*state);
        return state.has_value();
    }
    // Every remaining item is read as text.
    const std::optional<QString> text = in.readText();
    if (!text)
        return false;
    switch (spec.item) {
    case Item::Message:
        out.messages.at(size_t(spec.message)) = *text;
        break;
    case Item::Port:
        out.port = *text;
        break;
    case Item::Speed:
        out.speed = *text;
        break;
    case Item::WordSpace:
        out.wordSpace = *text;
        break;
    case Item::LptAddress:
        out.lptAddress = *text;
        break;
    // A repeat value whose interval will not fit also fails the item, so it and everything after
    // it stay unapplied.
    case Item::RepeatSeconds:
        // The repeat timer takes at most 65,535 ms.
        if (!repeatIntervalMs(*text))
            return false;
        out.repeatSeconds = *text;
        break;
    // These cases were already handled above; they are listed only so the switch covers every
    // item.
    case Item::KeyingType:
    case Item::ShowRemaining:
        break;
    }
    return true;
}

void applyItem(const ItemSpec& spec, const CWFileItems& items, CWFrm& window)
{
    CWSettings& s = window.settings();
    switch (spec.item) {
    case Item::Message: {
        const QString& text = items.messages.at(size_t(spec.message));
        // Index 8 is F9; only that message replaces an empty text.
        s.setMessageText(spec.message, spec.message == 8 && text.isEmpty() ? kDefaultF9 : text);
        break;
    }
    case Item::Port:
        s.setCWPort(items.port);
        break;
    case Item::Speed:
        s.setCWSpeed(items.speed);
        break;
    case Item::WordSpace:
        s.setWordSpace(items.wordSpace);
        break;
    case Item::KeyingType:
        // The keying type goes to the shared send state rather than the settings; choosing its
        // option waits for applyCWFile.
        cwSendState().KeyingType = uint8_t(items.keyingType);
        break;
    case Item::LptAddress:
        s.setLPTAddress(items.lptAddress);
        break;
    case Item::ShowRemaining:
        // Only 1 turns the switch on; 2 (greyed) applies as off.
        s.setShowRemaining(items.showRemaining == 1);
        break;
    case Item::RepeatSeconds:
        window.setRepeatSeconds(items.repeatSeconds);
        break;
    }
}

CWFileItems readItems(platform::SeqReader& in)
{
    CWFileItems out;
    // `count` is the length of the readable prefix. For example, an unreadable word space (the
    // 14th item) stops the loop with count 13: F1–F9, port, speed, F10 and F11.
    for (const ItemSpec& spec : kItemOrder) {
        if (!readItem(in, spec, out))
            break;
        ++out.count;
    }
    return out;
}

// The keying types that have an option in the window; any other stored type has none to select.
bool isKeyingOption(int type)
{
    return type == kKeyingNone || type == kKeyingRts || type == kKeyingDtr || type == kKeyingParallel
        || type == kKeyingWinKey;
}

} // namespace

CWFileItems readCWFile(const QByteArray& bytes)
{
    platform::SeqReader in(bytes, platform::SeqReader::Items::Typed);
    return readItems(in);
}

QByteArray writeCWFile(const CWSettings& s, uint8_t keyingType)
{
    platform::SeqWriter out;
    for (const ItemSpec& spec : kItemOrder) {
        switch (spec.item) {
        case Item::Message:
            out.text(s.MessageText(spec.message));
            break;
        case Item::Port:
            out.text(s.CWPort());
            break;
        case Item::Speed:
            out.text(s.CWSpeed());
            break;
        case Item::WordSpace:
            out.text(s.WordSpace());
            break;
        case Item::KeyingType:
            out.integer(keyingType);
            break;
        case Item::LptAddress:
            out.text(s.LPTAddress());
            break;
        case Item::ShowRemaining:
            out.integer(s.ShowRemaining() ? 1 : 0);
            break;
        case Item::RepeatSeconds:
            out.text(s.RepeatSeconds());
            break;
        }
        out.endLine();
    }
    return out.bytes();
}

void applyCWFile(const CWFileItems& items, CWFrm& window)
{
    for (int i = 0; i < items.count; ++i)
        applyItem(kItemOrder[i], items, window);
    // With a partial file the keying type stays as read, but no option is chosen and its action
    // does not run.
    if (items.count < CWFileItems::kItems)
        return;
    // A keying type that no option stands for (a stored 4) is kept as read,
    // with "None" shown.
    const uint8_t type = cwSendState().KeyingType;
    if (isKeyingOption(type))
        window.settings().selectKeyingOption(type);
}

void LoadCWFile(logbook::MainWindow& main)
{
    const std::optional<platform::SeqReader> file = platform::SeqReader::open(
        start::workFile(QString::fromLatin1(kCWFileName)), platform::SeqReader::Items::Typed);
    // Without a readable file the window is not even loaded.
    if (!file)
        return;
    CWFrm* window = main.loadWindowAs<CWFrm>(QStringLiteral("CWFrm"));
    if (!window)
        return;
    // The reader is copied because `file` is const and reading advances the reader.
    platform::SeqReader reader = *file;
    applyCWFile(readItems(reader), *window);
    // Called once, after every item has been applied.
    window->settingsLoaded();
}

void loadCWStoreValues(CWSettings& s)
{
    platform::SettingsStore& store = platform::settingsStore();
    const QString app = QString::fromLatin1(platform::kStoreApplication);
    const QString section = QString::fromLatin1(platform::kStoreSection);
    s.setLoopsPer60ms(
        platform::parseNumber(store.value(app, section, kLoopOffsetKey, QStringLiteral("0"))).value_or(0));
    const QString selection = store.value(app, section, kSelectionKey, QStringLiteral("Timer"));
    // The stored name is compared with each mode's name; text matching none selects nothing.
    for (const TimingMode mode : {TimingMode::Timer, TimingMode::Loop, TimingMode::Sleep}) {
        if (selection == CWSettings::timingModeName(mode)) {
            s.selectTimingMode(mode);
            break;
        }
    }
}

CWSaveResult saveCWSettings(const CWSettings& s)
{
    // The file is written first; if it fails, its name is returned and the store is left
    // untouched.
    if (!platform::writeFileAtomically(
            start::workFile(QString::fromLatin1(kCWFileName)), writeCWFile(s, cwSendState().KeyingType)))
        return {QString::fromLatin1(kCWFileName)};
    platform::SettingsStore& store = platform::settingsStore();
    const QString app = QString::fromLatin1(platform::kStoreApplication);
    const QString section = QString::fromLatin1(platform::kStoreSection);
    // A failed store write returns the store's file name, while "cw.txt" has already been
    // replaced.
    if (!store.setValue(app, section, kSelectionKey, CWSettings::timingModeName(s.timingMode()))
        || !store.setValue(app, section, kLoopOffsetKey, platform::formatNumber(s.LoopsPer60ms())))
        return {store.fileName(app)};
    return {};
}

} // namespace keying
