#pragma once
// Where the CW keyer's settings are kept between runs: "cw.txt" in the
// working folder (the eleven messages, the keying type, port, speed, word
// space, parallel address, the remaining-text switch and the repeat
// seconds, 18 items one per line), and the settings store (the timing
// method and the loop count). Both are read at start-up and written only by
// the settings window's Done.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace logbook {
class MainWindow;
}

namespace keying {

class CWFrm;
class CWSettings;

inline constexpr const char* kCWFileName = "cw.txt";

// The items of "cw.txt" as read, in the order the file holds them; `count`
// of the 18 could be read, and the first unreadable one ends the reading.
struct CWFileItems {
    static constexpr int kItems = 18;
    std::array<QString, 11> messages {}; // F1..F11, by message index
    QString port;
    QString speed;
    QString wordSpace;
    int keyingType = 0; // a number from 0 to 255
    QString lptAddress;
    int showRemaining = 0; // 0 off, 1 on, 2 greyed (off)
    QString repeatSeconds; // a number whose interval a timer can take
    int count = 0;
};

// Reads the items of a "cw.txt". Texts are taken as they stand; the keying
// type must be a number from 0 to 255, the switch 0, 1 or 2, and the
// repeat seconds a number from 0 to 65.535.
CWFileItems readCWFile(const QByteArray& bytes);

// The 18 items as the window holds them, texts quoted, the keying type and
// the switch bare.
QByteArray writeCWFile(const CWSettings& settings, uint8_t keyingType);

// Applies the items read, in the file's order, each through the window's
// change actions as if typed: an empty F9 becomes "VVV DE ", a word space
// below -8 becomes "-8", a new speed goes to an open WinKey. The keying
// type is taken as it stands; only when every item was read is its option
// chosen, with that option's action (the WinKey window is loaded for
// "WinKey"). No port is opened.
void applyCWFile(const CWFileItems& items, CWFrm& window);

// The start-up step: reads "cw.txt" from the working folder into the
// settings window, which is loaded for it. Without a readable file nothing
// is loaded or applied, and no message is shown. Values the window's boxes
// would refuse are kept as read and told once (CWFrm::settingsLoaded).
void LoadCWFile(logbook::MainWindow& main);

// The settings store's values, read as the window is made: the loop count
// (not a number: 0) and then the timing method ("Timer", "Loop" or "Sleep";
// any other text keeps Timer), whose choice runs its action.
void loadCWStoreValues(CWSettings& settings);

// What a save came to: the file that could not be written, empty when
// everything was saved.
struct CWSaveResult {
    QString unsavedFile;
    explicit operator bool() const { return unsavedFile.isEmpty(); }
};

// Done's save: "cw.txt" replaced whole, then the timing method and the loop
// count in the settings store. What was written before a failure stays.
CWSaveResult saveCWSettings(const CWSettings& settings);

} // namespace keying
