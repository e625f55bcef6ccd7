#include "spots/tnc_link.h"

#include "platform/prompts.h"
#include "platform/serial_options.h"
#include "platform/serial_port.h"
#include "platform/showing.h"
#include "platform/timer.h"
#include "spots/packet_spot_window.h"
#include "spots/spot_reception.h"
#include "spots/text_cuts.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <cctype>
#include <span>

namespace spots {

namespace {

bool isSelected(PacketSpotfrm& window, const QString& option)
{
    auto* button = window.control<QAbstractButton>(option);
    return button && button->isChecked();
}

// The value of the first selected option of a group, in the group's order;
// a group with none selected leaves `value` as it was.
void takeFirstSelected(PacketSpotfrm& window, std::span<const platform::SerialOption> group, QString& value)
{
    for (const auto& [option, meaning] : group) {
        if (isSelected(window, QLatin1String(option))) {
            value = QLatin1String(meaning);
            return;
        }
    }
}

} // namespace

std::optional<char> tncCommandCharacter(const QString& hexText)
{
    if (hexText.isEmpty() || hexText.size() > 2)
        return std::nullopt;
    for (const QChar c : hexText) {
        if (!std::isxdigit(static_cast<unsigned char>(c.toLatin1())))
            return std::nullopt;
    }
    return char(hexText.toInt(nullptr, 16));
}

std::optional<QString> tncCommandCharacterRefusal(const QString& hexText)
{
    if (tncCommandCharacter(hexText))
        return std::nullopt;
    return QStringLiteral("TNC cmd mode hex character must be one or two hexadecimal digits, such as 03.");
}

TncLink::TncLink(PacketSpotfrm& window)
    : window_(window)
    , comComm1(platform::makeSerialPort())
{
    // A TNC that floods its port (a pseudo-terminal has no baud rate) is
    // read no faster than its lines can be worked off.
    comComm1->setReadLimit(SpotReception::kBacklogLimit);
    // A TNC switched off or unplugged ends the link: spots would stop
    // without a word while "Listening" still promised them.
    QObject::connect(comComm1.get(), &platform::SerialPort::failed, comComm1.get(), [this](const QString&) {
        window_.reportLinkLost(QStringLiteral("TNC on serial port %1").arg(window_.TNCPort),
            QStringLiteral("its device went away"));
    });
}

TncLink::~TncLink() = default;

void TncLink::ApplyCommSettings()
{
    PacketSpotfrm& w = window_;
    if (w.transportIs(kNoLink))
        return;
    w.setListening(true);
    for (int i = 0; i < 10; ++i) {
        if (isSelected(w, QStringLiteral("optComm_%1").arg(i)))
            w.TNCPort = i + 1;
    }
    takeFirstSelected(w, std::span(platform::kBaudOptions).first(platform::kTncBaudOptionCount), w.TNCBaud);
    takeFirstSelected(w, platform::kParityOptions, w.TNCParity);
    takeFirstSelected(w, platform::kDataOptions, w.TNCDataBits);
    takeFirstSelected(w, platform::kStopOptions, w.TNCStopBits);
    w.TNCSettings = platform::serialSettingsText(w.TNCBaud, w.TNCParity, w.TNCDataBits, w.TNCStopBits);
    takeFirstSelected(w, platform::kPowerOptions, w.TNCPower);
    for (int h = 1; h <= 4; ++h) {
        if (isSelected(w, QStringLiteral("Option%1").arg(h)))
            w.TNCHandshake = h;
    }
    if (w.transportIs(kTncLink))
        OpenTNCPort();
}

bool TncLink::openPort()
{
    const PacketSpotfrm& w = window_;
    comComm1->close();
    comComm1->setDtr(false);
    comComm1->setRts(false);
    platform::Handshake handshake = platform::Handshake::None;
    switch (w.TNCHandshake) {
    case 2:
        handshake = platform::Handshake::XonXoff;
        break;
    case 3:
        handshake = platform::Handshake::RtsCts;
        break;
    case 4:
        handshake = platform::Handshake::RtsCtsXonXoff;
        break;
    default:
        break;
    }
    // Under RTS/CTS the TNC waits for RTS before it sends at all.
    if (w.TNCHandshake == 3 || w.TNCHandshake == 4)
        comComm1->setRts(true);
    if (!comComm1->open(w.TNCPort, w.TNCSettings, handshake))
        return false;
    // The TNC's interface may draw its power from a control line.
    if (w.TNCPower == QLatin1String("R") && !comComm1->setRts(true))
        return false;
    if (w.TNCPower == QLatin1String("D") && !comComm1->setDtr(true))
        return false;
    return true;
}

void TncLink::OpenTNCPort()
{
    PacketSpotfrm& w = window_;
    // A port opened again starts a new stream: the half line the device
    // left when it went away belongs to no line that comes now.
    w.reception().resetTNCBuffer();
    if (openPort()) {
        w.Timer1->setEnabled(true);
        w.appendReceived(QStringLiteral("** TNC Serial Port Open **\r\n\r\n"));
        w.linkWorking();
        return;
    }
    comComm1->close();
    platform::prompts().beep();
    w.appendReceived(QStringLiteral("** Unable to open TNC Serial Port **\r\n\r\n"));
    platform::prompts().messageBox(
        QStringLiteral("The comm port that you selected for DX Spotting is either in use, invalid or the "
                       "settings that you have selected are invalid.  Please select another combination "
                       "or choose None for your DX Spot selection."),
        QStringLiteral("Invalid Comm Settings."), platform::MsgButtons::OK);
    // The operator sees the failure in the receive window and picks other
    // settings there before anything else goes on.
    if (!w.isVisible())
        platform::showModalKept(&w);
    w.Command2_Click();
    w.Timer1->setEnabled(false);
}

void TncLink::ReadTNC()
{
    window_.reception().takeTncBytes(comComm1->readAll());
}

bool TncLink::portOpen() const
{
    return comComm1->isOpen();
}

bool TncLink::sendCommandCharacter()
{
    if (!portOpen())
        return false;
    auto* hex = window_.control<QLineEdit>(QStringLiteral("txtHex"));
    const std::optional<char> c = hex ? tncCommandCharacter(hex->text()) : std::nullopt;
    return c && comComm1->write(QByteArray(1, *c));
}

void TncLink::close()
{
    comComm1->close();
}

void TncLink::sendLine(const QString& text)
{
    if (portOpen())
        comComm1->write(text.toLatin1() + '\r');
}

} // namespace spots
