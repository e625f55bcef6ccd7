#pragma once
// The calls of the WinKey keyer device, as the keyer windows and the main
// window's keys make them. There is one device in the program; these calls
// all reach it, open or not. Setting calls on a closed device do nothing.

#include <cstdint>

namespace platform {
class WinKeyDevice;
}

namespace keying {

// Opens the device on serial port `port`: 0 on success, -8 when it is open
// already, another negative code when it failed (see platform::winkey).
// `version` receives the device's version byte, 0 when no device answered.
int32_t wk_open(uint8_t& version, uint8_t port);
void wk_close();
// The device keys at `wpm` words per minute from now on.
void wk_wpm(uint8_t wpm);
void wk_weight(uint8_t weight);
// Push-to-talk lead-in and tail, in 10 ms units.
void wk_ptt_leadtail(uint8_t leadIn, uint8_t tail);
void wk_ditdah_ratio(uint8_t ratio);
void wk_pincfg(uint8_t pins);
void wk_setmode(uint8_t mode);
// The device's status: 0 idle, 1 to 4 still keying but able to take another
// character, above 4 unable to take one yet. Never waits.
int32_t wk_getstatus();
// Queues one character code for the device to key.
void wk_char(uint8_t code);
// The device drops every character it has not sent yet.
void wk_clearbuf();
// The device drops the last character it has not sent yet.
void wk_backspace();

// The program's one device.
platform::WinKeyDevice& winKeyDevice();

} // namespace keying
