#pragma once
// The recent-contacts list: the newest contacts of the log, newest first,
// the last 20 or all of them; sorting by a column, copying to the clipboard,
// and the row that the edit and delete commands act on. Also the columns of
// the spot list, which are made in the same start-up step.

#include "log/main_view.h"

#include <QAbstractTableModel>
#include <QObject>
#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

namespace platform {
class DesignedForm;
}

namespace logbook {

struct ListColumn {
    const char* header;
    double designWidth; // twips at a window 9600 twips wide; 0 takes no room
    Qt::Alignment alignment;
};

// The recent-contacts list's ten columns and the spot list's eight, in order.
const std::vector<ListColumn>& contactListColumns();
const std::vector<ListColumn>& spotListColumns();

// A log date "yyyy/mm/dd" as the list and the duplicate message show it:
// "mm/dd". A text that is not a date is shown as it stands.
QString listDateText(const QString& logDate);
// A log time "hh:mm:ss" or "hh:mm" as the list shows it: "h:mm", the seconds
// dropped. A text that is not a time is shown as it stands.
QString listTimeText(const QString& logTime);

// Hides the edit and delete buttons that a click on a row of the list shows.
void hideEditAndDelete(const MainView& v);

// A list of texts under a table of columns: the headers and each column's
// alignment come from the table, the cells from cellText.
class ListColumnsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ListColumnsModel(const std::vector<ListColumn>& columns, QObject* parent);

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // The text of a cell; empty outside the rows.
    virtual QString cellText(int row, int column) const = 0;

private:
    const std::vector<ListColumn>& columns_;
};

// The rows of the list as contact numbers of the log, in the order shown; the
// cell texts are read from the log.
class ContactListModel : public ListColumnsModel {
    Q_OBJECT
public:
    explicit ContactListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    // Ascending by the column's text whatever `order` says; rows with equal
    // texts keep their order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Shows the log's rows `newest` down to `oldest` (none when newest < oldest).
    // Whatever rows were picked in a view stay picked where the number of
    // rows stays the same: the view's selection is its own to clear.
    void showRows(int newest, int oldest);
    // True when the rows `newest` down to `oldest` are the rows shown now
    // moved down one place under one new row at the top.
    bool isShiftedByOne(int newest, int oldest) const;
    // Shows those rows without signalling a change: for a caller that moves
    // the view's painted rows down itself and has the new top row painted.
    void shiftSilently(int newest, int oldest);
    QString cellText(int row, int column) const override;

private:
    std::vector<int> recs_;
};

// The spot list's rows, newest first; the cell texts come from the spot
// intake, which puts each new spot at the top.
class SpotListModel : public ListColumnsModel {
    Q_OBJECT
public:
    explicit SpotListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    // A flat list's: the tree view asks for each row's index and flags
    // whenever a spot heads the list and the rows are laid out anew.
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Puts rows that came one after another, the oldest first, at the top:
    // the last of them heads the list, and the oldest rows go so that at
    // most `maxRows` remain. One insertion for them all, so that the view
    // lays its rows out once.
    void addAtTop(const std::deque<QStringList>& rows, int maxRows);
    // How many of the rows listed now addAtTop would keep with `adding`
    // rows: the rows from there down are the ones it pushes out.
    int rowsKeptAdding(size_t adding, int maxRows) const;
    QString cellText(int row, int column) const override;

private:
    std::deque<QStringList> rows_;
};

class RecentContacts : public QObject {
    Q_OBJECT
public:
    RecentContacts(MainView& view, platform::DesignedForm& form);

    // Empties the list and fills it again, newest first, per ListAll.
    void ListContacts();
    // Switches between the last 20 and all contacts.
    void cmdList_Click();
    // Sorts the listed rows by the column at 1-based `position`.
    void ListView1_ColumnClick(int position);
    // Shows the edit and delete buttons when the list holds a row.
    void ListView1_ItemClick();
    void mnuCopyListtoClipboard_Click();
    // Start-up step: first message, next-serial label, columns of both lists.
    void CreateListColumns();
    // Gives the list's columns their design widths times `factor` (the
    // window's width factor, times the size option when one applies).
    void setListColumnWidths(double factor);

    // The log row named in the "Rec#" cell of the selected row; nothing when
    // no row is selected.
    std::optional<int> selectedRecNumber() const;
    // The list as the copy command puts it on the clipboard.
    QString listedText() const;
    ContactListModel* model() const { return model_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows the rows `newest` down to `oldest` by moving the painted rows
    // down one, where that is what changed; false where it is not.
    bool shiftRowsDown(int newest, int oldest);

    MainView& v_;
    platform::DesignedForm& form_;
    ContactListModel* model_ = nullptr;
};

} // namespace logbook
