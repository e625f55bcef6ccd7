// The edit-contact dialog: its fields and key filters, Done's checks, and an
// edit run from the main window's Edit button down to "log.txt".

#include "log/edit_contact_dialog.h"
#include "log/log_maintenance.h"
#include "log/recent_contacts.h"
#include "log/records.h"
#include "mainwin/form1.h"
#include "platform/forms.h"
#include "support/adif_reader.h"
#include "support/key_typing.h"
#include "support/main_window_test.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <memory>

using namespace logbook;

namespace {

// The nine field names in the dialog's tab order; opensOnTheRow pairs kFields[i] with the i-th
// stored record field, so this order must match that list as well.
const char* const kFields[] = {"txtEditNumSent", "txtEditNum", "txtEditPre", "txtEditCall", "txtEditCk",
    "txtEditSec", "txtEditDate", "txtEditTime", "txtEditBnd"};

// Ten contacts, calls W0ZZ..W9ZZ; row 4 (W3ZZ) on 20 m, and W2ZZ, the call of
// row 3, logged again in row 8.
QByteArray testLog()
{
    // The split leaves an empty element after the final newline; dropping it and adding '\n' after
    // the join keeps exactly one newline at the end of the text.
    QList<QByteArray> lines = testing::makeLog(10).split('\n');
    lines.removeLast();
    // Index 3 is the fourth line, contact 4, because lineOf counts contacts from 1. Its band field
    // changes from 40 to 20, which makes W3ZZ a contact on another band than row 5 (W4ZZ, still on
    // 40).
    lines[3].replace("\"40\"", "\"20\"");
    // Index 7 is contact 8, whose call W7ZZ becomes W2ZZ. An edit to W2ZZ then matches two other
    // contacts, and the checks beep once for each.
    lines[7].replace("\"W7ZZ\"", "\"W2ZZ\"");
    return lines.join('\n') + '\n';
}

// `rec` counts from 1, and at() asserts when it is out of range. The newline is kept so that a
// replace matches the whole record, terminator included.
QByteArray lineOf(const QByteArray& log, int rec)
{
    return log.split('\n').at(rec - 1) + '\n';
}

// The log with contact `rec` (on 40 m, no frequency) put on `band` at `freq`.
QByteArray withBandAndFreq(const QByteArray& log, int rec, const QString& band, const QString& freq)
{
    // Only a record whose band is "40" and whose frequency field is empty matches; any other
    // record comes back unchanged. For band "20" and freq "14.040" the pair becomes "20","14.040".
    // Latin-1 keeps the single-byte form of the file.
    const QByteArray line = lineOf(log, rec);
    QByteArray changed = line;
    changed.replace("\"40\",\"\"", QString("\"%1\",\"%2\"").arg(band, freq).toLatin1());
    // The record is replaced in a copy of the log, so the caller's `log` is left as it was.
    return QByteArray(log).replace(line, changed);
}

} // namespace

// Each test starts in a new folder with testLog() written to "log.txt" and loaded into the main
// window. The dialog is opened one of two ways: openDialog builds and shows it directly, or
// whileDialogOpen runs steps inside the modal run that the main window starts.
class TestEditContact : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    // These tests open the dialog with openDialog, so the record, prompts and labels can be
    // checked while it stays open.
    void opensOnTheRow();
    void scaledToTheScreen();
    void keyFilters_data();
    void keyFilters();
    void doneChecks_data();
    void doneChecks();
    void storesTheLogForms_data();
    void storesTheLogForms();
    void emptySerialAndEnterInAField();
    void leavingDateOrTimeChecksIt();

    // From here the dialog is opened the way the main window opens it, modally, by the Edit button
    // or logMaintenance().editContact. The steps run from a timer inside that modal run.
    void editFromTheMainWindow();
    void keysTypedBehindDoneReachTheEntryRow_data();
    void keysTypedBehindDoneReachTheEntryRow();
    void deleteDupeDeletesTheEditedContact_data();
    void deleteDupeDeletesTheEditedContact();
    void newBandDropsAFrequencyOfAnother_data();
    void newBandDropsAFrequencyOfAnother();
    void bandOutsideTheContestRefused_data();
    void bandOutsideTheContestRefused();
    void warningsFollowTheLastDone_data();
    void warningsFollowTheLastDone();

private:
    void openDialog(int rec);
    // field() looks a text box up among the dialog's controls; widget() takes any control from its
    // design, including labels and buttons.
    QLineEdit* field(const char* name) { return dlg->control<QLineEdit>(QString::fromLatin1(name)); }
    QWidget* widget(const char* name) { return dlg->design().widget(QString::fromLatin1(name)); }
    void retype(const char* name, const QString& text);
    void whileDialogOpen(std::function<void()> steps);
    void selectRec(int rec);
    // Picks contact `rec` in the list and presses Edit; `steps` run in the
    // dialog. False when the dialog never came up.
    [[nodiscard]] bool editThroughTheWindow(int rec, std::function<void()> steps);

    // The bytes that "log.txt" is expected to hold. newBandDropsAFrequencyOfAnother rewrites it
    // before its edit.
    QByteArray log;
    // Not owning. It points at the dialog that openDialog made, or at the modal one found by
    // whileDialogOpen.
    frmEditCon* dlg = nullptr; // the dialog open now
    // Owns only dialogs made by openDialog. Dialogs opened through the main window are not held
    // here.
    std::unique_ptr<frmEditCon> own;
};

