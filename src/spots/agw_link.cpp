#include "spots/agw_link.h"

#include "log/main_window.h"
#include "log/records.h"
#include "platform/free_memory.h"
#include "platform/prompts.h"
#include "platform/timer.h"
#include "spots/packet_spot_window.h"
#include "spots/spot_line.h"
#include "spots/spot_reception.h"
#include "spots/text_cuts.h"

#include <QCheckBox>
#include <QTimer>
#include <algorithm>

namespace spots {

namespace {

const QString kCaption = QStringLiteral("DX Spotting Setup");

const QString kUnableToConnect = QStringLiteral(
    "Unable to connect to the AGW Packet Engine.  To use the AGW Packet Engine to send and receive packet "
    "with your soundcard or devices such a Baypac:");
const QString kDownloadLine
    = QStringLiteral("- Download the freely available AGW Packet Engine software from its website.");

// Every line break of a frame becomes CR LF, as the receive window keeps
// lines; a CR LF pair thus becomes two.
QString withCrLfBreaks(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        if (c == u'\r' || c == u'\n')
            out += QLatin1String("\r\n");
        else
            out += c;
    }
    return out;
}

} // namespace

AgwLink::AgwLink(PacketSpotfrm& window)
    : window_(window)
{
    // An engine that goes away ends the link; what it sent before is still
    // shown and searched for spots.
    QObject::connect(&engine_, &platform::AgwEngine::lost, &engine_, [this] {
        while (engine_.hasFrames())
            PollAGW();
        window_.reportLinkLost(engineName(),
            engine_.failure() == platform::AgwEngine::Failure::Corrupt
                ? QStringLiteral("it sent a corrupt frame")
                : QStringLiteral("it closed the connection"));
    });
    QObject::connect(
        &engine_, &platform::AgwEngine::startFinished, &engine_, [this](bool ok) { started(ok); });
    // A busy channel is read as fast as it sends, not a frame a tick.
    QObject::connect(&engine_, &platform::AgwEngine::framesArrived, &engine_, [this] { drainFrames(); });
}

QString AgwLink::engineName() const
{
    const platform::AgwAddress a = platform::agwEngineAddress();
    return QStringLiteral("AGW Packet Engine at %1:%2").arg(a.host).arg(a.port);
}

void AgwLink::drainFrames()
{
    if (drainWaiting_)
        return;
    const FloodSlice slice(kSliceFrames);
    for (int taken = 0; engine_.hasFrames(); ++taken) {
        if (slice.full(taken)) {
            drainWaiting_ = true;
            QTimer::singleShot(0, &engine_, [this] {
                drainWaiting_ = false;
                drainFrames();
            });
            return;
        }
        PollAGW();
    }
    tellDropped();
}

void AgwLink::tellDropped()
{
    const qint64 dropped = engine_.droppedFrames();
    // Frames dropped mean a flood: its freed memory is handed back.
    if (dropped > droppedTold_)
        platform::releaseFreeMemory();
    spots::tellDropped(window_.receiveText(), dropped - droppedTold_, QStringLiteral("frames"));
    droppedTold_ = std::max(droppedTold_, dropped);
}

void AgwLink::failWithoutBox(const QString& cause, bool notice)
{
    PacketSpotfrm& w = window_;
    const QString what = engineName() + QStringLiteral(" - ") + cause;
    w.endLink(notice ? QStringLiteral("** ") + what + QStringLiteral(" **") : QString(), what);
    w.Timer1->setEnabled(false);
}

AgwLink::~AgwLink()
{
    if (!AGWPeerCall.isEmpty())
        engine_.put(AGWPeerCall, {}, 'd');
    engine_.close();
}

void AgwLink::OpenAGW()
{
    PacketSpotfrm& w = window_;
    const QString call = trimBlanks(logbook::stationInfo().OwnCall);
    if (call.isEmpty()) {
        platform::prompts().beep();
        platform::prompts().messageBox(
            QStringLiteral("Please enter your call sign on the setup form to transmit!"),
            QStringLiteral("Call Sign Required!"), platform::MsgButtons::OK);
        // Nothing listens without a registration.
        w.setListening(false);
        return;
    }
    // A second Open Port starts a new session; the old one ends first, and
    // its connected station with it.
    if (engine_.isStarted() || engine_.isStarting())
        close();
    // The engine's answer is awaited without holding the window: started()
    // goes on from there.
    engine_.beginStart(call, trimBlanks(w.mainWindow().caption().left(50)));
}

