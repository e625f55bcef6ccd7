#pragma once
// The TNC on a serial port: the serial choices of the setup window become
// the port's settings, handshaking and power line; every tick of Timer1
// reads what the TNC passed through; Enter sends the typed line, and the
// command-mode key sends the character that puts the TNC into its command
// mode.

#include "spots/spot_link.h"

#include <QByteArray>
#include <memory>
#include <optional>

namespace platform {
class SerialPort;
}

namespace spots {

class PacketSpotfrm;

// The command-mode character of the setup window's hexadecimal box: one to
// two hexadecimal digits and nothing else ("03" is character 3). Nothing
// when the text is not that, so that a mistyped box sends no stray byte.
std::optional<char> tncCommandCharacter(const QString& hexText);
// The hexadecimal box's judge as the operator leaves it: the word for a
// text that gives no character. A link opens whatever the box holds; the
// command-mode key then sends nothing.
std::optional<QString> tncCommandCharacterRefusal(const QString& hexText);

class TncLink : public SpotLink {
public:
    explicit TncLink(PacketSpotfrm& window);
    ~TncLink() override;

    // Takes the serial choices from the window's option buttons (a group
    // with none selected keeps the value it had) and opens the port.
    void ApplyCommSettings();
    // Opens the port with the chosen settings, handshaking and power line;
    // on failure tells the operator and closes every link.
    void OpenTNCPort();
    // What the TNC sent since the last read, handed to the line cutting.
    void ReadTNC();

    bool portOpen() const;
    // Writes the command-mode character of the hexadecimal box; false when
    // the port is closed or the box holds no character code.
    bool sendCommandCharacter();

    void open() override { ApplyCommSettings(); }
    void close() override;
    void poll() override { ReadTNC(); }
    // The line and a carriage return, while the port is open.
    void sendLine(const QString& text) override;

private:
    bool openPort();

    PacketSpotfrm& window_;
    std::unique_ptr<platform::SerialPort> comComm1;
};

} // namespace spots
