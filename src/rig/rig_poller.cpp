#include "rig/rig_poller.h"

#include "platform/prompts.h"
#include "platform/seqfile.h"
#include "platform/serial_port.h"
#include "platform/timer.h"
#include "rig/decoders.h"
#include "rig/hex_text.h"
#include "rig/rig_command_run.h"
#include "rig/rig_commands.h"
#include "rig/rig_poll.h"
#include "rig/rig_port.h"

#include <QDir>
#include <QLoggingCategory>
#include <algorithm>
#include <utility>

Q_LOGGING_CATEGORY(lcRig, "quenda.rig", QtWarningMsg)

namespace rig {

namespace {

// A rig counts as lost after this many polls without an answer, and not
// before this long: a rig busy for a moment (changing bands) or a reply cut
// in two by a fast poll must not flash a warning at the operator.
constexpr int kLostAfterPolls = 3;
constexpr int kLostAfterMs = 2000;
// A frequency that no reading confirmed for this many polls of it is no
// longer the rig's: the rig may have been retuned since.
constexpr int kCurrentForPolls = 2;
// The most of an unusable reply a notice shows.
constexpr int kNoticeReplyLength = 40;
// A silent rig's port is opened again this often at most: an open holds the
// program for a moment, and the operator is typing meanwhile.
constexpr int kReopenSilentEveryMs = 10000;

// Receive ticks per poll of the frequency.
int ticksPerFrequency(RigKind kind)
{
    return pollsAlternate(kind) ? 2 : 1;
}

// A reply as the operator can read it: as text when it is all printable,
// else as hexadecimal pairs; cut short when long.
QString readableReply(const QByteArray& reply)
{
    const bool printable
        = std::all_of(reply.begin(), reply.end(), [](char c) { return c >= 0x20 && c < 0x7F; });
    QString text = printable ? QString::fromLatin1(reply) : BytesToSpacedHex(reply).trimmed();
    if (text.size() > kNoticeReplyLength)
        text = text.left(kNoticeReplyLength) + QStringLiteral("...");
    return text;
}

} // namespace

RigPoller::RigPoller(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("RigPoller"));
}

RigPoller::~RigPoller()
{
    // The run goes before the port it works on.
    delete run_;
}

QString RigPoller::rigSilentMessage()
{
    return QStringLiteral("Rig not responding!");
}

QString RigPoller::portFailedMessage()
{
    return QStringLiteral("Rig port failed!");
}

QString RigPoller::answeringAgainMessage()
{
    return QStringLiteral("Rig responding again.");
}

QString RigPoller::unusableReadingMessage(const QByteArray& reply, float freqMHz)
{
    // The Pegasus's reading comes from a file, not as a reply.
    const QString sent = reply.isEmpty() ? QString::number(double(freqMHz), 'f', 6) + QStringLiteral(" MHz")
                                         : readableReply(reply);
    return QStringLiteral("The rig sent no frequency of any band: %1").arg(sent);
}

platform::SerialPort& RigPoller::port()
{
    // Made on first use, so that a program without a rig holds no port.
    if (!port_) {
        port_ = platform::makeSerialPort();
        // The port has closed itself; polling goes on and tries it again at
        // every poll, so that a rig plugged back in is found.
        connect(port_.get(), &platform::SerialPort::failed, this, [this](const QString& why) {
            qCDebug(lcRig) << "port failed:" << why;
            if (running_)
                becomeLost(portFailedMessage());
        });
    }
    return *port_;
}

platform::Timer& RigPoller::timer()
{
    if (!timer_) {
        timer_ = platform::makeTimer(this, QStringLiteral("tmrGetData"));
        timer_->setInterval(1000);
        connect(timer_, &platform::Timer::timeout, this, &RigPoller::tmrGetData_Timer);
    }
    return *timer_;
}

bool RigPoller::polling() const
{
    return running_;
}

