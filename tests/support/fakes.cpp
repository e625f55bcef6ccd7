#include "support/fakes.h"

#include "platform/events.h"

#include <QFileInfo>

namespace testing {

FakePrompts::FakePrompts()
{
    platform::setPrompts(this);
}
FakePrompts::~FakePrompts()
{
    platform::setPrompts(nullptr);
}

QStringList FakePrompts::messageTexts() const
{
    QStringList out;
    for (const auto& r : records) {
        if (r.kind == PromptRecord::Message)
            out << r.text;
    }
    return out;
}

platform::MsgResult FakePrompts::messageBox(
    const QString& text, const QString& title, platform::MsgButtons buttons, platform::MsgIcon icon)
{
    // onMessage sees the record after it is stored, and the record's last two fields stay empty
    // for a message.
    records.append({PromptRecord::Message, text, title, buttons, icon, {}, {}});
    if (onMessage)
        onMessage(records.last());
    if (!messageAnswers.isEmpty())
        return messageAnswers.dequeue();
    // With nothing queued, a yes/no question gets No and any other buttons get OK.
    return buttons == platform::MsgButtons::YesNo ? platform::MsgResult::No : platform::MsgResult::OK;
}

void FakePrompts::notice(const QString& text, const QString& title)
{
    // Unlike messageBox, a notice takes nothing from messageAnswers.
    records.append({PromptRecord::Notice, text, title, platform::MsgButtons::OK,
        platform::MsgIcon::Exclamation, {}, {}});
    noticeStands_ = true;
    if (onMessage)
        onMessage(records.last());
}

QString FakePrompts::inputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    records.append({PromptRecord::Input, prompt, title, platform::MsgButtons::OK, platform::MsgIcon::None,
        defaultText, {}});
    // An empty queue gives a null QString.
    return inputAnswers.isEmpty() ? QString() : inputAnswers.dequeue();
}

