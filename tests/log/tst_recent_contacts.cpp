// The recent-contacts list in the real main window: which rows it lists and
// how, the last-20 / all switch, sorting by a header click, the row buttons
// and the row they act on, the clipboard copy, and the start-up columns.

#include "log/edit_contact_dialog.h"
#include "log/log_file.h"
#include "log/log_maintenance.h"
#include "log/recent_contacts.h"
#include "log/records.h"
#include "mainwin/form1.h"
#include "support/log_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <memory>
#include <typeinfo>
#include <utility>

namespace {

// Builds a one-contact record in which only the call, date and time vary; every other field is
// fixed. For a one-contact log, cellTexts reads the fixed fields back as Ns "1", Nr "57", P "B",
// Ck "99", Sec "ORG" and Bnd "20".
logbook::LogRecord contact(const QString& call, const QString& date, const QString& time)
{
    logbook::LogRecord r;
    r.LogNumSent = "1";
    r.LogNumRec = "57";
    r.LogPre = "B";
    r.LogCall = call;
    r.LogCk = "99";
    r.LogSec = "ORG";
    r.LogDate = date;
    r.LogTime = time;
    r.LogBand = "20";
    r.LogFreq = "14.025";
    return r;
}

// The region of a widget painted since it was last asked.
class PaintedRegion : public QObject {
public:
    // The object filters the widget's events until it is destroyed, so a PaintedRegion on the
    // stack watches paints only for its own scope.
    explicit PaintedRegion(QWidget* w) { w->installEventFilter(this); }
    // Hands back everything painted so far and starts again from an empty region, so the next take
    // covers only paints made after this call.
    QRegion take() { return std::exchange(region_, QRegion()); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Joins each paint event's region into the total, so several partial paints add up to one
        // region.
        if (event->type() == QEvent::Paint)
            region_ += static_cast<QPaintEvent*>(event)->region();
        // Returning false lets the widget paint as usual; the filter only watches.
        return false;
    }

private:
    QRegion region_;
};

} // namespace

// Each test slot gets a fresh fixture and main window from init and loses them in cleanup, so no
// log, selection or list mode carries over from one test to the next.
class TestRecentContacts : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void listsNewestFirst_data();
    void listsNewestFirst();
    void switchesBetweenLast20AndAll();
    void refillShowsTheNewestAtTheTop_data();
    void refillShowsTheNewestAtTheTop();
    void eachContactRepaintsTheListedRows_data();
    void eachContactRepaintsTheListedRows();
    void cellTexts_data();
    void cellTexts();
    void cellsLookAsTheStandardPaintingShowsThem_data();
    void cellsLookAsTheStandardPaintingShowsThem();
    void copiesWhatIsListed_data();
    void copiesWhatIsListed();
    void headerClickSortsAsTextUntilTheNextRefill();
    void pickedRowIsFoundByItsRecNumberAfterSorting();
    void rowButtonsFollowClicksAndEntryFocus();
    void emptyListShowsNoButtonsAndIgnoresRightClick();
    void startUpColumnsAndMessage();

private:
    void loadLog(int contacts);
    // Logs K9NEW in IL as the operator would with Enter.
    void logOneContact();
    QStringList column(int col) const;
    void clickRow(int row, Qt::MouseButton button = Qt::LeftButton);
    void clickHeader(int section);

    // The fixture is made before the form and destroyed after it.
    std::unique_ptr<testing::LogFixture> fx;
    std::unique_ptr<mainwin::Form1> form;
    QTreeView* list = nullptr;
};

