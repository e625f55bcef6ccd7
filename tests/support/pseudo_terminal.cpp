#include "support/pseudo_terminal.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace testing {

namespace {

// Qt's serial port locks its device by name (/dev/pts/3 -> LCK..pts_3), in
// one of these folders.
QStringList lockFiles(const QString& path)
{
    QString name = path;
    name.remove(0, 5).replace('/', '_'); // without "/dev/"
    return {"/var/lock/LCK.." + name, "/run/lock/LCK.." + name};
}

// A program that still holds a port whose far end has gone keeps its lock
// while the kernel hands the number out again, so a pseudo-terminal whose
// name is locked would be refused to the program under test.
bool nameIsLocked(const QString& path)
{
    const QStringList locks = lockFiles(path);
    return std::any_of(
        locks.cbegin(), locks.cend(), [](const QString& lock) { return QFileInfo::exists(lock); });
}

// A program that ended without closing the port (at once, or by a signal)
// leaves its lock behind; the next program would take it over, but the
// search above would take the name as locked for good. A lock whose owner is
// gone is dropped.
void dropLockOfEndedOwner(const QString& path)
{
    for (const QString& lock : lockFiles(path)) {
        QFile f(lock);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const qint64 owner = f.readLine().trimmed().toLongLong();
        f.close();
        if (owner > 0 && ::kill(pid_t(owner), 0) != 0 && errno == ESRCH)
            QFile::remove(lock);
    }
}

} // namespace

PseudoTerminal::PseudoTerminal()
{
    // Locked ones are held open until a free one is found, so that the same
    // number does not come back.
    QList<int> locked;
    for (int tries = 0; tries < 32; ++tries) {
        char name[256] = {};
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
            master_ = slave_ = -1;
            break;
        }
        path_ = QString::fromLocal8Bit(name);
        // A lock left by a run that was killed would hold the name for good.
        dropLockOfEndedOwner(path_);
        if (!nameIsLocked(path_))
            break;
        locked << master_ << slave_;
        master_ = slave_ = -1;
        path_.clear();
    }
    for (int fd : locked)
        ::close(fd);
    if (master_ < 0)
        return;
    // The test's ends only: a program the test starts opens the device by
    // its name. Inherited, the far end would live on in the program, which
    // then never saw it hang up, and the program's count of its own
    // descriptors on the device would include the test's.
    for (int fd : {master_, slave_})
        ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
    // Raw from the start: no echo of what the far end writes before the
    // program has opened the device.
    termios t {};
    ::tcgetattr(slave_, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave_, TCSANOW, &t);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PseudoTerminal::~PseudoTerminal()
{
    if (!portVariable_.isEmpty())
        qunsetenv(portVariable_.constData());
    hangUp();
    if (slave_ >= 0)
        ::close(slave_);
    if (!path_.isEmpty())
        dropLockOfEndedOwner(path_);
}

void PseudoTerminal::becomePort(int number)
{
    portVariable_ = "QUENDA_COM" + QByteArray::number(number);
    qputenv(portVariable_.constData(), path_.toLocal8Bit());
}

QByteArray PseudoTerminal::read(int count, int timeoutMs)
{
    QByteArray got;
    QElapsedTimer t;
    t.start();
    while (master_ >= 0 && got.size() < count) {
        const qint64 left = timeoutMs - t.elapsed();
        if (left <= 0)
            break;
        pollfd p {master_, POLLIN, 0};
        if (::poll(&p, 1, int(left)) <= 0)
            continue;
        char buf[4096];
        const ssize_t n = ::read(master_, buf, std::min<qsizetype>(sizeof buf, count - got.size()));
        if (n > 0)
            got.append(buf, n);
        else if (n == 0 || errno != EAGAIN)
            break;
    }
    return got;
}

QByteArray PseudoTerminal::readFor(int ms)
{
    return read(1 << 20, ms);
}

QByteArray PseudoTerminal::readAvailable()
{
    QByteArray got;
    char buf[4096];
    while (master_ >= 0) {
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0)
            break;
        got.append(buf, n);
    }
    return got;
}

bool PseudoTerminal::write(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (master_ >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.constData() + done, bytes.size() - done);
        if (n < 0) {
            if (errno != EAGAIN)
                return false;
            pollfd p {master_, POLLOUT, 0};
            if (::poll(&p, 1, 2000) <= 0)
                return false;
            continue;
        }
        done += n;
    }
    return done == bytes.size();
}

void PseudoTerminal::hangUp()
{
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
}

bool PseudoTerminal::holdOutput()
{
    if (master_ < 0)
        return false;
    // The line's settings belong to the device: set from the far end, they
    // are the ones the program's end works under. XOFF stops the line and
    // only XON starts it again, which nothing sends.
    constexpr char kXon = 0x11, kXoff = 0x13;
    termios t {};
    if (::tcgetattr(master_, &t) != 0)
        return false;
    t.c_iflag |= IXON;
    t.c_iflag &= ~tcflag_t(IXANY);
    t.c_cc[VSTART] = kXon;
    t.c_cc[VSTOP] = kXoff;
    return ::tcsetattr(master_, TCSANOW, &t) == 0 && write(QByteArray(1, kXoff));
}

PseudoTerminal::Modes PseudoTerminal::modes() const
{
    termios t {};
    ::tcgetattr(slave_, &t);
    return {unsigned(t.c_iflag), unsigned(t.c_cflag), unsigned(::cfgetospeed(&t))};
}

} // namespace testing
