#pragma once
// Sending the CW messages: a function key fills `CWBuffer` with its message,
// the macros filled in, and the sender hands the buffer to the keying thread
// (keying/line_sender.h), or to the WinKey device, and returns. The thread
// tells its progress through a socket notifier: the characters it has taken
// come off the buffer, a "!" among them logs the contact, and when it has
// keyed everything the message ends (the message line, `CWSending`, the F1
// repeat). A change of the buffer meanwhile (another function key, a typed
// character, Backspace, Esc) is handed to the thread as it happens, and
// takes effect after the character being keyed.

#include <QObject>
#include <QString>
#include <memory>
#include <optional>

class QSocketNotifier;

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
    ~CWSender() override;

    // Empties the buffer, then, with a keying interface chosen, puts the
    // message of the key into it and sends it. F1 sets the repeat when the
    // repeat seconds are above 0, and sends nothing when they are not a
    // number. Yields once at the end.
    void FKeyCW(int& KeyCode);
    // Sends the buffer: on a port line it is handed to the keying thread
    // (a message already being keyed goes on with the buffer as it stands
    // now); with no keying it is only emptied; the WinKey device gets it
    // whole, after a "!" in it has logged the contact.
    void LoopThroughCWBuffer();

    // The F1 repeat: started only when a message ends while the repeat is
    // on, stopped by its own tick and by the main window's keys.
    platform::Timer* tmrRepeat = nullptr;

signals:
    // A message keyed on a port line has ended (the buffer is empty).
    void messageEnded();
    // The keyer device has taken a whole message, which it keys by itself
    // at its own pace: the next may be handed to it now. Not sent when the
    // device could not be opened or stopped taking characters.
    void messageHandedOver();

private:
    void startMessage();
    // Takes the thread's progress and hands it the buffer as it now stands;
    // ends the message when everything is keyed or the line failed.
    void update();
    void updateLater();
    void endMessage(const QString& failure);
    // The buffer's changes no longer reach the thread, which is handed
    // nothing more and gives its line back.
    void stopSending();
    // The port failed by itself (the device hung up).
    void portLost(const QString& message);
    void reportFailure(const QString& message);
    void startRepeatTimer();
    void showRemaining(const QString& text);
    // Sets the buffer without handing it to the thread again.
    void setBufferQuietly(const QString& text);

    logbook::MainWindow& main_;
    CWSettings& settings_;
    CWKeyer& keyer_;
    // The text the thread was last handed, less what it has taken since.
    QString published_;
    uint8_t lineType_ = 0;
    bool sending_ = false;
    bool quiet_ = false; // the sender itself is changing the buffer
    bool updating_ = false;
    bool updateAgain_ = false;
    bool updateQueued_ = false;
    // A lost line is reported once, until the port opens again.
    bool failureReported_ = false;
    std::unique_ptr<QSocketNotifier> progress_;
};

} // namespace keying