void TestEditContact::init()
{
    // The log is written before the window is shown, and mnuopen2 then loads it. The count check
    // proves that all ten contacts were read.
    newFolder();
    log = testLog();
    fx->writeFile("log.txt", log);
    QVERIFY(showWindow());
    // The list gets its columns before the log is opened; selectRec reads the "Rec#" number from
    // column 0.
    form->recentContacts().CreateListColumns();
    form->mnuopen2();
    QCOMPARE(contactLog().QSOCount, 10);
}

void TestEditContact::cleanup()
{
    // A directly opened dialog is destroyed before the window closes. dlg is cleared because it
    // may point at one that is already gone.
    own.reset();
    dlg = nullptr;
    closeAll();
}

void TestEditContact::openDialog(int rec)
{
    // `form` is the parent. Assigning to `own` destroys any dialog an earlier call made.
    own = std::make_unique<frmEditCon>(rec, form);
    dlg = own.get();
    dlg->show();
    // A dialog counts as active while its parent is; wait for it to be the
    // window that takes the keys.
    QTRY_COMPARE(QApplication::activeWindow(), dlg);
}

void TestEditContact::retype(const char* name, const QString& text)
{
    // The text is typed through the dialog's window, so it passes the same key filters as a user's
    // keys, unlike setText.
    QLineEdit* f = field(name);
    f->setFocus();
    // Selecting everything makes the typed text replace the old contents.
    f->selectAll();
    // Typing an empty string sends no key, so Backspace is what clears the selected text.
    if (text.isEmpty())
        QTest::keyClick(dlg->windowHandle(), Qt::Key_Backspace);
    testing::typeKeys(dlg->windowHandle(), text);
}

// Runs `steps` once the modal dialog is up; whatever they leave open is
// closed so that the test never hangs.
void TestEditContact::whileDialogOpen(std::function<void()> steps)
{
    // A zero-delay timer fires on the next pass of an event loop. Here that is the modal dialog's
    // own loop, started by the Edit click, which does not return until the dialog closes. `steps`
    // is captured by value because the parameter is gone by the time the timer fires.
    QTimer::singleShot(0, this, [this, steps] {
        dlg = qobject_cast<frmEditCon*>(QApplication::activeModalWidget());
        // No modal edit dialog is up, so nothing runs. editThroughTheWindow then reports false.
        if (!dlg)
            return;
        // The steps run only once the dialog takes the keys. Otherwise typed keys would go to the
        // main window.
        if (QTest::qWaitFor([this] { return QApplication::activeWindow() == dlg; }))
            steps();
        // reject() ends the modal run, so the click that opened it returns even when the steps
        // left the dialog open or failed part way.
        if (dlg->isVisible())
            dlg->reject();
    });
}

// Clicks the list row whose "Rec#" cell holds `rec`.
void TestEditContact::selectRec(int rec)
{
    // The number is matched as text against column 0. The click lands on column 4 of that row.
    QTreeView* list = form->control<QTreeView>("ListView1");
    for (int row = 0; row < list->model()->rowCount(); ++row) {
        if (list->model()->index(row, 0).data().toString() == QString::number(rec)) {
            const QModelIndex i = list->model()->index(row, 4);
            // The row is scrolled into view first so that its visual rectangle lies inside the
            // viewport that receives the click.
            list->scrollTo(i);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(i).center());
            return;
        }
    }
    // QFAIL here returns only from this helper; the calling test goes on after the failure is
    // recorded.
    QFAIL("no such row");
}

bool TestEditContact::editThroughTheWindow(int rec, std::function<void()> steps)
{
    // `ran` is read after the Edit click returns, and by then the modal run that fired the timer
    // has ended. Capturing it by reference therefore outlives no frame.
    bool ran = false;
    whileDialogOpen([&ran, steps] {
        ran = true;
        steps();
    });
    selectRec(rec);
    QTest::mouseClick(form->control<QPushButton>("cmdEdit"), Qt::LeftButton);
    return ran;
}

