#include "keying/line_sender.h"

#include "platform/clock.h"
#include "platform/exit_signals.h"
#include "platform/keying_line.h"
#include "platform/time_critical.h"

#include <optional>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace keying {

namespace {

// What the operator is told of a line that refused a change: the line's own
// reason, or a plain one when it gave none.
QString failureText(const QString& reason)
{
    return reason.isEmpty() ? QStringLiteral("The keying line failed.") : reason;
}

// The thread's stack: ample for keying, and small enough to lock whole
// within an ordinary user's allowance of locked memory.
constexpr size_t kStackBytes = 256 * 1024;
// Touched before the first edge where the stack cannot be locked: more than
// the keying ever uses.
constexpr size_t kTouchedStackBytes = 64 * 1024;

size_t pageSize()
{
    static const size_t size = size_t(sysconf(_SC_PAGESIZE));
    return size;
}

// The stack pages this thread will use, made present now rather than at the
// first edge; locked where the system allows it, so that they stay.
[[gnu::noinline]] void holdThreadStack()
{
    pthread_attr_t attr;
    void* base = nullptr;
    size_t size = 0;
    bool locked = false;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        if (pthread_attr_getstack(&attr, &base, &size) == 0)
            locked = mlock(base, size) == 0;
        pthread_attr_destroy(&attr);
    }
    if (!locked) {
        volatile char touched[kTouchedStackBytes];
        for (size_t i = 0; i < sizeof touched; i += pageSize())
            touched[i] = 0;
    }
}

LineSender::ThreadStarter threadStarter = nullptr;

} // namespace

void LineSender::setThreadStarter(ThreadStarter starter)
{
    threadStarter = starter;
}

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
    QString errorString() const override { return sender_.lineError(); }

private:
    LineSender& sender_;
};

LineSender::LineSender(platform::Clock& clock, Priority priority)
    : clock_(clock)
    , priority_(priority)
    , progressFd_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK))
{
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, kStackBytes);
    const ThreadStarter create = threadStarter ? threadStarter : &pthread_create;
    int created = create(&thread_, &attr, &LineSender::start, this);
    if (created != 0)
        created = create(&thread_, nullptr, &LineSender::start, this);
    pthread_attr_destroy(&attr);
    // With no thread nothing would ever say it started.
    if (created != 0) {
        if (progressFd_ >= 0)
            ::close(progressFd_);
        throw std::system_error(created, std::generic_category(), "the keying thread could not be started");
    }
    std::unique_lock<InheritingMutex> lock(mutex_);
    wake_.wait(lock, [this] { return started_; });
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
    pthread_join(thread_, nullptr);
    holdText(QString());
    if (progressFd_ >= 0)
        ::close(progressFd_);
}

void* LineSender::start(void* self)
{
    static_cast<LineSender*>(self)->run();
    return nullptr;
}

void LineSender::signalProgress()
{
    const quint64 one = 1;
    (void)!::write(progressFd_, &one, sizeof one);
}

void LineSender::clearProgressSignal()
{
    quint64 count = 0;
    (void)!::read(progressFd_, &count, sizeof count);
}

void LineSender::setLine(platform::KeyingLine* line)
{
    platform::KeyingLine* refused = nullptr;
    {
        const std::lock_guard<InheritingMutex> lock(lineMutex_);
        // Taken away in the middle of an element, a line would otherwise
        // keep its key down: the thread's key-up goes to the line it holds
        // then, tried once more when refused, as on the thread's own path.
        if (line_ && line_ != line && lineDown_ && !line_->setKeyDown(false)) {
            (void)line_->setKeyDown(false);
            refused = line_;
        }
        if (line_ != line)
            lineDown_ = false;
        line_ = line;
    }
    if (!refused)
        return;
    // Told as the thread tells a refusal, and the rest of the text dropped
    // with it. The old line is still there: it goes once this returns.
    QString why = failureText(refused->errorString());
    {
        const std::lock_guard<InheritingMutex> lock(mutex_);
        failed_ = true;
        lostLineFailure_.swap(why);
        next_ = text_.size();
    }
    signalProgress();
}

