#pragma once
// The bytes of a telnet connection as a plain line-mode client reads them: a
// cluster may open with option negotiation (IAC DO TERMINAL-TYPE, IAC WILL
// ECHO ...). None of it is text to show. Every option the far end offers or
// asks for is refused (DON'T to a WILL, WON'T to a DO), a sub-negotiation and
// every other command is skipped, and an escaped 255 is one byte of text. A
// command may be cut between two blocks.

#include <QByteArray>

namespace spots {

class TelnetStream {
public:
    struct Taken {
        QByteArray text; // what is left to show and read
        QByteArray reply; // the refusals to send back
    };
    Taken take(const QByteArray& bytes);
    // A new connection starts outside any command.
    void reset() { state_ = State::Text; }

private:
    enum class State { Text, Command, Option, Sub, SubCommand, AfterCr };
    State state_ = State::Text;
    unsigned char verb_ = 0;
};

} // namespace spots