void TestEditContact::opensOnTheRow()
{
    // Contact 4 is the one moved to 20 m, so the band check below shows the field is filled from
    // that record.
    openDialog(4);
    QCOMPARE(dlg->windowTitle(), QString("Edit Contact Entry"));
    QCOMPARE(dlg->EditRow, 4);
    const LogRecord& r = contactLog().row(4);
    const QString stored[] = {
        r.LogNumSent, r.LogNumRec, r.LogPre, r.LogCall, r.LogCk, r.LogSec, r.LogDate, r.LogTime, r.LogBand};
    for (int i = 0; i < 9; ++i)
        QCOMPARE(field(kFields[i])->text(), stored[i]);
    // Contact 4 is the row testLog() moved to 20 m, so "20" here shows that the band was read from
    // this record rather than left at the default 40.
    QCOMPARE(field("txtEditBnd")->text(), QString("20"));
    QCOMPARE(static_cast<QLabel*>(widget("lblEditTitle"))->text(), QString("Edit Contact:"));
    QCOMPARE(static_cast<QLabel*>(widget("Label1"))->text(), QString(" Dupe!"));
    QCOMPARE(static_cast<QLabel*>(widget("Label2"))->text(), QString("   Invalid!"));
    QCOMPARE(static_cast<QPushButton*>(widget("cmdDeleteDupe"))->text(), QString("Delete Dupe"));
    // The dupe and invalid warnings and the Delete Dupe button all start hidden.
    for (const char* hidden : {"Label1", "Label2", "cmdDeleteDupe"})
        QVERIFY2(widget(hidden)->isHidden(), hidden);
    // White text for the dupe label; a dark red background for the invalid label.
    QCOMPARE(platform::foreColor(widget("Label1")), QColor(255, 255, 255));
    QCOMPARE(platform::backColor(widget("Label2")), QColor(128, 0, 0));

    // Tab order: the nine fields in turn, then Done.
    QCOMPARE(QApplication::focusWidget(), field("txtEditNumSent"));
    for (int i = 1; i < 9; ++i) {
        QTest::keyClick(dlg->windowHandle(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), field(kFields[i]));
    }
    QTest::keyClick(dlg->windowHandle(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), widget("cmdDone"));
    // Opening the dialog raises no message box.
    QCOMPARE(fx->prompts.records.size(), 0);
}

void TestEditContact::scaledToTheScreen()
{
    // 1024 x 768 pixels: every length and font grows by 1.6.
    testing::FakeScreen screen(15360, 11520);
    openDialog(5);
    const platform::FormGeometry& w = dlg->design().window();
    // Every expected value is the design value times 1.6. Width 4800 becomes 7680, height 5160
    // becomes 8256, and the font 8.25 becomes 13.2.
    QCOMPARE(w.width(), 4800 * 1.6);
    QCOMPARE(w.height(), 5160 * 1.6);
    // The window is centred on the screen: (15360 - 7680) / 2 = 3840 across, and down (11520 -
    // 8256) / 2 = 1632, less 170, giving 1462.
    QCOMPARE(w.left(), (15360 - 4800 * 1.6) / 2);
    QCOMPARE(w.top(), (11520 - 5160 * 1.6) / 2 - 170);
    const platform::Control* call = dlg->design().find("txtEditCall");
    QCOMPARE(call->left(), 1560 * 1.6);
    QCOMPARE(call->width(), 1440 * 1.6);
    QCOMPARE(call->fontSize(), 8.25 * 1.6);
    QCOMPARE(fx->prompts.records.size(), 0); // no "Form Resize Error"
}

void TestEditContact::keyFilters_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // Letters are raised to capitals and the quote is dropped, while the digit, "/" and the blank
    // are kept.
    QTest::newRow("call in capitals, no quote") << "txtEditCall"
                                                << "k1\"a/b c"
                                                << "K1A/B C";
    QTest::newRow("section in capitals") << "txtEditSec"
                                         << "wcf"
                                         << "WCF";
    QTest::newRow("band, no quote") << "txtEditBnd"
                                    << "1\"60"
                                    << "160";
    QTest::newRow("serial sent: digits only") << "txtEditNumSent"
                                              << "1a2-3\""
                                              << "123";
    // From "2026:/1a1/0\"8" the colon, the letter and the quote are dropped, leaving 2026/11/08.
    QTest::newRow("date: digits and /") << "txtEditDate"
                                        << "2026:/1a1/0\"8"
                                        << "2026/11/08";
    // The time field keeps digits and ":" and drops "/", letters and the quote, so "14/:0a5\""
    // shows 14:05.
    QTest::newRow("time: digits and :") << "txtEditTime"
                                        << "14/:0a5\""
                                        << "14:05";
}

void TestEditContact::keyFilters()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    openDialog(5);
    // The field name arrives as a QString from the data row and is passed as Latin-1 bytes to the
    // name-based helpers.
    retype(name.toLatin1(), typed);
    QCOMPARE(field(name.toLatin1())->text(), shown);
    // Backspace passes every filter.
    QTest::keyClick(dlg->windowHandle(), Qt::Key_Backspace);
    // For example, "WCF" becomes "WC".
    QCOMPARE(field(name.toLatin1())->text(), shown.chopped(1));
    // Pasted text is held to the same characters; neither a quote nor a line
    // break, which would split the contact's record in "log.txt", gets in,
    // nor a character the single-byte file cannot hold.
    for (const QString& pasted :
        {QString("\""), QString("\r\n"), QString("\n"), QString::fromUtf8("\u20ac")}) {
        // setText bypasses the key filter, so "1" is placed even in fields that would not let a
        // digit be typed.
        field(name.toLatin1())->setText("1");
        field(name.toLatin1())->selectAll();
        field(name.toLatin1())->insert(pasted);
        // The text stays "1" rather than becoming empty. The whole paste was refused, so the
        // selected text was not replaced either.
        QCOMPARE(field(name.toLatin1())->text(), QString("1"));
    }
}

