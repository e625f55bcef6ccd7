#include "keying/line_sender.h"

#include "platform/clock.h"
#include "platform/exit_signals.h"
#include "platform/keying_line.h"
#include "platform/time_critical.h"

#include <chrono>
#include <memory>

namespace keying {

// What the runner keys: whatever line the window has given, looked up under
// its lock for every change, so that the window can take the line away
// between two changes.
class LineSender::ThreadLine final : public platform::KeyingLine {
public:
    explicit ThreadLine(LineSender& sender)
        : sender_(sender)
    {
    }
    bool setKeyDown(bool down) override { return sender_.setKeyDown(down); }

private:
    LineSender& sender_;
};

LineSender::LineSender(Priority priority)
    : priority_(priority)
{
    thread_ = std::thread([this] { run(); });
    std::unique_lock lock(mutex_);
    progress_.wait(lock, [this] { return started_; });
}

LineSender::~LineSender()
{
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
        text_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

bool LineSender::realTime() const
{
    const std::lock_guard lock(mutex_);
    return realTime_;
}

void LineSender::setLine(platform::KeyingLine* line)
{
    const std::lock_guard lock(lineMutex_);
    line_ = line;
}

bool LineSender::setKeyDown(bool down)
{
    const std::lock_guard lock(lineMutex_);
    return line_ ? line_->setKeyDown(down) : true;
}

void LineSender::setParams(const KeyingParams& params)
{
    const std::lock_guard lock(mutex_);
    params_ = params;
}

KeyingParams LineSender::params()
{
    const std::lock_guard lock(mutex_);
    return params_;
}

void LineSender::setText(const QString& text)
{
    {
        const std::lock_guard lock(mutex_);
        text_ = text;
    }
    wake_.notify_all();
}

int LineSender::takeText()
{
    const std::lock_guard lock(mutex_);
    text_.clear();
    const int taken = taken_;
    taken_ = 0;
    return taken;
}

LineSender::Progress LineSender::collect()
{
    const std::lock_guard lock(mutex_);
    Progress p {taken_, idle_};
    taken_ = 0;
    return p;
}

void LineSender::waitForProgress(int ms)
{
    std::unique_lock lock(mutex_);
    progress_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return taken_ > 0 || idle_; });
}

void LineSender::run()
{
    const bool realTime = priority_ == Priority::RealTime && platform::makeThisThreadTimeCritical();
    {
        const std::lock_guard lock(mutex_);
        realTime_ = realTime;
        started_ = true;
    }
    progress_.notify_all();

    ThreadLine line(*this);
    MorseRunner runner(platform::clock());
    // Held from the first character of a message to its end: a request to
    // end the program lets the key up first, and is then carried out.
    std::unique_ptr<platform::HeldExitSignals> exitSignals;
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (text_.isEmpty()) {
            idle_ = true;
            lock.unlock();
            progress_.notify_all();
            // The message has ended: a character that comes later begins a
            // new one, on a schedule of its own.
            runner.restart();
            exitSignals.reset();
            lock.lock();
            wake_.wait(lock, [this] { return quit_ || !text_.isEmpty(); });
            continue;
        }
        const QChar ch = text_.front();
        text_.remove(0, 1);
        ++taken_;
        idle_ = false;
        lock.unlock();
        progress_.notify_all();
        if (!exitSignals)
            exitSignals = std::make_unique<platform::HeldExitSignals>();
        const platform::HeldExitSignals* held = exitSignals.get();
        runner.key(
            ch, [this] { return params(); }, &line, [held] { return held->pending(); });
        lock.lock();
        if (held->pending())
            text_.clear();
    }
}

} // namespace keying
