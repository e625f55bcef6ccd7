#include "keying/winkey_library.h"

#include "platform/winkey_device.h"

namespace keying {

platform::WinKeyDevice& winKeyDevice()
{
    // Never destroyed: a program that ends at once leaves the device as it
    // is, and nothing of Qt runs after the application has gone.
    static auto* device = new platform::WinKeyDevice;
    return *device;
}

int32_t wk_open(uint8_t& version, uint8_t port)
{
    return winKeyDevice().open(version, port);
}

void wk_close()
{
    winKeyDevice().close();
}

void wk_wpm(uint8_t wpm)
{
    winKeyDevice().setSpeed(wpm);
}

void wk_weight(uint8_t weight)
{
    winKeyDevice().setWeight(weight);
}

void wk_ptt_leadtail(uint8_t leadIn, uint8_t tail)
{
    winKeyDevice().setLeadTail(leadIn, tail);
}

void wk_ditdah_ratio(uint8_t ratio)
{
    winKeyDevice().setRatio(ratio);
}

void wk_pincfg(uint8_t pins)
{
    winKeyDevice().setPinConfig(pins);
}

void wk_setmode(uint8_t mode)
{
    winKeyDevice().setMode(mode);
}

int32_t wk_getstatus()
{
    return winKeyDevice().status();
}

void wk_char(uint8_t code)
{
    winKeyDevice().sendChar(code);
}

void wk_clearbuf()
{
    winKeyDevice().clearBuffer();
}

void wk_backspace()
{
    winKeyDevice().backspace();
}

} // namespace keying