void TestEditContact::doneChecks_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("message"); // title of the box, if any
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("dupe");
    QTest::addColumn<bool>("invalid");
    QTest::addColumn<int>("beeps");
    QTest::addColumn<bool>("saved");

    // Contact 5 is W4ZZ, so this row keeps its own call and a valid section, and Done stores it
    // with no warning.
    QTest::newRow("unchanged, own call") << "01:30:15"
                                         << "2012/11/04"
                                         << "W4ZZ"
                                         << "CT"
                                         << ""
                                         << "" << false << false << 0 << true;
    // The time is checked before the date. With an empty time only the time box appears, even
    // though the date is also bad.
    QTest::newRow("empty time; the date is not looked at") << ""
                                                           << "2012/13/45"
                                                           << "W4ZZ"
                                                           << "CT"
                                                           << "Invalid Time Format!"
                                                           << "txtEditTime" << false << false << 1 << false;
    QTest::newRow("time 25:00") << "25:00"
                                << "2012/11/04"
                                << "W4ZZ"
                                << "CT"
                                << "Invalid Time Format!"
                                << "txtEditTime" << false << false << 1 << false;
    QTest::newRow("seconds out of range") << "12:30:99"
                                          << "2012/11/04"
                                          << "W4ZZ"
                                          << "CT"
                                          << "Invalid Time Format!"
                                          << "txtEditTime" << false << false << 1 << false;
    QTest::newRow("date 2012/13/45") << "01:30"
                                     << "2012/13/45"
                                     << "W4ZZ"
                                     << "CT"
                                     << "Invalid Date Format!"
                                     << "txtEditDate" << false << false << 1 << false;
    // W3ZZ is contact 4, on 20 m, and it still counts as a dupe of this contact on 40 m.
    QTest::newRow("call of a contact on another band") << "01:30:15"
                                                       << "2012/11/04"
                                                       << "W3ZZ"
                                                       << "CT"
                                                       << ""
                                                       << "" << true << false << 1 << false;
    // W2ZZ is logged as contacts 3 and 8, and one beep is counted for each match.
    QTest::newRow("call logged twice: two beeps") << "01:30:15"
                                                  << "2012/11/04"
                                                  << "W2ZZ"
                                                  << "CT"
                                                  << ""
                                                  << "" << true << false << 2 << false;
    // The dupe check compares calls as they are written, so "w3zz" matches no contact and is
    // stored.
    QTest::newRow("call differs in case only") << "01:30:15"
                                               << "2012/11/04"
                                               << "w3zz"
                                               << "CT"
                                               << ""
                                               << "" << false << false << 0 << true;
    QTest::newRow("section not in the table") << "01:30:15"
                                              << "2012/11/04"
                                              << "W4ZZ"
                                              << "XX"
                                              << ""
                                              << "" << false << true << 1 << false;
    // The section table is matched case by case, so "ct" is refused although "CT" is accepted.
    QTest::newRow("section in lower case") << "01:30:15"
                                           << "2012/11/04"
                                           << "W4ZZ"
                                           << "ct"
                                           << ""
                                           << "" << false << true << 1 << false;
    // Both problems are shown at one Done, one beep each, making two.
    QTest::newRow("dupe and bad section: both shown") << "01:30:15"
                                                      << "2012/11/04"
                                                      << "W3ZZ"
                                                      << "XX"
                                                      << ""
                                                      << "" << true << true << 2 << false;
    QTest::newRow("the last section of the table") << "01:30:15"
                                                   << "2012/11/04"
                                                   << "W4ZZ"
                                                   << "GTA"
                                                   << ""
                                                   << "" << false << false << 0 << true;
    QTest::newRow("another valid section") << "01:30:15"
                                           << "2012/11/04"
                                           << "K1ABC"
                                           << "WCF"
                                           << ""
                                           << "" << false << false << 0 << true;
}

void TestEditContact::doneChecks()
{
    QFETCH(QString, time);
    QFETCH(QString, date);
    QFETCH(QString, call);
    QFETCH(QString, section);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(bool, dupe);
    QFETCH(bool, invalid);
    QFETCH(int, beeps);
    QFETCH(bool, saved);
    openDialog(5);
    const LogRecord before = contactLog().row(5);
    // Set directly: the filters would change "w3zz" and "ct".
    field("txtEditTime")->setText(time);
    field("txtEditDate")->setText(date);
    field("txtEditCall")->setText(call);
    field("txtEditSec")->setText(section);

    // Done is pressed by click, not Enter, so the focus is still on whatever field held it; any
    // focus change comes from the checks.
    static_cast<QPushButton*>(widget("cmdDone"))->click();

    if (message.isEmpty()) {
        // Dupe and section problems beep and show a label but raise no message box.
        QCOMPARE(fx->prompts.records.size(), 0);
    } else {
        QCOMPARE(fx->prompts.records.size(), 1);
        QCOMPARE(fx->prompts.records[0].title, message);
        QCOMPARE(fx->prompts.records[0].text,
            message.startsWith("Invalid Time") ? QString("You have entered an invalid time format!")
                                               : QString("You have entered an invalid date format!"));
        // After a bad date or time the focus goes back to that field.
        QCOMPARE(QApplication::focusWidget(), field(focus.toLatin1()));
    }
    QCOMPARE(fx->prompts.beeps, beeps);
    QCOMPARE(widget("Label1")->isVisible(), dupe);
    QCOMPARE(widget("cmdDeleteDupe")->isVisible(), dupe);
    QCOMPARE(widget("Label2")->isVisible(), invalid);
    // A refused Done leaves the dialog open with the Closed outcome, while a stored one hides it
    // with Saved.
    QCOMPARE(dlg->isVisible(), !saved);
    QCOMPARE(dlg->outcome(), saved ? frmEditCon::Outcome::Saved : frmEditCon::Outcome::Closed);
    const LogRecord& after = contactLog().row(5);
    QCOMPARE(after.LogCall, saved ? call : before.LogCall);
    QCOMPARE(after.LogSec, saved ? section : before.LogSec);
    // Done here never changes the frequency, since the band field was left as it was.
    QCOMPARE(after.LogFreq, before.LogFreq);
    // Contact 4, the one a dupe call points at, is never touched.
    QCOMPARE(contactLog().row(4).LogCall, QString("W3ZZ"));
    QCOMPARE(fx->readFile("log.txt"), log); // the dialog never writes the file
}

