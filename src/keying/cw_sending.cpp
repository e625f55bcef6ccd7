#include "keying/cw_sending.h"

#include "keying/cw_keyer.h"
#include "keying/cw_settings.h"
#include "keying/keying_state.h"
#include "keying/line_sender.h"
#include "keying/morse_runner.h"
#include "keying/winkey_window.h"
#include "log/main_window.h"
#include "log/records.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "platform/seqfile.h"
#include "platform/timer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <cmath>

namespace keying {

namespace {

// The longest the windows wait for the keying thread at a time.
constexpr int kYieldMs = 10;
// The longest interval the repeat timer takes.
constexpr double kLongestRepeatMs = 65535;

// The sender was closed while the windows ran: nothing of it is touched any
// more, and the keying counts as ended.
bool senderGone(const QPointer<CWSender>& self, CWSendState& cw)
{
    if (self)
        return false;
    cw.CWSending = 0;
    return true;
}

} // namespace

QString expandMacros(const QString& message, const QString& call, const QString& serial, QString& rstText)
{
    QString out = message;
    out.replace(QLatin1Char('$'), call.trimmed());
    out.replace(QLatin1Char('#'), serial.trimmed());
    if (out.contains(QLatin1Char('*'))) {
        if (rstText.isEmpty() || rstText == QLatin1String("599"))
            rstText = QStringLiteral("5NN");
        out.replace(QLatin1Char('*'), QString(rstText).remove(QLatin1Char(' ')));
    }
    return out;
}

std::optional<int> repeatIntervalMs(const QString& seconds)
{
    const std::optional<double> s = platform::parseNumber(seconds);
    if (!s || *s < 0)
        return std::nullopt;
    const double ms = std::nearbyint(*s * 1000);
    if (ms > kLongestRepeatMs)
        return std::nullopt;
    return int(ms);
}

CWSender::CWSender(logbook::MainWindow& main, CWSettings& settings, CWKeyer& keyer, QObject* owner)
    : QObject(owner)
    , main_(main)
    , settings_(settings)
    , keyer_(keyer)
{
    tmrRepeat = platform::makeTimer(owner, QStringLiteral("tmrRepeat"));
    tmrRepeat->setSingleShot(true);
    connect(tmrRepeat, &platform::Timer::timeout, this, [this] {
        tmrRepeat->setEnabled(false);
        int key = platform::key::F1;
        FKeyCW(key);
    });
}

void CWSender::FKeyCW(int& KeyCode)
{
    CWSendState& cw = cwSendState();
    // Emptied first, whatever follows: a message being sent stops after its
    // current character.
    cw.CWBuffer.clear();
    if (cw.KeyingType != kKeyingNone) {
        if (KeyCode == platform::key::F1) {
            const std::optional<double> seconds = platform::parseNumber(settings_.RepeatSeconds());
            if (!seconds)
                return;
            if (*seconds > 0)
                cw.CWRepeat = 1;
        }
        const std::optional<int> index = CWSettings::messageIndexOfKey(KeyCode);
        const QString message = index ? settings_.MessageText(*index) : QString();
        if (!message.isEmpty()) {
            const logbook::EntryState& entry = logbook::entryState();
            cw.CWBuffer = expandMacros(message, entry.CurCall, entry.CurNumber, cw.RSTText);
            LoopThroughCWBuffer();
        }
    }
    platform::doEvents();
}

void CWSender::LoopThroughCWBuffer()
{
    CWSendState& cw = cwSendState();
    // The main window may unload this window during a yield; nothing of it
    // is touched after that.
    const QPointer<CWSender> self(this);

    if (cw.KeyingType == kKeyingWinKey) {
        // The device keys the message by itself, out of our hands: a "!"
        // logs the contact before the message goes out.
        const QLineEdit* call = main_.view().txtCall;
        if (cw.CWBuffer.contains(QLatin1Char('!')) && call && !call->text().isEmpty())
            main_.procedures().Mains();
        if (!self)
            return;
        const QPointer<frmWinKey> device = main_.loadWindowAs<frmWinKey>(QStringLiteral("frmWinKey"));
        if (device)
            device->WKTransmit();
        // The silence before the next F1 runs from the end of the keying,
        // which the device reports, not from the hand-over.
        if (device && self && cw.CWRepeat == 1)
            device->waitWhileKeying();
        if (self)
            startRepeatTimer();
        return;
    }

    if (platform::usingSystemClock())
        drainOnThread();
    else
        drainHere();
}

void CWSender::drainHere()
{
    CWSendState& cw = cwSendState();
    const QPointer<CWSender> self(this);
    // `CWSending` stays 1 until the outermost drain ends: a drain started by
    // a key during another's yield empties the buffer and returns into the
    // first one's yield, and until that one has returned too the window must
    // not close under it.
    ++drains_;
    cw.CWSending = 1;
    while (!cw.CWBuffer.isEmpty()) {
        const QChar ch = cw.CWBuffer.front();
        cw.CWBuffer.remove(0, 1);
        const bool portOpen = keyer_.Transmit(ch);
        if (senderGone(self, cw))
            return;
        // A port that cannot be opened has been reported once: the rest of
        // the message goes nowhere, and is not reported again for each of
        // its characters.
        if (!portOpen)
            cw.CWBuffer.clear();
        if (settings_.ShowRemaining())
            showRemaining(cw.CWBuffer);
        platform::doEvents();
        if (senderGone(self, cw))
            return;
    }
    endDrain();
}

void CWSender::drainOnThread()
{
    CWSendState& cw = cwSendState();
    const QPointer<CWSender> self(this);
    ++drains_;
    cw.CWSending = 1;
    LineSender& thread = keyer_.sender();
    thread.setParams(keyingParamsOf(settings_));
    uint8_t type = cw.KeyingType;
    // A port that cannot be opened is reported once, and the message goes
    // nowhere; with no line to key, the buffer is only emptied.
    if (keyer_.prepareThreadLine() != CWKeyer::LineReady::Ready)
        cw.CWBuffer.clear();
    if (senderGone(self, cw))
        return;

    // The thread keys `published`, a copy of the buffer as it was when it
    // was handed over; the characters it has taken come off the buffer here.
    // When the operator changes the buffer meanwhile (Esc, a typed character,
    // Backspace, another message), the thread is handed the new buffer, and
    // goes on with it after the character it is keying.
    thread.takeText();
    QString published = cw.CWBuffer;
    thread.setText(published);
    for (;;) {
        LineSender::Progress progress = thread.collect();
        QString taken;
        if (cw.CWBuffer == published) {
            taken = published.left(progress.taken);
            published.remove(0, progress.taken);
            cw.CWBuffer = published;
        } else {
            const int all = progress.taken + thread.takeText();
            // Added to or cut at its end: what the thread took came off its
            // front. Replaced: the new text has none of it.
            if (cw.CWBuffer.startsWith(published) || published.startsWith(cw.CWBuffer)) {
                taken = published.left(all);
                cw.CWBuffer.remove(0, qMin(qsizetype(all), cw.CWBuffer.size()));
            }
            published = cw.CWBuffer;
            thread.setText(published);
        }
        if (!taken.isEmpty()) {
            if (settings_.ShowRemaining())
                showRemaining(cw.CWBuffer);
            // Logged as the keying reaches it; the keying goes on meanwhile.
            for (qsizetype n = taken.count(QLatin1Char('!')); n > 0 && self; --n) {
                if (!main_.view().txtCall->text().isEmpty())
                    main_.procedures().Mains();
            }
            if (senderGone(self, cw))
                return;
            continue;
        }
        if (published.isEmpty() && progress.idle)
            break;
        // Never more than a moment without the windows: keys, timers and
        // the operator's changes of speed are taken between these waits.
        thread.waitForProgress(kYieldMs);
        platform::doEvents();
        if (senderGone(self, cw))
            return;
        thread.setParams(keyingParamsOf(settings_));
        if (cw.KeyingType != type) {
            type = cw.KeyingType;
            if (keyer_.prepareThreadLine() != CWKeyer::LineReady::Ready)
                cw.CWBuffer.clear();
            if (senderGone(self, cw))
                return;
        }
    }
    endDrain();
}

void CWSender::endDrain()
{
    CWSendState& cw = cwSendState();
    startRepeatTimer();
    if (--drains_ == 0) {
        cw.CWSending = 0;
        if (platform::usingSystemClock())
            keyer_.releaseThreadLine();
    }
    if (settings_.ShowRemaining()) {
        showRemaining(
            cw.KeyboardCW == 1 ? QStringLiteral("Keyboard CW Mode is on.  Press F12 to exit.") : QString());
    }
}

void CWSender::startRepeatTimer()
{
    // A timer of interval 0 would fire at once, again and again.
    if (cwSendState().CWRepeat == 1 && tmrRepeat->interval() > 0)
        tmrRepeat->setEnabled(true);
}

void CWSender::showRemaining(const QString& text)
{
    if (QLabel* line = main_.view().lblDialog)
        line->setText(text);
}

} // namespace keying
