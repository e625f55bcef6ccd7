#include "keying/cw_sending.h"

#include "keying/cw_keyer.h"
#include "keying/cw_settings.h"
#include "keying/keying_state.h"
#include "keying/line_sender.h"
#include "keying/morse_runner.h"
#include "keying/winkey_window.h"
#include "log/main_window.h"
#include "log/records.h"
#include "platform/events.h"
#include "platform/keys.h"
#include "platform/seqfile.h"
#include "platform/serial_port.h"
#include "platform/timer.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSocketNotifier>
#include <cmath>

namespace keying {

namespace {

// The longest interval the repeat timer takes.
constexpr double kLongestRepeatMs = 65535;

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
    // Connected after the keyer's own handler, which takes the line from
    // the thread first.
    connect(&keyer_.Comm(), &platform::SerialPort::failed, this, &CWSender::portLost);
    // The operator's change of speed, word space or timing reaches the
    // thread for its next element; between changes the thread keeps what it
    // was given when the message began.
    const auto handParams = [this] {
        if (sending_)
            keyer_.sender().setParams(keyingParamsOf(settings_));
    };
    connect(&settings_, &CWSettings::CWSpeedChanged, this, handParams);
    connect(&settings_, &CWSettings::WordSpaceChanged, this, handParams);
    connect(&settings_, &CWSettings::timingModeSelected, this, handParams);
    connect(&settings_, &CWSettings::txtLoopChanged, this, handParams);
}

CWSender::~CWSender()
{
    if (sending_)
        stopSending();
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
    if (cw.KeyingType == kKeyingWinKey) {
        // The main window may unload this window while the device is
        // handled; nothing of it is touched after that.
        const QPointer<CWSender> self(this);
        // The device keys the message by itself, out of our hands: a "!"
        // logs the contact before the message goes out.
        const QLineEdit* call = main_.view().txtCall;
        if (cw.CWBuffer.contains(QLatin1Char('!')) && call && !call->text().isEmpty())
            main_.procedures().Mains();
        if (!self)
            return;
        const QPointer<frmWinKey> device = main_.loadWindowAs<frmWinKey>(QStringLiteral("frmWinKey"));
        const bool handedOver = device && device->WKTransmit();
        // The silence before the next F1 runs from the end of the keying,
        // which the device reports, not from the hand-over.
        if (device && self && cw.CWRepeat == 1)
            device->waitWhileKeying();
        if (self)
            startRepeatTimer();
        if (self && handedOver)
            emit messageHandedOver();
        return;
    }
    if (sending_)
        update();
    else
        startMessage();
}

void CWSender::startMessage()
{
    CWSendState& cw = cwSendState();
    const QPointer<CWSender> self(this);
    // A thread the system cannot start keys nothing: the operator has been
    // told, and the message is dropped.
    LineSender* const started = keyer_.startSender();
    if (!self)
        return;
    if (!started) {
        setBufferQuietly(QString());
        return;
    }
    sending_ = true;
    failureReported_ = false;
    cw.CWSending = 1;
    LineSender& thread = *started;
    thread.setParams(keyingParamsOf(settings_));
    lineType_ = cw.KeyingType;
    // A port that cannot be opened is reported once, and the message goes
    // nowhere; with no line to key, the buffer is only emptied.
    if (keyer_.prepareThreadLine() != CWKeyer::LineReady::Ready)
        setBufferQuietly(QString());
    // Closed while the port was reported.
    if (!self)
        return;
    if (!progress_) {
        progress_ = std::make_unique<QSocketNotifier>(thread.progressHandle(), QSocketNotifier::Read);
        connect(progress_.get(), &QSocketNotifier::activated, this, [this] {
            keyer_.sender().clearProgressSignal();
            update();
        });
    }
    // From here on the operator's changes of the buffer reach the thread.
    CWBufferText::setWatcher([this] { updateLater(); });
    thread.takeText();
    thread.collect();
    published_ = cw.CWBuffer;
    thread.setText(published_);
    update();
}

void CWSender::updateLater()
{
    if (quiet_ || updateQueued_)
        return;
    // Taken up once the code that changed the buffer has returned: the
    // change may come in several steps (emptied, then filled).
    updateQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            updateQueued_ = false;
            if (sending_)
                update();
        },
        Qt::QueuedConnection);
}

