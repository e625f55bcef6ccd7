#pragma once
// Test doubles of the platform services: scripted prompts, a settable clock,
// a fixed screen, an in-memory settings store, set random numbers, timers
// fired by hand, recorded yields and wave players whose state is set. Each
// installs itself on construction and restores the real service when
// destroyed.

#include "platform/clock.h"
#include "platform/prompts.h"
#include "platform/random_source.h"
#include "platform/screen.h"
#include "platform/settings_store.h"
#include "platform/timer.h"
#include "platform/wave_player.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QQueue>
#include <QRect>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace testing {

struct PromptRecord {
    enum Kind { Message, Input, OpenFile, SaveFile, Color, Notice } kind;
    QString text; // message text or input prompt
    QString title;
    platform::MsgButtons buttons = platform::MsgButtons::OK;
    platform::MsgIcon icon = platform::MsgIcon::None;
    QString defaultText; // input default, save default name or folder
    QString filter; // file dialogs
};

class FakePrompts final : public platform::Prompts {
public:
    FakePrompts();
    ~FakePrompts() override;

    // Answers are taken in order. With none queued a message box answers OK
    // (No for a Yes/No box), and the input box and the dialogs answer Cancel.
    QQueue<platform::MsgResult> messageAnswers;
    QQueue<QString> inputAnswers;
    QQueue<QString> fileAnswers;
    QQueue<std::optional<QColor>> colorAnswers;

    QList<PromptRecord> records;
    int beeps = 0;
    // Runs as each message box or notice is shown, to see the program's
    // state then.
    std::function<void(const PromptRecord&)> onMessage;
    QStringList messageTexts() const;

    platform::MsgResult messageBox(const QString& text, const QString& title, platform::MsgButtons buttons,
        platform::MsgIcon icon) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString openFileName(const QString& title, const QString& folder, const QString& filter) override;
    QString saveFileName(const QString& title, const QString& folder, const QString& defaultName,
        const QString& filter) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;
    void beep() override { ++beeps; }
    // Recorded like a message box; it answers nothing and holds nothing but
    // the fact that it stands, until acknowledgeNotice() (the operator's OK).
    void notice(const QString& text, const QString& title) override;
    bool noticeStanding() const override { return noticeStands_; }
    void acknowledgeNotice() { noticeStands_ = false; }

private:
    bool noticeStands_ = false;
};

class FakeClock final : public platform::Clock {
public:
    FakeClock();
    ~FakeClock() override;

    // Local time and the zone's offset east of UTC in seconds; utcNow()
    // follows from both unless set apart.
    QDateTime local = QDateTime(QDate(2012, 11, 3), QTime(20, 30, 15));
    int zoneOffsetSeconds = 0;
    // The counter, in microseconds. Sleeps move it on; so does every reading
    // by `advancePerReadingUs`, which lets a loop that reads the clock until
    // a time has come end under test.
    mutable qint64 nowUs = 0;
    qint64 advancePerReadingUs = 0;
    int sleptMs = 0;
    qint64 sleptUntilUs = 0; // the time sleepUntilUs spent, in microseconds

    void advance(int seconds)
    {
        local = local.addSecs(seconds);
        nowUs += qint64(seconds) * 1000000;
    }

    QDateTime localNow() const override { return local; }
    QDateTime utcNow() const override;
    qint64 tickMs() const override { return tickUs() / 1000; }
    qint64 tickUs() const override
    {
        const qint64 t = nowUs;
        nowUs += advancePerReadingUs;
        return t;
    }
    // Runs at every sleepMs, after the time has moved on: what a device
    // does meanwhile.
    std::function<void(int ms)> onSleep;

    void sleepMs(int ms) override
    {
        sleptMs += ms, nowUs += qint64(ms) * 1000;
        if (onSleep)
            onSleep(ms);
    }
    void sleepUntilUs(qint64 deadlineUs) override
    {
        if (deadlineUs > nowUs) {
            sleptUntilUs += deadlineUs - nowUs;
            nowUs = deadlineUs;
        }
    }
};

