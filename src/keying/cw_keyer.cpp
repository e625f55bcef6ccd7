#include "keying/cw_keyer.h"

#include "keying/cw_settings.h"
#include "keying/keying_ports.h"
#include "keying/keying_state.h"
#include "keying/line_sender.h"
#include "log/main_window.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/keying_line.h"
#include "platform/prompts.h"
#include "platform/seqfile.h"

#include <QDialog>
#include <climits>
#include <cmath>
#include <system_error>

namespace keying {

CWKeyer::CWKeyer(logbook::MainWindow& main, const CWSettings& settings)
    : main_(main)
    , settings_(settings)
    , comm_(platform::makeSerialPort())
    , lpt_(platform::makeParallelPort())
{
    main_.keyerPorts().setCloser(logbook::KeyerPort::Comm, [this] { closeComm(); });
    // Before anyone else hears of it, the thread lets go of the lost line.
    QObject::connect(comm_.get(), &platform::SerialPort::failed, comm_.get(), [this] { dropThreadLine(); });
    platform::addEndStep(this, [this] { letKeyUpAtEnd(); });
}

CWKeyer::~CWKeyer()
{
    platform::removeEndStep(this);
    main_.keyerPorts().clearCloser(logbook::KeyerPort::Comm);
    // The thread ends its character and stops before the ports close.
    sender_.reset();
}

void CWKeyer::closeComm()
{
    // The keying thread lets go of the port's lines before they go.
    dropThreadLine();
    comm_->close();
}

void CWKeyer::dropThreadLine()
{
    if (sender_)
        sender_->setLine(nullptr);
    threadLine_.reset();
    threadLineType_.reset();
}

void CWKeyer::letKeyUpAtEnd()
{
    // The thread may go on with the message until the program has gone,
    // but on no line.
    if (sender_)
        sender_->takeText();
    dropThreadLine();
    lpt_->close();
}

LineSender* CWKeyer::startSender()
{
    if (sender_)
        return sender_.get();
    try {
        sender_ = std::make_unique<LineSender>(platform::clock());
    } catch (const std::system_error& e) {
        platform::Prompts& prompts = platform::prompts();
        prompts.beep();
        prompts.messageBox(QStringLiteral("CW cannot be keyed: %1.").arg(QString::fromLocal8Bit(e.what())),
            QStringLiteral("CW not keyed."), platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
        return nullptr;
    }
    return sender_.get();
}

CWKeyer::LineReady CWKeyer::prepareThreadLine()
{
    LineSender& thread = sender();
    const uint8_t type = cwSendState().KeyingType;
    // A message that takes over from another at a character boundary keys
    // on the line the thread already holds: taking it away in between could
    // lose the key-up of the element being keyed.
    if (threadLineType_ && *threadLineType_ == type)
        return LineReady::Ready;
    releaseThreadLine();
    if (type == kKeyingNone)
        return LineReady::NoKeying;
    if (type == kKeyingRts || type == kKeyingDtr) {
        if (!comm_->isOpen() && !CWSetup())
            return LineReady::Failed;
        if (!comm_->isOpen())
            return LineReady::NoKeying;
        threadLine_ = comm_->threadLine(
            type == kKeyingRts ? platform::SerialKeyingLine::Rts : platform::SerialKeyingLine::Dtr);
        if (!threadLine_) {
            platform::prompts().messageBox(comm_->errorString(), QStringLiteral("Invalid port."),
                platform::MsgButtons::OK, platform::MsgIcon::Exclamation);
            return LineReady::Failed;
        }
    } else if (type == kKeyingParallel) {
        // An address that names no port, or a port that cannot be claimed,
        // keys nothing and takes no time.
        const std::optional<int> base = parallelBaseAddress(settings_.LPTAddress());
        if (!base || !lpt_->open(*base))
            return LineReady::NoKeying;
        threadLine_ = std::make_unique<platform::ParallelKeyingLine>(*lpt_);
    }
    // A keying type that names no line (a stored 4) keys nothing, in the
    // characters' time.
    thread.setLine(threadLine_.get());
    threadLineType_ = type;
    return LineReady::Ready;
}

void CWKeyer::releaseThreadLine()
{
    dropThreadLine();
    // Held for the message only: between messages the voice keyer's
    // push-to-talk may claim the same port.
    lpt_->close();
}

void CWKeyer::lineFailed()
{
    releaseThreadLine();
    comm_->close();
}

bool CWKeyer::CWSetup()
{
    if (comm_->isOpen())
        closeComm();
    const std::optional<double> port = platform::parseNumber(settings_.CWPort());
    if (port && *port <= 0)
        return true;
    QString reason;
    if (port && *port < double(INT_MAX)) {
        main_.keyerPorts().close(logbook::KeyerPort::CommPhone);
        comm_->setDtr(false);
        comm_->setRts(false);
        if (comm_->open(int(std::nearbyint(*port)), kKeyingPortSettings))
            return true;
        reason = comm_->errorString();
    } else {
        reason = QStringLiteral("\"%1\" is not a port number.").arg(settings_.CWPort());
    }
    platform::Prompts& prompts = platform::prompts();
    prompts.beep();
    prompts.messageBox(QStringLiteral("The port you have selected for CW keying is invalid.  Please select "
                                      "another or enter 0 for none.\n\n%1")
                           .arg(reason),
        QStringLiteral("Invalid port."), platform::MsgButtons::OK);
    const QDialog* settingsWindow = main_.loadedWindow(QStringLiteral("CWFrm"));
    if (!settingsWindow || !settingsWindow->isVisible())
        main_.showWindowModal(QStringLiteral("CWFrm"));
    return false;
}

} // namespace keying
