#include "keying/cw_keyer.h"

#include "keying/cw_settings.h"
#include "keying/keying_ports.h"
#include "keying/keying_state.h"
#include "keying/line_sender.h"
#include "keying/morse_code.h"
#include "keying/morse_keying.h"
#include "log/main_window.h"
#include "platform/keying_line.h"
#include "platform/prompts.h"
#include "platform/seqfile.h"

#include <QDialog>
#include <QLineEdit>
#include <climits>
#include <cmath>

namespace keying {

CWKeyer::CWKeyer(logbook::MainWindow& main, const CWSettings& settings)
    : main_(main)
    , settings_(settings)
    , comm_(platform::makeSerialPort())
    , lpt_(platform::makeParallelPort())
{
    main_.keyerPorts().setCloser(logbook::KeyerPort::Comm, [this] { closeComm(); });
}

CWKeyer::~CWKeyer()
{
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

LineSender& CWKeyer::sender()
{
    if (!sender_)
        sender_ = std::make_unique<LineSender>();
    return *sender_;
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
        if (!comm_->isOpen())
            CWSetup();
        if (!comm_->isOpen())
            return LineReady::Failed;
        threadLine_ = std::make_unique<platform::SerialKeyingLine>(
            *comm_, type == kKeyingRts ? platform::SerialKeyingLine::Rts : platform::SerialKeyingLine::Dtr);
    } else if (type == kKeyingParallel) {
        // An address that names no port, or a port that cannot be claimed,
        // keys nothing and takes no time.
        const std::optional<int> base = parallelBaseAddress(settings_.LPTAddress());
        if (!base || !lpt_->open(*base))
            return LineReady::NoKeying;
        threadLine_ = std::make_unique<platform::ParallelKeyingLine>(*lpt_);
    }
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

bool CWKeyer::Transmit(QChar ch)
{
    const uint8_t type = cwSendState().KeyingType;
    if (type == kKeyingNone)
        return true;
    const bool serial = type == kKeyingRts || type == kKeyingDtr;
    if (serial && !comm_->isOpen())
        CWSetup();
    const bool portOpen = !serial || comm_->isOpen();

    if (ch == QLatin1Char('!')) {
        // Logged where the keying reaches it, in the middle of the message;
        // it keys nothing itself.
        if (!main_.view().txtCall->text().isEmpty())
            main_.procedures().Mains();
        return portOpen;
    }

    if (serial) {
        // A closed port takes no line changes, but the character still
        // takes its time.
        platform::SerialKeyingLine line(
            *comm_, type == kKeyingRts ? platform::SerialKeyingLine::Rts : platform::SerialKeyingLine::Dtr);
        keyCharacter(ch, settings_, &line);
    } else if (type == kKeyingParallel) {
        keyOnParallelPort(ch);
    } else {
        // A keying type that names no line (a stored 4) keys nothing, in
        // the character's time.
        keyCharacter(ch, settings_, nullptr);
    }
    return portOpen;
}

void CWKeyer::keyOnParallelPort(QChar ch)
{
    if (ch != QLatin1Char(' ') && morsePattern(ch).isEmpty())
        return;
    // An address that names no port ends the character before it keys.
    const std::optional<int> base = parallelBaseAddress(settings_.LPTAddress());
    if (!base)
        return;
    // Held for the character only: between characters the voice keyer's
    // push-to-talk may claim the same port.
    if (!lpt_->open(*base))
        return;
    platform::ParallelKeyingLine line(*lpt_);
    keyCharacter(ch, settings_, &line);
    lpt_->close();
}

void CWKeyer::CWSetup()
{
    if (comm_->isOpen())
        closeComm();
    const std::optional<double> port = platform::parseNumber(settings_.CWPort());
    if (port && *port <= 0)
        return;
    if (port && *port < double(INT_MAX)) {
        main_.keyerPorts().close(logbook::KeyerPort::CommPhone);
        comm_->setDtr(false);
        comm_->setRts(false);
        if (comm_->open(int(std::nearbyint(*port)), kKeyingPortSettings))
            return;
    }
    platform::Prompts& prompts = platform::prompts();
    prompts.beep();
    prompts.messageBox(QStringLiteral("The port you have selected for CW keying is invalid.  Please select "
                                      "another or enter 0 for none."),
        QStringLiteral("Invalid port."), platform::MsgButtons::OK);
    const QDialog* settingsWindow = main_.loadedWindow(QStringLiteral("CWFrm"));
    if (!settingsWindow || !settingsWindow->isVisible())
        main_.showWindowModal(QStringLiteral("CWFrm"));
}

} // namespace keying
