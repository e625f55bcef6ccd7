#pragma once
// The rig as the program polls it: the rig port, the poll cycle and the
// rig state (RigSession). The poller belongs to the main window, not to a
// window of its own: the rig window edits its settings and starts and stops
// it, and the band selection, the logging and the rig window's readouts
// take what it publishes. Each reply the rig's decoder can use is published
// as one RigReading. A frequency outside every band the program knows is no
// reading at all, though the rig that sent it is answering. A frequency that
// no later reading confirmed for two polls is withdrawn; a rig that stops
// answering (its port fails, or what it is asked goes without a reply its
// decoder reads for a few polls) is published as lost, until it answers
// again. A reply that gives only a mode is an answer: a rig polled for its
// mode alone gives nothing else. The turn of an empty poll command sends
// nothing and so asks nothing: a rig polled for its frequency alone is lost
// only when the frequency's own turns go unanswered, and one asked nothing
// at all never is. Polling ended takes the mark of a lost rig away; polling
// started again keeps it until the rig answers, but for one asked nothing,
// which only its port's failure marked: its port open again takes the mark
// away, whether polling opened it anew or was started again.

#include "rig/rig_session.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace platform {
class SerialPort;
class Timer;
} // namespace platform

namespace rig {

class RigCommandRun;

// A frequency frame, numbered as its change was asked (frequencyAsked()
// gives the same number).
struct TuneFrame {
    int change = 0;
    float mhz = 0;
};

// How the frequency changes asked since the last outcome ended: told to the
// tune follower once they are all over (done, failed or dropped), with what
// a follower needs to put right what it did as they were asked.
struct TuneOutcome {
    // The last frequency asked reached the rig: it stands, and nothing is to
    // be put back.
    bool done = false;
    // Not done, but the frame of an earlier change reached the rig: the last
    // such (the rig left where it stood before them).
    std::optional<TuneFrame> reached;
    // Every frame that reached the rig, in the order it did: where the rig
    // went on its way.
    QList<TuneFrame> framesReached;
    // The rig's frequency as the poller now takes it: the asked one when
    // done; else the one an earlier change reached, or the one that stood
    // before the first change; none when that was withdrawn meanwhile (the
    // rig was lost, polling ended), lies outside every band, or there was
    // none.
    std::optional<float> standing;
};

class RigPoller : public QObject {
    Q_OBJECT
public:
    explicit RigPoller(QObject* parent = nullptr);
    ~RigPoller() override;

    RigSession& session() { return s_; }
    const RigSession& session() const { return s_; }

    // Starts polling the rig type in use with the session's settings: opens
    // the port (none for the Pegasus, reached through its files), sends the
    // first poll at once and runs the cycle at the session's poll rate.
    // A command to the rig still under way is dropped first, so that the
    // port is not opened again, nor a poll sent, between its frames.
    // False when the port could not be opened: the failure has been
    // reported and nothing polls. A rig marked lost stays marked until it
    // answers: that answer is told as its return. One asked nothing is
    // marked no longer once its port is open.
    bool start();
    // Ends polling, and a command to the rig under way, and closes the port.
    // A rig marked lost is no longer: nothing is polled that could be found
    // silent.
    void stop();
    // Polling was started and not ended. The cycle itself is held off while
    // a command to the rig runs.
    bool polling() const;
    // A frequency or mode command is under way: its steps run on the event
    // loop, after the call that asked for it has returned.
    bool commandRunning() const;
    // True until the rig has gone without an answer to what it is asked for
    // a few polls, or its port failed, while polling.
    bool answering() const { return answer_ != Answer::Lost; }
    // Drops everything read from the rig so far: another rig is about to be
    // polled, and nothing of the one before may be taken for its.
    void forgetReadings();

    // One tick of the cycle: a send tick, or a receive tick that decodes
    // the reply and publishes it.
    void tmrGetData_Timer();

