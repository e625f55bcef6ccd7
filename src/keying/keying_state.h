#pragma once
// The keyers' program-wide state that the main window reads and writes.

#include <QString>
#include <cstdint>
#include <functional>

namespace keying {

// The values of `KeyingType`: which line keys the transmitter. 4 is not
// used; a stored 4 keys nothing.
inline constexpr uint8_t kKeyingNone = 0;
inline constexpr uint8_t kKeyingRts = 1; // RTS line of the CW serial port
inline constexpr uint8_t kKeyingDtr = 2; // DTR line of the CW serial port
inline constexpr uint8_t kKeyingParallel = 3; // control register of the parallel port
inline constexpr uint8_t kKeyingWinKey = 5; // the WinKey keyer device

// The text still to be sent. Every change is told to the watcher (the CW
// sender, while it keys a message): the operator's typing, Backspace, Esc or
// another message reach the keying thread without anyone looking for them.
class CWBufferText {
public:
    CWBufferText() = default;
    CWBufferText(const CWBufferText&) = default;
    CWBufferText& operator=(const CWBufferText&) = default;

    const QString& text() const { return text_; }
    operator const QString&() const { return text_; }
    CWBufferText& operator=(const QString& text)
    {
        return change([&] { text_ = text; });
    }
    CWBufferText& operator+=(const QString& text)
    {
        return change([&] { text_ += text; });
    }
    CWBufferText& operator+=(QChar ch)
    {
        return change([&] { text_ += ch; });
    }
    void clear()
    {
        change([&] { text_.clear(); });
    }
    void chop(qsizetype n)
    {
        change([&] { text_.chop(n); });
    }
    void remove(qsizetype from, qsizetype n)
    {
        change([&] { text_.remove(from, n); });
    }

    bool isEmpty() const { return text_.isEmpty(); }
    QChar front() const { return text_.front(); }
    bool contains(QChar ch) const { return text_.contains(ch); }
    bool startsWith(const QString& s) const { return text_.startsWith(s); }
    friend bool operator==(const CWBufferText& a, const QString& b) { return a.text_ == b; }

    // Called after every change (nothing: no one watches).
    static void setWatcher(std::function<void()> watcher);

private:
    template<typename F> CWBufferText& change(F&& f)
    {
        f();
        notify();
        return *this;
    }
    static void notify();
    QString text_;
};

struct CWSendState {
    CWBufferText CWBuffer;
    uint8_t CWSending = 0; // 1 while characters are keyed on a port line
    uint8_t KeyingType = 0; // 0 none, 1 RTS, 2 DTR, 3 parallel port, 5 WinKey
    uint8_t KeyboardCW = 0;
    uint8_t CWRepeat = 0;
    uint8_t PhoneRepeat = 0;
    QString RSTText; // what "*" stands for in a message
};

struct WinKeyState {
    uint8_t WKPort = 0; // serial port of the device; 0 for none
    int32_t WKStatus = 0; // the last wk_getstatus
    uint8_t WKOpen = 0; // 0 closed, else the version byte the device gave
    uint8_t WKPinCfg = 0; // pin configuration byte (the window loads 6, Tone)
    uint8_t WKMode = 0; // keyer mode byte (0, Iambic B)
};

CWSendState& cwSendState();
WinKeyState& winKeyState();
void resetKeyingState();

} // namespace keying