bool RigPoller::start()
{
    const std::optional<RigKind> kind = RigSession::rigKind();
    if (!kind || *kind == RigKind::None)
        return false;
    // A tune under way would go on between the port's opening and the first
    // poll: what is left of it is dropped.
    cancelCommand();
    s_.RigMode.clear();
    // A rig marked lost stays so until it answers, and its answer is told
    // as its return: polling started again brings nothing back by itself,
    // but for an open port where nothing is asked (portOpenAgain()).
    if (answer_ != Answer::Lost)
        answer_ = Answer::Starting;
    ticksWithoutFrequency_ = 0;
    ticksWithoutAnswer_ = 0;
    askWentUnanswered_ = false;
    // The cycle goes on where it stood, and its first tick may read: a poll
    // sent before the port opens anew is no silence of the rig's, least of
    // all of one that is asked nothing now.
    asked_ = false;
    unusableSaid_ = false;
    reopenDue_ = false;
    if (*kind != RigKind::TenTecPegasus) {
        if (!OpenRigPort(port(), s_)) {
            stop();
            return false;
        }
        portOpenAgain(*kind);
    }
    running_ = true;
    tmrGetData_Timer();
    SetPollRate();
    return true;
}

void RigPoller::stop()
{
    running_ = false;
    // No frequency stands once polling ends, also none that a tune under
    // way would give back as it is dropped.
    dropFrequency();
    cancelCommand();
    // Nothing polled, nothing found silent: the mark of a lost rig goes.
    dropLostMark();
    if (timer_)
        timer_->setEnabled(false);
    if (port_ && port_->isOpen())
        port_->close();
}

void RigPoller::dropLostMark()
{
    if (std::exchange(answer_, Answer::Starting) == Answer::Lost)
        emit answeringChanged(true, QString());
}

void RigPoller::portOpenAgain(RigKind kind)
{
    // A rig asked nothing is never found silent: only its port's failure
    // marked it, and that is over. One that is asked is back once it
    // answers.
    if (!pollAsksNothing(s_, kind))
        return;
    // What the closed port kept back was never asked either.
    ticksWithoutAnswer_ = 0;
    askWentUnanswered_ = false;
    dropLostMark();
}

void RigPoller::SetPollRate()
{
    if (const std::optional<int> ms = pollInterval(s_.RigPollRate))
        timer().setInterval(*ms);
    timer().setEnabled(true);
}

void RigPoller::tmrGetData_Timer()
{
    const std::optional<RigKind> kind = RigSession::rigKind();
    if (!kind || *kind == RigKind::None)
        return;
    if (s_.RigAwaitingReply == 0)
        sendTick(*kind);
    else
        receiveTick(*kind);
}

void RigPoller::sendTick(RigKind kind)
{
    const bool pegasus = kind == RigKind::TenTecPegasus;
    // A port that failed while polling is opened again, without a word: the
    // operator has been told once, on the message line. So is a port that
    // stays silent: a device that went away does not always say so, and a
    // rig plugged back in is a new device under the same name.
    bool open = pegasus || (port().isOpen() && !reopenDue_);
    if (!open) {
        reopenDue_ = false;
        open = openRigPortQuietly(port(), s_);
        if (open)
            portOpenAgain(kind);
    }
    // The first poll after a frequency change: a reply to a poll sent
    // before the change may still have come in since, telling of the rig as
    // it was. Read with this poll's reply, its frequency would be the one
    // the decoders take.
    if (open && !pegasus && std::exchange(freshRequestDue_, false))
        port().readAll();
    // An earlier poll still going out, or one a port that would not open
    // kept back, waits for its answer as if sent now. The Pegasus's file is
    // read at every receive tick.
    bool asked = true;
    // Nothing is added while an earlier poll is still going out.
    if (open && port().pendingOutput() == 0) {
        // An empty request (the turn of an empty poll command) sends
        // nothing; the cycle goes on, its receive tick hearing nothing.
        const std::optional<QByteArray> request = pollRequest(s_, kind);
        if (!request || (!request->isEmpty() && !port().write(*request)))
            return; // the same tick runs again next time
        if (!request->isEmpty())
            qCDebug(lcRig) << "sent" << request->toHex(' ');
        asked = pegasus || !request->isEmpty();
    }
    asked_ = asked;
    s_.RigAwaitingReply = 1;
    s_.RigReply.clear();
}

