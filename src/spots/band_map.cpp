#include "spots/band_map.h"

#include "log/main_window.h"
#include "log/records.h"
#include "platform/clock.h"
#include "platform/forms.h"
#include "spots/spot_call_entry.h"
#include "spots/spots.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace spots {

BandWindow bandMapWindow(const QString& band)
{
    static const std::pair<const char*, BandWindow> windows[] = {
        {"160", {1.8f, 2.0f}},
        {"80", {3.5f, 4.0f}},
        {"40", {7.0f, 7.3f}},
        {"20", {14.0f, 14.35f}},
        {"15", {21.0f, 21.45f}},
        {"10", {28.0f, 29.7f}},
        {"6", {50.0f, 54.0f}},
        {"2", {144.0f, 148.0f}},
        {"1.25", {219.0f, 225.0f}},
        {"440", {420.0f, 450.0f}},
    };
    for (const auto& [name, window] : windows) {
        if (band == QLatin1String(name))
            return window;
    }
    return {};
}

BandMap::BandMap(logbook::MainWindow& main, Spots& spots)
    : main_(main)
    , spots_(spots)
    , lblDX_(main.design().widget(QStringLiteral("lblDX")))
    , axis_(main.design().find(QStringLiteral("LineDX")))
    , labels_(main.design())
{
    for (int k = 0; k < kScaleTicks; ++k)
        scaleLabels_[size_t(k)] = main.design().get<QLabel>(QStringLiteral("lblFreqSpot_%1").arg(k));
    for (int i = 0; i < kSpotSlots; ++i) {
        if (QLabel* label = labels_.label(i)) {
            label->setMouseTracking(true);
            label->installEventFilter(this);
        }
    }
}

bool BandMap::isShown() const
{
    return lblDX_ && lblDX_->isVisibleTo(main_.widget());
}

void BandMap::SetBandMapScale()
{
    const BandWindow band = bandMapWindow(logbook::bandState().CurBand);
    float low = band.low;
    float high = band.high;
    FindSpotRange(high, low, spotTable());
    updateMapScale(scale_, low, high);
    for (int k = 0; k < kScaleTicks; ++k) {
        QLabel* label = scaleLabels_[size_t(k)];
        if (!label)
            return;
        if (label->text() != scale_.captions[size_t(k)])
            label->setText(scale_.captions[size_t(k)]);
    }
}

void BandMap::redrawSoon()
{
    labels_.redrawSoon(this, [this] { DisplayBandMapLabels(); });
}

void BandMap::DisplayBandMapLabels()
{
    if (!isShown())
        return;
    labels_.redraw(spotTable(), [this](std::array<bool, kSpotSlots>& shown) { placeSpots(shown); });
}

void BandMap::placeSpots(std::array<bool, kSpotSlots>& shown)
{
    SetBandMapScale();
    if (!axis_ || !labels_.complete())
        return;
    // The window as the scale under the line reads it.
    if (!(scale_.shownHigh() > scale_.shownLow()))
        return;
    const float low = float(scale_.shownLow());
    const float high = float(scale_.shownHigh());
    const SpotTable& table = spotTable();
    const float utcOffset = logbook::stationInfo().UTCOffset;
    const qint64 now = platform::clock().secsSinceEpoch();
    const MapAxis axis {axis_->x1(), axis_->x2(), axis_->y1()};
    // The labels sit just above the line, with a gap that grows with the
    // window.
    const double gap = 0.004 * main_.design().window().height();
    for (int i = kSpotSlots - 1; i >= 0; --i) {
        const float f = table.SpotFreq[size_t(i)];
        if (!(f > low && f < high))
            continue;
        labels_.setToolTip(i, table, utcOffset);
        labels_.setCaption(i, table.SpotPrefix[size_t(i)]);
        const platform::Control* c = labels_.control(i);
        labels_.place(i, spotLabelPlace(f, scale_, axis, QSizeF(c->width(), c->height()), gap));
        // The spots are filed in order: once one is an hour old, so are all
        // the older ones.
        const std::optional<QColor> colour = labels_.ageColour(i, now);
        if (!colour)
            return;
        labels_.setColour(i, *colour);
        shown[size_t(i)] = true;
    }
}

bool BandMap::eventFilter(QObject* watched, QEvent* e)
{
    const QEvent::Type type = e->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::Enter && type != QEvent::MouseMove)
        return QObject::eventFilter(watched, e);
    const int i = labels_.slotOf(watched);
    if (i >= 0) {
        if (type == QEvent::MouseButtonPress) {
            lblDXSpot_MouseDown(i, static_cast<QMouseEvent*>(e)->button());
            return true;
        }
        if (logbook::MainView& v = main_.view(); v.lblDupe)
            v.lblDupe->setText(static_cast<QWidget*>(watched)->toolTip());
    }
    return QObject::eventFilter(watched, e);
}

void BandMap::lblDXSpot_MouseDown(int index, Qt::MouseButton button)
{
    if (const std::optional<QString> call = spotLabelPressed(spots_, index, button))
        enterSpottedCall(main_.view(), *call);
    else
        DisplayBandMapLabels();
}

} // namespace spots
