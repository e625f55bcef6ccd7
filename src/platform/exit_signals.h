#pragma once
// Something that must not be left half done when the program is asked to end
// (a key held down on a transmitter) holds the signals that ask for it:
// interrupt, terminate, hang-up and quit. While a holder lives they are only
// noted; the holder looks at pending() at its own safe points, and when the
// last holder goes a noted signal is delivered as it would have been, to the
// handler that was there before or to the default end of the program.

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

} // namespace platform
