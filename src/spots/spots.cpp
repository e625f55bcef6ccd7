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
#include <QPalette>
#include <QScopedValueRollback>
#include <QTreeView>
#include <algorithm>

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
    calls_.PacketResize = [this](const QString& link, bool list) {
        panel_->PacketResize(link, list);
        showLinkNotice();
    };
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

QString spottingStopped(const QString& cause)
{
    return QStringLiteral("DX spotting stopped: ") + cause;
}

QString spottingRunningAgain()
{
    return QStringLiteral("DX spotting running again.");
}

void Spots::setLinkLost(const QString& what)
{
    QString cause = withoutControls(what);
    if (cause.isEmpty())
        cause = QStringLiteral("link lost");
    if (cause == lostLink_)
        return;
    lostLink_ = cause;
    showLinkNotice();
    emit linkLost(lostLink_);
}

void Spots::setLinkBack()
{
    if (lostLink_.isEmpty())
        return;
    lostLink_.clear();
    showLinkNotice();
    emit linkBack();
}

QString Spots::lostLinkNotice() const
{
    if (lostLink_.isEmpty())
        return {};
    return spottingStopped(lostLink_) + QStringLiteral(" - no new spots");
}

void Spots::showLinkNotice()
{
    const QString notice = lostLinkNotice();
    // The band map's panel carries it in its top corner, above the line
    // along which the spots stand.
    if (auto* panel = qobject_cast<QLabel*>(main_.design().widget(QStringLiteral("lblDX")))) {
        panel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        panel->setText(notice);
    }
    // The list's rows are spots; the notice lies over its top right corner.
    QTreeView* list = main_.view().txtDX;
    if (!list)
        return;
    if (!listNotice_ && !notice.isEmpty()) {
        listNotice_ = new QLabel(list->viewport());
        listNotice_->setObjectName(QStringLiteral("lblSpotLinkLost"));
        listNotice_->setAutoFillBackground(true);
        QPalette p = listNotice_->palette();
        p.setColor(QPalette::Window, QColor(255, 255, 0));
        p.setColor(QPalette::WindowText, QColor(0, 0, 0));
        listNotice_->setPalette(p);
    }
    if (!listNotice_)
        return;
    listNotice_->setText(notice);
    listNotice_->adjustSize();
    listNotice_->move(std::max(0, list->viewport()->width() - listNotice_->width()), 0);
    listNotice_->setVisible(!notice.isEmpty());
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
    const qint64 since = rowsShownMs_ ? platform::clock().tickMs() - *rowsShownMs_ : kSpotListIntervalMs;
    if (since >= kSpotListIntervalMs)
        showWaitingSpotRows();
    else
        rowsTimer_.start(int(kSpotListIntervalMs - since));
}

void Spots::showWaitingSpotRows()
{
    rowsTimer_.stop();
    panel_->addListRows(waitingRows_);
    waitingRows_.clear();
    if (listNotice_ && listNotice_->isVisible())
        showLinkNotice();
    rowsShownMs_ = platform::clock().tickMs();
}

} // namespace spots