QString FakePrompts::openFileName(const QString& title, const QString& folder, const QString& filter)
{
    records.append({PromptRecord::OpenFile, {}, title, platform::MsgButtons::OK, platform::MsgIcon::None,
        folder, filter});
    // Open and save share fileAnswers, so queued names go to those calls in order, whichever kind
    // each is.
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

QString FakePrompts::saveFileName(
    const QString& title, const QString& folder, const QString& defaultName, const QString& filter)
{
    // For a save, the folder goes in the text field and the default name in the field an input
    // uses for its default.
    records.append({PromptRecord::SaveFile, folder, title, platform::MsgButtons::OK, platform::MsgIcon::None,
        defaultName, filter});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.dequeue();
}

std::optional<QColor> FakePrompts::chooseColor(const QColor& initial)
{
    records.append(
        {PromptRecord::Color, initial.name(), {}, platform::MsgButtons::OK, platform::MsgIcon::None, {}, {}});
    return colorAnswers.isEmpty() ? std::nullopt : colorAnswers.dequeue();
}

FakeClock::FakeClock()
{
    platform::setClock(this);
}
FakeClock::~FakeClock()
{
    platform::setClock(nullptr);
}

QDateTime FakeClock::utcNow() const
{
    // utcNow is local minus zoneOffsetSeconds: local 12:00 with an offset of 3600 gives 11:00. The
    // result is rebuilt as UTC so it does not carry local's time spec.
    const QDateTime u = local.addSecs(-zoneOffsetSeconds);
    return QDateTime(u.date(), u.time(), Qt::UTC);
}

// The work area starts as the whole screen.
FakeScreen::FakeScreen(double w, double h)
    : size(w, h)
    , workArea(w, h)
{
    platform::setScreen(this);
}
FakeScreen::~FakeScreen()
{
    platform::setScreen(nullptr);
}

FakeSettingsStore::FakeSettingsStore()
{
    platform::setSettingsStore(this);
}
FakeSettingsStore::~FakeSettingsStore()
{
    platform::setSettingsStore(nullptr);
}

QString FakeSettingsStore::value(
    const QString& application, const QString& section, const QString& key, const QString& defaultValue) const
{
    // The three parts map to one entry through keyOf. A key never stored gives defaultValue.
    return values.value(keyOf(application, section, key), defaultValue);
}

bool FakeSettingsStore::setValue(
    const QString& application, const QString& section, const QString& key, const QString& value)
{
    // With refuseWrites set, nothing is stored and the write reports failure.
    if (refuseWrites)
        return false;
    values.insert(keyOf(application, section, key), value);
    return true;
}

FakeRandom::FakeRandom()
{
    platform::setRandomSource(this);
}
FakeRandom::~FakeRandom()
{
    platform::setRandomSource(nullptr);
}

bool FakeTimer::fire()
{
    // fire() stands in for the interval passing. A stopped timer, or one without a positive
    // interval, does nothing and returns false. A single-shot timer stops before emitting, so a
    // slot that restarts it leaves it running.
    if (!enabled_ || interval_ <= 0)
        return false;
    if (singleShot_)
        enabled_ = false;
    emit timeout();
    return true;
}

FakeTimers::FakeTimers()
{
    // Every timer the program makes is a FakeTimer kept in made. The name argument is not used.
    platform::setTimerMaker([this](QObject* parent, const QString&) {
        auto* t = new FakeTimer(parent);
        made.append(t);
        return t;
    });
}
FakeTimers::~FakeTimers()
{
    platform::setTimerMaker({});
}

FakeTimer* FakeTimers::find(const QString& name) const
{
    // Searches from the newest timer, so the latest one with that name wins. Entries that test
    // false are skipped.
    for (auto it = made.crbegin(); it != made.crend(); ++it) {
        if (*it && (*it)->objectName() == name)
            return *it;
    }
    return nullptr;
}

RecordedYields::RecordedYields()
{
    // Each yield is counted by kind and then runs meanwhile, so a test can act at the moment the
    // program yields.
    platform::setDoEventsHook([this] {
        ++doEvents;
        if (meanwhile)
            meanwhile();
    });
    platform::setDoEventsWithoutInputHook([this] {
        ++withoutInput;
        if (meanwhile)
            meanwhile();
    });
}
RecordedYields::~RecordedYields()
{
    platform::setDoEventsHook({});
    platform::setDoEventsWithoutInputHook({});
}

bool FakeWavePlayer::play(const QString& path)
{
    played << path;
    // The path is recorded even when the play fails. While failWith is set, every play fails with
    // that error.
    if (!failWith.isEmpty()) {
        error_ = failWith;
        playing = false;
        return false;
    }
    error_.clear();
    playing = true;
    return true;
}

FakeWavePlayers::FakeWavePlayers()
{
    platform::setWavePlayerMaker([this] {
        // The program owns the player through the unique_ptr. made only watches it through a
        // QPointer, which goes null once the player is deleted.
        auto p = std::make_unique<FakeWavePlayer>();
        made.append(p.get());
        return p;
    });
}
FakeWavePlayers::~FakeWavePlayers()
{
    platform::setWavePlayerMaker({});
}

QStringList FakeWavePlayers::playedNames() const
{
    QStringList names;
    for (const QPointer<FakeWavePlayer>& p : made) {
        if (!p)
            continue;
        for (const QString& path : p->played)
            names << QFileInfo(path).completeBaseName();
    }
    return names;
}

void FakeWavePlayers::forgetPlayed()
{
    for (const QPointer<FakeWavePlayer>& p : made) {
        if (p)
            p->played.clear();
    }
}

FakeWavePlayer* FakeWavePlayers::last() const
{
    // Returns the newest player still alive.
    for (auto it = made.crbegin(); it != made.crend(); ++it) {
        if (*it)
            return *it;
    }
    return nullptr;
}

} // namespace testing
