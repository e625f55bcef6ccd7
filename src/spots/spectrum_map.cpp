#include "spots/spectrum_map.h"

#include "log/band_edges.h"
#include "log/main_window.h"
#include "log/records.h"
#include "platform/clock.h"
#include "platform/events.h"
#include "platform/form_scaling.h"
#include "platform/screen.h"
#include "platform/seqfile.h"
#include "spots/map_scale.h"
#include "spots/spot_call_entry.h"
#include "spots/spot_table.h"
#include "spots/spots.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>

namespace spots {

const std::array<SpectrumRow, kSpectrumRows> kSpectrumWindows = [] {
    // The HF bands and the two lowest VHF ones, a row each.
    const char* const names[kSpectrumRows]
        = {"160", "80", "40", "30", "20", "17", "15", "12", "10", "6", "2"};
    std::array<SpectrumRow, kSpectrumRows> rows {};
    for (int b = 0; b < kSpectrumRows; ++b) {
        const logbook::BandEdges edges = *logbook::bandEdges(QLatin1String(names[b]));
        rows[size_t(b)] = {float(edges.low), float(edges.high)};
    }
    return rows;
}();

int spectrumRowOf(float mhz)
{
    for (int b = 0; b < kSpectrumRows; ++b) {
        const SpectrumRow& r = kSpectrumWindows[size_t(b)];
        if (mhz > r.low && mhz < r.high)
            return b;
    }
    return -1;
}

namespace {

// The outer size on the design screen; the client area is 9480 by 6795.
constexpr double kSpectrumMapWidth = 9600;
constexpr double kSpectrumMapHeight = 7200;
constexpr int kScaleLabels = 5 * kSpectrumRows;
constexpr double kLabelFont = 6.75;

const QColor kNavy(0, 0, 128);

QString indexed(const char* name, int index)
{
    return QLatin1String(name) + u'_' + QString::number(index);
}

std::vector<platform::ControlSpec> spectrumMapDesignTable()
{
    using namespace platform;
    std::vector<ControlSpec> t;
    // Back to front: the strips, then the lines, then the labels.
    for (int b = 0; b < kSpectrumRows; ++b)
        t.push_back(labelAt(QStringLiteral("lblHFSpots"), b)
                        .at(120, 120 + 600 * b, 9255, 495)
                        .colors(Qt::white, kNavy));
    for (int b = 0; b < kSpectrumRows; ++b)
        t.push_back(
            lineAt(QStringLiteral("lineHF"), b, 360, 360 + 600 * b, 9120, 360 + 600 * b).colors(Qt::white));
    for (int i = 0; i < kScaleLabels; ++i) {
        const double height = (i == 0 || i == 2 || i == 3) ? 180 : 255;
        t.push_back(labelAt(QStringLiteral("lblFreqSpot"), i)
                        .at(0, 0, 615, height)
                        .font(kLabelFont)
                        .colors(Qt::white)
                        .align(Qt::AlignHCenter | Qt::AlignTop)
                        .hidden());
    }
    for (int i = 0; i < kSpotSlots; ++i) {
        t.push_back(labelAt(QStringLiteral("lblDXSpot"), i)
                        .at(0, 0, 600, 180)
                        .font(kLabelFont)
                        .colors(Qt::white)
                        .align(Qt::AlignHCenter | Qt::AlignTop)
                        .hidden());
    }
    t.push_back(other(QStringLiteral("SysInfo1")));
    return t;
}

// The busy pointer over the window while a pass runs, the arrow again
// however the pass ends.
class BusyPointer {
public:
    explicit BusyPointer(QWidget* w)
        : w_(w)
    {
        w_->setCursor(Qt::WaitCursor);
    }
    ~BusyPointer() { w_->setCursor(Qt::ArrowCursor); }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    QWidget* w_;
};

} // namespace

SpectrumMap::SpectrumMap(logbook::MainWindow& main, Spots& spots)
    : QDialog(main.widget())
    , main_(main)
    , spots_(spots)
{
    // A fixed single border with a close box and no other buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
        | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    platform::buildWindow(this, design_, QStringLiteral("SpectrumMap"), QStringLiteral(" HF Spectrum Map"),
        spectrumMapDesignTable());
    labels_ = SpotLabels(design_);
    for (int b = 0; b < kSpectrumRows; ++b) {
        auto* strip = control<QLabel>(indexed("lblHFSpots", b));
        strip->setFrameStyle(QFrame::Box | QFrame::Plain);
        strip->setLineWidth(1);
    }
    for (int i = 0; i < kSpotSlots; ++i) {
        if (QWidget* l = lblDXSpot(i)->widget())
            l->installEventFilter(this);
    }
    Form_Load();
}

SpectrumMap::~SpectrumMap() = default;

platform::Control* SpectrumMap::lineHF(int row)
{
    // The controls stand in the order of the design table.
    return &design_.controls()[size_t(kSpectrumRows + row)];
}

platform::Control* SpectrumMap::lblFreqSpot(int index)
{
    return &design_.controls()[size_t(2 * kSpectrumRows + index)];
}

platform::Control* SpectrumMap::lblDXSpot(int index)
{
    return &design_.controls()[size_t(2 * kSpectrumRows + kScaleLabels + index)];
}

void SpectrumMap::Form_Load()
{
    // Sized for the design screen first, so that the scaling below makes it
    // the whole screen before it is stretched over the work area.
    setFixedSize(platform::twipsToPixels(kSpectrumMapWidth), platform::twipsToPixels(kSpectrumMapHeight));
    design_.window().setRect(0, 0, kSpectrumMapWidth, kSpectrumMapHeight);
    platform::ScreenScaling how;
    how.lift = 0;
    how.windowFontByWidth = true;
    how.controlFontsByWidth = true;
    how.controlFontCap = 1.5;
    // A scaling that fails leaves the window as far as it got, and the rest
    // of the load undone: the map is shown so, without a message.
    if (platform::scaleToScreen(design_, how))
        return;
    // Above every other label, so that the newest spot is never hidden
    // behind an older one on the same frequency.
    if (QWidget* newest = lblDXSpot(kNewestSlot)->widget())
        newest->raise();
    SetSpectrumScale();
    for (int i = 0; i < kScaleLabels; ++i) {
        if (QWidget* l = lblFreqSpot(i)->widget())
            l->show();
    }
    ResizeSpectrumMap();
    platform::doEvents();
}

void SpectrumMap::ResizeSpectrumMap()
{
    platform::FormGeometry& w = design_.window();
    const double oldHeight = w.height();
    const double oldWidth = w.width();
    const QSizeF work = platform::screen().workAreaTwips();
    // Each step that fails is passed over; the next one still runs.
    (void)w.setWidth(work.width());
    (void)w.setHeight(work.height());
    (void)w.setLeft(0);
    (void)w.setTop(0);
    if (oldHeight <= 0 || oldWidth <= 0)
        return;
    platform::ControlScaling how;
    how.kinds = platform::ControlScaling::Kinds::Any;
    how.widthFactor = w.width() / oldWidth;
    how.heightFactor = w.height() / oldHeight;
    how.order = {platform::ControlProperty::Height, platform::ControlProperty::Left,
        platform::ControlProperty::Top, platform::ControlProperty::Width};
    how.passOverFailures = true;
    (void)platform::scaleControls(design_, how);
}

void SpectrumMap::SetSpectrumScale()
{
    const SpotTable& table = spotTable();
    const double windowHeight = design_.window().height();
    for (int b = 0; b < kSpectrumRows; ++b) {
        float high = kSpectrumWindows[size_t(b)].high;
        float low = kSpectrumWindows[size_t(b)].low;
        FindSpotRange(high, low, table);
        MapScale& scale = rowScales_[size_t(b)];
        updateMapScale(scale, low, high);
        const platform::Control* axis = lineHF(b);
        const platform::Control& strip = design_.controls()[size_t(b)];
        for (int k = 0; k < kScaleTicks; ++k) {
            platform::Control* tick = lblFreqSpot(5 * b + k);
            auto* l = qobject_cast<QLabel*>(tick->widget());
            if (l && l->text() != scale.captions[size_t(k)])
                l->setText(scale.captions[size_t(k)]);
            const double top = axis->y1() + mapLabelGap(windowHeight);
            if (tick->top() != top)
                (void)tick->trySet(platform::ControlProperty::Top, top);
            // Centred under its quarter point. The end figures, centred under
            // the line's ends, could stick out past the row's strip over the
            // window's light ground, where white does not show: they move
            // in just enough to stay on the strip.
            const double quarter = axis->x1() + (axis->x2() - axis->x1()) * k / 4;
            double half = 0;
            if (l)
                half = platform::pixelsToTwips(l->fontMetrics().horizontalAdvance(l->text()) + 2) / 2;
            const double first = strip.left() + half;
            const double last = strip.left() + strip.width() - half;
            const double centre = first <= last ? std::clamp(quarter, first, last) : quarter;
            const double left = centre - tick->width() / 2;
            if (tick->left() != left)
                (void)tick->trySet(platform::ControlProperty::Left, left);
        }
    }
}

void SpectrumMap::redrawSoon()
{
    labels_.redrawSoon(this, [this] { BandMapLabelDisplay(); });
}

void SpectrumMap::BandMapLabelDisplay()
{
    BusyPointer busy(this);
    labels_.redraw(spotTable(), [this](std::array<bool, kSpotSlots>& shown) { placeSpots(shown); });
}

void SpectrumMap::placeSpots(std::array<bool, kSpotSlots>& shown)
{
    SetSpectrumScale();
    if (!labels_.complete())
        return;
    using Kind = SpotLabels::Placement::Kind;
    labels_.placeNewestFirst(spotTable(), logbook::stationInfo().UTCOffset,
        platform::clock().secsSinceEpoch(), shown, [&](int i, float f) -> SpotLabels::Placement {
            // The fixed window picks the row; the displayed one places the
            // spot along its line. A spot of no row is labelled but hidden.
            const int b = spectrumRowOf(f);
            if (b < 0)
                return {Kind::Hidden, {}};
            const MapScale& scale = rowScales_[size_t(b)];
            if (scale.shownHigh() == scale.shownLow())
                return {Kind::Stop, {}};
            const platform::Control* line = lineHF(b);
            const platform::Control* c = labels_.control(i);
            // Standing on the line, with no gap.
            return {Kind::At,
                spotLabelPlace(
                    f, scale, {line->x1(), line->x2(), line->y1()}, QSizeF(c->width(), c->height()), 0)};
        });
}

bool SpectrumMap::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate)
        BandMapLabelDisplay();
    return QDialog::event(e);
}

bool SpectrumMap::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        if (const int i = labels_.slotOf(watched); i >= 0) {
            lblDXSpot_MouseDown(i, static_cast<QMouseEvent*>(e)->button());
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void SpectrumMap::lblDXSpot_MouseDown(int index, Qt::MouseButton button)
{
    const std::optional<QString> call = spotLabelPressed(spots_, index, button);
    if (!call) {
        BandMapLabelDisplay();
        return;
    }
    hide();
    enterSpottedCall(main_.view(), *call);
}

} // namespace spots
