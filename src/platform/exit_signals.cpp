#include "platform/exit_signals.h"

#include "platform/events.h"
#include "platform/keying_line.h"

#include <QSocketNotifier>
#include <array>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <linux/ppdev.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::array<int, 4> kSignals {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Read and written by the signal handlers: lock-free atomics only.
static_assert(std::atomic<int>::is_always_lock_free);

std::atomic<int> heldSignal {0};
int holders = 0;
std::array<struct sigaction, kSignals.size()> previous {};
std::array<bool, kSignals.size()> replaced {};

// The pipe through which a signal reaches the window's thread; its writing
// end is -1 while no EndOnExitSignals lives.
int endPipe[2] = {-1, -1};
std::atomic<int> endPipeWrite {-1};
// The signal handed to the window's thread, 0 before the first.
std::atomic<int> passedSignal {0};

// The watched lines, each a descriptor and its line as fd * 4 + line + 1;
// 0 for a free place. The program keys at most a few lines at once; one
// beyond the places is not watched, and a second signal that ends the
// program at once leaves it as it stands (the end steps, which would let it
// up, do not run on that path).
constexpr int kFree = 0;
std::array<std::atomic<int>, 16> watchedLines {};

int packedLine(int fd, WatchedLine line)
{
    return fd * 4 + int(line) + 1;
}

void letWatchedLinesUp()
{
    for (const std::atomic<int>& watched : watchedLines) {
        const int packed = watched.load();
        if (packed == kFree)
            continue;
        const int fd = (packed - 1) / 4;
        const auto line = WatchedLine((packed - 1) % 4);
        switch (line) {
        case WatchedLine::Rts:
        case WatchedLine::Dtr: {
            int bits = line == WatchedLine::Rts ? TIOCM_RTS : TIOCM_DTR;
            (void)::ioctl(fd, TIOCMBIC, &bits);
            break;
        }
        case WatchedLine::ParallelControl: {
            unsigned char keyUp = ParallelKeyingLine::kKeyUp;
            (void)::ioctl(fd, PPWCONTROL, &keyUp);
            break;
        }
        }
    }
}

// A second request to end: the lines go up, every exit signal the program
// has not ignored gets its default action back, and `signal` is sent again
// to this thread, which it ends once the handler returns.
void endAtOnce(int signal)
{
    letWatchedLinesUp();
    struct sigaction byDefault { };
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    for (const int s : kSignals) {
        struct sigaction now { };
        if (sigaction(s, nullptr, &now) == 0 && !(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_IGN)
            continue;
        sigaction(s, &byDefault, nullptr);
    }
    ::raise(signal);
}

extern "C" void noteSignal(int signal)
{
    const int savedErrno = errno;
    const int noted = heldSignal.exchange(signal);
    // Held or not, a second request ends a program that ends on signals.
    if (endPipeWrite.load() >= 0 && (noted != 0 || passedSignal.load() != 0))
        endAtOnce(signal);
    errno = savedErrno;
}

extern "C" void passSignalOn(int signal)
{
    // The code the signal interrupted reads its own errno afterwards.
    const int savedErrno = errno;
    if (passedSignal.exchange(signal) != 0) {
        endAtOnce(signal);
    } else {
        const unsigned char number = static_cast<unsigned char>(signal);
        (void)!::write(endPipeWrite.load(), &number, 1);
    }
    errno = savedErrno;
}

} // namespace

HeldExitSignals::HeldExitSignals()
{
    if (holders++ > 0)
        return;
    heldSignal = 0;
    struct sigaction note { };
    note.sa_handler = noteSignal;
    sigemptyset(&note.sa_mask);
    // Waits that a signal interrupts go on by themselves.
    note.sa_flags = SA_RESTART;
    for (size_t i = 0; i < kSignals.size(); ++i) {
        replaced[i] = false;
        if (sigaction(kSignals[i], nullptr, &previous[i]) != 0)
            continue;
        // A signal the program ignores stays ignored.
        if (!(previous[i].sa_flags & SA_SIGINFO) && previous[i].sa_handler == SIG_IGN)
            continue;
        replaced[i] = sigaction(kSignals[i], &note, nullptr) == 0;
    }
}

HeldExitSignals::~HeldExitSignals()
{
    if (--holders > 0)
        return;
    for (size_t i = 0; i < kSignals.size(); ++i) {
        if (replaced[i])
            sigaction(kSignals[i], &previous[i], nullptr);
    }
    const int signal = heldSignal.exchange(0);
    if (signal != 0)
        std::raise(signal);
}

bool HeldExitSignals::pending() const
{
    return heldSignal != 0;
}

EndOnExitSignals::EndOnExitSignals()
{
    if (::pipe2(endPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    passedSignal = 0;
    endPipeWrite = endPipe[1];
    notifier_ = std::make_unique<QSocketNotifier>(endPipe[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(), [this] { takeUp(); });
    struct sigaction pass { };
    pass.sa_handler = passSignalOn;
    sigemptyset(&pass.sa_mask);
    pass.sa_flags = SA_RESTART;
    for (const int signal : kSignals) {
        struct sigaction before { };
        // A signal the program was started to ignore stays ignored.
        if (sigaction(signal, nullptr, &before) == 0 && !(before.sa_flags & SA_SIGINFO)
            && before.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &pass, nullptr);
    }
}

EndOnExitSignals::~EndOnExitSignals()
{
    if (!notifier_)
        return;
    for (const int signal : kSignals) {
        struct sigaction now { };
        if (sigaction(signal, nullptr, &now) == 0 && now.sa_handler == passSignalOn)
            ::signal(signal, SIG_DFL);
    }
    notifier_.reset();
    endPipeWrite = -1;
    ::close(endPipe[0]);
    ::close(endPipe[1]);
    endPipe[0] = endPipe[1] = -1;
}

void EndOnExitSignals::takeUp()
{
    unsigned char number = 0;
    if (::read(endPipe[0], &number, 1) != 1)
        return;
    runEndSteps();
    std::fflush(nullptr);
    // Ended as the signal ends a program, whatever holds it meanwhile.
    const int signal = number;
    ::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
}

void watchLineAtExit(int fd, WatchedLine line)
{
    if (fd < 0)
        return;
    const int packed = packedLine(fd, line);
    for (const std::atomic<int>& watched : watchedLines) {
        if (watched.load() == packed)
            return;
    }
    for (std::atomic<int>& watched : watchedLines) {
        int free = kFree;
        if (watched.compare_exchange_strong(free, packed))
            return;
    }
}

void forgetLineAtExit(int fd, WatchedLine line)
{
    if (fd < 0)
        return;
    const int packed = packedLine(fd, line);
    for (std::atomic<int>& watched : watchedLines) {
        int expected = packed;
        watched.compare_exchange_strong(expected, kFree);
    }
}

} // namespace platform
