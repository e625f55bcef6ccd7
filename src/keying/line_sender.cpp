#include "keying/line_sender.h"

#include "platform/clock.h"
#include "platform/exit_signals.h"
#include "platform/keying_line.h"
#include "platform/time_critical.h"

#include <memory>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <utility>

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
    , progressFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    thread_ = std::thread([this] { run(); });
    for (;;) {
        {
            const std::lock_guard<InheritingMutex> lock(mutex_);
            if (started_)
                break;
        }
        waitForProgress(10);
    }
}

LineSender::~LineSender()
{
    {
        const std::lock_guard<InheritingMutex> lock(mutex_);
        quit_ = true;
        text_.clear();
        next_ = 0;
    }
    wake_.notify_all();
    thread_.join();
    if (progressFd_ >= 0)
        ::close(progressFd_);
}

void LineSender::signalProgress()
{
    const quint64 one = 1;
    (void)!::write(progressFd_, &one, sizeof one);
}

bool LineSender::realTime() const
{
    const std::lock_guard<InheritingMutex> lock(mutex_);
    return realTime_;
}

void LineSender::setLine(platform::KeyingLine* line)
{
    const std::lock_guard<InheritingMutex> lock(lineMutex_);
    line_ = line;
}

bool LineSender::setKeyDown(bool down)
{
    const std::lock_guard<InheritingMutex> lock(lineMutex_);
    return line_ ? line_->setKeyDown(down) : true;
}

LineSender::InheritingMutex::InheritingMutex()
{
    pthread_mutexattr_t attr;
    pthread_mutexattr_init(&attr);
    pthread_mutexattr_setprotocol(&attr, PTHREAD_PRIO_INHERIT);
    pthread_mutex_init(&mutex_, &attr);
    pthread_mutexattr_destroy(&attr);
}

LineSender::InheritingMutex::~InheritingMutex()
{
    pthread_mutex_destroy(&mutex_);
}

void LineSender::setParams(const KeyingParams& params)
{
    wpm_ = params.wpm.value_or(0);
    wordSpace_ = params.wordSpace.value_or(0);
    wordSpaceValid_ = params.wordSpace.has_value();
    mode_ = int(params.mode);
    loopsPer60ms_ = params.loopsPer60ms;
}

KeyingParams LineSender::params() const
{
    KeyingParams p;
    const double wpm = wpm_;
    if (wpm > 0)
        p.wpm = wpm;
    if (wordSpaceValid_)
        p.wordSpace = wordSpace_.load();
    p.mode = TimingMode(mode_.load());
    p.loopsPer60ms = loopsPer60ms_;
    return p;
}

void LineSender::setText(const QString& text)
{
    {
        const std::lock_guard<InheritingMutex> lock(mutex_);
        text_ = text;
        next_ = 0;
    }
    wake_.notify_all();
}

int LineSender::takeText()
{
    const std::lock_guard<InheritingMutex> lock(mutex_);
    text_.clear();
    next_ = 0;
    const int taken = taken_;
    taken_ = 0;
    return taken;
}

LineSender::Progress LineSender::collect()
{
    const std::lock_guard<InheritingMutex> lock(mutex_);
    Progress p {taken_, idle_};
    taken_ = 0;
    return p;
}

void LineSender::waitForProgress(int ms)
{
    {
        const std::lock_guard<InheritingMutex> lock(mutex_);
        if (taken_ > 0 || idle_ || !started_)
            return;
    }
    // Progress after the look above still leaves the counter set.
    pollfd fd {progressFd_, POLLIN, 0};
    if (::poll(&fd, 1, ms) > 0) {
        quint64 count = 0;
        (void)!::read(progressFd_, &count, sizeof count);
    }
}

void LineSender::run()
{
    const bool realTime = priority_ == Priority::RealTime && platform::makeThisThreadTimeCritical();
    {
        const std::lock_guard<InheritingMutex> lock(mutex_);
        realTime_ = realTime;
        started_ = true;
    }
    signalProgress();

    ThreadLine line(*this);
    MorseRunner runner(platform::clock());
    // Held from the first character of a message to its end: a request to
    // end the program lets the key up first, and is then carried out.
    std::unique_ptr<platform::HeldExitSignals> exitSignals;
    std::unique_lock<InheritingMutex> lock(mutex_);
    while (!quit_) {
        // The text is only read here, never changed or let go: memory is
        // taken and given back by the window's thread alone, whose locks on
        // it this thread must never wait for.
        if (next_ >= text_.size()) {
            idle_ = true;
            lock.unlock();
            signalProgress();
            // The message has ended: a character that comes later begins a
            // new one, on a schedule of its own.
            runner.restart();
            exitSignals.reset();
            lock.lock();
            wake_.wait(lock, [this] { return quit_ || next_ < text_.size(); });
            continue;
        }
        const QChar ch = std::as_const(text_).at(next_++);
        ++taken_;
        idle_ = false;
        lock.unlock();
        signalProgress();
        if (!exitSignals)
            exitSignals = std::make_unique<platform::HeldExitSignals>();
        const platform::HeldExitSignals* held = exitSignals.get();
        runner.key(
            ch, [this] { return params(); }, &line, [held] { return held->pending(); });
        lock.lock();
        if (held->pending())
            next_ = text_.size();
    }
}

} // namespace keying
