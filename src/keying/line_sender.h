#pragma once
// The keying thread: it owns the keying line while a message is keyed and
// takes the characters from the text it was handed, one after the other, on
// one running schedule (keying/morse_runner.h), timed by the clock it was
// given. It runs at real-time priority for its whole life where the system
// grants it, so neither a busy machine nor the windows can make it late;
// where the system refuses, it keys from the same schedule at normal
// priority. Its stack is locked in memory and touched before the first edge,
// and so is the text it keys: a machine short of memory cannot make it wait
// for a page. Once started it takes no memory and gives none back, in a
// message or between two: an allocation can wait on a lock that a thread of
// lower priority holds.
//
// The window's side hands it the text still to be sent, the settings as they
// stand and the line, and learns of its progress through progressHandle(),
// a descriptor that becomes readable when the thread has taken a character,
// run out of text or lost its line. A new text replaces the old one from the
// next character boundary on: the character being keyed always ends whole.

#include "keying/morse_runner.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <pthread.h>

namespace platform {
class Clock;
class KeyingLine;
} // namespace platform

namespace keying {

class LineSender {
public:
    enum class Priority {
        RealTime, // asks for real-time scheduling, as the program does
        Ordinary, // stays at normal priority (to measure what a user without it gets)
    };
    // Throws std::system_error when the system cannot start the thread.
    explicit LineSender(platform::Clock& clock, Priority priority = Priority::RealTime);
    // Ends the character being keyed, lets the key up and stops the thread.
    ~LineSender();
    LineSender(const LineSender&) = delete;
    LineSender& operator=(const LineSender&) = delete;

    // The line the thread keys; nullptr keys nothing, the units still taking
    // their time. The old line, when the thread left its key down, is let up
    // first: the rest of the element goes to the new line, or nowhere. A
    // key-up the old line refuses is tried once more, and told by collect()
    // as a refusal on the thread's own path is: the rest of the text
    // dropped. Returns once the thread no longer uses the old line, so that
    // it can then be let go.
    void setLine(platform::KeyingLine* line);
    // What one unit and a blank are from the next unit on.
    void setParams(const KeyingParams& params);

    // The text to key after the character in progress, replacing what the
    // thread had not taken yet.
    void setText(const QString& text);
    // Takes back the text the thread has not begun; returns how many
    // characters it took since the last collect() or takeText().
    int takeText();
    // How many characters the thread took since the last collect() or
    // takeText(); whether it has keyed everything (its last gap ended); and,
    // once, why the line failed when it did: the thread then dropped the
    // rest of the text, with the key let up as far as the line still takes.
    struct Progress {
        int taken = 0;
        bool idle = true;
        QString failure;
    };
    Progress collect();

    // Readable when the thread has made progress since the last
    // clearProgressSignal(): for a socket notifier on the window's thread.
    int progressHandle() const { return progressFd_; }
    void clearProgressSignal();
    // For a caller without an event loop: waits until the thread makes
    // progress, but no longer than `ms`.
    void waitForProgress(int ms);

    // A mutex that lends its holder the priority of a thread waiting for it:
    // the window's thread, at normal priority, must not keep the keying
    // thread waiting while the machine keeps it from the processor.
    class InheritingMutex {
    public:
        InheritingMutex();
        ~InheritingMutex();
        InheritingMutex(const InheritingMutex&) = delete;
        InheritingMutex& operator=(const InheritingMutex&) = delete;
        void lock() { pthread_mutex_lock(&mutex_); }
        void unlock() { pthread_mutex_unlock(&mutex_); }

    private:
        pthread_mutex_t mutex_;
    };

    // Tests: what starts the thread (pthread_create unless set; nullptr
    // restores it).
    using ThreadStarter = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static void setThreadStarter(ThreadStarter starter);

private:
    static void* start(void* self);
    void run();
    KeyingParams params() const;
    bool setKeyDown(bool down);
    QString lineError() const;
    void signalProgress();
    // Locks the pages of `text` and lets go of those of the text before.
    void holdText(const QString& text);

    class ThreadLine;
    platform::Clock& clock_;
    const Priority priority_;
    mutable InheritingMutex mutex_;
    std::condition_variable_any wake_; // for the thread: text, or the end
    // For the window: a character taken, idle, or the line lost. An event
    // counter, so that the keying thread tells it without taking any lock
    // the window holds.
    int progressFd_ = -1;
    QString text_;
    qsizetype next_ = 0; // the next character of text_ to key
    int taken_ = 0;
    bool idle_ = true;
    // The line refused a change; why is read on the window's side, so that
    // the thread puts no text together.
    bool failed_ = false;
    // Why a line taken away refused its key-up; set and taken on the
    // window's thread.
    QString lostLineFailure_;
    bool quit_ = false;
    bool started_ = false;
    // The pages of text_ held in memory (window's thread only).
    const void* heldText_ = nullptr;
    size_t heldTextBytes_ = 0;
    // Read for every unit without a lock: each value on its own.
    std::atomic<double> wpm_ {0}; // 0: no unit
    std::atomic<double> wordSpace_ {0};
    std::atomic<bool> wordSpaceValid_ {true};
    std::atomic<int> mode_ {0};
    std::atomic<double> loopsPer60ms_ {0};
    // Apart from the rest: held while the line is being set.
    mutable InheritingMutex lineMutex_;
    platform::KeyingLine* line_ = nullptr;
    // The key of line_ may be down: it was last set down, or refused a change.
    bool lineDown_ = false;
    pthread_t thread_ {};
};

} // namespace keying
