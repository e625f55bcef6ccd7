#include "log/recent_contacts.h"

#include "log/entry_row.h"
#include "log/log_file.h"
#include "log/logging.h"
#include "log/records.h"
#include "log/typed_date_time.h"
#include "platform/forms.h"
#include "platform/keys.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <algorithm>
#include <numeric>

namespace logbook {

namespace {
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignHCenter | Qt::AlignVCenter;

enum Column { RecNo, Ns, Nr, P, Call, Ck, Sec, Date, Time, Bnd };

// In last-20 mode the list holds this many of the newest contacts.
constexpr int kLastCount = 20;
} // namespace

const std::vector<ListColumn>& contactListColumns()
{
    static const std::vector<ListColumn> columns {
        {"Rec#", 520, kLeft},
        {"Ns", 520, kLeft},
        {"Nr", 520, kLeft},
        {"P", 340, kLeft},
        {"Call", 920, kLeft},
        {"Ck", 420, kLeft},
        {"Sec", 620, kLeft},
        {"Date", 720, kLeft},
        {"Time", 720, kLeft},
        {"Bnd", 520, kLeft},
    };
    return columns;
}

const std::vector<ListColumn>& spotListColumns()
{
    static const std::vector<ListColumn> columns {
        {"Call", 1040, kLeft},
        {"Frequency", 880, kRight},
        {"QTH", 1000, kCentre},
        {"Status", 0, kCentre},
        {"Comments", 4400, kLeft},
        {"Prefix", 520, kLeft},
        {"Time", 600, kLeft},
        {"From", 520, kLeft},
    };
    return columns;
}

QString listDateText(const QString& logDate)
{
    const auto d = parseTypedDate(logDate);
    return d ? d->toString(QStringLiteral("MM/dd")) : logDate;
}

QString listTimeText(const QString& logTime)
{
    const auto t = parseTypedTime(logTime);
    return t ? t->time.toString(QStringLiteral("H:mm")) : logTime;
}

void hideEditAndDelete(const MainView& v)
{
    for (QPushButton* b : {v.cmdEdit, v.cmdDelete}) {
        if (b)
            b->setVisible(false);
    }
}

// ---- the lists' columns --------------------------------------------------

ListColumnsModel::ListColumnsModel(const std::vector<ListColumn>& columns, QObject* parent)
    : QAbstractTableModel(parent)
    , columns_(columns)
{
}

int ListColumnsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant ListColumnsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return cellText(index.row(), index.column());
    if (role == Qt::TextAlignmentRole)
        return int(columns_[size_t(index.column())].alignment);
    return {};
}

QVariant ListColumnsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || size_t(section) >= columns_.size())
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(columns_[size_t(section)].header);
    if (role == Qt::TextAlignmentRole)
        return int(columns_[size_t(section)].alignment);
    return {};
}

// ---- the spot list's model ----------------------------------------------

SpotListModel::SpotListModel(QObject* parent)
    : ListColumnsModel(spotListColumns(), parent)
{
}

int SpotListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

QModelIndex SpotListModel::index(int row, int column, const QModelIndex& parent) const
{
    if (parent.isValid() || row < 0 || size_t(row) >= rows_.size() || column < 0
        || size_t(column) >= spotListColumns().size())
        return {};
    return createIndex(row, column);
}

Qt::ItemFlags SpotListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

QString SpotListModel::cellText(int row, int column) const
{
    if (row < 0 || size_t(row) >= rows_.size())
        return {};
    return rows_[size_t(row)].value(column);
}

void SpotListModel::addAtTop(const std::deque<QStringList>& rows, int maxRows)
{
    if (maxRows < 1 || rows.empty())
        return;
    const size_t added = std::min(rows.size(), size_t(maxRows));
    const size_t kept = size_t(rowsKeptAdding(rows.size(), maxRows));
    if (rows_.size() > kept) {
        beginRemoveRows({}, int(kept), int(rows_.size()) - 1);
        rows_.resize(kept);
        endRemoveRows();
    }
    beginInsertRows({}, 0, int(added) - 1);
    for (auto row = rows.end() - qsizetype(added); row != rows.end(); ++row)
        rows_.push_front(*row);
    endInsertRows();
}

int SpotListModel::rowsKeptAdding(size_t adding, int maxRows) const
{
    if (maxRows < 1 || adding == 0)
        return int(rows_.size());
    const size_t added = std::min(adding, size_t(maxRows));
    return int(std::min(rows_.size(), size_t(maxRows) - added));
}

// ---- the model ----------------------------------------------------------