    // Tunes the rig to `frequency` MHz while it is being polled, and does
    // nothing at all while it is not: the band plan's mode first, then the
    // type's frequency frame, with the poll held off meanwhile. A frequency
    // the type's frame cannot carry, or a rig that counts as lost, is told
    // of before anything is sent, and nothing is. It returns once the
    // command has started; its waits and later frames run on the event
    // loop, and commandEnded() says when it is done. A command still under
    // way is replaced: what is left of it is not sent, but for a mode asked
    // and not yet done, which goes in the band plan's place where the plan
    // has no mode for the new frequency. Whatever fails in one command is
    // told in one notice ("Error Changing Frequency"), which takes no keys.
    // The program chose the frequency itself: from the call on, it counts as
    // the rig's (frequencyAsked()) until the rig's next reading, but only
    // when a frame carries it to the rig and it lies in a band the program
    // knows; a frequency outside them withdraws the one that stood, as such
    // a reading does. The ask follower hears how the asks ended.
    void ChangeFrequency(float frequency);
    // Sets the rig's mode; an empty `mode` is first filled in from the band
    // plan for `frequency`. Sends nothing for a mode the type has no frame
    // for. Polling or not, it only needs a rig type other than "None"; the
    // poll is held off until it is done. Its failures come as "Error
    // Changing Mode". It replaces a mode change under way; asked while a
    // frequency change runs, it is sent once that is done (and not at all
    // if that fails), so that the rig ends on both.
    void ChangeMode(float frequency, QString& mode);
    // Told how the frequency changes ended, also when nothing failed, and
    // before the notice of a failure is shown: it puts back what it changed
    // as they were asked. True when they left contacts to be mended that the
    // operator must be told of: a notice is given then, also when nothing
    // failed.
    using TuneFollower = std::function<bool(const TuneOutcome&)>;
    // The words every notice of the rig ends with: what the operator was
    // told to mend and has not yet acknowledged (empty for nothing), so
    // that a notice taking the place of one still standing keeps them.
    using NoticeTail = std::function<QString()>;
    void setTuneFollower(TuneFollower follower, NoticeTail tail)
    {
        tuneFollower_ = std::move(follower);
        noticeTail_ = std::move(tail);
    }
    // Writes `bytes` to the rig port as they are; false when the port did
    // not take them.
    bool write(const QByteArray& bytes);
    // Hands a five-byte Yaesu back to its front panel while it is polled:
    // those rigs came under computer control when the port opened.
    void handBackToFrontPanel();

    // The texts the main window's message line shows.
    static QString rigSilentMessage();
    static QString portFailedMessage();
    static QString answeringAgainMessage();
    // The notice for a reply holding a frequency outside every band.
    static QString unusableReadingMessage(const QByteArray& reply, float freqMHz);

signals:
    // A reply the rig type's decoder could use: the frequency (absent until
    // one was decoded, and once it is no longer current), mode and VFO the
    // rig state now holds. Not sent while the rig counts as lost.
    void reading(const rig::RigReading& reading);
    // The frequency last published is no longer current: no usable one came
    // for two polls, the rig is lost, polling ended or another rig was
    // chosen.
    void frequencyGone();
    // Something the operator should read on the message line: the rig sent
    // a frequency outside every band (said once until a usable one comes).
    void notice(const QString& message);
    // Every reply read from the rig as it came, also one no decoder could
    // use (the "Other" type's, a garbled one).
    void replyRead(const QByteArray& reply);
    // The rig stopped answering or answers again; `message` says which. An
    // empty `message` with `answering`: the mark went with no word from the
    // rig (polling ended, or the port of a rig asked nothing is open again),
    // and nothing is said of it any more.
    void answeringChanged(bool answering, const QString& message);
    // The last command to the rig is done, failed or was dropped as polling
    // ended; the poll runs again if polling goes on.
    void commandEnded();
    // The program asked the rig for `mhz` (ChangeFrequency) in the change
    // numbered `change`: until the rig's next reading it is taken as the
    // rig's frequency, as if the rig had answered with it, unless the
    // changes end otherwise (TuneOutcome). No `mhz` for a frequency outside
    // every band: the one that stood is left and none is taken.
    void frequencyAsked(std::optional<float> mhz, int change);

private:
    enum class Answer { Starting, Answering, Lost };