void TestRecentContacts::init()
{
    fx = std::make_unique<testing::LogFixture>();
    form = std::make_unique<mainwin::Form1>();
    // The list's columns are built before any log is opened, so a load fills existing columns.
    form->recentContacts().CreateListColumns();
    list = form->control<QTreeView>("ListView1");
    QVERIFY(list);
    form->show();
    // Waits for the window to be active, so the tests' clicks and focus changes reach their
    // widgets.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

void TestRecentContacts::cleanup()
{
    // Destroyed in the reverse of init's order: the form goes before the fixture it was built on.
    form.reset();
    fx.reset();
}

void TestRecentContacts::loadLog(int contacts)
{
    // makeLog gives a log with the requested number of contacts; mnuopen2 opens it as the
    // operator's menu command would.
    fx->writeFile("log.txt", testing::makeLog(contacts));
    form->mnuopen2();
    QCOMPARE(logbook::contactLog().QSOCount, contacts);
}

void TestRecentContacts::logOneContact()
{
    // Each text goes into the entry field at the same index in fields, in entry order, before
    // Mains logs the contact.
    const QStringList texts = {"7", "A", "K9NEW", "71", "IL"};
    const char* fields[] = {"txtNum", "txtPre", "txtCall", "txtCK", "txtSec"};
    for (int i = 0; i < texts.size(); ++i)
        form->control<QLineEdit>(fields[i])->setText(texts[i]);
    form->Mains();
}

QStringList TestRecentContacts::column(int col) const
{
    QStringList out;
    // Reads the display text in the model's current row order, so after a header click it shows
    // the sorted order.
    for (int row = 0; row < list->model()->rowCount(); ++row)
        out << list->model()->index(row, col).data().toString();
    return out;
}

void TestRecentContacts::clickRow(int row, Qt::MouseButton button)
{
    // Aims at the Call cell (column 4). scrollTo comes first, because a row outside the viewport
    // has a visual rectangle the click could not reach.
    const QModelIndex i = list->model()->index(row, 4);
    list->scrollTo(i);
    QTest::mouseClick(list->viewport(), button, {}, list->visualRect(i).center());
}

void TestRecentContacts::clickHeader(int section)
{
    QHeaderView* h = list->header();
    // Uses the middle of the section in header-viewport coordinates; sectionViewportPosition
    // accounts for any horizontal scroll.
    const QPoint at(h->sectionViewportPosition(section) + h->sectionSize(section) / 2, h->height() / 2);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, at);
}

// Gives the numbers from one bound down to the other, inclusive, as texts. For example,
// numbers(25, 6) gives "25" to "6", which is 20 entries. If from is below downTo, the list is
// empty.
static QStringList numbers(int from, int downTo)
{
    QStringList out;
    for (int i = from; i >= downTo; --i)
        out << QString::number(i);
    return out;
}

void TestRecentContacts::listsNewestFirst_data()
{
    QTest::addColumn<int>("contacts");
    QTest::addColumn<QStringList>("recs");
    // With 25 contacts, only records 25 down to 6 are listed: the newest 20 in last-20 mode. At 19
    // and 20 contacts, the whole log fits.
    QTest::newRow("empty log") << 0 << QStringList();
    QTest::newRow("19 contacts, all of them") << 19 << numbers(19, 1);
    QTest::newRow("20 contacts, all of them") << 20 << numbers(20, 1);
    QTest::newRow("25 contacts, the newest 20") << 25 << numbers(25, 6);
}

void TestRecentContacts::listsNewestFirst()
{
    QFETCH(int, contacts);
    QFETCH(QStringList, recs);
    loadLog(contacts);
    QCOMPARE(column(0), recs);
}

void TestRecentContacts::eachContactRepaintsTheListedRows_data()
{
    // pickedRow of -1 selects nothing. scrolledBy is added to the list's vertical scroll position
    // before the contact is logged.
    QTest::addColumn<int>("pickedRow");
    QTest::addColumn<int>("scrolledBy");
    QTest::newRow("nothing picked") << -1 << 0;
    QTest::newRow("a row picked") << 3 << 0;
    QTest::newRow("list scrolled down") << -1 << 2;
}