void RigPoller::receiveTick(RigKind kind)
{
    const bool pegasus = kind == RigKind::TenTecPegasus;
    if (!pegasus)
        s_.RigReply = port().readAll();
    if (!s_.RigReply.isEmpty() || pegasus) {
        qCDebug(lcRig) << "read" << s_.RigReply.toHex(' ');
        const RigReading decoded = pegasus
            ? ReadPegasusFile()
            : decodeRigReply(kind, s_.RigLastRequest, s_.RigReply, s_.RigFreqCmd, s_.RigModeCmd);
        emit replyRead(s_.RigReply);
        if (decoded.freqMHz && !inKnownBand(*decoded.freqMHz)) {
            // A frequency outside every band (a time-signal station, a band
            // the log does not know) is no reading: nothing of it is taken,
            // and the rig is no longer where it was, so no contact is given
            // the frequency before. The rig answered all the same: it is not
            // lost.
            dropFrequency();
            noteAnswer(Heard::Answer, false, kind);
            if (!unusableSaid_) {
                unusableSaid_ = true;
                emit notice(unusableReadingMessage(s_.RigReply, *decoded.freqMHz));
            }
        } else {
            takeReading(decoded, kind);
        }
    } else {
        noteAnswer(unanswered(), false, kind);
    }
    s_.RigReply.clear();
    s_.RigAwaitingReply = 0;
}

void RigPoller::takeReading(const RigReading& decoded, RigKind kind)
{
    s_.take(decoded);
    if (s_.modeBy == ModeBy::Frequency)
        s_.RigMode = ModeByFrequency(s_.RigFreqMHz, s_.RigMode);
    // "Other" has no decoder: any answer at all is all it can give.
    const bool other = kind == RigKind::Other;
    const bool fresh = decoded.freqMHz.has_value();
    // A reply the decoder reads is an answer, though it gives only a mode: a
    // rig polled for its mode alone answers so.
    const bool read = other || decoded != RigReading {};
    if (fresh) {
        // The rig's own word replaces a frequency the program took for it.
        assumedFrequency_.reset();
        frequencyCurrent_ = true;
        unusableSaid_ = false;
    }
    noteAnswer(read ? Heard::Answer : unanswered(), fresh || other, kind);
    if (read && answering()) {
        // Only an in-band reading, or a tune to one, makes a frequency
        // current.
        emit reading(RigReading {.freqMHz = currentFrequency(), .mode = s_.RigMode, .vfo = s_.RigVFO});
    }
}

int RigPoller::ticksFor(int ms) const
{
    // One receive tick every other tick of the timer.
    const int receiveTickMs = 2 * std::max(1, timer_ ? timer_->interval() : 1000);
    return (ms + receiveTickMs - 1) / receiveTickMs;
}

int RigPoller::lostAfterTicks(RigKind kind) const
{
    return std::max(kLostAfterPolls * ticksPerFrequency(kind), ticksFor(kLostAfterMs));
}

RigPoller::Heard RigPoller::unanswered() const
{
    return asked_ ? Heard::Silence : Heard::NothingAsked;
}

void RigPoller::noteAnswer(Heard heard, bool fresh, RigKind kind)
{
    if (fresh) {
        ticksWithoutFrequency_ = 0;
    } else {
        ++ticksWithoutFrequency_;
        if (ticksWithoutFrequency_ >= kCurrentForPolls * ticksPerFrequency(kind))
            dropFrequency();
    }
    if (heard == Heard::Answer) {
        ticksWithoutAnswer_ = 0;
        askWentUnanswered_ = false;
        const bool wasLost = answer_ == Answer::Lost;
        answer_ = Answer::Answering;
        if (wasLost)
            emit answeringChanged(true, answeringAgainMessage());
        return;
    }
    // The turns that ask nothing count as time gone by, but only a poll
    // that goes unanswered can make the rig lost: a rig asked nothing at
    // all is never found silent.
    ++ticksWithoutAnswer_;
    if (heard == Heard::Silence)
        askWentUnanswered_ = true;
    const int lostAfter = lostAfterTicks(kind);
    if (ticksWithoutAnswer_ < lostAfter || !askWentUnanswered_)
        return;
    // A port that failed and could not be opened again stays the reason.
    const bool portOpen = kind == RigKind::TenTecPegasus || (port_ && port_->isOpen());
    becomeLost(portOpen ? rigSilentMessage() : portFailedMessage());
    // Once as the rig is found lost, then now and then while it stays so.
    const int silent = ticksWithoutAnswer_ - lostAfter;
    if (silent % std::max(lostAfter, ticksFor(kReopenSilentEveryMs)) == 0)
        reopenDue_ = true;
}

void RigPoller::becomeLost(const QString& message)
{
    dropFrequency();
    // Told again only when the reason changed: a failed port opened again
    // whose rig stays silent.
    if (answer_ == Answer::Lost && lostMessage_ == message)
        return;
    answer_ = Answer::Lost;
    lostMessage_ = message;
    // A rig that comes back still off the bands is told of again.
    unusableSaid_ = false;
    emit answeringChanged(false, message);
}

