#include "platform/winkey_device.h"

#include "platform/serial_port.h"

#include <QElapsedTimer>
#include <QThread>

namespace platform {

namespace {

const QString kSettings = QStringLiteral("1200,N,8,2");

// Commands of the host protocol.
constexpr char kAdmin = 0x00; // followed by one of the admin commands below
constexpr char kAdminHostOpen = 0x02;
constexpr char kAdminHostClose = 0x03;
constexpr char kAdminEcho = 0x04;
constexpr char kSpeed = 0x02;
constexpr char kWeight = 0x03;
constexpr char kLeadTail = 0x04;
constexpr char kBackspace = 0x08;
constexpr char kPinConfig = 0x09;
constexpr char kClearBuffer = 0x0A;
constexpr char kMode = 0x0E;
constexpr char kRatio = 0x17;

// Any byte will do for the echo test; this one has both kinds of bit.
constexpr uint8_t kEchoByte = 0x55;

// Bytes from the device: 11xxxxxx is a status report, 10xxxxxx a speed-pot
// report; anything else answers a command (echo, version).
constexpr uint8_t kReportMask = 0xC0;
constexpr uint8_t kStatusReport = 0xC0;
constexpr uint8_t kPotReport = 0x80;
// Status bits.
constexpr uint8_t kXoff = 0x01; // buffer more than two thirds full
constexpr uint8_t kBreakIn = 0x02; // the paddles are keying
constexpr uint8_t kBusyKeying = 0x04;

QByteArray bytes(std::initializer_list<uint8_t> list)
{
    QByteArray out;
    for (uint8_t b : list)
        out.append(char(b));
    return out;
}

} // namespace

WinKeyDevice::WinKeyDevice() = default;

WinKeyDevice::~WinKeyDevice()
{
    close();
}

bool WinKeyDevice::isOpen() const
{
    return version_ > 0 && port_ && port_->isOpen();
}

int32_t WinKeyDevice::open(uint8_t& version, uint8_t port)
{
    if (isOpen()) {
        version = version_;
        return winkey::kAlreadyOpen;
    }
    version = 0;
    dropPort();
    port_ = makeSerialPort();
    if (!port_->open(port, kSettings)) {
        dropPort();
        return winkey::kComOpenFailed;
    }
    // What a device said before this open (or a half-finished earlier one)
    // answers nothing asked now.
    (void)port_->readAll();
    lastStatus_ = 0;

    send(bytes({uint8_t(kAdmin), uint8_t(kAdminEcho), kEchoByte}));
    const std::optional<uint8_t> echo = awaitAnswer();
    if (!echo || *echo != kEchoByte) {
        dropPort();
        return echo ? winkey::kEchoMismatch : winkey::kNoEchoResponse;
    }
    send(bytes({uint8_t(kAdmin), uint8_t(kAdminHostOpen)}));
    const std::optional<uint8_t> answer = awaitAnswer();
    if (!answer || *answer == 0) {
        dropPort();
        return winkey::kNoOpenResponse;
    }
    version_ = *answer;
    version = version_;
    return winkey::kSuccess;
}

void WinKeyDevice::close()
{
    if (isOpen()) {
        send(bytes({uint8_t(kAdmin), uint8_t(kAdminHostClose)}));
        // The command goes out before the port closes.
        QElapsedTimer t;
        t.start();
        while (port_->pendingOutput() > 0 && t.elapsed() < kAnswerMs)
            QThread::msleep(1);
    }
    dropPort();
}

void WinKeyDevice::dropPort()
{
    if (port_)
        port_->close();
    port_.reset();
    version_ = 0;
    lastStatus_ = 0;
}

void WinKeyDevice::send(const QByteArray& bytes)
{
    if (port_ && port_->isOpen())
        (void)port_->write(bytes);
}

std::optional<uint8_t> WinKeyDevice::takeInput()
{
    if (!port_ || !port_->isOpen())
        return std::nullopt;
    std::optional<uint8_t> answer;
    for (char c : port_->readAll()) {
        const uint8_t b = uint8_t(c);
        if ((b & kReportMask) == kStatusReport)
            lastStatus_ = b;
        else if ((b & kReportMask) == kPotReport)
            continue;
        else if (!answer)
            answer = b;
    }
    return answer;
}

std::optional<uint8_t> WinKeyDevice::awaitAnswer()
{
    // The device's own timing, not the program's: a real wait on the line.
    QElapsedTimer t;
    t.start();
    for (;;) {
        if (const std::optional<uint8_t> answer = takeInput())
            return answer;
        if (t.elapsed() >= kAnswerMs || !port_->isOpen())
            return std::nullopt;
        QThread::msleep(1);
    }
}

void WinKeyDevice::setSpeed(uint8_t wpm)
{
    if (isOpen())
        send(bytes({uint8_t(kSpeed), wpm}));
}

void WinKeyDevice::setWeight(uint8_t weight)
{
    if (isOpen())
        send(bytes({uint8_t(kWeight), weight}));
}

void WinKeyDevice::setLeadTail(uint8_t leadIn, uint8_t tail)
{
    if (isOpen())
        send(bytes({uint8_t(kLeadTail), leadIn, tail}));
}

void WinKeyDevice::setRatio(uint8_t ratio)
{
    if (isOpen())
        send(bytes({uint8_t(kRatio), ratio}));
}

void WinKeyDevice::setPinConfig(uint8_t pins)
{
    if (isOpen())
        send(bytes({uint8_t(kPinConfig), pins}));
}

void WinKeyDevice::setMode(uint8_t mode)
{
    if (isOpen())
        send(bytes({uint8_t(kMode), mode}));
}

int32_t WinKeyDevice::status()
{
    if (!isOpen())
        return winkey::kIdle;
    (void)takeInput();
    if (lastStatus_ & kXoff)
        return winkey::kBufferFull;
    if (lastStatus_ & (kBusyKeying | kBreakIn))
        return winkey::kBusy;
    return winkey::kIdle;
}

void WinKeyDevice::sendChar(uint8_t code)
{
    // A code below 32 would be taken as a command and its parameters, and
    // the characters after it as those parameters.
    if (isOpen() && code >= 0x20)
        send(bytes({code}));
}

void WinKeyDevice::clearBuffer()
{
    if (isOpen())
        send(bytes({uint8_t(kClearBuffer)}));
}

void WinKeyDevice::backspace()
{
    if (isOpen())
        send(bytes({uint8_t(kBackspace)}));
}

} // namespace platform
