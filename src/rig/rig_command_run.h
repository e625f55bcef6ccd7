#pragma once
// A command to the rig as a run of steps on the event loop: waits for the
// port to send what it was given, the pauses a rig needs between frames,
// and the frames themselves. A wait is a timer, never a sleep or a loop of
// its own, so the windows, the clocks, arriving spots and the keyers' timers
// go on while the rig is tuned. The rig poller builds one run per command
// and drops what is left of it when another command replaces it or polling
// ends.

#include <QDeadlineTimer>
#include <QObject>
#include <deque>
#include <functional>

class QTimer;

namespace platform {
class SerialPort;
}

namespace rig {

class RigCommandRun : public QObject {
    Q_OBJECT
public:
    // `port` must outlive the run: its owner deletes the run, or cancels it
    // and lets it go with deleteLater(), before the port.
    explicit RigCommandRun(platform::SerialPort& port, QObject* parent = nullptr);
    ~RigCommandRun() override;

    // How long the port is given to send what it holds.
    static constexpr int kDrainLimitMs = 2000;

    // The steps, in the order they run; added before start().
    // Waits until the port has sent everything written to it (a closed port
    // has nothing waiting). When it has not within kDrainLimitMs, `stuck`
    // reports it and the run ends there: a port that does not send now will
    // not send the next frame either.
    void drain(std::function<void()> stuck);
    // Waits `milliseconds`, rounded up to whole ones. A pause of 0, less, no
    // number at all or one far beyond any rig's need holds nothing.
    void pause(float milliseconds);
    // Runs `step` at its turn; a step that gives false ends the run (it has
    // told the operator why).
    void then(std::function<bool()> step);

    // Runs the steps up to the first wait at once, the rest as the waits
    // end; finished() follows the last one, or the one that ended the run.
    void start();
    // Ends the run where it stands: no further step, no report, and no
    // finished().
    void cancel();
    bool running() const { return running_; }

signals:
    // `completed`: every step ran; false when a step or a drain ended the
    // run early (and told the operator why).
    void finished(bool completed);

private:
    struct Step {
        enum class Kind { Drain, Pause, Act } kind;
        int ms = 0;
        std::function<bool()> act; // Act: the step; Drain: the report when stuck
    };

    void advance();
    void checkDrain();
    void end(bool completed);

    platform::SerialPort& port_;
    std::deque<Step> steps_;
    QTimer* wait_ = nullptr;
    QDeadlineTimer drainDeadline_;
    std::function<bool()> stuck_; // the drain being waited for
    bool running_ = false;
};

} // namespace rig