void TestRecentContacts::eachContactRepaintsTheListedRows()
{
    // With the last 20 listed, a new contact changes every row's texts but
    // not their number: what is on the screen must be the new rows, exactly
    // as a full paint of the list would show them.
    QFETCH(int, pickedRow);
    QFETCH(int, scrolledBy);
    // In last-20 mode, 25 contacts list records 25 down to 6, so the next contact shifts every
    // listed row.
    loadLog(25);
    // Watching starts before the load's deferred layout and paint run, but those paints are thrown
    // away below.
    PaintedRegion painted(list->viewport());
    // The load lays the list out later and paints it after that: let both
    // pass before the contact is logged.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    // The whole row is selected, as a click would select it.
    if (pickedRow >= 0)
        list->selectionModel()->select(
            list->model()->index(pickedRow, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->value() + scrolledBy);
    // Lets the selection or scroll be painted, so those paints fall before the take that discards
    // them.
    QApplication::processEvents();
    (void)painted.take();
    form->control<QLineEdit>("txtNum")->setText("7");
    form->control<QLineEdit>("txtPre")->setText("A");
    form->control<QLineEdit>("txtCall")->setText("K9NEW");
    form->control<QLineEdit>("txtCK")->setText("71");
    form->control<QLineEdit>("txtSec")->setText("IL");
    form->Mains();
    // After the 26th contact, the 20 listed rows run from 26 down to 7, with the new contact on
    // top.
    QCOMPARE(column(0), numbers(26, 7));
    QCOMPARE(column(4).first(), QString("K9NEW"));
    const QRect firstRow = list->visualRect(list->model()->index(0, 0));
    QVERIFY(!firstRow.isEmpty());
    // No events are processed between Mains and this take, so the new first row must already have
    // been painted while the contact was logged.
    QVERIFY2(painted.take().contains(firstRow), "the new contact's row was not painted");

    // The window's pixels as they are now, against the list painted afresh.
    QWidget* viewport = list->viewport();
    // grabWindow takes coordinates relative to the window, so the viewport's origin is mapped into
    // the form.
    const QPoint at = viewport->mapTo(form.get(), QPoint(0, 0));
    // Reads the pixels actually shown in the window, including any stale parts that were not
    // repainted.
    const QImage shown
        = form->screen()
              ->grabWindow(form->winId(), at.x(), at.y(), viewport->width(), viewport->height())
              .toImage()
              .convertToFormat(QImage::Format_RGB32);
    // grab renders the viewport afresh. Both images are converted to the same pixel format, so the
    // comparison is pixel by pixel.
    const QImage fresh = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), fresh.size());
    QVERIFY2(shown == fresh, "the list on the screen differs from the list painted afresh");
}

void TestRecentContacts::switchesBetweenLast20AndAll()
{
    loadLog(25);
    // The button's caption names the list mode currently shown.
    auto* cmdList = form->control<QPushButton>("cmdList");
    QCOMPARE(cmdList->text(), QString("Last 20"));

    QTest::mouseClick(cmdList, Qt::LeftButton);
    QCOMPARE(cmdList->text(), QString("All"));
    // ListAll in the shared entry state follows the button: 1 for all, 0 for last 20.
    QCOMPARE(logbook::entryState().ListAll, uint8_t(1));
    QCOMPARE(column(0), numbers(25, 1));
    // The focus goes back to the begin field of the entry row.
    QCOMPARE(QApplication::focusWidget(), form->control<QWidget>("txtNum"));

    // Logging a contact in all mode lists the whole log again, newest first.
    logOneContact();
    // All 26 contacts are listed, not the newest 20, because all mode survives the refill that
    // logging triggers.
    QCOMPARE(column(0), numbers(26, 1));

    // Earlier the focus went back to txtNum. With TabOrder set to 2, switching back must focus
    // txtCall instead.
    logbook::entryState().TabOrder = 2;
    QTest::mouseClick(cmdList, Qt::LeftButton);
    QCOMPARE(cmdList->text(), QString("Last 20"));
    QCOMPARE(logbook::entryState().ListAll, uint8_t(0));
    // Back in last-20 mode, 26 contacts list records 26 down to 7.
    QCOMPARE(column(0), numbers(26, 7));
    QCOMPARE(QApplication::focusWidget(), form->control<QWidget>("txtCall"));
}

void TestRecentContacts::refillShowsTheNewestAtTheTop_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("topRec");
    // Logging makes 26 the newest. Deleting contact 3 from 25 leaves 24 as the top record number.
    // Reloading keeps 25.
    QTest::newRow("a contact logged") << "log"
                                      << "26";
    QTest::newRow("a contact deleted") << "delete"
                                       << "24";
    QTest::newRow("the log reloaded") << "reload"
                                      << "25";
}

