#pragma once
// The keyers' program-wide state that the main window reads and writes.

#include <QString>
#include <cstdint>

namespace keying {

// The values of `KeyingType`: which line keys the transmitter. 4 is not
// used; a stored 4 keys nothing.
inline constexpr uint8_t kKeyingNone = 0;
inline constexpr uint8_t kKeyingRts = 1; // RTS line of the CW serial port
inline constexpr uint8_t kKeyingDtr = 2; // DTR line of the CW serial port
inline constexpr uint8_t kKeyingParallel = 3; // control register of the parallel port
inline constexpr uint8_t kKeyingWinKey = 5; // the WinKey keyer device

struct CWSendState {
    QString CWBuffer;
    uint8_t CWSending = 0; // 1 while characters are keyed on a port line
    uint8_t KeyingType = 0; // 0 none, 1 RTS, 2 DTR, 3 parallel port, 5 WinKey
    uint8_t KeyboardCW = 0;
    uint8_t CWRepeat = 0;
    uint8_t PhoneRepeat = 0;
    QString RSTText; // what "*" stands for in a message
};

struct WinKeyState {
    uint8_t WKPort = 0; // serial port of the device; 0 for none
    int32_t WKStatus = 0; // the last wk_getstatus
    uint8_t WKOpen = 0; // 0 closed, else the version byte the device gave
    uint8_t WKPinCfg = 0; // pin configuration byte (the window loads 6, Tone)
    uint8_t WKMode = 0; // keyer mode byte (0, Iambic B)
};

CWSendState& cwSendState();
WinKeyState& winKeyState();
void resetKeyingState();

} // namespace keying
