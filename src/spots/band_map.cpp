#include "spots/band_map.h"

#include "log/main_window.h"
#include "log/records.h"
#include "platform/clock.h"
#include "platform/forms.h"
#include "platform/seqfile.h"
#include "spots/map_scale.h"
#include "spots/spot_call_entry.h"
#include "spots/spot_table.h"
#include "spots/spots.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

namespace spots {

namespace {

QString spotLabelName(int i)
{
    return QStringLiteral("lblDXSpot_%1").arg(i);
}

QString scaleLabelName(int k)
{
    return QStringLiteral("lblFreqSpot_%1").arg(k);
}

} // namespace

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
{
    for (int i = 0; i < kSpotSlots; ++i) {
        if (QWidget* label = main.design().widget(spotLabelName(i))) {
            label->setMouseTracking(true);
            label->installEventFilter(this);
        }
    }
}

platform::Control* BandMap::control(const QString& name) const
{
    return main_.design().find(name);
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
    for (int k = 0; k < 5; ++k) {
        platform::Control* c = control(scaleLabelName(k));
        auto* label = c ? qobject_cast<QLabel*>(c->widget()) : nullptr;
        if (!label)
            return;
        label->setText(scaleCaption(low, high, k));
    }
}

void BandMap::DisplayBandMapLabels()
{
    if (!isShown())
        return;
    for (int i = 0; i < kSpotSlots; ++i) {
        if (QWidget* label = main_.design().widget(spotLabelName(i)))
            label->hide();
    }
    SetBandMapScale();
    platform::Control* axis = control(QStringLiteral("LineDX"));
    auto* first = qobject_cast<QLabel*>(main_.design().widget(scaleLabelName(0)));
    auto* last = qobject_cast<QLabel*>(main_.design().widget(scaleLabelName(4)));
    if (!axis || !first || !last)
        return;
    // The window is read back from the captions, as the operator sees it.
    const std::optional<double> f0 = platform::parseNumber(first->text());
    const std::optional<double> f4 = platform::parseNumber(last->text());
    if (!f0 || !f4 || *f4 <= *f0)
        return;
    const float low = float(*f0);
    const float high = float(*f4);
    const SpotTable& table = spotTable();
    const QDateTime now = platform::clock().localNow();
    const double gap = 0.004 * main_.design().window().height();
    for (int i = kSpotSlots - 1; i >= 0; --i) {
        const float f = table.SpotFreq[size_t(i)];
        if (!(f > low && f < high))
            continue;
        platform::Control* spot = control(spotLabelName(i));
        auto* label = spot ? qobject_cast<QLabel*>(spot->widget()) : nullptr;
        if (!label)
            return;
        label->setToolTip(spotToolTip(table, i, logbook::stationInfo().UTCOffset));
        label->setText(table.SpotPrefix[size_t(i)]);
        (void)spot->trySet(platform::ControlProperty::Top, axis->y1() - spot->height() - gap);
        (void)spot->trySet(platform::ControlProperty::Left,
            axis->x1() + (double(f) - *f0) / (*f4 - *f0) * (axis->x2() - axis->x1()) - spot->width() / 2);
        // The spots are filed in order: once one is an hour old, so are all
        // the older ones.
        const QDateTime filed = table.SpotTime[size_t(i)];
        const std::optional<QColor> colour
            = filed.isValid() ? spotAgeColour(filed.secsTo(now)) : std::nullopt;
        if (!colour)
            return;
        platform::setForeColor(label, *colour);
        label->show();
        label->raise();
    }
}

int BandMap::spotIndexOf(QObject* watched) const
{
    const QString name = watched->objectName();
    if (!name.startsWith(QLatin1String("lblDXSpot_")))
        return -1;
    bool ok = false;
    const int i = name.mid(10).toInt(&ok);
    return ok && i >= 0 && i < kSpotSlots ? i : -1;
}

bool BandMap::eventFilter(QObject* watched, QEvent* e)
{
    const int i = spotIndexOf(watched);
    if (i >= 0) {
        if (e->type() == QEvent::MouseButtonPress) {
            lblDXSpot_MouseDown(i, static_cast<QMouseEvent*>(e)->button());
            return true;
        }
        if (e->type() == QEvent::Enter || e->type() == QEvent::MouseMove) {
            if (logbook::MainView& v = main_.view(); v.lblDupe)
                v.lblDupe->setText(static_cast<QWidget*>(watched)->toolTip());
        }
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
