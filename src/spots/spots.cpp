#include "spots/spots.h"

#include "log/main_window.h"
#include "log/recent_contacts.h"
#include "log/records.h"
#include "platform/clock.h"
#include "platform/forms.h"
#include "platform/prompts.h"
#include "spots/band_map.h"
#include "spots/needed_spots.h"
#include "spots/spectrum_map.h"
#include "spots/spot_intake.h"
#include "spots/spot_line.h"
#include "spots/spot_panel.h"
#include "spots/spot_table.h"
#include "spots/text_cuts.h"

#include <QLabel>
#include <QScopedValueRollback>
#include <QTreeView>

namespace spots {

Spots::Spots(logbook::MainWindow& main)
    : main_(main)
    , bandMap_(std::make_unique<BandMap>(main, *this))
    , panel_(std::make_unique<SpotPanel>(main, *this))
    , needed_(std::make_unique<NeededSpots>(main, *this))
{
    setObjectName(QStringLiteral("Spots"));
    calls_.SetBandMapScale = [this] { bandMap_->SetBandMapScale(); };
    calls_.DisplayBandMapLabels = [this] {
        if (drawLater_)
            bandMap_->redrawSoon();
        else
            bandMap_->DisplayBandMapLabels();
    };
    calls_.MarkNeededSpots = [this] { needed_->MarkNeededSpots(); };
    calls_.PacketResize = [this](const QString& link, bool list) { panel_->PacketResize(link, list); };
    calls_.ChangeFrequency = [this](float mhz) { main_.ChangeFrequency(mhz); };
    rowsTimer_.setSingleShot(true);
    connect(&rowsTimer_, &QTimer::timeout, this, &Spots::showWaitingSpotRows);
    calls_.BandMapLabelDisplay = [this] {
        if (!spectrumMap_)
            return;
        if (drawLater_)
            spectrumMap_->redrawSoon();
        else
            spectrumMap_->BandMapLabelDisplay();
    };
}

Spots::~Spots() = default;

bool Spots::bandMapShown() const
{
    return bandMap_->isShown();
}

SpectrumMap* Spots::spectrumMap() const
{
    return spectrumMap_;
}

bool Spots::spectrumMapShown() const
{
    return spectrumMap_ && spectrumMap_->isVisible();
}

void Spots::showSpectrumMap()
{
    // Kept while it is open, so that a new spot can ask whether it is shown
    // without making one.
    QPointer<SpectrumMap> map = new SpectrumMap(main_, *this);
    spectrumMap_ = map;
    map->exec();
    delete map.data();
}

void Spots::BandMapSpots(const SpotLine& line)
{
    // A station without a call of its own is not alerted by every spot
    // that carries no call.
    const QString& own = logbook::stationInfo().OwnCall;
    if (!own.isEmpty() && line.call == own)
        alertOwnCall(line.comment);

    const std::optional<ScreenedSpot> spot = screenSpot(line);
    if (!spot)
        return;
    // The filing time keeps its offset from UTC, so that the maps age and
    // tip the spot by arithmetic alone.
    fileSpot(spotTable(), *spot, platform::clock().localNowFixed());
    {
        // A read may bring a cluster's whole backlog: the maps are drawn
        // once, when the read has been handled, not once per spot.
        const QScopedValueRollback<bool> later(drawLater_, true);
        if (bandMapShown())
            DisplayBandMapLabels();
        if (spectrumMapShown())
            calls_.BandMapLabelDisplay();
    }
    MarkNeededSpots();
    addSpotListRow(*spot);
}

void Spots::alertOwnCall(const QString& comment)
{
    const QColor white(255, 255, 255);
    platform::prompts().beep();
    logbook::MainView& v = main_.view();
    if (v.lblDialog) {
        v.lblDialog->setText(QStringLiteral("You've been spotted! "));
        platform::setBackColor(v.lblDialog, white);
    }
    if (v.lblDupe) {
        v.lblDupe->setText(QStringLiteral("You've been spotted!  ") + blankedControls(comment, true));
        platform::setBackColor(v.lblDupe, white);
    }
}

void Spots::addSpotListRow(const ScreenedSpot& spot)
{
    // The list gets its model with its columns at start-up; before that
    // there is no list to add to.
    QTreeView* list = main_.view().txtDX;
    if (!list || !qobject_cast<logbook::SpotListModel*>(list->model()))
        return;
    const SpotListRow cells = spotListRow(spot, spotTable().SpotNeeded[kNewestSlot]);
    waitingRows_.emplace_back(cells.begin(), cells.end());
    // Rows that newer ones would push out of the list at once are not
    // kept waiting.
    if (waitingRows_.size() > size_t(kSpotListRows))
        waitingRows_.pop_front();
    if (rowsTimer_.isActive())
        return;
    const qint64 since = rowsShown_.isValid() ? rowsShown_.elapsed() : kSpotListIntervalMs;
    if (since >= kSpotListIntervalMs)
        showWaitingSpotRows();
    else
        rowsTimer_.start(int(kSpotListIntervalMs - since));
}

void Spots::showWaitingSpotRows()
{
    rowsTimer_.stop();
    QTreeView* list = main_.view().txtDX;
    auto* model = list ? qobject_cast<logbook::SpotListModel*>(list->model()) : nullptr;
    if (model)
        model->addAtTop(waitingRows_, kSpotListRows);
    waitingRows_.clear();
    rowsShown_.start();
}

} // namespace spots
