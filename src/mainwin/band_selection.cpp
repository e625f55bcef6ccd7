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
    connect(&poller, &rig::RigPoller::frequencyAsked, this, [this, &poller](float mhz) {
        if (!poller.session().useFrequency)
            return;
        const logbook::BandState& state = logbook::bandState();
        // The state before the first of the asks is what the rig stands on
        // if none of them reaches it.
        if (!asked_)
            asked_ = Asked {
                state.CurBand, state.BandTimeStart, state.RigFreq, {}, {}, logbook::contactLog().QSOCount};
        BandFreqConversion(mhz);
        asked_->band = state.CurBand;
        asked_->rigFreq = state.RigFreq;
    });
    poller.setAskFollower([this](const rig::AskSettlement& settled) { return settleAsks(settled); });
}

QString BandSelection::settleAsks(const rig::AskSettlement& settled)
{
    const std::optional<Asked> asked = std::exchange(asked_, std::nullopt);
    if (!asked || settled.done)
        return {};
    logbook::BandState& state = logbook::bandState();
    // The band the rig is on: where an earlier ask moved it, else where it
    // was before them.
    QString rigBand = asked->bandBefore;
    if (settled.rigMoved)
        rigBand = settled.standing ? bandForFrequency(*settled.standing).value_or(QString()) : QString();
    // Only the asks' own change is undone: a band the operator chose since
    // stays his.
    if (state.CurBand == asked->band && !rigBand.isEmpty() && rigBand != state.CurBand) {
        // As when the rig moves the band: a band that cannot be saved is in
        // use all the same, and a box here would come while the operator
        // types.
        (void)selectBand(rigBand);
        // Back on the band it never left, the time on it runs on.
        if (rigBand == asked->bandBefore)
            state.BandTimeStart = asked->bandStartBefore;
    }
    // A frequency that a logging attempt has taken, or that was withdrawn,
    // since the ask is not given again; nor one the rig stayed on that a
    // logging attempt had taken before it.
    const bool handOn = settled.rigMoved || !asked->rigFreqBefore.isEmpty();
    if (state.RigFreq == asked->rigFreq)
        state.RigFreq = settled.standing && handOn ? rigFrequencyText(*settled.standing) : QString();

    // Contacts logged meanwhile went on a band the rig did not reach: the
    // operator is told which, to mend them.
    if (asked->band == rigBand)
        return {};
    const logbook::ContactLog& log = logbook::contactLog();
    QStringList logged;
    for (int row = std::max(asked->contactsBefore, 0) + 1; row <= log.QSOCount; ++row) {
        const logbook::LogRecord& r = log.row(row);
        if (r.LogBand == asked->band)
            logged << QStringLiteral("%1 (serial %2)").arg(r.LogCall, r.LogNumSent);
    }
    if (logged.isEmpty())
        return {};
    const QString where = rigBand.isEmpty() ? QStringLiteral("while the rig was not on it")
                                            : QStringLiteral("while the rig stayed on %1 m").arg(rigBand);
    return QStringLiteral("Logged on %1 m %2: %3. Correct the band with Edit.")
        .arg(asked->band, where, logged.join(QStringLiteral(", ")));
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