std::optional<float> RigPoller::currentFrequency() const
{
    if (assumedFrequency_)
        return assumedFrequency_;
    if (frequencyCurrent_)
        return s_.RigFreqMHz;
    return std::nullopt;
}

void RigPoller::dropFrequency()
{
    // Changes under way can no longer give back a frequency, neither the one
    // before them nor one a frame of theirs reached.
    if (tunes_)
        tunes_->withdrawn = true;
    if (!currentFrequency())
        return;
    assumedFrequency_.reset();
    frequencyCurrent_ = false;
    emit frequencyGone();
}

void RigPoller::forgetReadings()
{
    s_.forgetReadings();
    dropFrequency();
}

bool RigPoller::write(const QByteArray& bytes)
{
    return port().write(bytes);
}

void RigPoller::handBackToFrontPanel()
{
    if (polling() && isFiveByteYaesu(RigSession::rigTypeText()))
        port().write(QByteArray("\x00\x00\x00\x00\x80", 5));
}

QString RigPoller::sendFailure() const
{
    if (!port_ || !port_->isOpen())
        return QStringLiteral("The rig port is not open.");
    return port_->errorString();
}

bool RigPoller::commandRunning() const
{
    return run_ && run_->running();
}

bool RigPoller::dropRun()
{
    if (!run_)
        return false;
    run_->cancel();
    // Later: the run may be in the middle of one of its own steps.
    run_->deleteLater();
    run_ = nullptr;
    return true;
}

RigCommandRun& RigPoller::beginCommand(RunKind kind)
{
    // What is left of a command still under way is dropped: the rig ends on
    // the last thing asked of it, and what went wrong in it is not told, the
    // operator having asked for something else since.
    dropRun();
    failure_.reset();
    runKind_ = kind;
    // A new frequency comes with its own mode from the band plan.
    if (kind == RunKind::Frequency)
        modeAfterTune_.reset();
    // The poll is held from here until the command is done, a box about a
    // failure included, so that no poll goes out between its frames.
    if (timer_)
        timer_->setEnabled(false);
    run_ = new RigCommandRun(port(), this);
    connect(run_, &RigCommandRun::finished, this, &RigPoller::endCommand);
    return *run_;
}

void RigPoller::endCommand(bool completed)
{
    const bool tuned = runKind_ == RunKind::Frequency;
    dropRun();
    const std::optional<RigKind> kind = RigSession::rigKind();
    // The cycle goes on where it stood: after a mode alone the reply to the
    // poll before it still tells the rig's frequency truly, and a frequency
    // change has already started it again with a request.
    tellFailure(tuned && endTunes());
    // The mode asked during the tune follows it, the poll still held.
    if (const std::optional<QString> mode = std::exchange(modeAfterTune_, std::nullopt);
        mode && completed && kind && *kind != RigKind::None) {
        startModeRun(*kind, *mode);
        return;
    }
    // Polling resumes after a failed command too (a port that went away is
    // tried again by the poll), unless it was ended meanwhile.
    if (running_)
        timer().setEnabled(true);
    emit commandEnded();
}

void RigPoller::cancelCommand()
{
    modeAfterTune_.reset();
    const bool tuned = run_ && runKind_ == RunKind::Frequency;
    if (!dropRun())
        return;
    // Dropped by the operator (Test, End Test, the window's unloading): what
    // went wrong in it before is no longer news, but what the changes leave
    // to be put right is.
    failure_.reset();
    if (tuned)
        tellFailure(endTunes());
    emit commandEnded();
}

void RigPoller::forgetReplyInFlight(RigKind kind)
{
    if (kind != RigKind::TenTecPegasus && port_ && port_->isOpen())
        port_->readAll();
    s_.RigReply.clear();
    s_.RigAwaitingReply = 0;
    freshRequestDue_ = true;
}

void RigPoller::takeAskedFrequency(float mhz, int change)
{
    if (!tunes_) {
        tunes_.emplace();
        tunes_->standingBefore = currentFrequency();
    }
    tunes_->lastChange = change;
    // A frequency outside every band leaves none standing, as a reading of
    // it would; the one before is kept all the same, to be given back should
    // the change not reach the rig.
    const bool inBand = inKnownBand(mhz);
    assumedFrequency_ = inBand ? std::optional(mhz) : std::nullopt;
    if (!inBand)
        frequencyCurrent_ = false;
    ticksWithoutFrequency_ = 0;
    emit frequencyAsked(inBand ? std::optional(mhz) : std::nullopt, change);
}

