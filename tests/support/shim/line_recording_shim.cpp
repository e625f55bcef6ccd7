// Loaded into a keying program with LD_PRELOAD, this records every change of
// the modem lines (the ioctl calls TIOCMBIS, TIOCMBIC and TIOCMSET) and of a
// parallel port's control register (PPWCONTROL), with the monotonic time at
// which the program asked for it, in the file named by QUENDA_LINE_RECORD:
// one line per change, "<nanoseconds> <kind> <value>", kind "m" for the
// modem lines (value: the TIOCM bits as they stand after the change) and
// "p" for the control register (value: the byte written).
//
// A pseudo-terminal has no modem lines; for it the calls are answered as
// done, and TIOCMGET reports the lines as the program last set them, so that
// a program which reads the lines before it sets them keys a pseudo-terminal
// as it would a serial port. The real program and cwdaemon are measured this
// way without a transmitter. In the same way a file that is no parallel port
// (a plain file named as the port's device) takes the claim, the release and
// the writes of the control register, so that the program keys it as it
// would a parallel port.

#include <asm/ioctls.h>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/ppdev.h>
#include <unistd.h>

namespace {

using Ioctl = int (*)(int, unsigned long, ...);

Ioctl realIoctl()
{
    static Ioctl real = reinterpret_cast<Ioctl>(dlsym(RTLD_NEXT, "ioctl"));
    return real;
}

int modemBits = 0;

void record(long long ns, char kind, int value)
{
    static int fd = -2;
    if (fd == -2) {
        const char* path = std::getenv("QUENDA_LINE_RECORD");
        fd = path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }
    if (fd < 0)
        return;
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%lld %c %d\n", ns, kind, value);
    if (n > 0)
        (void)!write(fd, line, size_t(n));
}

long long nowNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

} // namespace

extern "C" int ioctl(int fd, unsigned long request, ...)
{
    va_list ap;
    va_start(ap, request);
    void* arg = va_arg(ap, void*);
    va_end(ap);
    const Ioctl real = realIoctl();
    switch (request) {
    case TIOCMBIS:
    case TIOCMBIC:
    case TIOCMSET: {
        const long long t = nowNs();
        const int saved = errno;
        int r = real(fd, request, arg);
        if (r != 0 && (errno == ENOTTY || errno == EINVAL)) {
            r = 0;
            errno = saved;
        }
        if (r == 0 && arg) {
            const int bits = *static_cast<int*>(arg);
            modemBits = request == TIOCMBIS ? modemBits | bits
                : request == TIOCMBIC       ? modemBits & ~bits
                                            : bits;
            record(t, 'm', modemBits);
        }
        return r;
    }
    case TIOCMGET: {
        const int saved = errno;
        const int r = real(fd, request, arg);
        if (r != 0 && (errno == ENOTTY || errno == EINVAL) && arg) {
            *static_cast<int*>(arg) = modemBits;
            errno = saved;
            return 0;
        }
        return r;
    }
    case PPCLAIM:
    case PPRELEASE: {
        const int saved = errno;
        const int r = real(fd, request, arg);
        if (r != 0 && errno == ENOTTY) {
            errno = saved;
            return 0;
        }
        return r;
    }
    case PPWCONTROL: {
        const long long t = nowNs();
        const int saved = errno;
        int r = real(fd, request, arg);
        if (r != 0 && errno == ENOTTY) {
            r = 0;
            errno = saved;
        }
        if (r == 0 && arg)
            record(t, 'p', *static_cast<unsigned char*>(arg));
        return r;
    }
    default:
        return real(fd, request, arg);
    }
}
