#include "spots/spot_panel.h"

#include "log/main_window.h"
#include "log/recent_contacts.h"
#include "log/records.h"
#include "platform/forms.h"
#include "platform/seqfile.h"
#include "spots/map_scale.h"
#include "spots/spot_call_entry.h"
#include "spots/spot_intake.h"
#include "spots/spot_table.h"
#include "spots/spots.h"

#include <QEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <algorithm>

namespace spots {

namespace {

// The spot list's rows are each one line of the list's one font, so their
// height is measured once for that font, not in every row's every column
// each time a spot heads the list. Nothing sizes the columns by their
// contents: the width given is that of the cell first measured.
class OneLineRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int line = option.fontMetrics.height();
        if (line != line_) {
            measured_ = QStyledItemDelegate::sizeHint(option, index);
            line_ = line;
        }
        return measured_;
    }

private:
    mutable int line_ = -1;
    mutable QSize measured_;
};

bool squeezed(platform::ControlKind k)
{
    using K = platform::ControlKind;
    return k == K::Label || k == K::TextBox || k == K::CommandButton || k == K::ListBox || k == K::ListView;
}

bool isNoLink(const QString& link)
{
    // A window that never had a link chosen has none either.
    return link.isEmpty() || link.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0;
}

} // namespace

SpotPanel::SpotPanel(logbook::MainWindow& main, Spots& spots)
    : main_(main)
    , spots_(spots)
{
    if (QTreeView* list = main.view().txtDX) {
        list->viewport()->installEventFilter(this);
        list->setUniformRowHeights(true);
        list->setItemDelegate(new OneLineRows(list));
        // Whole rows scroll, so the scroll value counts the rows above the
        // view; addListRows keeps the rows in view by it.
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        // The list moves only when the operator moves it. A view brings
        // the row clicked back into sight half a second after the click;
        // by then the spots that came have pushed it down, and the list
        // left its top and the newest spots.
        list->setAutoScroll(false);
    }
    if (QWidget* panel = main.design().widget(QStringLiteral("lblDX")))
        panel->installEventFilter(this);
}

bool SpotPanel::shown(const char* name) const
{
    QWidget* w = main_.design().widget(QLatin1String(name));
    return w && w->isVisibleTo(main_.widget());
}

void SpotPanel::showBandMapControls(bool on)
{
    platform::DesignedForm& d = main_.design();
    for (const char* name : {"lblDX", "LineDX"}) {
        if (QWidget* w = d.widget(QLatin1String(name)))
            w->setVisible(on);
    }
    for (int k = 0; k < kScaleTicks; ++k) {
        if (QWidget* w = d.widget(QStringLiteral("lblFreqSpot_%1").arg(k)))
            w->setVisible(on);
    }
}

void SpotPanel::PacketResize(const QString& link, bool list)
{
    platform::DesignedForm& d = main_.design();
    QWidget* txtDX = d.widget(QStringLiteral("txtDX"));
    if (!txtDX)
        return;
    // Switch the view of an area already there; its place stays.
    if (shown("txtDX") && !list) {
        txtDX->hide();
        showBandMapControls(true);
        for (int i = 0; i < kSpotSlots; ++i) {
            if (QWidget* w = d.widget(QStringLiteral("lblDXSpot_%1").arg(i)))
                w->show();
        }
    } else if (shown("lblDX") && list) {
        txtDX->show();
        showBandMapControls(false);
        for (int i = 0; i < kSpotSlots; ++i) {
            if (QWidget* w = d.widget(QStringLiteral("lblDXSpot_%1").arg(i)))
                w->hide();
        }
    }
    if (!shown("txtDX") && !isNoLink(link) && !shown("lblDX")) {
        if (!createArea(list))
            return;
    }
    if (isNoLink(link) && (shown("txtDX") || shown("lblDX")))
        removeArea();
}

bool SpotPanel::scaleVertically(double factor, double* lowestBottom)
{
    for (platform::Control& c : main_.design().controls()) {
        if (c.kind() == platform::ControlKind::Line) {
            if (c.trySetEnds(c.x1(), c.y1() * factor, c.x2(), c.y2() * factor))
                return false;
        } else if (squeezed(c.kind())) {
            if (c.trySet(platform::ControlProperty::Height, c.height() * factor)
                || c.trySet(platform::ControlProperty::Top, c.top() * factor))
                return false;
            if (lowestBottom && c.top() + c.height() > *lowestBottom)
                *lowestBottom = c.top() + c.height();
        }
    }
    return true;
}

