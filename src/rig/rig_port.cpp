#include "rig/rig_port.h"

#include "platform/prompts.h"
#include "platform/serial_port.h"

namespace rig {

namespace {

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

} // namespace rig
