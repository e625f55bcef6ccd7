#pragma once
// The rig as the program polls it: the rig port, the poll cycle and the
// rig state (RigSession). The poller belongs to the main window, not to a
// window of its own: the rig window edits its settings and starts and stops
// it, and the band selection, the logging and the rig window's readouts
// take what it publishes. Each reply the rig's decoder can use is published
// as one RigReading. A frequency outside every band the program knows is no
// reading at all, though the rig that sent it is answering. A frequency that
// no later reading confirmed for two polls is withdrawn; a rig that stops
// answering (its port fails, or nothing it can decode comes for a few polls)
// is published as lost, until it answers again.

#include "rig/rig_session.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <memory>

namespace platform {
class SerialPort;
class Timer;
} // namespace platform

namespace rig {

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
    // False when the port could not be opened: the failure has been
    // reported and nothing polls.
    bool start();
    // Ends polling and closes the port.
    void stop();
    // The cycle runs (it is held off while a frequency change is sent).
    bool polling() const;
    // True until the rig has gone without an answer that could be decoded
    // for a few polls, or its port failed, while polling.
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
    // the type's frame cannot carry is refused with a message before
    // anything is sent. It returns when the change is done; nothing else of
    // the program runs meanwhile but a box about a failure.
    void ChangeFrequency(float frequency);
    // Sets the rig's mode; an empty `mode` is first filled in from the band
    // plan for `frequency`. Sends nothing for a mode the type has no frame
    // for. Polling or not, it only needs a rig type other than "None"; the
    // poll is held off until it is done.
    void ChangeMode(float frequency, QString& mode);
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
    // The rig stopped answering or answers again; `message` says which.
    void answeringChanged(bool answering, const QString& message);

private:
    enum class Answer { Starting, Answering, Lost };

    platform::SerialPort& port();
    platform::Timer& timer();
    void SetPollRate();
    void sendTick(RigKind kind);
    void receiveTick(RigKind kind);
    // Counts a receive tick: whether the rig `answered` with a reply its
    // decoder could read (or, for "Other", any reply), and whether that
    // brought a usable frequency (`fresh`).
    void noteAnswer(bool answered, bool fresh, RigKind kind);
    // A decoded reply whose frequency, if any, lies in a band: into the rig
    // state, and published.
    void takeReading(const RigReading& decoded, RigKind kind);
    void becomeLost(const QString& message);
    // ChangeMode's frames, the poll already held by the caller.
    void sendMode(RigKind kind, float frequency, QString& mode);
    void dropFrequency();
    // Receive ticks without a frequency after which the rig counts as lost.
    int lostAfterTicks(RigKind kind) const;
    // Receive ticks in `ms` at the poll rate, rounded up.
    int ticksFor(int ms) const;
    // Why the port did not take a command, for the error messages.
    QString sendFailure() const;

    RigSession s_;
    std::unique_ptr<platform::SerialPort> port_;
    platform::Timer* timer_ = nullptr;
    // Polling was started and not ended (the timer is off for a while
    // during a frequency change).
    bool running_ = false;
    Answer answer_ = Answer::Starting;
    QString lostMessage_; // what the operator was told when the rig was lost
    int ticksWithoutFrequency_ = 0;
    int ticksWithoutAnswer_ = 0;
    // The frequency last published is still current.
    bool frequencyCurrent_ = false;
    // The notice of an unusable reading was given and no usable one came since.
    bool unusableSaid_ = false;
    // A silent rig's port is closed and opened again at the next poll.
    bool reopenDue_ = false;
};

} // namespace rig