void TestRecentContacts::refillShowsTheNewestAtTheTop()
{
    QFETCH(QString, change);
    QFETCH(QString, topRec);
    loadLog(25);
    // All mode lists 25 rows, more than the viewport holds, so the list can scroll.
    QTest::mouseClick(form->control<QPushButton>("cmdList"), Qt::LeftButton); // all 25
    // The operator scrolls down to look at older contacts.
    QScrollBar* bar = list->verticalScrollBar();
    // The scroll range is set only once the list is laid out, so this waits for it.
    QTRY_VERIFY2(bar->maximum() > 0, "the list must be too short for 25 rows");
    bar->setValue(bar->maximum());
    // The row under the top-left corner is no longer row 0, which shows that the list really
    // scrolled away from the newest contact.
    QVERIFY(list->indexAt(QPoint(5, 5)).row() > 0);

    if (change == "log") {
        logOneContact();
    } else if (change == "delete") {
        // Queues a Yes for the confirmation that the delete asks for.
        fx->prompts.messageAnswers << platform::MsgResult::Yes;
        form->logMaintenance().deleteContact(3);
    } else {
        form->mnuopen2();
    }

    // The contact just changed is in view: the newest row stands at the top.
    QCOMPARE(bar->value(), bar->minimum());
    const QModelIndex top = list->indexAt(QPoint(5, 5));
    QCOMPARE(top.row(), 0);
    // Checks that the top row holds the expected newest record, not only that row 0 is at the top.
    QCOMPARE(list->model()->index(0, 0).data().toString(), topRec);
}

void TestRecentContacts::cellTexts_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QStringList>("cells");
    // A one-contact log always shows Rec# "1", then the fixed fields from contact with the call
    // W1AW.
    const QStringList fixed {"1", "1", "57", "B", "W1AW", "99", "ORG"};
    // A yyyy/mm/dd date shows as mm/dd. The time drops its seconds and the hour's leading zero, so
    // 09:05:33 becomes 9:05 and 00:00:59 becomes 0:00.
    QTest::newRow("seconds dropped, no leading zero")
        << "2026/11/08"
        << "09:05:33" << fixed + QStringList {"11/08", "9:05", "20"};
    QTest::newRow("midnight") << "2026/01/01"
                              << "00:00:59" << fixed + QStringList {"01/01", "0:00", "20"};
    QTest::newRow("late entry without seconds") << "2012/11/04"
                                                << "23:59" << fixed + QStringList {"11/04", "23:59", "20"};
    // A date or time not in those forms is listed unchanged.
    QTest::newRow("unreadable texts shown as they stand")
        << "04.11.2012"
        << "noon" << fixed + QStringList {"04.11.2012", "noon", "20"};
}

void TestRecentContacts::cellTexts()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QStringList, cells);
    // The whole log file is this single formatted record.
    fx->writeFile("log.txt", logbook::formatLogRecord(contact("W1AW", date, time)));
    form->mnuopen2();
    QCOMPARE(list->model()->rowCount(), 1);
    QStringList shown;
    for (int col = 0; col < list->model()->columnCount(); ++col)
        shown << list->model()->index(0, col).data().toString();
    QCOMPARE(shown, cells);
}

void TestRecentContacts::cellsLookAsTheStandardPaintingShowsThem_data()
{
    QTest::addColumn<int>("pickedRow");
    QTest::addColumn<bool>("focus");
    QTest::newRow("nothing picked") << -1 << false;
    QTest::newRow("a row picked") << 2 << false;
    QTest::newRow("a row picked, the list with the focus") << 2 << true;
}

