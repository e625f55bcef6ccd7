// The sequential-file reader over any bytes: every settings file and the
// log come through it. Whatever it reads as text, the writer must write so
// that it reads back the same, less what the format cannot carry.

#include "platform/seqfile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    platform::SeqReader values(bytes);
    for (int i = 0; i < 10000 && values.readValue(); ++i) { }

    platform::SeqReader mixed(bytes);
    for (int i = 0; i < 10000 && !mixed.atEnd(); ++i) {
        switch (i % 4) {
        case 0:
            mixed.readNumber();
            break;
        case 1:
            mixed.readBoolean();
            break;
        case 2:
            mixed.readIntegerIn(0, 255);
            break;
        default:
            mixed.readText();
        }
    }

    platform::SeqReader texts(bytes);
    for (int i = 0; i < 10000; ++i) {
        const auto item = texts.readText();
        if (!item)
            break;
        platform::SeqWriter w;
        w.text(*item).endLine();
        QString expected = *item;
        expected.remove('"').remove('\r').remove('\n');
        platform::SeqReader back(w.bytes());
        if (back.readText() != expected)
            __builtin_trap();
    }
    return 0;
}
