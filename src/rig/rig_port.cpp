#include "rig/rig_port.h"

#include "platform/clock.h"
#include "platform/prompts.h"
#include "platform/serial_port.h"

#include <cmath>

namespace rig {

namespace {

constexpr qint64 kDrainLimitMs = 2000;
// Longer than any rig needs by far; a longer pause is taken for a wrong
// number and not held at all, rather than freezing the program.
constexpr double kLongestPauseMs = 4294965295.0;

bool reportInvalidSettings(platform::SerialPort& port)
{
    port.close();
    platform::prompts().beep();
    platform::prompts().messageBox(
        QStringLiteral("The comm port that you selected for rig interface is either in use, invalid or the "
                       "settings that you have selected are invalid.  Please select another combination or "
                       "choose None for your rig selection."),
        QStringLiteral("Invalid Comm Settings."), platform::MsgButtons::OK, platform::MsgIcon::Information);
    return false;
}

} // namespace

bool openRigPortQuietly(platform::SerialPort& port, const RigSession& s)
{
    const QString type = RigSession::rigTypeText();
    port.close();
    // Each open sets the handshaking of the type in use: a rig chosen after
    // an Orion must not inherit its flow control, which would hold every
    // poll back on a cable without CTS.
    const bool rtsCts = type == QLatin1String("Ten Tec Fnt Pnl") || type == QLatin1String("Ten Tec Orion");
    const bool opened = port.setDtr(false) && port.setRts(false)
        && port.open(
            s.RigPort, s.RigCommSettings, rtsCts ? platform::Handshake::RtsCts : platform::Handshake::None)
        && (s.RigPower != QLatin1String("R") || port.setRts(true))
        && (s.RigPower != QLatin1String("D") || port.setDtr(true))
        // The five-byte Yaesus take the five zero bytes as their command to
        // come under computer control.
        && (!isFiveByteYaesu(type) || port.write(QByteArray(5, '\0')))
        && (type != QLatin1String("Ten Tec Orion") || port.write(QByteArrayLiteral("X\r")));
    if (!opened)
        port.close();
    return opened;
}

bool OpenRigPort(platform::SerialPort& port, const RigSession& s)
{
    if (openRigPortQuietly(port, s))
        return true;
    return reportInvalidSettings(port);
}

bool WaitOutputDrain(const platform::SerialPort& port)
{
    platform::Clock& clock = platform::clock();
    const qint64 start = clock.tickMs();
    for (;;) {
        if (port.pendingOutput() < 1)
            return true;
        if (clock.tickMs() - start >= kDrainLimitMs)
            return false;
        // The port sends by itself (each write goes to the device at once);
        // nothing else of the program runs meanwhile, so that no click or
        // arriving spot is handled in the middle of a command to the rig.
        // A millisecond between checks keeps the wait exact enough without
        // spinning the processor for the whole drain.
        clock.sleepMs(1);
    }
}

void RigPause(float milliseconds)
{
    const double ms = double(milliseconds);
    if (!(ms > 0) || ms > kLongestPauseMs)
        return;
    platform::Clock& clock = platform::clock();
    // The thread is held, not yielded: a pause between two frames must not
    // let a poll tick put its own bytes between them, nor anything else of
    // the program run in the middle of the command.
    clock.sleepUntilUs(clock.tickUs() + qint64(std::llround(ms * 1000.0)));
}

} // namespace rig