bool RigPoller::frameReachedRig(bool viaFile)
{
    if (!tunes_ || !tunes_->written)
        return true;
    // A port takes a frame into its buffer and may fail before it sends it:
    // it then closes, and a closed port has nothing waiting. The frame did
    // not reach the rig.
    if (!viaFile && !(port_ && port_->isOpen())) {
        tunes_->written.reset();
        return false;
    }
    tunes_->reached.append(*std::exchange(tunes_->written, std::nullopt));
    return true;
}

bool RigPoller::endTunes()
{
    if (!tunes_)
        return false;
    const OpenTunes tunes = *std::exchange(tunes_, std::nullopt);
    TuneOutcome outcome;
    outcome.framesReached = tunes.reached;
    outcome.done = !tunes.reached.isEmpty() && tunes.reached.last().change == tunes.lastChange;
    if (!outcome.done) {
        // The rig is where the last frame that reached it put it, or where it
        // stood before them all.
        if (!tunes.reached.isEmpty())
            outcome.reached = tunes.reached.last();
        const std::optional<float> rigOn
            = outcome.reached ? std::optional(outcome.reached->mhz) : tunes.standingBefore;
        assumedFrequency_ = rigOn && inKnownBand(*rigOn) ? rigOn : std::nullopt;
    }
    // (No reading came during the changes: the poll is held while they run.
    // The last one's frequency is no longer current once a change was asked
    // outside every band, or the rig's was withdrawn.)
    if (tunes.withdrawn)
        assumedFrequency_.reset();
    outcome.standing = currentFrequency();
    // A frequency that stands anew is given its polls before it counts as
    // gone.
    if (outcome.standing)
        ticksWithoutFrequency_ = 0;
    return tuneFollower_ && tuneFollower_(outcome);
}

void RigPoller::notify(Failed what, const QString& text) const
{
    const QString tail = noticeTail_ ? noticeTail_() : QString();
    platform::prompts().notice(tail.isEmpty() ? text : text + QStringLiteral("\n\n") + tail,
        what == Failed::Frequency ? QStringLiteral("Error Changing Frequency")
                                  : QStringLiteral("Error Changing Mode"));
}

void RigPoller::noteFailure(Failed what, const QString& text)
{
    // The frequency's own failure says the change did not happen, which is
    // what the operator must know; a failed mode before it only adds noise.
    if (!failure_ || (what == Failed::Frequency && failure_->what != Failed::Frequency))
        failure_ = Failure {what, text};
}

void RigPoller::tellFailure(bool contactsNamed)
{
    std::optional<Failure> failure = std::exchange(failure_, std::nullopt);
    if (!failure && !contactsNamed)
        return;
    if (!failure)
        failure = Failure {
            Failed::Frequency, QStringLiteral("The frequency change was stopped before it reached the rig.")};
    notify(failure->what, failure->text);
}

std::function<void()> RigPoller::stuckReport(Failed what, const QString& after)
{
    return [this, what, after] {
        noteFailure(what,
            QStringLiteral("The rig port did not send what it was given within %1 seconds.")
                    .arg(RigCommandRun::kDrainLimitMs / 1000)
                + after);
    };
}

