#pragma once
// A transceiver behind a real pseudo-terminal: it reads what the program
// sent as poll commands and answers the way its family does, from a
// frequency and a mode the test sets and changes.
#include "support/pseudo_terminal.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <thread>

namespace testing {

class FakeRig {
public:
    enum class Family {
        Kenwood, // "FA;" -> "FA00014025000;", "MD;" -> "MD3;"
        Icom, // CI-V frames, each request echoed on the shared line first
        Silent, // reads the requests, answers nothing
    };
    // Serial port `port` of the program (QUENDA_COM<port>) while it lives;
    // with a port of 0 the program is pointed at devicePath() some other way.
    explicit FakeRig(Family family, int port);
    ~FakeRig();
    FakeRig(const FakeRig&) = delete;
    FakeRig& operator=(const FakeRig&) = delete;

    // May be changed while the rig answers in the background.
    std::atomic<int64_t> hertz = 14025000;
    std::atomic<bool> cw = true;
    // False: the rig takes the requests and answers nothing, as a rig that
    // was switched off at its end of a cable that is still plugged in.
    std::atomic<bool> answering = true;
    // The requests taken and those answered so far.
    std::atomic<int> taken = 0;
    std::atomic<int> answered = 0;
    // The rig tunes to the frequency the program sets (a Kenwood's
    // "FA00014025000;", an Icom's command 05), also while it answers
    // nothing: the frequency last set (0 before any) and the number of
    // frequencies set so far.
    std::atomic<int64_t> setHertz = 0;
    std::atomic<int> sets = 0;

    QString devicePath() const { return pty_.devicePath(); }

    // Takes what the program sent since the last call (waiting for at least
    // one byte) and answers it; returns what was taken.
    QByteArray serve(int timeoutMs = 2000);
    // Everything the program sends within `ms`, unanswered.
    QByteArray received(int ms) { return pty_.readFor(ms); }
    // Sends `bytes` as the rig's, whatever was asked: a reply that comes
    // late, to a request taken with received().
    bool send(const QByteArray& bytes) { return pty_.write(bytes); }

    // Answers every request as it comes, on a thread of its own, until
    // stopAnswering() or the end of the rig: for a program that polls by its
    // own clock.
    void answerInBackground();
    void stopAnswering();
    // The device goes away, as a rig unplugged.
    void hangUp();
    // The rig stops reading and holds the line (XOFF under software flow
    // control): nothing is answered, and the program's writes are refused
    // until it opens the port anew. False when the line could not be held.
    bool holdOutput();

private:
    QByteArray answerKenwood(const QByteArray& requests) const;
    void takeKenwoodSettings(const QByteArray& requests);
    void takeIcomSettings(const QByteArray& requests);
    void tuneTo(int64_t value);
    QByteArray answerIcom(const QByteArray& requests) const;

    Family family_;
    PseudoTerminal pty_;
    std::atomic<bool> stop_ = false;
    std::thread background_;
};

} // namespace testing
