#pragma once
// A keyer of the WinKey family behind a real pseudo-terminal. It runs on a
// thread of its own, as a device runs beside the program: it answers the
// echo test and the host open, notes every command in words, and reports
// its status as the test sets it or when a character fills its buffer.

#include "support/pseudo_terminal.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace testing {

class FakeWinKey {
public:
    struct Answers {
        bool echo = true; // answers the echo test
        bool wrongEcho = false; // with another byte than it was given
        bool open = true; // answers the host open with `version`
        uint8_t version = 23;
    };
    // Status bytes.
    static constexpr uint8_t kIdle = 0xC0;
    static constexpr uint8_t kBusy = 0xC4;
    static constexpr uint8_t kBufferFull = 0xC5; // busy, more than two thirds full

    FakeWinKey(int port, Answers answers);
    explicit FakeWinKey(int port)
        : FakeWinKey(port, Answers {})
    {
    }
    ~FakeWinKey();
    FakeWinKey(const FakeWinKey&) = delete;
    FakeWinKey& operator=(const FakeWinKey&) = delete;

    // What the program sent: "echo 85", "host open", "host close",
    // "wpm 18", "weight 50", "leadtail 0 0", "ratio 50", "pins 6", "mode 0",
    // "clear", "backspace", "char 97"; "byte N" for anything else.
    QStringList commands();
    // The codes of the characters sent to be keyed, in order.
    QList<int> characters();
    void forget();

    // Reports a new status, as the device does when its state changes.
    void report(uint8_t status);
    // The character after which the buffer reports itself full; 0 for none.
    void fullAfter(char c);

    // Returns once everything the program has written so far is taken in
    // and answered: the program's next read sees the answers.
    void settle();

private:
    void serveLocked();
    void take(uint8_t b);
    void answer(uint8_t b);

    PseudoTerminal pty_;
    const Answers answers_;
    std::mutex mutex_;
    QByteArray pending_;
    QStringList commands_;
    char fullAfter_ = 0;
    uint8_t status_ = kIdle;
    std::atomic<bool> stop_ {false};
    std::thread thread_;
};

} // namespace testing