    platform::SerialPort& port();
    platform::Timer& timer();
    void SetPollRate();
    void sendTick(RigKind kind);
    void receiveTick(RigKind kind);
    // What a receive tick heard: a reply the decoder read (for "Other", any
    // reply), none to a poll sent, or none where nothing was asked.
    enum class Heard { Answer, Silence, NothingAsked };
    // What a receive tick heard that brought no reply the decoder read.
    Heard unanswered() const;
    // Counts a receive tick: what it `heard`, and whether that brought a
    // usable frequency (`fresh`).
    void noteAnswer(Heard heard, bool fresh, RigKind kind);
    // A decoded reply whose frequency, if any, lies in a band: into the rig
    // state, and published.
    void takeReading(const RigReading& decoded, RigKind kind);
    void becomeLost(const QString& message);
    // The mark of a lost rig goes, without a word of the rig.
    void dropLostMark();
    // The port is open, from start() or opened again by the poll.
    void portOpenAgain(RigKind kind);
    enum class RunKind { Frequency, Mode };
    // A new command run, in place of one under way, with the poll held.
    RigCommandRun& beginCommand(RunKind kind);
    // Stops the run under way and lets it go; false when there was none.
    bool dropRun();
    void endCommand(bool completed);
    void cancelCommand();
    // A mode change's run for `mode`, started.
    void startModeRun(RigKind kind, const QString& mode);
    // The mode asked and not yet done: that of the mode change under way,
    // or the one waiting for the tune under way; empty when none.
    QString unfinishedMode() const;
    // Throws away a reply that may be on its way and starts the poll again
    // with a request: a frequency change is about to go out, or has, and a
    // reply to a poll sent before it tells of the rig as it was.
    void forgetReplyInFlight(RigKind kind);
    // The frequency the poller now takes for the rig's: one asked and not
    // yet replaced by a reading, else the last reading's while current.
    std::optional<float> currentFrequency() const;
    // `mhz` asked of the rig, to go out in the change numbered `change`.
    void takeAskedFrequency(float mhz, int change);
    // The port has sent what it held: the frame last written reached the
    // rig, unless the port failed and closed first (false). A frame for the
    // Pegasus goes `viaFile`, with no port.
    bool frameReachedRig(bool viaFile);
    // The frequency changes are over: the rig's frequency is what they
    // reached, and the follower is told; whether it named contacts the
    // operator must be told of is returned.
    bool endTunes();
    enum class Failed { Mode, Frequency };
    // A failure of the command under way, told once it is over: the first
    // one, but for a frequency's own, which stands for the whole change.
    void noteFailure(Failed what, const QString& text);
    // The notice of the command that ended, if anything is to be told: a
    // failure, or contacts the follower named.
    void tellFailure(bool contactsNamed);
    // The one notice of a failed command, under the title of what failed,
    // with the tail the operator has still to read.
    void notify(Failed what, const QString& text) const;
    // ChangeMode's steps for `mode` (none for an empty one but the drain).
    // A frame the port refuses is noted; the run goes on after it when
    // `goOnAfterFailure`.
    void addModeSteps(RigCommandRun& run, RigKind kind, const QString& mode,
        const std::function<void()>& stuck, bool goOnAfterFailure);
    // Notes a port that did not send in time, `after` added to the text.
    std::function<void()> stuckReport(Failed what, const QString& after);
    // Withdraws the frequency that stood (read or asked).
    void dropFrequency();
    // Receive ticks without an answer after which the rig counts as lost.
    int lostAfterTicks(RigKind kind) const;
    // Receive ticks in `ms` at the poll rate, rounded up.
    int ticksFor(int ms) const;
    // Why the port did not take a command, for the error messages.
    QString sendFailure() const;

    RigSession s_;
    std::unique_ptr<platform::SerialPort> port_;
    platform::Timer* timer_ = nullptr;
    // The command under way; a child. Its port outlives it: the poller
    // deletes it first, and a run dropped while one of its own steps may
    // still be on the stack is cancelled and deleted later, having nothing
    // left that touches the port.
    RigCommandRun* run_ = nullptr;
    RunKind runKind_ = RunKind::Mode;
    // A mode asked while a frequency change runs, sent after it.
    std::optional<QString> modeAfterTune_;
    // The mode of the mode change under way.
    QString runMode_;
    // A frequency the poller takes for the rig's without having read it: one
    // it sent the rig, or the one that stood before a change that did not
    // reach it. The rig's next reading replaces it.
    std::optional<float> assumedFrequency_;
    // The frequency changes asked since they last ended. A frame counts as
    // having reached the rig once the port has sent it.
    struct OpenTunes {
        // The rig's frequency as it stood at the first change.
        std::optional<float> standingBefore;
        // The rig's frequency was withdrawn since (the rig was lost, polling
        // ended): none stands after them, whatever reached the rig.
        bool withdrawn = false;
        int lastChange = 0; // the number of the last change
        std::optional<TuneFrame> written; // written to the port, not yet sent
        QList<TuneFrame> reached; // the frames the port sent, in order
    };
    std::optional<OpenTunes> tunes_;
    int changeNumber_ = 0;
    TuneFollower tuneFollower_;
    NoticeTail noticeTail_;
    // What went wrong in the command under way, for its one notice.
    struct Failure {
        Failed what;
        QString text;
    };
    std::optional<Failure> failure_;
    // Polling was started and not ended (the timer is off while a command
    // to the rig runs).
    bool running_ = false;
    Answer answer_ = Answer::Starting;
    QString lostMessage_; // what the operator was told when the rig was lost
    int ticksWithoutFrequency_ = 0;
    int ticksWithoutAnswer_ = 0;
    // A poll sent since the last answer went unanswered.
    bool askWentUnanswered_ = false;
    // The last send tick asked the rig something (sent a poll, or had one
    // still going out).
    bool asked_ = true;
    // The frequency last published is still current.
    bool frequencyCurrent_ = false;
    // The notice of an unusable reading was given and no usable one came since.
    bool unusableSaid_ = false;
    // A silent rig's port is closed and opened again at the next poll.
    bool reopenDue_ = false;
    // A frequency change ended: the next send tick throws away what came in
    // before its request.
    bool freshRequestDue_ = false;
};

} // namespace rig
