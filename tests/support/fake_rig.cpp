/*
 * Plays a rig on a pseudo-terminal. serve() reads one burst of requests and first records any
 * frequency they set; only then, when answering is on, does it write the family's reply.
 * answerInBackground loops serve on its own thread until stopAnswering. hangUp and holdOutput call
 * stopAnswering first, so no serve is running while the line changes. The public atomics are what
 * the test sets and reads while that thread runs.
 */
#include "support/fake_rig.h"

#include <QList>

namespace testing {

FakeRig::FakeRig(Family family, int port)
    : family_(family)
{
    // With port 0 the terminal is left alone, and the test points the program at devicePath()
    // itself.
    if (port > 0)
        pty_.becomePort(port);
}

FakeRig::~FakeRig()
{
    stopAnswering();
}

void FakeRig::answerInBackground()
{
    // Any earlier thread is joined before another starts, so at most one serves at a time.
    stopAnswering();
    stop_ = false;
    background_ = std::thread([this] {
        // Each serve waits at most 50 ms for a byte, so stop_ is seen within about that, plus one
        // answer.
        while (!stop_)
            serve(50);
    });
}

void FakeRig::stopAnswering()
{
    stop_ = true;
    if (background_.joinable())
        background_.join();
}

void FakeRig::hangUp()
{
    stopAnswering();
    pty_.hangUp();
}

bool FakeRig::holdOutput()
{
    stopAnswering();
    return pty_.holdOutput();
}

QByteArray FakeRig::serve(int timeoutMs)
{
    // Waits up to timeoutMs for a first byte, then gathers 5 ms more so that a command split
    // across writes is taken together. An empty read returns without counting.
    QByteArray requests = pty_.read(1, timeoutMs);
    if (requests.isEmpty())
        return requests;
    requests += pty_.readFor(5);
    ++taken;
    // Settings are taken before the answering check, so sets and setHertz move even with answering
    // false.
    if (family_ == Family::Kenwood)
        takeKenwoodSettings(requests);
    else if (family_ == Family::Icom)
        takeIcomSettings(requests);
    if (!answering)
        return requests;
    switch (family_) {
    case Family::Kenwood:
        pty_.write(answerKenwood(requests));
        // taken and answered count bursts, not commands: a burst holding both FA and MD counts
        // once.
        ++answered;
        break;
    case Family::Icom:
        pty_.write(answerIcom(requests));
        ++answered;
        break;
    case Family::Silent:
        break;
    }
    return requests;
}

void FakeRig::takeKenwoodSettings(const QByteArray& requests)
{
    for (const QByteArray& command : requests.split(';')) {
        bool number = false;
        // mid(2) skips the two letters. A set is "FA" plus 11 digits, 13 bytes once split removes
        // the ';', so "FA00014025000" tunes to 14025000. A bare "FA" query has no digits and is
        // only answered.
        const qint64 value = command.mid(2).toLongLong(&number);
        if (command.startsWith("FA") && command.size() == 13 && number)
            tuneTo(value);
    }
}

void FakeRig::takeIcomSettings(const QByteArray& requests)
{
    // FE FE <rig> <controller> 05 <five BCD bytes, least significant first> FD
    const QByteArray preamble("\xFE\xFE", 2);
    // Every FE FE pair is looked at. A candidate is 11 bytes with command 05 and FD at the end;
    // anything else, echo fragments included, is skipped.
    for (qsizetype at = requests.indexOf(preamble); at >= 0; at = requests.indexOf(preamble, at + 2)) {
        const QByteArray frame = requests.mid(at, 11);
        if (frame.size() != 11 || frame[4] != 0x05 || uint8_t(frame[10]) != 0xFD)
            continue;
        int64_t value = 0;
        for (int i = 9; i >= 5; --i)
            value = value * 100 + ((uint8_t(frame[i]) >> 4) * 10) + (uint8_t(frame[i]) & 0x0F);
        tuneTo(value);
    }
}

void FakeRig::tuneTo(int64_t value)
{
    hertz = value;
    setHertz = value;
    ++sets;
}

QByteArray FakeRig::answerKenwood(const QByteArray& requests) const
{
    QByteArray out;
    for (const QByteArray& command : requests.split(';')) {
        if (command == "FA")
            out += "FA" + QByteArray::number(hertz).rightJustified(11, '0') + ';';
        else if (command == "MD")
            out += QByteArray(cw ? "MD3;" : "MD2;");
    }
    return out;
}

QByteArray FakeRig::answerIcom(const QByteArray& requests) const
{
    // FE FE <rig> <controller> <command> FD: the answer swaps the addresses.
    QByteArray out = requests; // the echo of the shared CI-V line
    // Only the first frame in the burst is answered, and only if the burst starts with FE FE and
    // holds at least six bytes. Anything else is just echoed.
    if (requests.size() < 6 || uint8_t(requests[0]) != 0xFE || uint8_t(requests[1]) != 0xFE)
        return out;
    const char rigAddress = requests[2], controller = requests[3], command = requests[4];
    QByteArray frame("\xFE\xFE", 2);
    frame += controller;
    frame += rigAddress;
    if (command == 0x05) // set frequency: the rig says it took it
        return out + frame + QByteArray("\xFB\xFD", 2);
    frame += command;
    if (command == 0x03) {
        int64_t rest = hertz;
        // 14025000 goes out as 00 50 02 14 00, the order takeIcomSettings reads back.
        for (int i = 0; i < 5; ++i) { // BCD, least significant byte first
            const int pair = int(rest % 100);
            frame += char(((pair / 10) << 4) | (pair % 10));
            rest /= 100;
        }
    } else if (command == 0x04) {
        // Mode byte 03 for CW and 01 otherwise, followed by a fixed 01.
        frame += char(cw ? 0x03 : 0x01);
        frame += char(0x01);
    }
    frame += char(0xFD);
    return out + frame;
}

} // namespace testing
