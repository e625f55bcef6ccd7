#pragma once
// Something that must not be left half done when the program is asked to end
// (a key held down on a transmitter) holds the signals that ask for it:
// interrupt, terminate, hang-up and quit. While a holder lives they are only
// noted; the holder looks at pending() at its own safe points, and when the
// last holder goes a noted signal is delivered as it would have been, to the
// handler that was there before or to the default end of the program.

#include <memory>

class QSocketNotifier;

namespace platform {

class HeldExitSignals {
public:
    HeldExitSignals();
    ~HeldExitSignals();
    HeldExitSignals(const HeldExitSignals&) = delete;
    HeldExitSignals& operator=(const HeldExitSignals&) = delete;

    // True once one of the signals has come while held.
    bool pending() const;
};

// While it lives, the same signals end the program by the window's thread:
// the end steps run (platform/events.h), so that nothing stays keyed, and
// the signal then ends the program as it would have. A signal that comes
// while it is held (above) is taken up once the holder lets it go. A second
// one, of any of the four kinds, before the window's thread has ended the
// program ends it at once, as that second signal ends a program by
// default: the lines watched (below) are let up first. One per program,
// made on the window's thread.
class EndOnExitSignals {
public:
    EndOnExitSignals();
    ~EndOnExitSignals();
    EndOnExitSignals(const EndOnExitSignals&) = delete;
    EndOnExitSignals& operator=(const EndOnExitSignals&) = delete;

private:
    void takeUp();
    std::unique_ptr<QSocketNotifier> notifier_;
};

// The lines a signal that ends the program at once lets up on its way out,
// each with one system call on a descriptor the program holds open: RTS or
// DTR of a serial device, or a parallel port's control register (given the
// parallel keying line's key-up value). A line is watched from
// watchLineAtExit() until forgetLineAtExit(), which comes before its
// descriptor is closed. Neither takes memory or a lock, so that the signal
// handler can read the table at any moment; the window's thread calls them
// as the lines are opened, handed over and closed.
enum class WatchedLine { Rts, Dtr, ParallelControl };
void watchLineAtExit(int fd, WatchedLine line);
void forgetLineAtExit(int fd, WatchedLine line);

} // namespace platform
