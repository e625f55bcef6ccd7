#pragma once
// "PackSpot.txt" in the working folder: the spotting window's link settings,
// fourteen items of one line each (texts quoted, numbers bare, true/false
// as #TRUE#/#FALSE#, CR LF):
//   1 TNCBaud   2 TNCParity   3 TNCDataBits   4 TNCStopBits   5 TNCPort
//   6 TNCPower  7 SpotTransport  8 "Convert to Hex" (0/1)  9 TNCHandshake
//  10 "List DX Only" (0/1)  11 spot list (true) or band map (false)
//  12 command-mode character (hex)  13 telnet port  14 telnet host

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace spots {

struct SpotSettings {
    QString TNCBaud, TNCParity, TNCDataBits, TNCStopBits;
    uint8_t TNCPort = 0;
    QString TNCPower;
    QString SpotTransport;
    int convToHex = 0;
    uint8_t TNCHandshake = 0;
    int dxOnly = 0;
    bool list = false;
    QString hex, telnetPort, telnetHost;
};

inline constexpr int kSpotSettingsItems = 14;

// What a read got: the items in file order up to the first one that is
// missing or does not convert (`count` of them; all 14 for a whole file).
// Items 8 and 11 are taken as they come; whether they convert to their
// check box value and true/false is told apart.
struct SpotSettingsRead {
    SpotSettings items;
    int count = 0;
    bool convToHex = false;
    bool list = false;
};

// Reads the file in the working folder; nothing when it cannot be opened.
std::optional<SpotSettingsRead> readSpotSettings();
// The file's bytes for these settings.
QByteArray spotSettingsBytes(const SpotSettings& s);
// Writes the file anew; false when it could not be written (the old file
// then stays as it was).
[[nodiscard]] bool writeSpotSettings(const SpotSettings& s);

} // namespace spots
