// A keyer device that sends any bytes at all: answers to the opening
// handshake mixed with status and speed-pot reports, then status bytes in
// reads of any size. The device's port is a stand-in that hands out the
// input. Nothing may crash or wait, and the status is always one of the
// three values the keyer knows.

#include "pieced_input.h"
#include "platform/serial_port.h"
#include "platform/winkey_device.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// Hands out the fuzzer's bytes: during the opening, a read gives a chunk and
// then the answer the device owes (an echo of the test byte, a version), so
// that there is always an answer and nothing waits; afterwards every read
// gives the next chunk.
class ScriptedPort final : public platform::SerialPort {
public:
    ScriptedPort(const QByteArray& input, qsizetype piece)
        : input_(input)
        , piece_(piece)
    {
    }
    bool open(int, const QString&, platform::Handshake) override { return open_ = true; }
    bool isOpen() const override { return open_; }
    int portNumber() const override { return open_ ? 1 : 0; }
    void close() override { open_ = false; }
    bool setDtr(bool) override { return true; }
    bool setRts(bool) override { return true; }
    qint64 pendingOutput() const override { return 0; }
    bool write(const QByteArray& bytes) override
    {
        // The admin commands of the opening: echo test, host open.
        if (bytes.size() >= 2 && bytes[0] == 0x00 && bytes[1] == 0x04 && bytes.size() == 3)
            owed_ += bytes[2];
        else if (bytes.size() == 2 && bytes[0] == 0x00 && bytes[1] == 0x02)
            owed_ += char(23);
        return open_;
    }
    QByteArray readAll() override
    {
        QByteArray out = input_.mid(at_, piece_);
        at_ += out.size();
        out += owed_;
        owed_.clear();
        return out;
    }
    QString errorString() const override { return {}; }

private:
    QByteArray input_;
    qsizetype piece_;
    qsizetype at_ = 0;
    QByteArray owed_;
    bool open_ = false;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<PiecedInput> scripted = piecedInput(data, size, 7);
    if (!scripted)
        return 0;
    const QByteArray& input = scripted->bytes;
    const qsizetype piece = scripted->piece;
    platform::setSerialPortMaker([&] { return std::make_unique<ScriptedPort>(input, piece); });
    {
        platform::WinKeyDevice device;
        uint8_t version = 0;
        const int32_t opened = device.open(version, 1);
        for (qsizetype n = 0; n <= input.size() / piece + 1; ++n) {
            const int32_t s = device.status();
            if (s != platform::winkey::kIdle && s != platform::winkey::kBusy
                && s != platform::winkey::kBufferFull)
                std::abort();
        }
        if (opened == platform::winkey::kSuccess && !device.isOpen())
            std::abort();
    }
    platform::setSerialPortMaker({});
    return 0;
}