void TestRecentContacts::cellsLookAsTheStandardPaintingShowsThem()
{
    // The list draws its cells' texts its own way, for speed; the operator
    // must see what the standard painting shows: texts in their places and
    // colours, a call too wide for its column cut with an ellipsis, the
    // picked row in the highlight colours.
    QFETCH(int, pickedRow);
    QFETCH(bool, focus);
    QByteArray log;
    // The second call is too long for the Call column, so it gets cut. The empty call checks that
    // an empty cell draws like the standard one.
    const QStringList calls = {"K1ABC", "VE3ABCDEFGHIJKL/MM", "W9XYZ/4", "N0A", ""};
    for (int i = 0; i < calls.size(); ++i) {
        // The dates run from 2012/11/03 to 2012/11/07 and the times from 00:05:33 to 04:05:33, one
        // per contact.
        logbook::LogRecord r
            = contact(calls[i], "2012/11/0" + QString::number(i + 3), "0" + QString::number(i) + ":05:33");
        r.LogNumSent = QString::number(i + 1);
        // Odd rows get "CT" and even rows an empty section, so both filled and empty cells are
        // compared.
        r.LogSec = i % 2 ? "CT" : "";
        log += logbook::formatLogRecord(r);
    }
    fx->writeFile("log.txt", log);
    form->mnuopen2();
    // The row becomes current and selected, so with the focus on the list it shows the focused
    // highlight.
    if (pickedRow >= 0)
        list->selectionModel()->setCurrentIndex(list->model()->index(pickedRow, 0),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (focus)
        list->setFocus();
    // Lets layout and pending paints settle before either image is grabbed.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    // Confirms that the focus case really holds before the images are compared.
    QCOMPARE(list->hasFocus(), focus);

    QAbstractItemDelegate* own = list->itemDelegate();
    // typeid looks at the delegate's dynamic type, so any subclass passes and only a plain
    // QStyledItemDelegate fails.
    QVERIFY(typeid(*own) != typeid(QStyledItemDelegate)); // the list's own painting
    const QImage ownPainting = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QStyledItemDelegate standard;
    // The view does not own the delegate. The stack delegate is swapped out again before it goes
    // out of scope, so the list never keeps a pointer to a destroyed delegate.
    list->setItemDelegate(&standard);
    const QImage standardPainting = list->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    list->setItemDelegate(own);
    QVERIFY2(ownPainting == standardPainting, "the list's cells differ from the standard painting");
}

void TestRecentContacts::copiesWhatIsListed_data()
{
    QTest::addColumn<int>("contacts");
    QTest::addColumn<bool>("all");
    QTest::addColumn<int>("lines");
    // Lines are the header plus one per listed row: 0 gives 1, 2 gives 3, last 20 of 25 gives 21,
    // and all 25 gives 26.
    QTest::newRow("empty log: the header alone") << 0 << false << 1;
    QTest::newRow("two contacts") << 2 << false << 3;
    QTest::newRow("25 contacts, last 20") << 25 << false << 21;
    QTest::newRow("25 contacts, all") << 25 << true << 26;
}

void TestRecentContacts::copiesWhatIsListed()
{
    QFETCH(int, contacts);
    QFETCH(bool, all);
    QFETCH(int, lines);
    loadLog(contacts);
    if (all)
        QTest::mouseClick(form->control<QPushButton>("cmdList"), Qt::LeftButton);
    // A stale clipboard text cannot pass, because the copy has to replace it.
    QApplication::clipboard()->setText("left over");

    QAction* copy = form->menuItem("mnuCopyListtoClipboard");
    QVERIFY(copy);
    copy->trigger();

    const QString text = QApplication::clipboard()->text();
    // Every line, including the last, ends in CRLF. Chopping the final one before splitting avoids
    // an empty last element.
    QVERIFY(text.endsWith("\r\n"));
    const QStringList got = text.chopped(2).split("\r\n");
    QCOMPARE(got.size(), lines);
    QCOMPARE(got.first(), QString("Rec#\tNs\tNr\tP\tCall\tCk\tSec\tDate\tTime\tBnd"));
    for (int i = 1; i < got.size(); ++i) {
        const QStringList cells = got[i].split('\t');
        QCOMPARE(cells.size(), 10);
        // Copied rows follow the list's row order, checked on the Rec# and Call cells.
        QCOMPARE(cells[0], column(0)[i - 1]);
        QCOMPARE(cells[4], column(4)[i - 1]);
    }
    // In last-20 mode, the first copied line is the newest contact, compared in full as makeLog
    // writes it.
    if (contacts == 25 && !all)
        QCOMPARE(got[1], QString("25\t25\t124\tA\tW24ZZ\t85\tCT\t11/04\t1:30\t40"));
}

void TestRecentContacts::headerClickSortsAsTextUntilTheNextRefill()
{
    loadLog(25);
    // All mode, so all 25 record numbers take part in the sort.
    QTest::mouseClick(form->control<QPushButton>("cmdList"), Qt::LeftButton);

    clickHeader(0);
    QStringList recs = numbers(25, 1);
    recs.sort(); // as text: "1", "10", "11", ... "19", "2", "20", ...
    QCOMPARE(column(0), recs);
    QCOMPARE(column(0).mid(0, 3), QStringList({"1", "10", "11"}));

    // A second click sorts ascending again, never descending.
    clickHeader(0);
    QCOMPARE(column(0), recs);

    // Sorting by Call also compares as text, in ascending order.
    clickHeader(4);
    QStringList calls = column(4);
    QStringList sorted = calls;
    sorted.sort();
    QCOMPARE(calls, sorted);

    // A reload refills the list newest first and drops the header's sort order.
    form->mnuopen2();
    QCOMPARE(column(0), numbers(25, 1));
}

void TestRecentContacts::pickedRowIsFoundByItsRecNumberAfterSorting()
{
    loadLog(25);
    // In last-20 mode the calls belong to records 25 down to 6.
    clickHeader(4); // by Call: W10ZZ, W11ZZ, ... as text
    QCOMPARE(column(4).first(), QString("W10ZZ"));

    clickRow(1);
    const QString recCell = list->model()->index(1, 0).data().toString();
    QCOMPARE(recCell, QString("12")); // W11ZZ is contact 12
    // The picked record comes from the Rec# cell of the clicked row, not from its row index: row 1
    // gives 12.
    QCOMPARE(form->recentContacts().selectedRecNumber(), std::optional<int>(12));
    QVERIFY(form->control<QPushButton>("cmdEdit")->isVisible());
    QVERIFY(form->control<QPushButton>("cmdDelete")->isVisible());

    // A right-button release over the list runs the edit action on the row
    // it picked: the edit dialog opens on that contact.
    const int rightClicked = list->model()->index(5, 0).data().toString().toInt();
    int edited = 0;
    // The edit dialog is modal and runs its own event loop, so this zero timer fires inside it,
    // records the row being edited and closes the dialog. Without a dialog, edited stays 0 and the
    // comparison below fails.
    QTimer::singleShot(0, this, [&edited] {
        if (auto* d = qobject_cast<logbook::frmEditCon*>(QApplication::activeModalWidget())) {
            edited = d->EditRow;
            d->reject();
        }
    });
    // Counts clicks on the edit button, since the right-button release goes through that button's
    // click.
    QSignalSpy edits(form->control<QPushButton>("cmdEdit"), &QPushButton::clicked);
    clickRow(5, Qt::RightButton);
    QCOMPARE(edits.count(), 1);
    QCOMPARE(edited, rightClicked);

    // Sorting keeps the picked contact picked.
    clickHeader(4);
    // A row is picked while sorted by Call, then the sort column is changed to Rec#.
    clickRow(5);
    const auto picked = form->recentContacts().selectedRecNumber();
    QVERIFY(picked);
    clickHeader(0);
    QCOMPARE(form->recentContacts().selectedRecNumber(), picked);

    // The refill after a change is newest first and picks nothing.
    form->mnuopen2();
    // After the reload, last-20 mode lists 25 down to 6 again.
    QCOMPARE(column(0), numbers(25, 6));
    QCOMPARE(form->recentContacts().selectedRecNumber(), std::nullopt);
}

void TestRecentContacts::rowButtonsFollowClicksAndEntryFocus()
{
    loadLog(3);
    auto* edit = form->control<QPushButton>("cmdEdit");
    auto* del = form->control<QPushButton>("cmdDelete");
    // Right after a load nothing is picked, so both row buttons are hidden.
    QVERIFY(edit->isHidden());
    QVERIFY(del->isHidden());

    // Focusing either entry field hides the row buttons that a row click showed.
    struct Case {
        const char* field;
    } cases[] = {{"txtCall"}, {"txtNum"}};
    for (const Case& c : cases) {
        clickRow(1);
        QVERIFY(edit->isVisible());
        QVERIFY(del->isVisible());
        form->control<QLineEdit>(c.field)->setFocus();
        QVERIFY2(edit->isHidden(), c.field);
        QVERIFY2(del->isHidden(), c.field);
    }

    // The list getting the focus by the keyboard shows them too.
    form->control<QLineEdit>("txtCall")->setFocus();
    // The focus first goes to an entry field, which hides the buttons; keyboard focus on the list
    // must show them again.
    list->setFocus(Qt::TabFocusReason);
    QVERIFY(edit->isVisible());
}

void TestRecentContacts::emptyListShowsNoButtonsAndIgnoresRightClick()
{
    loadLog(0);
    QSignalSpy edits(form->control<QPushButton>("cmdEdit"), &QPushButton::clicked);
    // Clicks land inside the viewport of an empty list, where there is no row to pick.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, QPoint(20, 10));
    QVERIFY(form->control<QPushButton>("cmdEdit")->isHidden());
    QVERIFY(form->control<QPushButton>("cmdDelete")->isHidden());
    QCOMPARE(edits.count(), 0);
    QCOMPARE(form->recentContacts().selectedRecNumber(), std::nullopt);
}

void TestRecentContacts::startUpColumnsAndMessage()
{
    QCOMPARE(form->control<QLabel>("lblDialog")->text(),
        QString("Select a band from the menu bar and click Log \"Time On\" below!"));
    // The label text keeps its two leading spaces before the digit.
    QCOMPARE(form->control<QLabel>("lblNumCurCon")->text(), QString("  1"));

    // The design widths are given for a window 9600 units wide and scale with the design window's
    // width. At a width of 9600 the factor is 1 and Call is 920.
    const double factor = form->design().window().width() / 9600.0;
    const QStringList headers {"Rec#", "Ns", "Nr", "P", "Call", "Ck", "Sec", "Date", "Time", "Bnd"};
    const double widths[] = {520, 520, 520, 340, 920, 420, 620, 720, 720, 520};
    platform::Control* lc = form->design().find("ListView1");
    QCOMPARE(lc->columnCount(), 10);
    for (int i = 0; i < 10; ++i) {
        QCOMPARE(list->model()->headerData(i, Qt::Horizontal).toString(), headers[i]);
        QCOMPARE(lc->columnWidth(i), widths[i] * factor);
    }

    // The layout rebuilds the columns at another size.
    form->recentContacts().setListColumnWidths(2 * 0.8);
    // The given scale replaces the window factor: Call becomes 920 × 1.6 = 1472.
    QCOMPARE(lc->columnWidth(4), 1472.0);

    // txtDX is a second tree view whose columns come from the same design.
    auto* dx = form->control<QTreeView>("txtDX");
    platform::Control* dc = form->design().find("txtDX");
    QVERIFY(dx->model());
    struct Spot {
        const char* header;
        double width;
        Qt::Alignment align;
    } spots[] = {
        {"Call", 1040, Qt::AlignLeft},
        {"Frequency", 880, Qt::AlignRight},
        {"QTH", 1000, Qt::AlignHCenter},
        {"Status", 0, Qt::AlignHCenter},
        {"Comments", 4400, Qt::AlignLeft},
        {"Prefix", 520, Qt::AlignLeft},
        {"Time", 600, Qt::AlignLeft},
        {"From", 520, Qt::AlignLeft},
    };
    // The Status column has design width 0, so it is hidden, and its header section is checked for
    // size 0 below.
    QCOMPARE(dc->columnCount(), 8);
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(dx->model()->headerData(i, Qt::Horizontal).toString(), QString(spots[i].header));
        QCOMPARE(dc->columnWidth(i), spots[i].width * factor);
        const auto align
            = Qt::Alignment(dx->model()->headerData(i, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
        // Only the horizontal alignment bits are compared, so any vertical flags in the header
        // data do not matter.
        QCOMPARE(align & Qt::AlignHorizontal_Mask, spots[i].align);
    }
    QCOMPARE(dx->header()->sectionSize(3), 0);
}

QTEST_MAIN(TestRecentContacts)
#include "tst_recent_contacts.moc"
