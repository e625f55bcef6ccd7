// Serial settings texts as the settings files hold them: any text is either
// refused or gives settings the port can take.

#include "platform/serial_port.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto s = platform::parseSerialSettings(text);
    if (s && (s->baud <= 0 || s->dataBits < QSerialPort::Data5 || s->dataBits > QSerialPort::Data8))
        __builtin_trap();
    return 0;
}