void CWSender::update()
{
    // Logging a contact lets the windows run; progress meanwhile is taken
    // up when it returns.
    if (updating_) {
        updateAgain_ = true;
        return;
    }
    const QPointer<CWSender> self(this);
    CWSendState& cw = cwSendState();
    LineSender& thread = keyer_.sender();
    updating_ = true;
    do {
        updateAgain_ = false;
        if (!sending_)
            break;
        if (cw.KeyingType != lineType_) {
            // Another line chosen in the middle of a message: the rest goes
            // out on it.
            lineType_ = cw.KeyingType;
            if (keyer_.prepareThreadLine() != CWKeyer::LineReady::Ready)
                setBufferQuietly(QString());
            if (!self)
                return;
        }
        const LineSender::Progress progress = thread.collect();
        // The thread has dropped the rest: nothing more is handed to it.
        if (!progress.failure.isEmpty()) {
            endMessage(progress.failure);
            break;
        }
        QString taken;
        if (cw.CWBuffer == published_) {
            taken = published_.left(progress.taken);
            published_.remove(0, progress.taken);
            setBufferQuietly(published_);
        } else {
            // The operator changed the buffer. Added to or cut at its end:
            // what the thread took came off its front. Replaced: the new
            // text has none of it.
            const int all = progress.taken + thread.takeText();
            if (cw.CWBuffer.startsWith(published_) || published_.startsWith(cw.CWBuffer)) {
                taken = published_.left(all);
                QString rest = cw.CWBuffer;
                rest.remove(0, qMin(qsizetype(all), rest.size()));
                setBufferQuietly(rest);
            }
            published_ = cw.CWBuffer;
            thread.setText(published_);
        }
        if (!taken.isEmpty()) {
            if (settings_.ShowRemaining())
                showRemaining(cw.CWBuffer);
            // Logged as the keying reaches it; the keying goes on meanwhile.
            for (qsizetype n = taken.count(QLatin1Char('!')); n > 0; --n) {
                if (!main_.view().txtCall->text().isEmpty())
                    main_.procedures().Mains();
                if (!self)
                    return;
            }
            // More may have been taken, or the end reached, meanwhile.
            updateAgain_ = true;
            continue;
        }
        if (published_.isEmpty() && progress.idle)
            endMessage(QString());
    } while (updateAgain_);
    updating_ = false;
}

void CWSender::stopSending()
{
    CWBufferText::setWatcher(nullptr);
    sending_ = false;
    cwSendState().CWSending = 0;
    keyer_.sender().takeText();
    published_.clear();
    keyer_.releaseThreadLine();
}

void CWSender::endMessage(const QString& failure)
{
    CWSendState& cw = cwSendState();
    stopSending();
    if (failure.isEmpty()) {
        startRepeatTimer();
        if (settings_.ShowRemaining()) {
            showRemaining(cw.KeyboardCW == 1 ? QStringLiteral("Keyboard CW Mode is on.  Press F12 to exit.")
                                             : QString());
        }
    } else {
        // The rest of the message is dropped, and the port opened again for
        // the next one; a repeat would only meet the same fault.
        keyer_.lineFailed();
        setBufferQuietly(QString());
        reportFailure(failure);
    }
    emit messageEnded();
}

void CWSender::portLost(const QString& message)
{
    if (sending_)
        endMessage(message);
    else
        reportFailure(message);
}

void CWSender::reportFailure(const QString& message)
{
    // The thread's refusal and the port's own report of a hang-up are often
    // one fault: told once.
    if (failureReported_)
        return;
    failureReported_ = true;
    if (QLabel* line = main_.view().lblDialog)
        line->setText(QStringLiteral("CW stopped: %1").arg(message));
}

void CWSender::setBufferQuietly(const QString& text)
{
    quiet_ = true;
    cwSendState().CWBuffer = text;
    quiet_ = false;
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
