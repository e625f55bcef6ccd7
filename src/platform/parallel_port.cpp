#include "platform/parallel_port.h"

#include "platform/exit_signals.h"
#include "platform/keying_line.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {

std::optional<QString> parallelDevicePath(int baseAddress)
{
    const QByteArray named = qgetenv("QUENDA_PARPORT");
    if (!named.isEmpty())
        return QString::fromLocal8Bit(named);
    switch (baseAddress) {
    case 0x378:
        return QStringLiteral("/dev/parport0");
    case 0x278:
        return QStringLiteral("/dev/parport1");
    case 0x3BC:
        return QStringLiteral("/dev/parport2");
    }
    return std::nullopt;
}

namespace {

class PpdevParallelPort final : public ParallelPort {
public:
    ~PpdevParallelPort() override { close(); }

    bool open(int baseAddress) override
    {
        close();
        error_.clear();
        writeErrno_ = 0;
        const auto path = parallelDevicePath(baseAddress);
        if (!path) {
            error_ = QStringLiteral("There is no parallel port at address %1.").arg(baseAddress);
            return false;
        }
        const int fd = ::open(path->toLocal8Bit().constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0) {
            error_ = QStringLiteral("The parallel port %1 cannot be opened: %2")
                         .arg(*path, qt_error_string(errno));
            return false;
        }
        // Claimed once for as long as the port is open: a claim per write
        // would cost a driver round trip on every Morse element.
        if (::ioctl(fd, PPCLAIM) != 0) {
            const int e = errno;
            ::close(fd);
            error_ = e == ENOTTY
                ? QStringLiteral("%1 is not a parallel port device.").arg(*path)
                : QStringLiteral("The parallel port %1 cannot be claimed: %2").arg(*path, qt_error_string(e));
            return false;
        }
        fd_ = fd;
        path_ = *path;
        keyMayBeDown_ = false;
        watchLineAtExit(fd_, WatchedLine::ParallelControl);
        return true;
    }

    bool isOpen() const override { return fd_ >= 0; }

    bool writeControl(quint8 value) override
    {
        if (fd_ < 0)
            return false;
        unsigned char v = value;
        // Nothing is put together here: the keying thread writes the
        // register, and must take no memory.
        if (::ioctl(fd_, PPWCONTROL, &v) != 0) {
            writeErrno_ = errno;
            // A refused write may have been half made.
            keyMayBeDown_ = true;
            return false;
        }
        keyMayBeDown_ = (value & kKeyBit) != 0;
        return true;
    }

    void close() override
    {
        if (fd_ < 0)
            return;
        // A port let go with its key down would keep the transmitter keyed:
        // whoever closes it, the key goes up first.
        if (keyMayBeDown_)
            (void)writeControl(ParallelKeyingLine::kKeyUp);
        forgetLineAtExit(fd_, WatchedLine::ParallelControl);
        ::ioctl(fd_, PPRELEASE);
        ::close(fd_);
        fd_ = -1;
    }

    QString errorString() const override
    {
        if (writeErrno_ != 0)
            return QStringLiteral("The parallel port %1 refused a write: %2")
                .arg(path_, qt_error_string(writeErrno_));
        return error_;
    }

private:
    // Bit 0 of the control register carries the key (platform/keying_line.h).
    static constexpr quint8 kKeyBit = ParallelKeyingLine::kKeyDown & ~ParallelKeyingLine::kKeyUp;
    int writeErrno_ = 0; // of the last refused write
    bool keyMayBeDown_ = false; // the last write set the key bit, or was refused
    int fd_ = -1;
    QString path_;
    QString error_;
};

} // namespace

std::unique_ptr<ParallelPort> makeParallelPort()
{
    return makeService<ParallelPort, PpdevParallelPort>();
}

void setParallelPortMaker(Maker<ParallelPort> maker)
{
    installedMaker<ParallelPort>() = std::move(maker);
}

} // namespace platform