ContactListModel::ContactListModel(QObject* parent)
    : ListColumnsModel(contactListColumns(), parent)
{
}

int ContactListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(recs_.size());
}

QString ContactListModel::cellText(int row, int column) const
{
    if (row < 0 || size_t(row) >= recs_.size())
        return {};
    const int rec = recs_[size_t(row)];
    if (column == RecNo)
        return QString::number(rec);
    const ContactLog& log = contactLog();
    // A row the log no longer holds (between a delete and the refill that
    // follows it) shows nothing rather than another contact's fields.
    if (rec > log.QSOCount)
        return {};
    const LogRecord& r = log.row(rec);
    switch (column) {
    case Ns:
        return r.LogNumSent;
    case Nr:
        return r.LogNumRec;
    case P:
        return r.LogPre;
    case Call:
        return r.LogCall;
    case Ck:
        return r.LogCk;
    case Sec:
        return r.LogSec;
    case Date:
        return listDateText(r.LogDate);
    case Time:
        return listTimeText(r.LogTime);
    case Bnd:
        return r.LogBand;
    default:
        return {};
    }
}

void ContactListModel::sort(int column, Qt::SortOrder)
{
    if (column < 0 || column >= columnCount() || recs_.size() < 2)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);

    const int n = int(recs_.size());
    std::vector<QString> keys(static_cast<size_t>(n));
    for (int row = 0; row < n; ++row)
        keys[size_t(row)] = cellText(row, column);
    // Cells compare as text, so in the number columns 10 comes before 9.
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&keys](int a, int b) {
        return QString::compare(keys[size_t(a)], keys[size_t(b)], Qt::CaseInsensitive) < 0;
    });

    std::vector<int> sorted(static_cast<size_t>(n));
    std::vector<int> newRowOf(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        sorted[size_t(i)] = recs_[size_t(order[size_t(i)])];
        newRowOf[size_t(order[size_t(i)])] = i;
    }
    recs_ = std::move(sorted);

    // The selected row stays on the same contact.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& i : before)
        after.append(index(newRowOf[size_t(i.row())], i.column()));
    changePersistentIndexList(before, after);

    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ContactListModel::showRows(int newest, int oldest)
{
    std::vector<int> recs;
    if (newest >= oldest) {
        recs.reserve(size_t(newest - oldest + 1));
        for (int i = newest; i >= oldest; --i)
            recs.push_back(i);
    }
    // As many rows as before, as after each contact once the list holds its
    // last 20: only the texts change, and the list repaints its rows without
    // laying out its header and scroll bars again. A long list is reset at
    // once instead: signalled row by row, the view would measure each one.
    if (!recs.empty() && recs.size() == recs_.size() && recs.size() <= size_t(kLastCount)) {
        recs_ = std::move(recs);
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::DisplayRole});
        return;
    }
    beginResetModel();
    recs_ = std::move(recs);
    endResetModel();
}

bool ContactListModel::isShiftedByOne(int newest, int oldest) const
{
    if (recs_.empty() || newest < oldest || size_t(newest - oldest + 1) != recs_.size())
        return false;
    for (size_t i = 0; i < recs_.size(); ++i) {
        if (recs_[i] != newest - 1 - int(i))
            return false;
    }
    return true;
}

void ContactListModel::shiftSilently(int newest, int oldest)
{
    for (int& rec : recs_)
        rec = newest--;
    Q_ASSERT(recs_.empty() || recs_.back() == oldest);
    (void)oldest;
}

// ---- the cells' painting -------------------------------------------------

