/*
 * Plays a WinKey keyer on a pseudo-terminal. A background thread reads whatever has arrived every
 * half millisecond and feeds it byte by byte into take(). take() gathers a command in pending_,
 * notes it in words once whole, and writes any answer. mutex_ guards all of that state, so
 * settle(), commands() and forget() can serve the line from the test's thread and see every byte
 * written so far. Status reports come from report(), from a clear, or after the character set with
 * fullAfter.
 */
#include "support/fake_winkey.h"

#include <chrono>

namespace testing {

FakeWinKey::FakeWinKey(int port, Answers answers)
    : answers_(answers)
{
    pty_.becomePort(port);
    thread_ = std::thread([this] {
        while (!stop_) {
            {
                std::lock_guard lock(mutex_);
                serveLocked();
            }
            // The sleep is outside the lock, so the test's thread can take mutex_ between passes.
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
    });
}

FakeWinKey::~FakeWinKey()
{
    stop_ = true;
    thread_.join();
}

QStringList FakeWinKey::commands()
{
    // Bytes still waiting on the line are taken in first, so the copy includes them.
    settle();
    std::lock_guard lock(mutex_);
    return commands_;
}

QList<int> FakeWinKey::characters()
{
    QList<int> out;
    for (const QString& c : commands()) {
        // A keyed character is noted as "char N" with N its byte code, so "char 97" gives 97.
        if (c.startsWith("char "))
            out << c.mid(5).toInt();
    }
    return out;
}

void FakeWinKey::forget()
{
    settle();
    std::lock_guard lock(mutex_);
    commands_.clear();
}

void FakeWinKey::report(uint8_t status)
{
    std::lock_guard lock(mutex_);
    status_ = status;
    // status_ is kept so that a later clear knows whether idle must be reported.
    answer(status);
}

void FakeWinKey::fullAfter(char c)
{
    std::lock_guard lock(mutex_);
    fullAfter_ = c;
}

void FakeWinKey::settle()
{
    std::lock_guard lock(mutex_);
    serveLocked();
}

// The caller holds mutex_.
void FakeWinKey::serveLocked()
{
    for (char c : pty_.readAvailable()) {
        pending_.append(c);
        take(uint8_t(c));
    }
}

void FakeWinKey::answer(uint8_t b)
{
    pty_.write(QByteArray(1, char(b)));
}

// One byte more of the command in `pending_`: once the command is whole it
// is noted, answered and dropped.
void FakeWinKey::take(uint8_t)
{
    // The argument is not used: pending_ already holds the new byte. A command not yet whole
    // returns early and keeps its bytes for the next call.
    const auto at = [this](int i) { return uint8_t(pending_.at(i)); };
    const int have = int(pending_.size());
    const uint8_t command = at(0);
    auto whole = [&](int length) { return have >= length; };
    QString noted;
    switch (command) {
    case 0x00:
        if (!whole(2))
            return;
        // 00 04 (the echo test) is three bytes long; 00 02, 00 03 and any other admin code are
        // two.
        if (at(1) == 0x04) {
            if (!whole(3))
                return;
            noted = QString("echo %1").arg(at(2));
            if (answers_.echo)
                answer(answers_.wrongEcho ? uint8_t(at(2) ^ 0x0F) : at(2));
        } else if (at(1) == 0x02) {
            noted = "host open";
            if (answers_.open)
                answer(answers_.version);
        } else if (at(1) == 0x03) {
            noted = "host close";
        } else {
            noted = QString("admin %1").arg(at(1));
        }
        break;
    case 0x02:
    case 0x03:
    case 0x09:
    case 0x0E:
    case 0x17: {
        if (!whole(2))
            return;
        const char* name = command == 0x02 ? "wpm"
            : command == 0x03              ? "weight"
            : command == 0x09              ? "pins"
            : command == 0x0E              ? "mode"
                                           : "ratio";
        noted = QString("%1 %2").arg(name).arg(at(1));
        break;
    }
    case 0x04:
        if (!whole(3))
            return;
        noted = QString("leadtail %1 %2").arg(at(1)).arg(at(2));
        break;
    // Backspace and clear are one byte each.
    case 0x08:
        noted = "backspace";
        break;
    case 0x0A:
        noted = "clear";
        // An emptied buffer takes characters again, and the device says so.
        if (status_ != kIdle) {
            status_ = kIdle;
            answer(status_);
        }
        break;
    default:
        // Bytes from 0x20 up are characters. With fullAfter set to 'a', the byte 0x61 is noted as
        // "char 97" and then reported as kBufferFull.
        if (command >= 0x20) {
            noted = QString("char %1").arg(command);
            if (fullAfter_ && char(command) == fullAfter_) {
                status_ = kBufferFull;
                answer(status_);
            }
        } else {
            // Other control bytes are noted as one-byte commands, so any bytes after one are read
            // as new commands.
            noted = QString("byte %1").arg(command);
        }
        break;
    }
    commands_ << noted;
    pending_.clear();
}

} // namespace testing
