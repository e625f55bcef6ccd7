#include "mainwin/band_selection.h"

#include "log/band_edges.h"
#include "log/preferences_file.h"
#include "log/records.h"
#include "mainwin/subsystem_calls.h"
#include "platform/clock.h"
#include "platform/prompts.h"
#include "platform/seqfile.h"
#include "rig/rig_poller.h"

#include <QAction>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <utility>

namespace mainwin {

const std::array<ContestBand, 6>& contestBands()
{
    auto band = [](const char* name, const char* next) {
        return ContestBand {
            QLatin1String(name), QStringLiteral("mnu") + QLatin1String(name), QLatin1String(next)};
    };
    static const std::array<ContestBand, 6> bands {{
        band("160", "80"),
        band("80", "40"),
        band("40", "20"),
        band("20", "15"),
        band("15", "10"),
        band("10", "160"),
    }};
    return bands;
}

std::optional<QString> bandForFrequency(float mhz)
{
    return logbook::contestBandOf(mhz);
}

QString rigFrequencyText(float mhz)
{
    // Before the rig has answered the poll hands over 0: a contact must then
    // carry no frequency rather than a made-up one.
    if (!std::isfinite(mhz) || mhz <= 0)
        return {};
    QString text = QString::number(double(mhz), 'f', 3);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1); // no leading zero, as in ".475"
    return text;
}

BandSelection::BandSelection(QWidget* window, SubsystemCalls& calls)
    : QObject(window)
    , window_(window)
    , calls_(calls)
{
    setObjectName(QStringLiteral("BandSelection"));
    label30_ = window->findChild<QLabel*>(QStringLiteral("Label30"));
    if (label30_)
        label30_->installEventFilter(this);
    for (size_t i = 0; i < contestBands().size(); ++i) {
        const ContestBand& b = contestBands()[i];
        items_[i] = window->findChild<QAction*>(b.menuItem);
        if (items_[i]) {
            items_[i]->setCheckable(true);
            connect(items_[i], &QAction::triggered, this, [this, band = b.band] { chooseBand(band); });
        }
    }
}

QWidget* BandSelection::control(const char* name) const
{
    return window_ ? window_->findChild<QWidget*>(QLatin1String(name)) : nullptr;
}

void BandSelection::tickBand(const QString& band)
{
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i])
            items_[i]->setChecked(contestBands()[i].band == band);
    }
}

bool BandSelection::selectBand(const QString& band)
{
    logbook::BandState& state = logbook::bandState();
    state.CurBand = band;
    if (label30_)
        label30_->setText(band);
    state.BandTimeStart = platform::clock().localNow();
    const bool saved = logbook::SavePref();
    // The ticks and the band map follow the band in use even when it could
    // not be saved, so that the window never shows two different bands.
    tickBand(band);
    QWidget* bandMap = control("lblDX");
    QWidget* spotList = control("txtDX");
    const bool mapShown = bandMap && bandMap->isVisibleTo(window_);
    if (mapShown || (spotList && spotList->isVisibleTo(window_))) {
        calls_.SetBandMapScale();
        if (mapShown)
            calls_.DisplayBandMapLabels();
    }
    return saved;
}

void BandSelection::chooseBand(const QString& band)
{
    if (!selectBand(band))
        platform::reportUnwritten(QStringLiteral("The band could not be saved in \"nspref.txt\"."));
}

void BandSelection::Label30_Click()
{
    const QString current = logbook::bandState().CurBand;
    for (const ContestBand& b : contestBands()) {
        if (b.band == current) {
            chooseBand(b.next);
            return;
        }
    }
}

void BandSelection::BandFreqConversion(float frequency)
{
    const std::optional<QString> band = bandForFrequency(frequency);
    // The rig poll calls this several times a second: a band that cannot be
    // saved is not reported here. It is in use all the same, and the
    // frequency is the rig's: a contact logged now is on that band.
    if (band && *band != logbook::bandState().CurBand)
        (void)selectBand(*band);
    logbook::bandState().RigFreq = rigFrequencyText(frequency);
}

void BandSelection::ModeSelection(QString& mode)
{
    Q_UNUSED(mode);
}

