// A telnet cluster's bytes of any kind, in blocks of any size, through the
// option negotiation filter. Nothing may crash; the text is never longer
// than what came; every answer is a refusal of three bytes; and the blocks'
// cut changes neither the text nor the answers.

#include "pieced_input.h"
#include "spots/telnet_stream.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<PiecedInput> input = piecedInput(data, size, 13);
    if (!input)
        return 0;
    const auto& [piece, stream] = *input;

    spots::TelnetStream whole;
    const spots::TelnetStream::Taken once = whole.take(stream);

    spots::TelnetStream cut;
    QByteArray text, reply;
    for (qsizetype at = 0; at < stream.size(); at += piece) {
        const spots::TelnetStream::Taken t = cut.take(stream.mid(at, piece));
        text += t.text;
        reply += t.reply;
    }
    if (text != once.text || reply != once.reply)
        std::abort();
    if (once.text.size() > stream.size() || once.reply.size() % 3 != 0)
        std::abort();
    for (qsizetype i = 0; i < once.reply.size(); i += 3) {
        const auto verb = static_cast<unsigned char>(once.reply[i + 1]);
        if (static_cast<unsigned char>(once.reply[i]) != 255 || (verb != 252 && verb != 254))
            std::abort();
    }
    return 0;
}
