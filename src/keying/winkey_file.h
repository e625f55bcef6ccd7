#pragma once
// "WK.txt" in the data folder: the WinKey window's settings, eight lines.
// The port, then the five setting boxes' texts as they stood, then the pin
// configuration and the keyer mode:
//   5
//   "18"
//   "50"
//   "0"
//   "0"
//   "50"
//   6
//   0

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace keying {

struct WinKeyFileValues {
    uint8_t port = 0;
    QString wpm, weight, leadIn, tail, ratio;
    uint8_t pinCfg = 6;
    uint8_t mode = 0;
};

// The file's full path; empty while the data folder is not known.
QString winKeyFilePath();

// Reads the file's items into `v` in order. Lines 7 and 8 are read only when
// the file goes on that far; files from before they existed end after line
// 6. False at the first item of lines 1 to 6 that is missing, or any item
// that does not fit its field (a number above 255 on line 1, 7 or 8): the
// items read before it are in `v`, the rest are as they were.
bool readWinKeyFile(const QByteArray& data, WinKeyFileValues& v);

QByteArray writeWinKeyFile(const WinKeyFileValues& v);

} // namespace keying