bool SpotPanel::createArea(bool list)
{
    platform::DesignedForm& d = main_.design();
    double lowest = 0;
    if (!scaleVertically(kSqueeze, &lowest))
        return false;
    platform::Control* txtDX = d.find(QStringLiteral("txtDX"));
    platform::Control* lblDX = d.find(QStringLiteral("lblDX"));
    platform::Control* axis = d.find(QStringLiteral("LineDX"));
    platform::Control* firstSpot = d.find(QStringLiteral("lblDXSpot_0"));
    if (!txtDX || !lblDX || !axis || !firstSpot)
        return false;
    const platform::FormGeometry& window = d.window();
    using P = platform::ControlProperty;
    if (txtDX->trySet(P::Top, lowest) || txtDX->trySet(P::Height, window.innerHeight() - txtDX->top())
        || txtDX->trySet(P::Left, 0.01 * window.width()) || txtDX->trySet(P::Width, 0.97 * window.width()))
        return false;
    if (lblDX->trySet(P::Top, txtDX->top()) || lblDX->trySet(P::Height, txtDX->height())
        || lblDX->trySet(P::Left, txtDX->left()) || lblDX->trySet(P::Width, txtDX->width()))
        return false;
    const double inset = firstSpot->width() / 2;
    const double x1 = lblDX->left() + inset;
    const double x2 = lblDX->left() + lblDX->width() - inset;
    const double y = lblDX->top() + lblDX->height() / 2;
    if (axis->trySetEnds(x1, y, x2, y))
        return false;
    for (int k = 0; k < kScaleTicks; ++k) {
        platform::Control* scale = d.find(QStringLiteral("lblFreqSpot_%1").arg(k));
        if (!scale || scale->trySet(P::Top, y + mapLabelGap(window.height())))
            return false;
    }
    spots_.SetBandMapScale();
    for (int k = 0; k < kScaleTicks; ++k) {
        platform::Control* scale = d.find(QStringLiteral("lblFreqSpot_%1").arg(k));
        if (scale->trySet(P::Left, x1 + k * 0.25 * (x2 - x1) - scale->width() / 2))
            return false;
    }
    // The spot labels stay hidden: the band map's next redraw shows those
    // that carry spots.
    txtDX->widget()->setVisible(list);
    showBandMapControls(!list);
    if (!list) {
        for (int i = 0; i < kSpotSlots; ++i)
            d.widget(QStringLiteral("lblDXSpot_%1").arg(i))->hide();
    }
    return true;
}

void SpotPanel::removeArea()
{
    if (!scaleVertically(kStretch, nullptr))
        return;
    platform::DesignedForm& d = main_.design();
    using P = platform::ControlProperty;
    for (const char* name : {"txtDX", "lblDX"}) {
        if (platform::Control* c = d.find(QLatin1String(name))) {
            c->widget()->hide();
            (void)c->trySet(P::Top, kParkTop);
        }
    }
    if (platform::Control* axis = d.find(QStringLiteral("LineDX"))) {
        (void)axis->trySetEnds(axis->x1(), kParkTop, axis->x2(), kParkTop);
        axis->widget()->hide();
    }
    for (int i = 0; i < kSpotSlots; ++i) {
        if (platform::Control* c = d.find(QStringLiteral("lblDXSpot_%1").arg(i))) {
            c->widget()->hide();
            (void)c->trySet(P::Top, kParkTop);
        }
    }
    for (int k = 0; k < kScaleTicks; ++k) {
        if (platform::Control* c = d.find(QStringLiteral("lblFreqSpot_%1").arg(k))) {
            c->widget()->hide();
            (void)c->trySet(P::Top, kParkTop);
        }
    }
}

void SpotPanel::addListRows(const std::deque<QStringList>& rows)
{
    QTreeView* list = main_.view().txtDX;
    auto* model = list ? qobject_cast<logbook::SpotListModel*>(list->model()) : nullptr;
    if (!model || rows.empty())
        return;
    // The list keeps one row picked: when the picked row is pushed out,
    // the view picks the nearest row left, the oldest at the bottom. A
    // picked spot that leaves the list leaves none picked.
    const QModelIndex current = list->currentIndex();
    if (current.isValid() && current.row() >= model->rowsKeptAdding(rows.size(), kSpotListRows))
        list->selectionModel()->clear();
    // Read at its top, the list shows each new spot on its top row.
    // Scrolled down to older spots, the rows in view stay where they are
    // and the new ones go in above them, out of sight: a busy cluster
    // would move them down a row at every spot, too fast to read or click.
    QScrollBar* bar = list->verticalScrollBar();
    const int rowsAbove = bar->value();
    model->addAtTop(rows, kSpotListRows);
    if (rowsAbove == 0)
        return;
    // Laid out now rather than at the next paint, so that the scroll bar
    // already has room for the new rows.
    list->doItemsLayout();
    bar->setValue(rowsAbove + int(std::min(rows.size(), size_t(kSpotListRows))));
}

void SpotPanel::txtDX_Click()
{
    logbook::MainView& v = main_.view();
    if (v.txtCall)
        v.txtCall->setFocus();
    QTreeView* list = v.txtDX;
    auto* model = list ? qobject_cast<logbook::SpotListModel*>(list->model()) : nullptr;
    if (!model || model->rowCount() == 0)
        return;
    const QModelIndex current = list->currentIndex();
    if (!current.isValid())
        return;
    // The clicked spot as it stands at the click: the tune runs on after
    // this returns while spots keep arriving and push the rows down, and a
    // box about a failed change brings them in too.
    const int row = current.row();
    const QString call = model->cellText(row, 0);
    const std::optional<double> mhz = platform::parseNumber(model->cellText(row, 1));
    if (!mhz)
        return;
    if (logbook::preferences().RigType != QLatin1String("None"))
        spots_.calls().ChangeFrequency(float(*mhz));
    enterSpottedCall(v, call);
}

bool SpotPanel::eventFilter(QObject* watched, QEvent* e)
{
    logbook::MainView& v = main_.view();
    const bool onList = v.txtDX && watched == v.txtDX->viewport();
    const bool onPanel = watched == main_.design().widget(QStringLiteral("lblDX"));
    if (onList || onPanel) {
        // A double click comes as a click and then the double click.
        if (e->type() == QEvent::MouseButtonRelease) {
            if (onList)
                txtDX_Click();
            else
                main_.showWindowRestored(QStringLiteral("PacketSpotfrm"));
        } else if (e->type() == QEvent::MouseButtonDblClick) {
            spots_.showSpectrumMap();
            return true;
        }
    }
    return QObject::eventFilter(watched, e);
}

} // namespace spots