void TestEditContact::storesTheLogForms_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("storedDate");
    QTest::addColumn<QString>("storedTime");
    // A month-first date is turned year first, with two-digit parts, "11/8/2026" becoming
    // "2026/11/08".
    QTest::newRow("month first") << "11/8/2026"
                                 << "14:05:33"
                                 << "2026/11/08"
                                 << "14:05:33";
    QTest::newRow("year first, short parts") << "2026/1/8"
                                             << "9:5:3"
                                             << "2026/01/08"
                                             << "09:05:03";
    // A time without seconds is not given ":00".
    QTest::newRow("time without seconds stays so") << "2026/11/08"
                                                   << "14:05"
                                                   << "2026/11/08"
                                                   << "14:05";
    QTest::newRow("one-digit hour") << "11/08/2026"
                                    << "9:05"
                                    << "2026/11/08"
                                    << "09:05";
}

void TestEditContact::storesTheLogForms()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, storedDate);
    QFETCH(QString, storedTime);
    openDialog(5);
    retype("txtEditDate", date);
    retype("txtEditTime", time);
    // After retype the focus is in the time field, and Enter there acts as Done.
    QTest::keyClick(dlg->windowHandle(), Qt::Key_Return);
    QVERIFY(!dlg->isVisible());
    QCOMPARE(contactLog().row(5).LogDate, storedDate);
    QCOMPARE(contactLog().row(5).LogTime, storedTime);
    QCOMPARE(fx->prompts.records.size(), 0);
}

void TestEditContact::emptySerialAndEnterInAField()
{
    openDialog(5);
    // The sent serial is emptied through the keyboard, so Backspace passes its digits-only filter.
    retype("txtEditNumSent", "");
    QCOMPARE(field("txtEditNumSent")->text(), QString());
    // Enter in the serial field is Done, and is not typed.
    QTest::keyClick(dlg->windowHandle(), Qt::Key_Return);
    QVERIFY(!dlg->isVisible());
    QCOMPARE(dlg->outcome(), frmEditCon::Outcome::Saved);
    // An empty sent serial is stored as "0".
    QCOMPARE(contactLog().row(5).LogNumSent, QString("0"));
}

void TestEditContact::leavingDateOrTimeChecksIt()
{
    openDialog(5);
    retype("txtEditDate", "2026/13/45");
    // Leaving the date field by Tab checks the date at once. The focus stays on it and a box is
    // shown.
    QTest::keyClick(dlg->windowHandle(), Qt::Key_Tab);
    QCOMPARE(fx->prompts.records.size(), 1);
    QCOMPARE(fx->prompts.records[0].title, QString("Invalid Date Format!"));
    QCOMPARE(QApplication::focusWidget(), field("txtEditDate"));

    retype("txtEditDate", "2026/11/08");
    QTest::keyClick(dlg->windowHandle(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), field("txtEditTime"));
    retype("txtEditTime", "24:00");
    // Leaving backwards with Shift+Tab checks the time too.
    QTest::keyClick(dlg->windowHandle(), Qt::Key_Backtab);
    QCOMPARE(fx->prompts.records.size(), 2);
    QCOMPARE(fx->prompts.records[1].title, QString("Invalid Time Format!"));
    QCOMPARE(QApplication::focusWidget(), field("txtEditTime"));
    // One beep for each of the two refusals.
    QCOMPARE(fx->prompts.beeps, 2);
    // Neither check on leaving a field closes the dialog.
    QVERIFY(dlg->isVisible());
}