void AgwLink::started(bool ok)
{
    PacketSpotfrm& w = window_;
    if (ok) {
        droppedTold_ = 0;
        w.Timer1->setEnabled(true);
        w.appendReceived(QStringLiteral("\r\n** Successfully connected to AGW Packet Engine **\r\n\r\n"));
        w.linkWorking();
        return;
    }
    // An engine that answered with garbage, or a call the engine cannot
    // take, is no engine that is not running: said as what it is.
    if (engine_.failure() == platform::AgwEngine::Failure::Corrupt) {
        failWithoutBox(QStringLiteral("it sent a corrupt frame"));
        return;
    }
    if (engine_.failure() == platform::AgwEngine::Failure::CallTooLong) {
        failWithoutBox(QStringLiteral("the call %1 is longer than the engine takes (%2 characters)")
                           .arg(withoutControls(trimBlanks(logbook::stationInfo().OwnCall)))
                           .arg(platform::AgwEngine::kCallLimit));
        return;
    }
    // No engine, or one that never answered: what to do about it goes into
    // the receive window, and the loss stays in sight on the main window.
    // No box: Done tries again, and a box on every try would hold the
    // operator's keys each time.
    w.appendReceived(kUnableToConnect + QStringLiteral("\r\n\r\n") + kDownloadLine
        + QStringLiteral("\r\n\r\n- Run the Packet Engine software and configure it as described on the AGW "
                         "Packet Engine website for your sound card or TNC.\r\n\r\n"
                         "- Click Open from this program.\r\n\r\n"));
    const QString cause = engine_.failure() == platform::AgwEngine::Failure::NoAnswer
        ? QStringLiteral("it did not answer the registration")
        : engine_.failure() == platform::AgwEngine::Failure::Refused
        ? QStringLiteral("it refused the registration")
        : QStringLiteral("it could not be reached");
    failWithoutBox(cause, false);
}

void AgwLink::SendAGW(const QString& text)
{
    if (text.startsWith(u':')) {
        const QString command = text.mid(1, 1).toUpper();
        const QString argument = trimBlanks(text.mid(2));
        if (command == QLatin1String("D")) {
            if (!AGWPeerCall.isEmpty())
                engine_.put(AGWPeerCall, {}, 'd');
        } else if (command == QLatin1String("C")) {
            const QString target = upperLatin1(argument);
            if (target.isEmpty()) {
                platform::prompts().messageBox(
                    QStringLiteral("You must enter a call sign to connect to such as :C Tesmar"),
                    QStringLiteral("Call sign Required"), platform::MsgButtons::OK);
            } else {
                engine_.put(target, {}, 'c');
                engine_.put(target, {}, 'P');
            }
        }
        // The connection itself is taken on when the engine reports it.
        return;
    }
    if (!AGWPeerCall.isEmpty())
        engine_.put(AGWPeerCall, (text + u'\r').toLatin1(), 'D');
}

void AgwLink::showTraffic(const QString& text)
{
    window_.appendReceived(text);
    window_.TrimReceiveWindow();
}

void AgwLink::PollAGW()
{
    PacketSpotfrm& w = window_;
    const std::optional<platform::AgwFrame> frame = engine_.get();
    if (!frame)
        return;
    // The engine's call field is outside bytes: only its printable
    // characters name a station (in the title, in the notices).
    const QString from = withoutControls(QString::fromLatin1(frame->call));
    const QString payload = QString::fromLatin1(frame->data);
    const QString fullText = withCrLfBreaks(QChar::fromLatin1(frame->kind) + from + u' ' + payload);
    QString text = withCrLfBreaks(payload);
    if (AGWPeerCall.isEmpty()) {
        // Monitored frames begin with the engine's header line.
        const qsizetype lineFeed = text.indexOf(u'\n');
        if (lineFeed >= 0)
            text.remove(0, lineFeed + 1);
        text = trimBlanks(text);
    }
    if (text == QLatin1String("\r\n"))
        text.clear();
    if (text.size() > 4 && text.endsWith(QLatin1String("\r\n\r\n")))
        text.chop(2);

    // Spots come in the way of every link's.
    w.reception().takeFrameText(text);
    const bool dxOnly = w.chkDX->isChecked();
    if (!AGWPeerCall.isEmpty() && from.compare(AGWPeerCall, Qt::CaseInsensitive) == 0 && !dxOnly
        && !isSpotLine(text))
        showTraffic(text);
    if (AGWPeerCall.isEmpty() && !dxOnly && !fullText.contains(QLatin1String("DX "), Qt::CaseInsensitive)
        && !isSpotLine(text))
        showTraffic(fullText);

    if (frame->kind == 'd' && !AGWPeerCall.isEmpty() && from.compare(AGWPeerCall, Qt::CaseInsensitive) == 0) {
        platform::prompts().beep();
        platform::prompts().beep();
        showTraffic(QStringLiteral("\r\n** Disconnected from %1 **\r\n").arg(AGWPeerCall));
        w.setWindowTitle(kCaption);
        AGWPeerCall.clear();
    } else if (frame->kind == 'c' && AGWPeerCall.isEmpty()) {
        AGWPeerCall = from;
        w.appendReceived(QStringLiteral("** Connected to %1 **").arg(AGWPeerCall));
        w.setWindowTitle(kCaption + QStringLiteral(" - Connected to ") + AGWPeerCall);
        w.TrimReceiveWindow();
        platform::prompts().beep();
    }
}

void AgwLink::disconnectPeer()
{
    if (AGWPeerCall.isEmpty())
        return;
    engine_.put(AGWPeerCall, {}, 'd');
    window_.setWindowTitle(kCaption);
    AGWPeerCall.clear();
}

void AgwLink::close()
{
    disconnectPeer();
    engine_.close();
}

} // namespace spots
