#pragma once
// Sending the CW messages: a function key fills `CWBuffer` with its message,
// the macros filled in, and the sender drains the buffer one character at a
// time into the keyer, or hands it to the WinKey device. Between characters
// the sender yields to the event loop, so a key pressed meanwhile (another
// function key, a typed character, Esc) changes the buffer that the running
// drain reads next; the F1 repeat timer starts when a drain has ended.

#include <QObject>
#include <QString>
#include <optional>

namespace logbook {
class MainWindow;
}

namespace platform {
class Timer;
}

namespace keying {

class CWKeyer;
class CWSettings;

// The message of a key with its macros filled in, in three passes: "$" the
// call, "#" the serial, "*" the report. The call and serial are taken
// without the blanks around them (the serial's caption is right-aligned
// with blanks). The report is `rstText` without blanks; an empty one or
// "599" first becomes "5NN" in `rstText` when the message holds a "*".
QString expandMacros(const QString& message, const QString& call, const QString& serial, QString& rstText);

// The repeat timer's interval for a repeat text: its seconds x 1000, to a
// whole millisecond (halves to the even neighbour); nothing when the text
// is not a number from 0 up to the 65,535 ms a timer takes.
std::optional<int> repeatIntervalMs(const QString& seconds);

class CWSender : public QObject {
    Q_OBJECT
public:
    // The repeat timer `tmrRepeat` is made a child of `owner`.
    CWSender(logbook::MainWindow& main, CWSettings& settings, CWKeyer& keyer, QObject* owner);

    // Empties the buffer, then, with a keying interface chosen, puts the
    // message of the key into it and sends it. F1 sets the repeat when the
    // repeat seconds are above 0, and sends nothing when they are not a
    // number. Yields once at the end.
    void FKeyCW(int& KeyCode);
    // Sends the buffer. On a port line (or with no keying, which only
    // empties it) one character at a time, the buffer read afresh before
    // each, with a yield after each; the WinKey device gets it whole, after
    // a "!" in it has logged the contact.
    void LoopThroughCWBuffer();

    // The F1 repeat: started only when a drain ends while the repeat is on,
    // stopped by its own tick and by the main window's keys.
    platform::Timer* tmrRepeat = nullptr;

private:
    // The buffer keyed character by character on this thread, as the
    // keying line's timing allows where time is not the system's own.
    void drainHere();
    // The buffer handed to the keying thread, which keys the whole message
    // on one schedule; this thread takes the keyed characters off the buffer
    // and lets the windows live meanwhile.
    void drainOnThread();
    void endDrain();
    void startRepeatTimer();
    void showRemaining(const QString& text);

    logbook::MainWindow& main_;
    CWSettings& settings_;
    CWKeyer& keyer_;
    // Drains running, nested in each other's yields.
    int drains_ = 0;
};

} // namespace keying