namespace {

// Paints the cells of the contact list. The standard delegate lays out and
// shapes every cell's text anew on every paint, which is most of what a
// refill of the list costs the operator; the list's texts are short and
// repeat from row to row (bands, sections, checks, dates), so each text is
// laid out once and then only drawn. A cell the plain drawing would not
// show as the standard one does (picked, with the focus, or too wide for
// its column, where the standard delegate cuts it with an ellipsis) is left
// to the standard delegate.
class CellTextDelegate : public QStyledItemDelegate {
public:
    CellTextDelegate(const ListColumnsModel& model, const std::vector<ListColumn>& columns, QObject* parent)
        : QStyledItemDelegate(parent)
        , model_(model)
        , columns_(columns)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const int column = index.column();
        if ((option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) || column < 0
            || size_t(column) >= columns_.size()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const QString text = model_.cellText(index.row(), column);
        if (text.isEmpty())
            return;
        const QStaticText& laidOut = laidOutText(text, option.font);
        // The standard delegate's text rectangle: the focus frame's margin
        // and one pixel on either side.
        const QWidget* widget = option.widget;
        const QStyle* style = widget ? widget->style() : QApplication::style();
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect textRect = option.rect.adjusted(margin, 0, -margin, 0);
        const QSize size = laidOut.size().toSize();
        if (size.width() > textRect.width()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QPalette::ColorGroup group
            = (option.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
            group = QPalette::Inactive;
        const QRect at
            = QStyle::alignedRect(option.direction, columns_[size_t(column)].alignment, size, textRect);
        painter->save();
        painter->setFont(option.font);
        painter->setPen(option.palette.color(group, QPalette::Text));
        painter->drawStaticText(at.topLeft(), laidOut);
        painter->restore();
    }

private:
    const QStaticText& laidOutText(const QString& text, const QFont& font) const
    {
        // A new font lays every text out again; the visible cells need a few
        // hundred texts, so a full cache is simply started again.
        if (font != font_ || cache_.size() > kMostTexts) {
            cache_.clear();
            font_ = font;
        }
        auto it = cache_.find(text);
        if (it == cache_.end()) {
            QStaticText laidOut(text);
            laidOut.setTextFormat(Qt::PlainText);
            laidOut.prepare(QTransform(), font);
            it = cache_.insert(text, laidOut);
        }
        return *it;
    }

    static constexpr qsizetype kMostTexts = 4096;
    const ListColumnsModel& model_;
    const std::vector<ListColumn>& columns_;
    mutable QHash<QString, QStaticText> cache_;
    mutable QFont font_;
};

} // namespace

// ---- the concern --------------------------------------------------------

RecentContacts::RecentContacts(MainView& view, platform::DesignedForm& form)
    : v_(view)
    , form_(form)
{
    QTreeView* list = v_.ListView1;
    if (!list)
        return;
    model_ = new ContactListModel(list);
    list->setModel(model_);
    list->setItemDelegate(new CellTextDelegate(*model_, contactListColumns(), list));
    list->setSortingEnabled(false);
    // Every row is one line of the same font; the list need not measure each
    // row again when its texts change after a contact.
    list->setUniformRowHeights(true);
    list->header()->setSectionsClickable(true);
    list->header()->setSortIndicatorShown(false);
    list->header()->setSectionResizeMode(QHeaderView::Interactive);
    // Narrow columns keep their scaled widths, however small the window.
    list->header()->setMinimumSectionSize(0);
    connect(list->header(), &QHeaderView::sectionClicked, this,
        [this](int logical) { ListView1_ColumnClick(logical + 1); });
    connect(list, &QAbstractItemView::clicked, this, [this] { ListView1_ItemClick(); });
    list->viewport()->installEventFilter(this);
    if (v_.cmdList)
        connect(v_.cmdList, &QPushButton::clicked, this, [this] { cmdList_Click(); });

    // The focus watchers belong to the controls, which may outlive this
    // object while the window is taken down.
    QPointer<RecentContacts> self(this);
    platform::onFocus(list, [self] {
        if (self)
            self->ListView1_ItemClick();
    });
}

void RecentContacts::ListContacts()
{
    if (!model_)
        return;
    const int count = contactLog().QSOCount;
    int oldest = 1;
    if (entryState().ListAll == 0 && count >= kLastCount)
        oldest = count - (kLastCount - 1);
    if (shiftRowsDown(count, oldest))
        return;
    model_->showRows(count, oldest);
    // A refill leaves no row picked, also where it kept the rows' places.
    if (QItemSelectionModel* selection = v_.ListView1->selectionModel())
        selection->clear();
    // The contact just logged, edited or deleted is the operator's
    // confirmation: a list left scrolled down would keep it out of view.
    v_.ListView1->scrollToTop();
}

bool RecentContacts::shiftRowsDown(int newest, int oldest)
{
    // After each contact of a full last-20 list the rows on screen are the
    // ones before, moved down one under the new contact. Painting 20 rows of
    // ten cells again is most of the time a logged contact takes; the view
    // moves its painted rows instead and paints the one new row.
    QTreeView* list = v_.ListView1;
    QWidget* viewport = list->viewport();
    if (!list->isVisible() || list->hasFocus() || list->verticalScrollBar()->value() != 0
        || !model_->isShiftedByOne(newest, oldest))
        return false;
    // A picked row is let go, and whatever waits to be painted is painted,
    // while the pixels still show the rows as they are: the move takes the
    // pixels as they stand.
    if (QItemSelectionModel* selection = list->selectionModel())
        selection->clear();
    QCoreApplication::sendPostedEvents(list->window(), QEvent::UpdateRequest);
    const int rowHeight = list->visualRect(model_->index(0, 0)).height();
    if (rowHeight <= 0)
        return false;
    model_->shiftSilently(newest, oldest);
    // The strip left open at the top is painted with the new row.
    viewport->scroll(0, rowHeight);
    // The row that moved past the last one shows nothing.
    const int lastBottom = list->visualRect(model_->index(model_->rowCount() - 1, 0)).bottom() + 1;
    if (lastBottom < viewport->height())
        viewport->update(0, lastBottom, viewport->width(), viewport->height() - lastBottom);
    return true;
}

void RecentContacts::cmdList_Click()
{
    EntryState& e = entryState();
    if (e.ListAll == 0) {
        v_.cmdList->setText(QStringLiteral("All"));
        e.ListAll = 1;
    } else {
        v_.cmdList->setText(QStringLiteral("Last 20"));
        e.ListAll = 0;
    }
    ListContacts();
    focusBeginField(v_);
}

void RecentContacts::ListView1_ColumnClick(int position)
{
    // One sort of the rows now listed; the next refill is newest first again.
    if (model_)
        model_->sort(position - 1, Qt::AscendingOrder);
}

void RecentContacts::ListView1_ItemClick()
{
    if (!model_ || model_->rowCount() == 0)
        return;
    if (v_.cmdEdit)
        v_.cmdEdit->setVisible(true);
    if (v_.cmdDelete)
        v_.cmdDelete->setVisible(true);
}

bool RecentContacts::eventFilter(QObject* watched, QEvent* event)
{
    // Releasing the right button over a list that holds rows edits the
    // selected contact, as the edit button does.
    if (event->type() == QEvent::MouseButtonRelease && v_.ListView1 && watched == v_.ListView1->viewport()) {
        const auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() == Qt::RightButton && model_ && model_->rowCount() > 0 && v_.cmdEdit)
            v_.cmdEdit->click();
    }
    return QObject::eventFilter(watched, event);
}

QString RecentContacts::listedText() const
{
    const QString tab(QLatin1Char('\t'));
    const QString crlf(QStringLiteral("\r\n"));
    QStringList headers;
    for (const ListColumn& c : contactListColumns())
        headers << QString::fromLatin1(c.header);
    QString text = headers.join(tab) + crlf;
    if (!model_)
        return text;
    const int columns = model_->columnCount();
    QStringList cells;
    for (int row = 0; row < model_->rowCount(); ++row) {
        cells.clear();
        for (int col = 0; col < columns; ++col)
            cells << model_->cellText(row, col);
        text += cells.join(tab) + crlf;
    }
    return text;
}

void RecentContacts::mnuCopyListtoClipboard_Click()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    clipboard->clear();
    clipboard->setText(listedText());
}

