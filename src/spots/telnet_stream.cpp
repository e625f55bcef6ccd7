#include "spots/telnet_stream.h"

namespace spots {

namespace {

constexpr unsigned char kIac = 255;
constexpr unsigned char kDont = 254;
constexpr unsigned char kDo = 253;
constexpr unsigned char kWont = 252;
constexpr unsigned char kWill = 251;
constexpr unsigned char kSb = 250;
constexpr unsigned char kSe = 240;

} // namespace

TelnetStream::Taken TelnetStream::take(const QByteArray& bytes)
{
    Taken out;
    out.text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        switch (state_) {
        case State::AfterCr:
            // CR NUL is a bare carriage return; the NUL is no text.
            state_ = State::Text;
            if (b == 0)
                break;
            [[fallthrough]];
        case State::Text:
            if (b == kIac) {
                state_ = State::Command;
            } else {
                out.text += c;
                if (b == '\r')
                    state_ = State::AfterCr;
            }
            break;
        case State::Command:
            if (b == kIac) {
                out.text += c; // an escaped 255
                state_ = State::Text;
            } else if (b >= kWill && b <= kDont) {
                verb_ = b;
                state_ = State::Option;
            } else if (b == kSb) {
                state_ = State::Sub;
            } else {
                state_ = State::Text; // a command without an option
            }
            break;
        case State::Option:
            // Only an offer or a request is answered: a refusal needs no
            // answer, and answering it would loop with some servers.
            if (verb_ == kWill)
                out.reply += QByteArray::fromRawData("\xff\xfe", 2) + c;
            else if (verb_ == kDo)
                out.reply += QByteArray::fromRawData("\xff\xfc", 2) + c;
            state_ = State::Text;
            break;
        case State::Sub:
            if (b == kIac)
                state_ = State::SubCommand;
            break;
        case State::SubCommand:
            state_ = b == kSe ? State::Text : State::Sub;
            break;
        }
    }
    return out;
}

} // namespace spots
