#pragma once
// A real pseudo-terminal standing in for a serial device: the program opens
// its device as a serial port, and the test is the far end, reading what the
// program wrote and writing replies.

#include <QByteArray>
#include <QString>

namespace testing {

class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool isOpen() const { return master_ >= 0; }
    // The device the program opens.
    QString devicePath() const { return path_; }
    // Makes this serial port `number` of the program (QUENDA_COM<number>)
    // until it is destroyed.
    void becomePort(int number);

    // What the program wrote: waits until `count` bytes came or `timeoutMs`
    // passed, and returns what came.
    QByteArray read(int count, int timeoutMs = 2000);
    // Whatever the program writes within `ms`.
    QByteArray readFor(int ms);
    // What the program has written so far, without waiting.
    QByteArray readAvailable();
    // Bytes for the program to read.
    bool write(const QByteArray& bytes);
    // Closes the far end, as a device that is switched off or unplugged.
    void hangUp();
    // The far end stops the line, as a device that sends XOFF under
    // software flow control. A pseudo-terminal keeps no output of its own:
    // from now on the program's writes are refused as a full line's are
    // (EAGAIN), until the program sets up the line again (opens it anew).
    // False when the line could not be stopped.
    bool holdOutput();

    // The settings the program gave the device.
    struct Modes {
        unsigned inputFlags = 0, controlFlags = 0;
        unsigned speed = 0; // a termios speed constant
    };
    Modes modes() const;

private:
    int master_ = -1;
    int slave_ = -1;
    QString path_;
    QByteArray portVariable_;
};

} // namespace testing
