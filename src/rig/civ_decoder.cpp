// CI-V frames (Icom, Icom 735, Omni VI): FE FE, destination and source
// address, command, data, FD. The rig echoes the poll on the bus before it
// answers, so a reply usually holds the echo (no data) and then the answer.

#include "rig/decoders.h"
#include "rig/hex_text.h"
#include "rig/reply_numbers.h"

#include <algorithm>

namespace rig {

namespace {

constexpr uint8_t kPreamble = 0xFE;
constexpr uint8_t kEnd = 0xFD;

// Walks the frames of `command` in the reply, handing each data byte and
// each frame end to the callbacks; `onData` returns false to stop the walk.
// A new walk starts at every call, so nothing carries over between polls.
template<typename OnData, typename OnEnd>
void walkFrames(const QByteArray& reply, uint8_t command, OnData onData, OnEnd onEnd)
{
    enum class State { Empty, GotFirstFE, GotSecondFE, WaitForFD } state = State::Empty;
    int addressesToSkip = 0;
    for (const char c : reply) {
        const uint8_t b = uint8_t(c);
        switch (state) {
        case State::Empty:
            if (b == kPreamble)
                state = State::GotFirstFE;
            break;
        case State::GotFirstFE:
            if (b == kPreamble) {
                state = State::GotSecondFE;
                addressesToSkip = 2;
            } else {
                state = State::Empty;
            }
            break;
        case State::GotSecondFE:
            if (addressesToSkip > 0)
                --addressesToSkip;
            else
                state = b == command ? State::WaitForFD : State::Empty;
            break;
        case State::WaitForFD:
            if (b == kEnd) {
                onEnd();
                state = State::Empty;
            } else if (!onData(b)) {
                return;
            }
            break;
        }
    }
}

} // namespace

QString IcomDigitsToMHz(const QString& d)
{
    QString text;
    if (d.mid(0, 1) != QLatin1String("0"))
        text += d.mid(0, 1);
    if (d.mid(0, 2) != QLatin1String("00"))
        text += d.mid(1, 1);
    if (d.mid(0, 3) != QLatin1String("000"))
        text += d.mid(2, 1);
    text += d.mid(3, 1);
    text += QLatin1Char('.');
    text += d.mid(4, 6);
    return text;
}

RigReading ReadIcomFrequency(const QByteArray& reply, bool icom735)
{
    // The least significant byte comes first on the wire: each byte goes in
    // front of the digits. A frame's digits count only once its FD has come,
    // so a reply cut off inside the answer gives no frequency instead of a
    // made-up one; of two answers the later one leads the digits.
    QString digits;
    QByteArray frame;
    walkFrames(
        reply, 0x03,
        [&](uint8_t b) {
            frame.append(char(b));
            return true;
        },
        [&] {
            std::reverse(frame.begin(), frame.end());
            // Only the first ten digits are ever read.
            digits = (BytesToHex(frame) + digits).left(10);
            frame.clear();
        });
    const std::optional<double> mhz = decimalValue(IcomDigitsToMHz(digits).toLatin1());
    if (!mhz)
        return {};
    return {.freqMHz = asSingle(icom735 ? *mhz / 100.0 : *mhz)};
}

RigReading ReadIcomMode(const QByteArray& reply)
{
    RigReading r;
    walkFrames(
        reply, 0x04,
        [&](uint8_t b) {
            r.mode = b == 0x03 ? QStringLiteral("CW") : QStringLiteral("PH");
            return false;
        },
        [] {});
    return r;
}

} // namespace rig
