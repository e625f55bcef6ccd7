#include "spots/spot_labels.h"

#include "platform/forms.h"
#include "spots/map_scale.h"
#include "spots/spot_table.h"

#include <QLabel>
#include <QObject>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace spots {

namespace {

// A filing time as the labels tell spots apart by it: its day and its time
// of day, (0, -1) for an empty slot.
std::pair<qint64, int> filingStamp(const QDateTime& t)
{
    if (!t.isValid())
        return {0, -1};
    return {t.date().toJulianDay(), t.time().msecsSinceStartOfDay()};
}

} // namespace

SpotLabels::SpotLabels(platform::DesignedForm& design)
{
    for (int i = 0; i < kSpotSlots; ++i) {
        platform::Control* c = design.find(QStringLiteral("lblDXSpot_%1").arg(i));
        controls_[size_t(i)] = c;
        labels_[size_t(i)] = c ? qobject_cast<QLabel*>(c->widget()) : nullptr;
    }
}

bool SpotLabels::complete() const
{
    return std::all_of(labels_.begin(), labels_.end(), [](const QLabel* l) { return l != nullptr; });
}

int SpotLabels::slotOf(const QObject* widget) const
{
    for (int i = 0; i < kSpotSlots; ++i) {
        if (labels_[size_t(i)] == widget)
            return i;
    }
    return -1;
}

bool SpotLabels::sameSpot(const Drawn& d, const SpotTable& table, int slot) const
{
    return std::pair(d.day, d.msecs) == filingStamp(table.SpotTime[size_t(slot)])
        && d.call == table.SpotCall[size_t(slot)];
}

void SpotLabels::take(Drawn& d, const SpotTable& table, int slot)
{
    const QDateTime& t = table.SpotTime[size_t(slot)];
    d.call = table.SpotCall[size_t(slot)];
    std::tie(d.day, d.msecs) = filingStamp(t);
    // Looked up in the time-zone rules once per spot, not at every redraw.
    d.filedSecs = t.isValid() ? std::optional<qint64>(t.toSecsSinceEpoch()) : std::nullopt;
    d.tipMade = false;
}

void SpotLabels::follow(const SpotTable& table)
{
    if (!complete())
        return;
    // How far the table moved down since the labels were last brought up
    // to it: the label of slot j then shows what slot j - by holds now.
    int by = -1;
    for (int k = 0; k < kSpotSlots && by < 0; ++k) {
        bool moved = true;
        for (int j = k; j < kSpotSlots && moved; ++j)
            moved = sameSpot(drawn_[size_t(j)], table, j - k);
        if (moved)
            by = k;
    }
    if (by == 0)
        return;
    if (by < 0) {
        // Fifty new spots or more, or a table changed otherwise: every
        // label stays where it is and shows its slot's spot.
        for (int i = 0; i < kSpotSlots; ++i) {
            if (!sameSpot(drawn_[size_t(i)], table, i))
                take(drawn_[size_t(i)], table, i);
        }
        return;
    }
    std::vector<platform::Control*> seats(controls_.begin(), controls_.end());
    std::vector<int> from(static_cast<size_t>(kSpotSlots));
    for (int i = 0; i < kSpotSlots; ++i)
        from[size_t(i)] = (i + by) % kSpotSlots;
    platform::Control::reseat(seats, from);
    std::rotate(labels_.begin(), labels_.begin() + by, labels_.end());
    std::rotate(drawn_.begin(), drawn_.begin() + by, drawn_.end());
    // The labels of the spots that left now show the new ones, on top of
    // the older ones in the order they came.
    for (int i = kSpotSlots - by; i < kSpotSlots; ++i) {
        take(drawn_[size_t(i)], table, i);
        labels_[size_t(i)]->raise();
    }
}

void SpotLabels::setCaption(int slot, const QString& text)
{
    QLabel* l = labels_[size_t(slot)];
    if (l->text() != text)
        l->setText(text);
}

void SpotLabels::setToolTip(int slot, const SpotTable& table, float utcOffsetHours)
{
    Drawn& d = drawn_[size_t(slot)];
    const float f = table.SpotFreq[size_t(slot)];
    if (d.tipMade && d.tipFreq == f && d.tipOffset == utcOffsetHours)
        return;
    labels_[size_t(slot)]->setToolTip(spotToolTip(table, slot, utcOffsetHours));
    d.tipMade = true;
    d.tipFreq = f;
    d.tipOffset = utcOffsetHours;
}

void SpotLabels::place(int slot, QPointF topLeft)
{
    platform::Control* c = controls_[size_t(slot)];
    if (!std::isfinite(topLeft.x()) || !std::isfinite(topLeft.y()))
        return;
    if (c->left() != topLeft.x() || c->top() != topLeft.y())
        c->setGeometry(topLeft.x(), topLeft.y(), c->width(), c->height());
}

void SpotLabels::setColour(int slot, const QColor& colour)
{
    Drawn& d = drawn_[size_t(slot)];
    if (d.colour == colour)
        return;
    platform::setForeColor(labels_[size_t(slot)], colour);
    d.colour = colour;
}

void SpotLabels::setShown(int slot, bool shown)
{
    QLabel* l = labels_[size_t(slot)];
    if (l->isHidden() == shown)
        l->setVisible(shown);
}

void SpotLabels::redrawSoon(QObject* owner, std::function<void()> draw)
{
    if (redrawPending_)
        return;
    redrawPending_ = true;
    QMetaObject::invokeMethod(
        owner,
        [this, draw = std::move(draw)] {
            redrawPending_ = false;
            draw();
        },
        Qt::QueuedConnection);
}

std::optional<QColor> SpotLabels::ageColour(int slot, qint64 nowSecs) const
{
    const std::optional<qint64>& filed = drawn_[size_t(slot)].filedSecs;
    return filed ? spotAgeColour(nowSecs - *filed) : std::nullopt;
}

} // namespace spots