void BandSelection::followRig(rig::RigPoller& poller)
{
    connect(&poller, &rig::RigPoller::reading, this, [this, &poller](const rig::RigReading& reading) {
        if (poller.session().useFrequency)
            BandFreqConversion(reading.freqMHz.value_or(0));
    });
    connect(&poller, &rig::RigPoller::frequencyGone, this, [] { logbook::bandState().RigFreq.clear(); });
    // The program chose the new frequency: a contact logged while the rig
    // is being tuned, or before it next answers, goes on the new band.
    connect(&poller, &rig::RigPoller::frequencyAsked, this,
        [this, &poller](std::optional<float> mhz, int change) {
            logbook::BandState& state = logbook::bandState();
            if (!tunes_) {
                tunes_.emplace();
                tunes_->bandBefore = state.CurBand;
                tunes_->bandStartBefore = state.BandTimeStart;
                tunes_->keptBefore = state.RigFreq;
                tunes_->logLengthBefore = logbook::contactLog().QSOCount;
            }
            const QString bandBefore = state.CurBand;
            // Unticked, the band stays the operator's; the frequency kept for
            // the next contact is no longer the rig's all the same.
            tunes_->useFrequencyTicked = poller.session().useFrequency;
            BandFreqConversion(tunes_->useFrequencyTicked ? mhz.value_or(0) : 0);
            if (state.CurBand != bandBefore)
                tunes_->bandsPut.append({state.CurBand, state.BandTimeStart, change});
            tunes_->bandAfterLast = state.CurBand;
            tunes_->bandStartAfterLast = state.BandTimeStart;
            tunes_->keptAfterLast = state.RigFreq;
        });
    poller.setTuneFollower([this](const rig::TuneOutcome& outcome) { return followTuneOutcome(outcome); },
        [this] { return unacknowledgedContacts(); });
}

bool BandSelection::followTuneOutcome(const rig::TuneOutcome& outcome)
{
    const std::optional<TuneChanges> changes = std::exchange(tunes_, std::nullopt);
    if (!changes || outcome.done)
        return false;
    logbook::BandState& state = logbook::bandState();
    // The band the rig is on: where an earlier change moved it, else where
    // it was before them; none when that lies in no contest band.
    const QString rigBand
        = outcome.reached ? bandForFrequency(outcome.reached->mhz).value_or(QString()) : changes->bandBefore;
    // The band in use had it followed only the frames that reached the rig,
    // as a reading of each would have moved it: a frequency outside the six
    // bands leaves the band in use as it was. With it, the last change that
    // took the rig onto another of the six (none: the band never left).
    QString bandBack = changes->bandBefore;
    int arrivedBy = 0;
    for (const rig::TuneFrame& frame : outcome.framesReached) {
        const std::optional<QString> band = bandForFrequency(frame.mhz);
        if (band && *band != bandBack) {
            arrivedBy = frame.change;
            bandBack = *band;
        }
    }
    auto putBy = [&](const QString& band) {
        return std::find_if(changes->bandsPut.begin(), changes->bandsPut.end(),
            [&](const BandPut& put) { return put.band == band; });
    };
    // Only the changes' own band is undone: a band the operator chose since
    // stays his.
    const bool bandIsTheChanges = !changes->bandsPut.isEmpty() && state.CurBand == changes->bandAfterLast;
    const bool bandMoves = bandIsTheChanges && bandBack != state.CurBand;
    // (The band stays: its time stays too if it was restarted since the
    // last change, by Time On or by the band chosen again by hand.)
    const bool timeIsTheChanges
        = bandMoves || (bandIsTheChanges && state.BandTimeStart == changes->bandStartAfterLast);
    // As when the rig moves the band: a band that cannot be saved is in use
    // all the same, and a box here would come while the operator types.
    if (bandMoves)
        (void)selectBand(bandBack);
    if (timeIsTheChanges) {
        // The time on the band runs from when the band in use last changed,
        // as the changes that reached the rig moved it: one that did not
        // reach it moved nothing for good. So from the change that put the
        // band in use when it took the rig there (or an earlier one did),
        // else from before the changes: the band in use never left. This
        // also when the band in use is already the one given back, put there
        // by a change the rig did not follow onto it.
        const auto put = std::find_if(changes->bandsPut.rbegin(), changes->bandsPut.rend(),
            [&](const BandPut& p) { return p.band == bandBack && p.change <= arrivedBy; });
        std::optional<QDateTime> start;
        if (arrivedBy == 0)
            start = changes->bandStartBefore;
        else if (put != changes->bandsPut.rend())
            start = put->at;
        // Time On restarts the time on whatever band is in use: the time
        // given back never runs from before it.
        const QDateTime& timeOn = logbook::opTimeState().TimeOnStart;
        if (start)
            state.BandTimeStart = timeOn.isValid() && timeOn > *start ? timeOn : *start;
    }
    // The frequency kept for the next contact. None when the rig's was
    // withdrawn meanwhile. The rig moved: its new frequency, as a reading of
    // it would give while the band follows the rig. Else the one kept
    // before the changes, unless a logging attempt took what the last one
    // left (it went with that contact) or had taken it before them.
    if (!outcome.standing)
        state.RigFreq.clear();
    else if (outcome.reached && changes->useFrequencyTicked)
        state.RigFreq = rigFrequencyText(*outcome.standing);
    else if (!outcome.reached && state.RigFreq == changes->keptAfterLast)
        state.RigFreq = changes->keptBefore;

    // Contacts logged meanwhile on a band a change put in use and the rig
    // did not end on (its band, or the one it left in use when it went
    // outside the six bands): the operator is told which, to mend them,
    // beside those named before and not yet acknowledged.
    dropAcknowledged();
    const logbook::ContactLog& log = logbook::contactLog();
    bool named = false;
    for (int row = std::max(changes->logLengthBefore, 0) + 1; row <= log.QSOCount; ++row) {
        const logbook::LogRecord& r = log.row(row);
        if (r.LogBand != bandBack && putBy(r.LogBand) != changes->bandsPut.end()) {
            unacknowledged_.append({r.LogCall, r.LogBand, r.LogNumSent, rigBand});
            named = true;
        }
    }
    return named;
}

