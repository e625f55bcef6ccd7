#include "platform/exit_signals.h"

#include "platform/events.h"

#include <QSocketNotifier>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::array<int, 4> kSignals {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

volatile std::sig_atomic_t heldSignal = 0;
int holders = 0;
std::array<struct sigaction, kSignals.size()> previous {};
std::array<bool, kSignals.size()> replaced {};

extern "C" void noteSignal(int signal)
{
    heldSignal = signal;
}

// The pipe through which a signal reaches the window's thread.
int endPipe[2] = {-1, -1};

extern "C" void passSignalOn(int signal)
{
    // The code the signal interrupted reads its own errno afterwards.
    const int savedErrno = errno;
    // The next one is not waited for: the program ends at once.
    ::signal(signal, SIG_DFL);
    const unsigned char number = static_cast<unsigned char>(signal);
    (void)!::write(endPipe[1], &number, 1);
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
    const int signal = heldSignal;
    heldSignal = 0;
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

} // namespace platform