void RigPoller::ChangeFrequency(float frequency)
{
    if (!polling())
        return;
    const std::optional<RigKind> kind = RigSession::rigKind();
    if (!kind)
        return;
    if (!answering()) {
        // The port is gone or the rig is silent: a change could only fail,
        // or go unheard, and the band would follow a frequency the rig never
        // took. One word of it, and nothing sent.
        notify(Failed::Frequency, lostMessage_ + QStringLiteral(" The rig was not tuned."));
        return;
    }
    const std::optional<FrequencyCommand> command = frequencyCommand(*kind, frequency, s_);
    if (!command) {
        // Refused before the poll is held: nothing was sent, polling goes on.
        notify(Failed::Frequency,
            QStringLiteral("%1 MHz cannot be sent to this rig.").arg(platform::formatSingle(frequency)));
        return;
    }
    // The band plan's mode for the new frequency; where it has none, a mode
    // asked and not yet done (still going out, or waiting for the tune this
    // one replaces) is sent in its place, so that the new frequency does not
    // drop it.
    QString mode = logbook::SidebandForFrequency(s_.RigBandPlan, frequency);
    if (mode.isEmpty())
        mode = unfinishedMode();
    RigCommandRun& run = beginCommand(RunKind::Frequency);
    // A half-read reply, or one to a poll sent before the change that comes
    // in during it or after it, must not be taken for the rig's answer
    // after the new frequency: the first reading after the change answers a
    // request sent after its frame.
    forgetReplyInFlight(*kind);
    const std::function<void()> stuck = stuckReport(Failed::Frequency, {});
    // What a tune this one replaced left in the port goes out first: once
    // it has, that tune's frame has reached the rig.
    const bool pegasus = command->pegasusFile;
    run.drain(stuck);
    run.then([this, pegasus] {
        (void)frameReachedRig(pegasus);
        return true;
    });
    addModeSteps(run, *kind, mode, stuck, true);
    for (const float pause : command->pausesMs)
        run.pause(pause);
    // "Other" has no frame: the rig is sent no frequency, and none is taken
    // for its.
    const bool carried = pegasus || !command->frame.isEmpty();
    const int change = ++changeNumber_;
    run.then([this, frame = command->frame, pegasus, frequency, change] {
        if (pegasus) {
            // The control program reports nothing back; a file that could
            // not be written did not reach the rig, and the operator is told
            // so as of a frame the port refused.
            if (!WritePegasusFile(frequency, s_.RigMode)) {
                noteFailure(Failed::Frequency,
                    QStringLiteral("The rig's control file \"%1\" could not be written.")
                        .arg(QDir::toNativeSeparators(pegasusInPath())));
                return false;
            }
            if (tunes_)
                tunes_->written = TuneFrame {change, frequency};
            return true;
        }
        if (frame.isEmpty())
            return true;
        if (!port().write(frame)) {
            noteFailure(Failed::Frequency, sendFailure());
            return false;
        }
        if (tunes_)
            tunes_->written = TuneFrame {change, frequency};
        return true;
    });
    // The frame counts as gone out only once the port has sent it.
    run.drain(stuck);
    run.then([this, pegasus] {
        if (frameReachedRig(pegasus))
            return true;
        noteFailure(Failed::Frequency, sendFailure());
        return false;
    });
    // Before the run starts: a step that fails at once ends the changes.
    if (carried)
        takeAskedFrequency(frequency, change);
    run.start();
}

void RigPoller::ChangeMode(float frequency, QString& mode)
{
    const std::optional<RigKind> kind = RigSession::rigKind();
    if (!kind || *kind == RigKind::None)
        return;
    if (mode.isEmpty())
        mode = logbook::SidebandForFrequency(s_.RigBandPlan, frequency);
    if (polling() && !answering()) {
        notify(Failed::Mode, lostMessage_ + QStringLiteral(" The rig's mode was not changed."));
        return;
    }
    // Dropping the tune would leave the rig on the old band: the mode waits
    // for it, the last mode asked replacing an earlier one.
    if (commandRunning() && runKind_ == RunKind::Frequency) {
        modeAfterTune_ = mode;
        return;
    }
    startModeRun(*kind, mode);
}

QString RigPoller::unfinishedMode() const
{
    if (!commandRunning())
        return {};
    return runKind_ == RunKind::Mode ? runMode_ : modeAfterTune_.value_or(QString());
}

void RigPoller::startModeRun(RigKind kind, const QString& mode)
{
    // Held as for a frequency change: no poll goes out between the mode's
    // frames or while a box about its failure stands.
    RigCommandRun& run = beginCommand(RunKind::Mode);
    runMode_ = mode;
    addModeSteps(run, kind, mode, stuckReport(Failed::Mode, QLatin1Char(' ') + mode), false);
    run.start();
}

void RigPoller::addModeSteps(RigCommandRun& run, RigKind kind, const QString& mode,
    const std::function<void()>& stuck, bool goOnAfterFailure)
{
    if (!mode.isEmpty()) {
        run.drain(stuck);
        run.pause(99);
        if (const QByteArray frame = modeFrame(kind, mode, s_); !frame.isEmpty()) {
            run.then([this, frame, mode, goOnAfterFailure] {
                if (port().write(frame))
                    return true;
                noteFailure(Failed::Mode, sendFailure() + QLatin1Char(' ') + mode);
                return goOnAfterFailure;
            });
        }
    }
    run.drain(stuck);
}

} // namespace rig
