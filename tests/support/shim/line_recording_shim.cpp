// Loaded into a keying program with LD_PRELOAD, this records every change of
// the modem lines (the ioctl calls TIOCMBIS, TIOCMBIC and TIOCMSET) and of a
// parallel port's control register (PPWCONTROL), with the monotonic time at
// which the program asked for it, in the file named by QUENDA_LINE_RECORD:
// one line per change, "<nanoseconds> <kind> <value> <device>", kind "m" for
// the modem lines (value: the TIOCM bits of that device as they stand after
// the change) and "p" for the control register (value: the byte written);
// the device is the one the descriptor was opened on, links followed, so
// that the lines of two ports can be told apart.
//
// A pseudo-terminal has no modem lines; for it the calls are answered as
// done, and TIOCMGET reports the device's lines as the program last set
// them, so that a program which reads the lines before it sets them keys a
// pseudo-terminal as it would a serial port. The real program and cwdaemon are measured this
// way without a transmitter. In the same way a file that is no parallel port
// (a plain file named as the port's device) takes the claim, the release and
// the writes of the control register, so that the program keys it as it
// would a parallel port.

#include <asm/ioctls.h>
#include <atomic>
#include <cerrno>
#include <climits>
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

// The modem lines belong to the device, not to a descriptor: the program
// may key a port through a descriptor of its own thread and drop the lines
// through another. Every call here may come from a signal handler (a
// program that drops its lines as it ends), so the table takes no lock and
// no memory: a slot is claimed once and never given back. Two threads that
// name a new device at the same moment may each claim a slot for it; the
// lines are set up before a message is keyed, so that does not happen while
// one is keyed.
constexpr int kDevices = 32;
struct Device {
    std::atomic<int> state {0}; // 0 free, 1 being named, 2 named
    char path[PATH_MAX] {};
    std::atomic<int> modemBits {0};
};
Device devices[kDevices];
// The lines of the devices past the table's end, and of descriptors whose
// device cannot be read, all together.
Device others;

// The device `fd` was opened on, in `path` (PATH_MAX bytes); "?" when the
// system does not tell.
void deviceOf(int fd, char* path)
{
    char link[32];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, PATH_MAX - 1);
    if (n <= 0) {
        std::strcpy(path, "?");
        return;
    }
    path[n] = '\0';
}

Device& deviceNamed(const char* path)
{
    for (Device& d : devices) {
        int state = d.state.load();
        if (state == 2 && std::strcmp(d.path, path) == 0)
            return d;
        if (state == 0 && d.state.compare_exchange_strong(state, 1)) {
            std::strcpy(d.path, path);
            d.state.store(2);
            return d;
        }
    }
    return others;
}

void record(long long ns, char kind, int value, const char* device)
{
    static int fd = -2;
    if (fd == -2) {
        const char* path = std::getenv("QUENDA_LINE_RECORD");
        fd = path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }
    if (fd < 0)
        return;
    // One write a line: the file is opened to append, so lines of two
    // threads never mix.
    char line[64 + PATH_MAX];
    const int n = std::snprintf(line, sizeof line, "%lld %c %d %s\n", ns, kind, value, device);
    if (n > 0 && size_t(n) < sizeof line)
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
            char path[PATH_MAX];
            deviceOf(fd, path);
            std::atomic<int>& lines = deviceNamed(path).modemBits;
            int now = bits;
            if (request == TIOCMBIS)
                now = lines.fetch_or(bits) | bits;
            else if (request == TIOCMBIC)
                now = lines.fetch_and(~bits) & ~bits;
            else
                lines.store(bits);
            record(t, 'm', now, path);
        }
        return r;
    }
    case TIOCMGET: {
        const int saved = errno;
        const int r = real(fd, request, arg);
        if (r != 0 && (errno == ENOTTY || errno == EINVAL) && arg) {
            char path[PATH_MAX];
            deviceOf(fd, path);
            *static_cast<int*>(arg) = deviceNamed(path).modemBits.load();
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
        if (r == 0 && arg) {
            char path[PATH_MAX];
            deviceOf(fd, path);
            record(t, 'p', *static_cast<unsigned char*>(arg), path);
        }
        return r;
    }
    default:
        return real(fd, request, arg);
    }
}
