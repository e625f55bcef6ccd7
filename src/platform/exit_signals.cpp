#include "platform/exit_signals.h"

#include <array>
#include <csignal>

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

} // namespace platform