bool LineSender::setKeyDown(bool down)
{
    const std::lock_guard<InheritingMutex> lock(lineMutex_);
    if (!line_)
        return true;
    const bool done = line_->setKeyDown(down);
    // A refused change may have been half made: the key counts as down
    // until a key-up is taken.
    lineDown_ = done ? down : true;
    return done;
}

QString LineSender::lineError() const
{
    const std::lock_guard<InheritingMutex> lock(lineMutex_);
    return line_ ? line_->errorString() : QString();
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

void LineSender::holdText(const QString& text)
{
    // Whole pages: a lock covers the pages the characters lie on.
    if (heldText_)
        munlock(heldText_, heldTextBytes_);
    heldText_ = nullptr;
    heldTextBytes_ = 0;
    if (text.isEmpty())
        return;
    const auto from = reinterpret_cast<uintptr_t>(text.constData()) & ~(pageSize() - 1);
    const auto to = reinterpret_cast<uintptr_t>(text.constData() + text.size());
    if (mlock(reinterpret_cast<const void*>(from), to - from) == 0) {
        heldText_ = reinterpret_cast<const void*>(from);
        heldTextBytes_ = to - from;
    }
}

void LineSender::setText(const QString& text)
{
    {
        const std::lock_guard<InheritingMutex> lock(mutex_);
        text_ = text;
        next_ = 0;
    }
    // The text the thread reads from now on (`text_` shares its characters
    // with `text`) is held; the one before is no longer read, and its pages
    // may go. Outside the lock: the thread never waits on these calls.
    holdText(text);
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
    Progress p;
    bool failed = false;
    {
        const std::lock_guard<InheritingMutex> lock(mutex_);
        p.taken = std::exchange(taken_, 0);
        p.idle = idle_;
        failed = std::exchange(failed_, false);
        p.failure.swap(lostLineFailure_);
    }
    // Asked outside the lock above: the line's lock is never held together
    // with it.
    if (failed && p.failure.isEmpty()) {
        p.failure = failureText(lineError());
    }
    return p;
}

void LineSender::waitForProgress(int ms)
{
    pollfd fd {progressFd_, POLLIN, 0};
    if (::poll(&fd, 1, ms) > 0)
        clearProgressSignal();
}

void LineSender::run()
{
    // Where the system refuses, the thread keys at normal priority.
    if (priority_ == Priority::RealTime)
        (void)platform::makeThisThreadTimeCritical();
    holdThreadStack();
    ThreadLine line(*this);
    MorseRunner runner(clock_);
    {
        const std::lock_guard<InheritingMutex> lock(mutex_);
        started_ = true;
    }
    wake_.notify_all();

    // Held from the first character of a message to its end: a request to
    // end the program lets the key up first, and is then carried out. In
    // room of the thread's own: nothing is allocated for a message.
    std::optional<platform::HeldExitSignals> exitSignals;
    std::unique_lock<InheritingMutex> lock(mutex_);
    while (!quit_) {
        // The text is only read here, never changed or let go: memory is
        // taken and given back by the window's thread alone, whose locks on
        // it this thread must never wait for.
        if (next_ >= text_.size()) {
            if (exitSignals) {
                // The message has ended: a character that comes later begins
                // a new one, on a schedule of its own. A request to end the
                // program, held meanwhile, is carried out before the end is
                // told.
                lock.unlock();
                runner.restart();
                exitSignals.reset();
                lock.lock();
                continue;
            }
            idle_ = true;
            lock.unlock();
            signalProgress();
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
            exitSignals.emplace();
        const platform::HeldExitSignals* held = &*exitSignals;
        const MorseRunner::Result result = runner.key(
            ch, [this] { return params(); }, &line, [held] { return held->pending(); });
        lock.lock();
        if (result == MorseRunner::Result::Failed) {
            // A line that refuses a change ends the message where it stands.
            failed_ = true;
            next_ = text_.size();
        }
        if (held->pending())
            next_ = text_.size();
    }
}

} // namespace keying
