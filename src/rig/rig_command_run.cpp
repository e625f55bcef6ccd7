#include "rig/rig_command_run.h"

#include "platform/serial_port.h"

#include <QPointer>
#include <QTimer>
#include <cmath>
#include <limits>
#include <utility>

namespace rig {

namespace {

// The longest pause a timer's interval can hold (about 24 days). A longer
// one, which no rig needs, does not fit the interval: it is taken for a
// wrong number and not held at all.
constexpr double kLongestPauseMs = std::numeric_limits<int>::max();
// How often a drain looks at the port: the port says nothing when the
// device has taken the last byte, so it is asked.
constexpr int kDrainCheckMs = 1;

} // namespace

RigCommandRun::RigCommandRun(platform::SerialPort& port, QObject* parent)
    : QObject(parent)
    , port_(port)
    , wait_(new QTimer(this))
{
    // A rig's pause is a least: a coarse timer may fire early.
    wait_->setTimerType(Qt::PreciseTimer);
    connect(wait_, &QTimer::timeout, this, [this] {
        if (stuck_)
            checkDrain();
        else
            advance();
    });
}

RigCommandRun::~RigCommandRun() = default;

void RigCommandRun::drain(std::function<void()> stuck)
{
    steps_.push_back({Step::Kind::Drain, 0, [stuck = std::move(stuck)] {
                          stuck();
                          return false;
                      }});
}

void RigCommandRun::pause(float milliseconds)
{
    const double ms = double(milliseconds);
    if (!(ms > 0) || ms > kLongestPauseMs)
        return;
    steps_.push_back({Step::Kind::Pause, int(std::ceil(ms)), {}});
}

void RigCommandRun::then(std::function<bool()> step)
{
    steps_.push_back({Step::Kind::Act, 0, std::move(step)});
}

void RigCommandRun::start()
{
    running_ = true;
    advance();
}

void RigCommandRun::cancel()
{
    running_ = false;
    steps_.clear();
    stuck_ = {};
    wait_->stop();
}

void RigCommandRun::advance()
{
    wait_->stop();
    // A step may show a box, in whose own event loop the run can be
    // cancelled or even deleted: the step is taken out of the run before it
    // runs, and the run is looked at again only while it lives.
    const QPointer<RigCommandRun> alive(this);
    while (running_ && !steps_.empty()) {
        Step step = std::move(steps_.front());
        steps_.pop_front();
        switch (step.kind) {
        case Step::Kind::Pause:
            wait_->setSingleShot(true);
            wait_->start(step.ms);
            return;
        case Step::Kind::Drain:
            if (port_.pendingOutput() < 1)
                break;
            stuck_ = std::move(step.act);
            drainDeadline_ = QDeadlineTimer(kDrainLimitMs, Qt::PreciseTimer);
            wait_->setSingleShot(false);
            wait_->start(kDrainCheckMs);
            return;
        case Step::Kind::Act:
            if (!step.act()) {
                if (alive && running_)
                    end(false);
                return;
            }
            if (!alive)
                return;
            break;
        }
    }
    if (running_)
        end(true);
}

void RigCommandRun::checkDrain()
{
    if (port_.pendingOutput() < 1) {
        stuck_ = {};
        advance();
        return;
    }
    if (!drainDeadline_.hasExpired())
        return;
    wait_->stop();
    steps_.clear();
    const std::function<bool()> stuck = std::exchange(stuck_, {});
    const QPointer<RigCommandRun> alive(this);
    stuck();
    if (alive && running_)
        end(false);
}

void RigCommandRun::end(bool completed)
{
    running_ = false;
    steps_.clear();
    wait_->stop();
    emit finished(completed);
}

} // namespace rig