void TestEditContact::editFromTheMainWindow()
{
    auto* cmdEdit = form->control<QPushButton>("cmdEdit");
    selectRec(5);
    // The Edit button shows once a row of the list is selected.
    QVERIFY(cmdEdit->isVisible());

    // The call of Rec# 2, then back to its own call.
    bool checked = false;
    whileDialogOpen([&] {
        QCOMPARE(dlg->EditRow, 5);
        // W1ZZ is contact 2, so Done marks a dupe, beeps once and stays open, and the file is not
        // written while the dialog is up.
        retype("txtEditCall", "W1ZZ");
        QTest::keyClick(dlg->windowHandle(), Qt::Key_Return);
        QVERIFY(widget("Label1")->isVisible());
        QVERIFY(widget("cmdDeleteDupe")->isVisible());
        QCOMPARE(fx->prompts.beeps, 1);
        QVERIFY(dlg->isVisible());
        QCOMPARE(fx->readFile("log.txt"), log);
        retype("txtEditCall", "W4ZZ");
        QTest::keyClick(dlg->windowHandle(), Qt::Key_Return);
        QVERIFY(!dlg->isVisible());
        checked = true;
    });
    QTest::mouseClick(cmdEdit, Qt::LeftButton);
    QVERIFY(checked);
    // Restoring W4ZZ and pressing Done leads the main window to rewrite the log after the dialog
    // closes, with the same bytes.
    QCOMPARE(fx->readFile("log.txt"), log);
    // After the edit the Edit button is hidden and the focus returns to the main window's txtNum
    // entry field.
    QVERIFY(cmdEdit->isHidden());
    QCOMPARE(form->focusWidget(), form->control<QLineEdit>("txtNum"));

    // A date typed month first is stored in the log's form.
    checked = false;
    whileDialogOpen([&] {
        retype("txtEditDate", "11/8/2026");
        QTest::keyClick(dlg->windowHandle(), Qt::Key_Return);
        QVERIFY(!dlg->isVisible());
        checked = true;
    });
    // Each edit needs the row selected again, because Edit is hidden after the previous one.
    selectRec(5);
    QTest::mouseClick(cmdEdit, Qt::LeftButton);
    QVERIFY(checked);
    QByteArray expected = log;
    // The date is replaced only inside a copy of contact 5's line, so the same date in the other
    // records is left alone.
    expected.replace(lineOf(log, 5), QByteArray(lineOf(log, 5)).replace("2012/11/04", "2026/11/08"));
    QCOMPARE(fx->readFile("log.txt"), expected);
    QCOMPARE(contactLog().row(5).LogDate, QString("2026/11/08"));

    // Closed without Done: nothing changes, the file is written the same.
    whileDialogOpen([&] { retype("txtEditCall", "K9NEW"); });
    selectRec(5);
    QTest::mouseClick(cmdEdit, Qt::LeftButton);
    // The window still rewrites the file after a cancel, and it matches the one written after the
    // previous edit.
    QCOMPARE(fx->readFile("log.txt"), expected);
}

void TestEditContact::keysTypedBehindDoneReachTheEntryRow_data()
{
    // Typed hard on Done while the program was busy, and the rest typed once
    // it has taken the close in: the exchange goes on where the first keys
    // left it.
    QTest::addColumn<QString>("behind");
    QTest::addColumn<QString>("after");
    // "81bk1abc41ri" is serial 81, prefix B, call K1ABC, check 41 and section RI. The rows only
    // move the point at which typing splits between before and after the dialog closed.
    QTest::newRow("the whole exchange behind") << "81bk1abc41ri"
                                               << "";
    QTest::newRow("its start behind, the rest after") << "81bk1abc"
                                                      << "41ri";
    QTest::newRow("the serial behind, the rest after") << "81"
                                                       << "bk1abc41ri";
}

void TestEditContact::keysTypedBehindDoneReachTheEntryRow()
{
    QFETCH(QString, behind);
    QFETCH(QString, after);
    // Done by Enter, and keys typed hard on it while the program was busy:
    // they wait with the Enter, addressed to the dialog, which has gone
    // when they are taken.
    selectRec(5);
    bool closed = false;
    whileDialogOpen([&] {
        // The Enter and the keys after it are queued together, so the keys after the Enter arrive
        // once the dialog they were sent to has closed.
        testing::typeAhead(dlg->windowHandle(), "{Enter}" + behind);
        closed = !dlg->isVisible();
    });
    QTest::mouseClick(form->control<QPushButton>("cmdEdit"), Qt::LeftButton);
    QVERIFY(closed);
    // The Enter stored contact 5 unchanged, and the keys typed after it logged nothing yet.
    QCOMPARE(fx->readFile("log.txt"), log);
    // The rest of the exchange and an Enter go to the main window, which logs the contact made
    // from all the keys.
    testing::typeKeys(form->windowHandle(), after + "{Enter}");
    QCOMPARE(contactLog().QSOCount, 11);
    const LogRecord& r = contactLog().row(11);
    // The main window's filters raise "b", "k1abc" and "ri" to capitals as the keys arrive.
    QCOMPARE((QStringList {r.LogNumRec, r.LogPre, r.LogCall, r.LogCk, r.LogSec}),
        (QStringList {"81", "B", "K1ABC", "41", "RI"}));
}

void TestEditContact::deleteDupeDeletesTheEditedContact_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes") << true;
    QTest::newRow("No") << false;
}

void TestEditContact::deleteDupeDeletesTheEditedContact()
{
    QFETCH(bool, yes);
    // The answer to "Are you sure?" is queued before the dialog opens, because the box comes up
    // inside its modal run.
    fx->prompts.messageAnswers << (yes ? platform::MsgResult::Yes : platform::MsgResult::No);
    whileDialogOpen([&] {
        retype("txtEditCall", "W1ZZ");
        retype("txtEditCk", "99");
        QTest::keyClick(dlg->windowHandle(), Qt::Key_Return);
        // Done with the dupe call W1ZZ shows Delete Dupe, and clicking it asks once and then
        // closes the dialog.
        static_cast<QPushButton*>(widget("cmdDeleteDupe"))->click();
        QVERIFY(!dlg->isVisible());
    });
    // The modal run starts inside this call, and whileDialogOpen's timer fires within it.
    form->logMaintenance().editContact(5);

    QCOMPARE(fx->prompts.records.size(), 1);
    QCOMPARE(fx->prompts.records[0].title, QString("Are you sure?"));
    QByteArray expected = log;
    if (yes)
        expected.replace(lineOf(log, 5), QByteArray());
    // With No the file keeps the old call and check, so the edits typed before the delete are not
    // stored either.
    QCOMPARE(fx->readFile("log.txt"), expected);
    QCOMPARE(contactLog().QSOCount, yes ? 9 : 10);
    // Contact 2 stays in place either way, since the deleted contact comes after it.
    QCOMPARE(contactLog().row(2).LogCall, QString("W1ZZ"));
}

