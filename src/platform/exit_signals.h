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
// signal before the window's thread has taken up the first ends the program
// at once. One per program, made on the window's thread.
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

} // namespace platform
