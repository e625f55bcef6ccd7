#include "keying/winkey_library.h"

namespace keying {

int32_t wk_getstatus()
{
    return 0;
}

void wk_clearbuf() { }

void wk_backspace() { }

void wk_wpm(uint8_t) { }

} // namespace keying