void TestEditContact::newBandDropsAFrequencyOfAnother_data()
{
    QTest::addColumn<QString>("band"); // as logged
    QTest::addColumn<QString>("freq");
    QTest::addColumn<QString>("edited"); // the field retyped
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("newBand");
    QTest::addColumn<QString>("newFreq");
    // The rig stayed on 20 m while the contact went on 40 m: a record that
    // kept 14.040 would name two bands, as would its ADIF record.
    QTest::newRow("frequency of the band left: dropped") << "20"
                                                         << "14.040"
                                                         << "txtEditBnd"
                                                         << "40"
                                                         << "40"
                                                         << "";
    // 14.350 is taken as still on 20 m, so it is dropped when the band moves to 40.
    QTest::newRow("top edge of the band left: dropped") << "20"
                                                        << "14.350"
                                                        << "txtEditBnd"
                                                        << "40"
                                                        << "40"
                                                        << "";
    QTest::newRow("frequency of a third band: dropped") << "20"
                                                        << "21.025"
                                                        << "txtEditBnd"
                                                        << "160"
                                                        << "160"
                                                        << "";
    QTest::newRow("frequency in the new band: kept") << "20"
                                                     << "7.040"
                                                     << "txtEditBnd"
                                                     << "40"
                                                     << "40"
                                                     << "7.040";
    // 10.120 lies in none of the six bands, so no band contradicts it and it is kept.
    QTest::newRow("frequency outside all six: kept") << "20"
                                                     << "10.120"
                                                     << "txtEditBnd"
                                                     << "40"
                                                     << "40"
                                                     << "10.120";
    QTest::newRow("band unchanged, another field edited: kept") << "20"
                                                                << "14.040"
                                                                << "txtEditCk"
                                                                << "72"
                                                                << "20"
                                                                << "14.040";
    // A record that already names two bands (an older log, one mended by
    // hand) is not judged again by an edit of another field.
    QTest::newRow("band unchanged, frequency of another band: kept") << "40"
                                                                     << "14.040"
                                                                     << "txtEditCk"
                                                                     << "72"
                                                                     << "40"
                                                                     << "14.040";
}

void TestEditContact::newBandDropsAFrequencyOfAnother()
{
    QFETCH(QString, band);
    QFETCH(QString, freq);
    QFETCH(QString, edited);
    QFETCH(QString, typed);
    QFETCH(QString, newBand);
    QFETCH(QString, newFreq);
    // The changed log is both written and kept as `log`, then reloaded so that the record in
    // memory carries the frequency.
    log = withBandAndFreq(log, 5, band, freq);
    fx->writeFile("log.txt", log);
    form->mnuopen2();
    QCOMPARE(contactLog().row(5).LogFreq, freq);

    QVERIFY(editThroughTheWindow(5, [&] {
        retype(edited.toLatin1(), typed);
        QTest::keyClick(dlg->windowHandle(), Qt::Key_Return);
        QVERIFY(!dlg->isVisible());
    }));

    // The expected file is built from a new testLog(), not from `log`, which already holds the old
    // band and frequency.
    QByteArray expected = withBandAndFreq(testLog(), 5, newBand, newFreq);
    if (edited == "txtEditCk") {
        const QByteArray line = lineOf(expected, 5);
        // Contact 5's check is "85" in the log, so an edit of txtEditCk to 72 changes only that
        // field.
        expected.replace(line, QByteArray(line).replace("\"85\"", "\"72\""));
    }
    // Comparing the one record first gives a narrower message when only that line differs.
    QCOMPARE(lineOf(fx->readFile("log.txt"), 5), lineOf(expected, 5));
    QCOMPARE(fx->readFile("log.txt"), expected);

    // Answers for the export's two input prompts and its file prompt are queued before the export
    // is chosen.
    fx->prompts.inputAnswers << "100"
                             << "x";
    fx->prompts.fileAnswers << fx->path("edited.adi");
    choose("expADIF");
    const testing::AdifDocument adif = testing::readAdif(fx->readFile("edited.adi"));
    QVERIFY2(adif.error.isEmpty(), qPrintable(adif.error));
    QCOMPARE(adif.records.size(), 10);
    // The fifth ADIF record is contact 5, W4ZZ.
    const auto& w4zz = adif.records[4];
    QCOMPARE(w4zz.value("CALL"), QByteArray("W4ZZ"));
    // ADIF gives the band in metres, so "40" is written as "40M".
    QCOMPARE(w4zz.value("BAND"), newBand.toLatin1() + "M");
    // A dropped frequency leaves out the FREQ field instead of writing it empty.
    QCOMPARE(w4zz.contains("FREQ"), !newFreq.isEmpty());
    QCOMPARE(w4zz.value("FREQ"), newFreq.toLatin1());
}