class FakeScreen final : public platform::Screen {
public:
    FakeScreen(double widthTwips = 9600, double heightTwips = 7200);
    ~FakeScreen() override;
    QSizeF size;
    QSizeF workArea;
    // The work area, in pixels of the whole desktop, of the screen the
    // windows are shown on (another screen than the main one) when set;
    // else the main screen's, from its top left corner.
    std::optional<QRect> windowsWorkArea;
    QSizeF sizeTwips() const override { return size; }
    QSizeF workAreaTwips() const override { return workArea; }
    QRect workAreaPixels(const QWidget* window) const override
    {
        return windowsWorkArea ? *windowsWorkArea : platform::Screen::workAreaPixels(window);
    }
};

class FakeSettingsStore final : public platform::SettingsStore {
public:
    FakeSettingsStore();
    ~FakeSettingsStore() override;

    // The stored texts by keyOf(application, section, key).
    QMap<QString, QString> values;
    // Every write fails, as on a full disk.
    bool refuseWrites = false;

    static QString keyOf(const QString& application, const QString& section, const QString& key)
    {
        return application + '/' + section + '/' + key;
    }
    // The value under the subsystems' application and section.
    QString setting(const QString& key) const
    {
        return values.value(keyOf(platform::kStoreApplication, platform::kStoreSection, key));
    }

    QString value(const QString& application, const QString& section, const QString& key,
        const QString& defaultValue) const override;
    bool setValue(const QString& application, const QString& section, const QString& key,
        const QString& value) override;
};

class FakeRandom final : public platform::RandomSource {
public:
    FakeRandom();
    ~FakeRandom() override;
    // Taken in order; 0 when none is left.
    QQueue<double> values;
    int reseeds = 0;
    double next() override { return values.isEmpty() ? 0.0 : values.dequeue(); }
    void reseed() override { ++reseeds; }
};

class FakeTimer final : public platform::Timer {
    Q_OBJECT
public:
    using Timer::Timer;
    // Fires as the real timer does when its interval has passed: only while
    // enabled with an interval above 0. Returns whether it fired.
    bool fire();

    void setInterval(int ms) override { interval_ = std::max(ms, 0); }
    int interval() const override { return interval_; }
    void setEnabled(bool on) override { enabled_ = on; }
    bool isEnabled() const override { return enabled_; }
    void setSingleShot(bool once) override { singleShot_ = once; }

private:
    int interval_ = 0;
    bool enabled_ = false;
    bool singleShot_ = false;
};

// Every timer made while this lives is a FakeTimer.
class FakeTimers {
public:
    FakeTimers();
    ~FakeTimers();
    // The newest living timer of that name, or nullptr.
    FakeTimer* find(const QString& name) const;
    QList<QPointer<FakeTimer>> made;
};

// Records the yields to the event loop instead of running it.
class RecordedYields {
public:
    RecordedYields();
    ~RecordedYields();
    int doEvents = 0;
    int withoutInput = 0;
    // Runs at every yield of either kind: what would have happened meanwhile.
    std::function<void()> meanwhile;
};

class FakeWavePlayer final : public platform::WavePlayer {
    Q_OBJECT
public:
    QStringList played;
    int stops = 0;
    int closes = 0;
    // Set by play(); a test clears it to end the sound.
    bool playing = false;
    // When set, play() fails with this text.
    QString failWith;

    bool play(const QString& path) override;
    bool isPlaying() const override { return playing; }
    void stop() override { ++stops, playing = false; }
    void close() override { ++closes, playing = false; }
    QString errorString() const override { return error_; }

private:
    QString error_;
};

// Every wave player made while this lives is a FakeWavePlayer.
class FakeWavePlayers {
public:
    FakeWavePlayers();
    ~FakeWavePlayers();
    // The newest player still alive, or nullptr.
    FakeWavePlayer* last() const;
    // What every living player was given to play, oldest first, as bare
    // names ("/work/Call.wav" is "Call"); the same, forgotten.
    QStringList playedNames() const;
    void forgetPlayed();
    QList<QPointer<FakeWavePlayer>> made;
};

} // namespace testing
