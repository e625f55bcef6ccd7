#pragma once
// A keyer of the WinKey family on a serial port, driven by the device's host
// protocol: 1200 baud, 8 data bits, no parity, 2 stop bits; one command byte
// with its parameters for every setting, the character codes themselves for
// the text to key. The device reports its state in status bytes of its own
// accord whenever the state changes (busy keying, buffer nearly full), so
// reading the status never waits for the device.

#include <QByteArray>
#include <cstdint>
#include <memory>
#include <optional>

namespace platform {

class SerialPort;

// What opening the device gives back; the keyer window names each in words.
namespace winkey {
constexpr int32_t kSuccess = 0;
constexpr int32_t kNoEchoResponse = -1;
constexpr int32_t kEchoMismatch = -2;
constexpr int32_t kNoOpenResponse = -3;
constexpr int32_t kComOpenFailed = -4;
constexpr int32_t kAlreadyOpen = -8;

// The reduced status: 0 idle; 1 to 4 busy but able to take a character;
// above 4 the device's buffer is too full to take one now.
constexpr int32_t kIdle = 0;
constexpr int32_t kBusy = 1;
constexpr int32_t kBufferFull = 5;
} // namespace winkey

class WinKeyDevice {
public:
    WinKeyDevice();
    ~WinKeyDevice();
    WinKeyDevice(const WinKeyDevice&) = delete;
    WinKeyDevice& operator=(const WinKeyDevice&) = delete;

    // Opens serial port `port`, checks that a device echoes a test byte and
    // opens the device's host mode. `version` receives the device's version
    // byte, 0 when no device answered (the port is then closed again). An
    // open device is left as it is: kAlreadyOpen, with its version.
    int32_t open(uint8_t& version, uint8_t port);
    // Ends the device's host mode and closes the port.
    void close();
    bool isOpen() const;

    // The settings. A closed device takes nothing; no call reports anything.
    void setSpeed(uint8_t wpm);
    void setWeight(uint8_t weight);
    // Both in 10 ms units.
    void setLeadTail(uint8_t leadIn, uint8_t tail);
    void setRatio(uint8_t ratio);
    void setPinConfig(uint8_t pins);
    void setMode(uint8_t mode);

    // The reduced status (winkey::kIdle ...) from the newest status byte the
    // device sent; kIdle while closed.
    int32_t status();
    // Queues one character to be keyed. Codes below 32 are the device's
    // commands, so they are not sent as text.
    void sendChar(uint8_t code);
    // Drops every character not sent yet.
    void clearBuffer();
    // Drops the last character not sent yet.
    void backspace();

    // How long opening waits for each answer of the device.
    static constexpr int kAnswerMs = 500;

private:
    void send(const QByteArray& bytes);
    // Takes in what the device sent; the first byte that is neither a status
    // nor a speed-pot report is an answer and is returned.
    std::optional<uint8_t> takeInput();
    std::optional<uint8_t> awaitAnswer();
    void dropPort();

    std::unique_ptr<SerialPort> port_;
    uint8_t version_ = 0;
    uint8_t lastStatus_ = 0;
};

} // namespace platform