void BandSelection::dropAcknowledged()
{
    if (namedShown_ && !platform::prompts().noticeStanding()) {
        unacknowledged_.clear();
        namedShown_ = false;
    }
}

QString BandSelection::unacknowledgedContacts()
{
    dropAcknowledged();
    if (unacknowledged_.isEmpty())
        return {};
    namedShown_ = true;
    // The rig's band as the latest named; a contact named when the rig was
    // on another says so.
    const QString rigBand = unacknowledged_.last().rigBand;
    QStringList named;
    for (const NamedContact& c : unacknowledged_) {
        const QString then = c.rigBand == rigBand || c.rigBand.isEmpty()
            ? QString()
            : QStringLiteral(", the rig then on %1 m").arg(c.rigBand);
        named << QStringLiteral("%1 on %2 m (serial %3%4)").arg(c.call, c.band, c.serial, then);
    }
    const QString rigOn
        = rigBand.isEmpty() ? QString() : QStringLiteral(" (the rig is on %1 m)").arg(rigBand);
    return QStringLiteral("Logged on a band the rig did not reach%1: %2. Correct the band with Edit.")
        .arg(rigOn, named.join(QStringLiteral(", ")));
}

void BandSelection::showCurrentBand()
{
    const QString band = logbook::bandState().CurBand;
    if (label30_)
        label30_->setText(band);
    // The band is matched by its number, so that "040" still ticks 40 m.
    const std::optional<double> number = platform::parseNumber(band);
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i])
            items_[i]->setChecked(number && *number == contestBands()[i].band.toDouble());
    }
}

bool BandSelection::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != label30_)
        return false;
    if (event->type() == QEvent::MouseButtonPress) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton) {
            labelPressed_ = true;
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::LeftButton && labelPressed_) {
            labelPressed_ = false;
            if (label30_->rect().contains(e->position().toPoint()))
                Label30_Click();
            return true;
        }
    }
    return false;
}

} // namespace mainwin
