// Bytes of any kind from an AGW engine, arriving in pieces of any size, cut
// into frames as the session cuts them. Nothing may crash; no frame's data
// passes the limit; what a cut leaves over is shorter than a frame could be;
// and the pieces' sizes change neither the frames nor where a corrupt header
// is found.

#include "pieced_input.h"
#include "platform/agw_engine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

struct Result {
    std::vector<platform::AgwFrame> frames;
    bool corrupt = false;
};

Result cutInPieces(const QByteArray& stream, qsizetype piece)
{
    Result r;
    QByteArray arrived;
    for (qsizetype at = 0; at < stream.size() && !r.corrupt; at += piece) {
        arrived += stream.mid(at, piece);
        platform::AgwFrameCut cut = platform::cutAgwFrames(arrived);
        if (cut.used < 0 || cut.used > arrived.size())
            std::abort();
        for (platform::AgwFrame& f : cut.frames) {
            if (f.data.size() > platform::AgwEngine::kDataLimit || f.call.size() > 10)
                std::abort();
            r.frames.push_back(std::move(f));
        }
        arrived.remove(0, cut.used);
        r.corrupt = cut.corruptLength.has_value();
        if (!r.corrupt
            && arrived.size()
                > platform::AgwEngine::kHeaderSize + qsizetype(platform::AgwEngine::kFrameLimit))
            std::abort();
    }
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<PiecedInput> input = piecedInput(data, size, 61);
    if (!input)
        return 0;
    const Result once = cutInPieces(input->bytes, input->bytes.size() + 1);
    const Result pieces = cutInPieces(input->bytes, input->piece);
    if (once.corrupt != pieces.corrupt || once.frames.size() != pieces.frames.size())
        std::abort();
    for (size_t i = 0; i < once.frames.size(); ++i) {
        const platform::AgwFrame& a = once.frames[i];
        const platform::AgwFrame& b = pieces.frames[i];
        if (a.kind != b.kind || a.call != b.call || a.data != b.data)
            std::abort();
    }
    return 0;
}
