#pragma once
// The calls of the WinKey keyer device that the main window and the CW
// settings make.
// Stand-ins until the device is reached: no device answers, so its status
// reads 0 (nothing waiting to be sent) and there is nothing to drop.

#include <cstdint>

namespace keying {

// The device's status; above 0 while it still holds characters to send.
int32_t wk_getstatus();
// The device drops every character it has not sent yet.
void wk_clearbuf();
// The device drops the last character it has not sent yet.
void wk_backspace();
// The device keys at `wpm` words per minute from now on.
void wk_wpm(uint8_t wpm);

} // namespace keying
