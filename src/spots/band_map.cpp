/*
 * Draws the spot band map on the main window: a band's frequency window is chosen, set against the
 * spots' range, and turned into scale captions in `scale_`. Spot labels are then placed newest
 * first above the axis line, within that same scale. `placeSpots` calls `SetBandMapScale` first,
 * so labels and captions always read one scale. An event filter on each spot label turns a press
 * into entering the spotted call, and shows a label's tooltip on `lblDupe` while the pointer is
 * over it.
 */
#include "spots/band_map.h"

#include "log/band_edges.h"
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

// A band without edges, or one outside the drawn list, gets an empty window.
BandWindow bandMapWindow(const QString& band)
{
    // The bands the band map draws: not the WARC bands, on which no
    // contest runs.
    static const QStringList drawn {QStringLiteral("160"), QStringLiteral("80"), QStringLiteral("40"),
        QStringLiteral("20"), QStringLiteral("15"), QStringLiteral("10"), QStringLiteral("6"),
        QStringLiteral("2"), QStringLiteral("1.25"), QStringLiteral("440")};
    const std::optional<logbook::BandEdges> edges = logbook::bandEdges(band);
    if (!edges || !drawn.contains(band))
        return {};
    return {float(edges->low), float(edges->high)};
}

BandMap::BandMap(logbook::MainWindow& main, Spots& spots)
    : main_(main)
    , spots_(spots)
    , lblDX_(main.design().widget(QStringLiteral("lblDX")))
    , axis_(main.design().find(QStringLiteral("LineDX")))
    , labels_(main.design())
{
    // Scale labels are looked up as lblFreqSpot_0 upward; any the design lacks stays null.
    for (int k = 0; k < kScaleTicks; ++k)
        scaleLabels_[size_t(k)] = main.design().get<QLabel>(QStringLiteral("lblFreqSpot_%1").arg(k));
    // Mouse tracking lets MouseMove reach the filter without a button held, so hovering updates
    // the dupe line.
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
    // The loop stops at the first missing scale label, and only captions that changed are set.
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
    // A hidden band map is not redrawn.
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
    const MapAxis axis {axis_->x1(), axis_->x2(), axis_->y1()};
    // The labels sit just above the line, with a gap that grows with the
    // window.
    const double gap = mapLabelGap(main_.design().window().height());
    using Kind = SpotLabels::Placement::Kind;
    labels_.placeNewestFirst(spotTable(), logbook::stationInfo().UTCOffset,
        platform::clock().secsSinceEpoch(), shown, [&](int i, float f) -> SpotLabels::Placement {
            // A spot exactly on a window edge is skipped, as are spots outside it.
            if (!(f > low && f < high))
                return {Kind::Skip, {}};
            const platform::Control* c = labels_.control(i);
            return {Kind::At, spotLabelPlace(f, scale_, axis, QSizeF(c->width(), c->height()), gap)};
        });
}

bool BandMap::eventFilter(QObject* watched, QEvent* e)
{
    const QEvent::Type type = e->type();
    // Any other event type goes on unfiltered.
    if (type != QEvent::MouseButtonPress && type != QEvent::Enter && type != QEvent::MouseMove)
        return QObject::eventFilter(watched, e);
    const int i = labels_.slotOf(watched);
    if (i >= 0) {
        // A press is consumed here, so the label never sees it; Enter and MouseMove still pass on
        // after the tooltip is shown.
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
    // A press that gives no call leaves the call entry alone and redraws the labels instead.
    if (const std::optional<QString> call = spotLabelPressed(spots_, index, button))
        enterSpottedCall(main_.view(), *call);
    else
        DisplayBandMapLabels();
}

} // namespace spots