void TestEditContact::bandOutsideTheContestRefused_data()
{
    // Each would leave the Cabrillo line of the contact without a frequency.
    QTest::addColumn<QString>("band");
    QTest::newRow("letters") << "ABC";
    QTest::newRow("a band the contest does not use") << "17";
    QTest::newRow("empty") << "";
    // Neither blanks, a leading zero nor an "M" is trimmed away; the band must match a band of the
    // contest exactly.
    QTest::newRow("metres written out") << "40M";
    QTest::newRow("a leading zero") << "040";
    QTest::newRow("a trailing blank") << "40 ";
    QTest::newRow("a leading blank") << " 40";
}

void TestEditContact::bandOutsideTheContestRefused()
{
    QFETCH(QString, band);
    QVERIFY(editThroughTheWindow(5, [&] {
        retype("txtEditBnd", band);
        // The band's filter lets these texts through unchanged, so only Done's check refuses them.
        QCOMPARE(field("txtEditBnd")->text(), band);
        QTest::keyClick(dlg->windowHandle(), Qt::Key_Return);
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->outcome(), frmEditCon::Outcome::Closed);
        auto* invalid = qobject_cast<QLabel*>(widget("lblEditBndInvalid"));
        QVERIFY(invalid);
        QVERIFY(invalid->isVisible());
        // The band has its own invalid label. Label2 is kept for the section.
        QCOMPARE(invalid->text(), QString("   Invalid!"));
        QVERIFY(widget("Label2")->isHidden()); // the section is a valid one
        QVERIFY(widget("Label1")->isHidden());
        // One beep and no message box; the record keeps 40 and the file is not written.
        QCOMPARE(fx->prompts.beeps, 1);
        QCOMPARE(contactLog().row(5).LogBand, QString("40"));
        QCOMPARE(fx->readFile("log.txt"), log);
    }));
    // The caller rewrites the log after the dialog closes: the same bytes.
    QCOMPARE(fx->readFile("log.txt"), log);
    QCOMPARE(contactLog().row(5).LogBand, QString("40"));
    QCOMPARE(fx->prompts.records.size(), 0);
}

void TestEditContact::warningsFollowTheLastDone_data()
{
    // A field refused at one Done, corrected before the next, while another
    // field holds the dialog open.
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QString>("bad");
    QTest::addColumn<QString>("good");
    QTest::addColumn<QString>("warning");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("otherBad");
    QTest::addColumn<QString>("otherWarning");
    QTest::newRow("section") << "txtEditSec"
                             << "XX"
                             << "CT"
                             << "Label2"
                             << "txtEditBnd"
                             << "ABC"
                             << "lblEditBndInvalid";
    QTest::newRow("band") << "txtEditBnd"
                          << "17"
                          << "40"
                          << "lblEditBndInvalid"
                          << "txtEditSec"
                          << "XX"
                          << "Label2";
    QTest::newRow("call of another contact") << "txtEditCall"
                                             << "W3ZZ"
                                             << "K1ABC"
                                             << "Label1"
                                             << "txtEditSec"
                                             << "XX"
                                             << "Label2";
}

void TestEditContact::warningsFollowTheLastDone()
{
    QFETCH(QString, refused);
    QFETCH(QString, bad);
    QFETCH(QString, good);
    QFETCH(QString, warning);
    QFETCH(QString, other);
    QFETCH(QString, otherBad);
    QFETCH(QString, otherWarning);
    // Only a dupe call brings up Delete Dupe with its label.
    const bool dupe = warning == "Label1";
    openDialog(5);
    auto* done = static_cast<QPushButton*>(widget("cmdDone"));

    field(refused.toLatin1())->setText(bad);
    done->click();
    // The first Done shows the warning for the refused field.
    QVERIFY(widget(warning.toLatin1())->isVisible());
    QCOMPARE(widget("cmdDeleteDupe")->isVisible(), dupe);

    field(refused.toLatin1())->setText(good);
    field(other.toLatin1())->setText(otherBad);
    done->click();
    QVERIFY(dlg->isVisible());
    // Each Done sets every warning afresh: the corrected field's warning goes, and the other
    // field's appears.
    QVERIFY(widget(warning.toLatin1())->isHidden());
    QVERIFY(widget(otherWarning.toLatin1())->isVisible());
    // Delete Dupe is hidden again once the call no longer matches another contact.
    QVERIFY(widget("cmdDeleteDupe")->isHidden());

    // "CT" and "40" are a valid section and band, so the third Done stores the contact.
    field(other.toLatin1())->setText(other == "txtEditSec" ? "CT" : "40");
    done->click();
    QVERIFY(!dlg->isVisible());
    QCOMPARE(dlg->outcome(), frmEditCon::Outcome::Saved);
    // The call is stored only in the row that changed it; in the other rows it stays W4ZZ.
    QCOMPARE(contactLog().row(5).LogCall, refused == "txtEditCall" ? good : QString("W4ZZ"));
}

// QTEST_MAIN makes the QApplication and runs each private slot, calling init before each test and
// cleanup after it.
QTEST_MAIN(TestEditContact)
#include "tst_edit_contact.moc"
