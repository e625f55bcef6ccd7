#pragma once
// The keyers' program-wide state that the main window reads and writes.

#include <QString>
#include <cstdint>

namespace keying {

struct CWSendState {
    QString CWBuffer;
    uint8_t CWSending = 0; // 1 while characters are keyed on a port line
    uint8_t KeyingType = 0; // 0 none, 1 RTS, 2 DTR, 3 parallel port, 5 WinKey
    uint8_t KeyboardCW = 0;
    uint8_t CWRepeat = 0;
    uint8_t PhoneRepeat = 0;
};

struct WinKeyState {
    int WKOpen = 0;
    int32_t WKStatus = 0;
};

CWSendState& cwSendState();
WinKeyState& winKeyState();
void resetKeyingState();

} // namespace keying
