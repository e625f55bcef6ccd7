#pragma once
// A transceiver behind a real pseudo-terminal: it reads what the program
// sent as poll commands and answers the way its family does, from a
// frequency and a mode the test sets and changes.
#include "support/pseudo_terminal.h"

#include <QByteArray>
#include <cstdint>

namespace testing {

class FakeRig {
public:
    enum class Family {
        Kenwood, // "FA;" -> "FA00014025000;", "MD;" -> "MD3;"
        Icom, // CI-V frames, each request echoed on the shared line first
        Silent, // reads the requests, answers nothing
    };
    explicit FakeRig(Family family, int port);

    int64_t hertz = 14025000;
    bool cw = true;

    // Takes what the program sent since the last call (waiting for at least
    // one byte) and answers it; returns what was taken.
    QByteArray serve(int timeoutMs = 2000);
    // Everything the program sends within `ms`, unanswered.
    QByteArray received(int ms) { return pty_.readFor(ms); }

private:
    QByteArray answerKenwood(const QByteArray& requests) const;
    QByteArray answerIcom(const QByteArray& requests) const;

    Family family_;
    PseudoTerminal pty_;
};

} // namespace testing