void RecentContacts::setListColumnWidths(double factor)
{
    platform::Control* c = form_.find(QStringLiteral("ListView1"));
    if (!c || !model_)
        return;
    const auto& columns = contactListColumns();
    for (size_t i = 0; i < columns.size(); ++i)
        c->setColumnWidth(int(i), columns[i].designWidth * factor);
}

void RecentContacts::CreateListColumns()
{
    v_.lblDialog->setText(QStringLiteral("Select a band from the menu bar and click Log \"Time On\" below!"));
    setNumCurCon(v_, u' ' + signedNumber(qint64(contactLog().QSOCount) + 1));

    const double factor = form_.window().width() / platform::kDesignWidth;
    setListColumnWidths(factor);

    QTreeView* spots = v_.txtDX;
    if (!spots)
        return;
    const auto& columns = spotListColumns();
    if (!spots->model())
        spots->setModel(new SpotListModel(spots));
    // The status column exists but takes no room.
    spots->header()->setMinimumSectionSize(0);
    platform::Control* c = form_.find(QStringLiteral("txtDX"));
    if (!c)
        return;
    for (size_t i = 0; i < columns.size(); ++i)
        c->setColumnWidth(int(i), columns[i].designWidth == 0 ? 0 : columns[i].designWidth * factor);
}

std::optional<int> RecentContacts::selectedRecNumber() const
{
    if (!model_ || !v_.ListView1 || !v_.ListView1->selectionModel())
        return std::nullopt;
    const QModelIndexList rows = v_.ListView1->selectionModel()->selectedRows(RecNo);
    if (rows.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int rec = model_->cellText(rows.first().row(), RecNo).toInt(&ok);
    if (!ok || rec < 1 || rec > contactLog().QSOCount)
        return std::nullopt;
    return rec;
}

} // namespace logbook
