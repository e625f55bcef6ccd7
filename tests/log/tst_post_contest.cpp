// Entering contacts after the contest: the menu switch, the date and time
// fields' keys and focus, and what the logged contact carries.

#include "log/records.h"
#include "log/typed_date_time.h"
#include "mainwin/form1.h"
#include "support/key_typing.h"
#include "support/main_window_test.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace logbook;

// Qt Test runs each private slot as a test, calling init() before it and cleanup() after it, and
// feeds each _data slot's rows to the slot of the same name. Each test therefore starts from a
// fresh folder, an open log and the fixed clock set in init().
class TestPostContest : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void lateContactsCarryTheTypedDateAndTime();
    void lateContactsLeaveTheRatesOfTheLastHour();
    void refusedDateOrTimeLogsNothing_data();
    void refusedDateOrTimeLogsNothing();
    void acceptedForms_data();
    void acceptedForms();
    void keyFilters();
    void spaceLeadsIntoTheExchange_data();
    void spaceLeadsIntoTheExchange();
    void lateContactsTypedAsOneStream_data();
    void lateContactsTypedAsOneStream();
    void emptyDateFieldOffersTodaysLocalDate();
    void switchingOffUsesTheClockAndKeepsTheTexts();
    void typedTimesHereAndInTheEditDialog_data();
    void typedTimesHereAndInTheEditDialog();

private:
    // Each trigger() flips the item's checked state: the tests switch the mode on with one trigger
    // and off again with a second one.
    QAction* modeItem() { return form->menuItem(QStringLiteral("mnuPostContest")); }
    // Keys into `target`, or into whatever holds the focus.
    void type(QLineEdit* target, const QString& keys);
    using MainWindowTest::type;
    // The five values appear in the logged line in this order after the contact number
    // ("40","A",call,"85","CT"), so the expected log lines below can be written out in full.
    void fillExchange(const QString& call);
    // Returns the last record of "log.txt" with its line end, or an empty array when the file
    // holds no complete line.
    QByteArray lastLogLine() const;
};

void TestPostContest::init()
{
    // A new folder per test keeps "log.txt" empty, so each test's first contact is number 1.
    newFolder();
    QVERIFY(showWindow());
    form->mnuopen2();
    // UTC is a day ahead of the local date, so a clock stamp is told apart
    // from the local date the date field offers.
    stationInfo().UTCOffset = 5;
    // With the offset of 5 h, local 2012/11/03 20:30:15 is UTC 2012/11/04 01:30:15. A contact
    // stamped by the clock therefore shows the 4th, while the date field offers the 3rd.
    fx->clock.local = QDateTime(QDate(2012, 11, 3), QTime(20, 30, 15));
}

void TestPostContest::cleanup()
{
    closeAll();
}

void TestPostContest::type(QLineEdit* target, const QString& keys)
{
    // The focus is checked before typing, so a focus that did not move fails here and not later as
    // keys landing in the wrong field.
    target->setFocus();
    QCOMPARE(QApplication::focusWidget(), target);
    MainWindowTest::type(keys);
}

void TestPostContest::fillExchange(const QString& call)
{
    fillRow("40", "A", call, "85", "CT");
}

QByteArray TestPostContest::lastLogLine() const
{
    // The file ends with '\n', so split() leaves an empty last piece. For example, "a\r\nb\r\n"
    // splits into "a\r", "b\r" and "", so the last record is the second-to-last piece.
    const QList<QByteArray> lines = fx->readFile("log.txt").split('\n');
    // The '\n' removed by split() is put back, and the '\r' is still on the piece, so the result
    // can be compared with a whole record. With fewer than two pieces there is no complete line
    // and the result is empty.
    return lines.size() >= 2 ? lines[lines.size() - 2] + '\n' : QByteArray();
}

void TestPostContest::lateContactsCarryTheTypedDateAndTime()
{
    // Before the mode is switched on, the late-contact fields are hidden.
    QVERIFY(field("txtPostConTime")->isHidden());
    QVERIFY(!modeItem()->isChecked());
    modeItem()->trigger();
    QVERIFY(modeItem()->isChecked());
    for (auto name : {"lblPostConTime", "txtPostConTime", "lblPostConDate", "txtPostConDate"})
        QVERIFY2(form->control<QWidget>(name)->isVisible(), name);

    type(field("txtPostConTime"), "930");
    // The date field offers today's date selected, so typing replaces it.
    type(field("txtPostConDate"), "11/4/2012");
    QCOMPARE(field("txtPostConDate")->text(), QString("11/4/2012"));
    fillExchange("K1ABC");
    // Enter pressed in the date field logs the whole row, just as Enter in the time field does
    // further down.
    type(field("txtPostConDate"), "{Enter}");

    // The typed "11/4/2012" and "930" are logged in the stored forms yyyy/MM/dd and HH:mm. The
    // contact number 1 is first, and the five exchange values follow it.
    QCOMPARE(lastLogLine(),
        QByteArray("\"1\",\"40\",\"A\",\"K1ABC\",\"85\",\"CT\",\"2012/11/04\",\"09:30\",\"40\",\"\"\r\n"));
    // After logging, the date and time fields show the stored forms and keep them for the next
    // late contact. The exchange row is cleared.
    QCOMPARE(field("txtPostConDate")->text(), QString("2012/11/04"));
    QCOMPARE(field("txtPostConTime")->text(), QString("09:30"));
    QVERIFY(field("txtCall")->text().isEmpty());

    // The next late contact needs only its time; Enter in the time field logs.
    fillExchange("W2XYZ");
    // Only the time changes, so the second contact is logged with the date kept from the first
    // one.
    type(field("txtPostConTime"), "1430{Enter}");
    QCOMPARE(lastLogLine(),
        QByteArray("\"2\",\"40\",\"A\",\"W2XYZ\",\"85\",\"CT\",\"2012/11/04\",\"14:30\",\"40\",\"\"\r\n"));
    QCOMPARE(contactLog().QSOCount, 2);
    // row() counts from 1, so row(2) is the second contact.
    QCOMPARE(contactLog().row(2).LogTime, QString("14:30"));
}

void TestPostContest::lateContactsLeaveTheRatesOfTheLastHour()
{
    // A contact a minute for the last 45 minutes; UTC is now 2012/11/04 01:30:15.
    const qint64 now
        = testing::contestStart().secsTo(QDateTime(QDate(2012, 11, 4), QTime(1, 30, 15), Qt::UTC));
    QList<qint64> seconds;
    // Contact ages run from 45 minutes down to 1 minute, oldest first, so the log is in time
    // order.
    for (int minutes = 45; minutes >= 1; --minutes)
        seconds << now - 60 * minutes;
    fx->writeFile("log.txt", testing::makeTimedLog(seconds));
    form->mnuopen2();
    // All 45 contacts are less than an hour old.
    QCOMPARE(label("lblAQSO60")->text(), QString("45"));
    // The 20-minute label shows an hourly rate. Contacts 1 to 19 minutes old make 19 contacts,
    // because one exactly 20 minutes old is not counted, and 19 × 3 = 57.
    QCOMPARE(label("lblAQSO20")->text(), QString("57"));

    // Two contacts of two days ago, entered now, come last in the log.
    modeItem()->trigger();
    type(field("txtPostConTime"), "930");
    type(field("txtPostConDate"), "11/2/2012");
    fillExchange("K1ABC");
    type(field("txtPostConDate"), "{Enter}");
    fillExchange("W2XYZ");
    type(field("txtPostConTime"), "1430{Enter}");
    // 45 timed contacts plus 2 late ones make 47.
    QCOMPARE(contactLog().QSOCount, 47);
    // The second late contact kept the date typed for the first one.
    QCOMPARE(contactLog().row(47).LogDate, QString("2012/11/02"));
    // Both late contacts are two days old, so they fall outside both windows and the rates stay at
    // 45 and 57.
    QCOMPARE(label("lblAQSO60")->text(), QString("45"));
    QCOMPARE(label("lblAQSO20")->text(), QString("57"));
}

void TestPostContest::refusedDateOrTimeLogsNothing_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("dateAfter");
    QTest::addColumn<QString>("timeAfter");
    // The hour and minute are out of range. The time text still gets its colon, and the date is
    // stored as 2012/11/04, so the date is checked and rewritten before the time is refused.
    QTest::newRow("hour 25, minute 61") << "11/4/2012"
                                        << "2561"
                                        << "Invalid time format!"
                                        << "2012/11/04"
                                        << "25:61";
    // An empty time is refused even when the date is good.
    QTest::newRow("empty time") << "2012/11/4"
                                << ""
                                << "Invalid time format!"
                                << "2012/11/04"
                                << "";
    QTest::newRow("colon without minutes") << "2012/11/4"
                                           << "12:"
                                           << "Invalid time format!"
                                           << "2012/11/04"
                                           << "12:";
    // The time is not looked at once the date fails.
    QTest::newRow("month 13, day 45") << "2024/13/45"
                                      << "930"
                                      << "Invalid date format!"
                                      << "2024/13/45"
                                      << "930";
    QTest::newRow("date never filled") << ""
                                       << "930"
                                       << "Invalid date format!"
                                       << ""
                                       << "930";
    // 2013 is not a leap year, so 29 February does not exist.
    QTest::newRow("no leap day in 2013") << "2/29/2013"
                                         << "930"
                                         << "Invalid date format!"
                                         << "2/29/2013"
                                         << "930";
    // A year must have four digits. "12" is refused rather than read as 2012.
    QTest::newRow("two-digit year") << "11/4/12"
                                    << "930"
                                    << "Invalid date format!"
                                    << "11/4/12"
                                    << "930";
}

void TestPostContest::refusedDateOrTimeLogsNothing()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, message);
    QFETCH(QString, dateAfter);
    QFETCH(QString, timeAfter);
    modeItem()->trigger();
    // setText() does not go through the key filters, so the fields can hold texts that typing
    // would never produce.
    field("txtPostConDate")->setText(date);
    field("txtPostConTime")->setText(time);
    fillExchange("K1ABC");
    // The file is read before Enter so that the comparison shows nothing was appended.
    const QByteArray before = fx->readFile("log.txt");

    type(field("txtPostConTime"), "{Enter}");

    QCOMPARE(form->control<QLabel>("lblDialog")->text(), message);
    // A refusal gives exactly one beep, as well as the message in lblDialog.
    QCOMPARE(fx->prompts.beeps, 1);
    QCOMPARE(fx->readFile("log.txt"), before);
    // The in-memory log stays empty as well as the file.
    QCOMPARE(contactLog().QSOCount, 0);
    QCOMPARE(field("txtCall")->text(), QString("K1ABC")); // the row stays for a correction
    // A refused date is left as typed, as the "month 13" and "two-digit year" rows show. A good
    // date before a refused time is already rewritten.
    QCOMPARE(field("txtPostConDate")->text(), dateAfter);
    QCOMPARE(field("txtPostConTime")->text(), timeAfter);
}

void TestPostContest::acceptedForms_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("loggedDate");
    QTest::addColumn<QString>("loggedTime");
    QTest::newRow("year first, as stored") << "2024/11/19"
                                           << "14:30"
                                           << "2024/11/19"
                                           << "14:30";
    // A month-first date is rewritten year first with two-digit month and day, and four digits
    // without a colon read as HH then mm.
    QTest::newRow("month first, one digit each") << "1/2/2013"
                                                 << "0930"
                                                 << "2013/01/02"
                                                 << "09:30";
    QTest::newRow("leap day, one-digit hour") << "2012/2/29"
                                              << "9:05"
                                              << "2012/02/29"
                                              << "09:05";
    // Three digits read as H then mm, so "000" is hour 0, minute 00.
    QTest::newRow("midnight as three digits") << "12/31/2012"
                                              << "000"
                                              << "2012/12/31"
                                              << "00:00";
    QTest::newRow("last minute of the day") << "2012/12/31"
                                            << "2359"
                                            << "2012/12/31"
                                            << "23:59";
}

void TestPostContest::acceptedForms()
{
    QFETCH(QString, date);
    QFETCH(QString, time);
    QFETCH(QString, loggedDate);
    QFETCH(QString, loggedTime);
    modeItem()->trigger();
    field("txtPostConDate")->setText(date);
    field("txtPostConTime")->setText(time);
    fillExchange("K1ABC");
    // Enter in the section field also logs a late contact.
    type(field("txtSec"), "{Enter}");
    QCOMPARE(contactLog().QSOCount, 1);
    QCOMPARE(contactLog().row(1).LogDate, loggedDate);
    QCOMPARE(contactLog().row(1).LogTime, loggedTime);
}

void TestPostContest::keyFilters()
{
    modeItem()->trigger();
    // Letters, blanks and the other field's separator are refused.
    type(field("txtPostConTime"), "1a/4{BS}3:0Z");
    // The keys go like this: "1" is kept, "a" and "/" are refused, "4" gives "14", Backspace gives
    // "1", then "3", ":" and "0" give "13:0", and "Z" is refused.
    QCOMPARE(field("txtPostConTime")->text(), QString("13:0"));
    // The offered date is selected, so the first key replaces it.
    type(field("txtPostConDate"), "2012q/:1/4");
    // "2012" is kept, "q" is refused, "/" is kept, ":" (the time field's separator) is refused,
    // and "1/4" follows.
    QCOMPARE(field("txtPostConDate")->text(), QString("2012/1/4"));
}

void TestPostContest::spaceLeadsIntoTheExchange_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("beginField");
    // The exchange begins in txtNum when numopt is chosen and in txtCall for both call options.
    QTest::newRow("# first") << "numopt"
                             << "txtNum";
    QTest::newRow("call first") << "callopt"
                                << "txtCall";
    QTest::newRow("call twice") << "mnuCallTwice"
                                << "txtCall";
}

void TestPostContest::spaceLeadsIntoTheExchange()
{
    QFETCH(QString, option);
    QFETCH(QString, beginField);
    // The option is chosen before the mode is switched on, so the field that Space leads into
    // follows the chosen order.
    choose(option);
    modeItem()->trigger();

    // Time, date, then the exchange: a Space moves on, is never typed, and
    // never lands on a button.
    type(field("txtPostConTime"), "1430 ");
    QCOMPARE(focused(), QString("txtPostConDate"));
    // No target is given here, so the keys go to the date field that the first Space focused.
    type("12/12/2026 ");
    QCOMPARE(focused(), beginField);
    // The texts are left as typed, not rewritten, because nothing was logged.
    QCOMPARE(field("txtPostConTime")->text(), QString("1430"));
    QCOMPARE(field("txtPostConDate")->text(), QString("12/12/2026"));
    // No Space reached any exchange field as a character.
    for (const QString& f : rowFields())
        QVERIFY2(field(f)->text().isEmpty(), qPrintable(f));
    QCOMPARE(contactLog().QSOCount, 0);
}

void TestPostContest::lateContactsTypedAsOneStream_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("secondDate");
    QTest::addColumn<bool>("typedAhead");
    // After a contact the keys are back in the exchange's first field; the
    // second contact ends with its time (a Space after the section leads
    // there) and keeps the date unless a new one follows.
    QTest::newRow("# first") << "numopt"
                             << "1430 12/12/2026 21aw6aaa40sv"
                             << "22ak7bbb41az 1435"
                             << "2026/12/12" << false;
    // Spaces between the exchange fields give the same contact as the stream without them.
    QTest::newRow("# first, a Space after every field") << "numopt"
                                                        << "1430 12/12/2026 21 a w6aaa 40 sv"
                                                        << "22 a k7bbb 41 az 1435"
                                                        << "2026/12/12" << false;
    // The kept date is selected on the way in, so a new one replaces it.
    QTest::newRow("# first, a new date") << "numopt"
                                         << "1430 12/12/2026 21aw6aaa40sv"
                                         << "22ak7bbb41az 1435 1/2/2027"
                                         << "2027/01/02" << false;
    QTest::newRow("call first") << "callopt"
                                << "1430 12/12/2026 w6aaa21a40sv"
                                << "k7bbb22a41az 1435"
                                << "2026/12/12" << false;
    QTest::newRow("call twice") << "mnuCallTwice"
                                << "1430 12/12/2026 w6aaa21a40sv"
                                << "k7bbb22a41az 1435"
                                << "2026/12/12" << false;
    // Keys that wait while the program is busy reach the same fields.
    QTest::newRow("# first, typed ahead") << "numopt"
                                          << "1430 12/12/2026 21aw6aaa40sv"
                                          << "22ak7bbb41az 1435"
                                          << "2026/12/12" << true;
    QTest::newRow("# first, a new date typed ahead") << "numopt"
                                                     << "1430 12/12/2026 21aw6aaa40sv"
                                                     << "22ak7bbb41az 1435 1/2/2027"
                                                     << "2027/01/02" << true;
}

void TestPostContest::lateContactsTypedAsOneStream()
{
    QFETCH(QString, option);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, secondDate);
    QFETCH(bool, typedAhead);
    choose(option);
    modeItem()->trigger();
    // The same key text goes either through the normal typing helper or, for typed-ahead rows,
    // straight to the window handle while the program may still be busy.
    const auto keys = [&](const QString& k) {
        if (typedAhead)
            testing::typeAhead(form->windowHandle(), k);
        else
            type(k);
    };

    // Each stream begins with the time, so the focus must start in the time field.
    field("txtPostConTime")->setFocus();
    // Enter at the end of the first stream logs contact 1 with the typed date and time.
    keys(first + "{Enter}");
    QCOMPARE(lastLogLine(),
        QByteArray("\"1\",\"21\",\"A\",\"W6AAA\",\"40\",\"SV\",\"2026/12/12\",\"14:30\",\"40\",\"\"\r\n"));
    // After logging, the focus returns to the first exchange field of the chosen order, so the
    // second stream starts there.
    const QString beginField = option == "numopt" ? "txtNum" : "txtCall";
    QCOMPARE(focused(), beginField);
    keys(second + "{Enter}");
    // The second contact's date is either the one kept from the first contact or, in the rows that
    // type a new date, 1/2/2027 rewritten as 2027/01/02.
    QCOMPARE(lastLogLine(),
        "\"2\",\"22\",\"A\",\"K7BBB\",\"41\",\"AZ\",\"" + secondDate.toLatin1()
            + "\",\"14:35\",\"40\",\"\"\r\n");
    QCOMPARE(contactLog().QSOCount, 2);
    QCOMPARE(focused(), beginField);
}

void TestPostContest::emptyDateFieldOffersTodaysLocalDate()
{
    modeItem()->trigger();
    // The date field is left empty and is filled only when it takes the focus.
    field("txtPostConTime")->setText("930");
    fillExchange("K1ABC");
    // Tabbing through the empty date field and pressing Enter logs the
    // local date (not the UTC one, which is already the 4th).
    field("txtPostConTime")->setFocus();
    QTest::keyClick(form->windowHandle(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), field("txtPostConDate"));
    // Local time is 2012/11/03 20:30:15, while UTC is already the 4th. The offered text is the
    // local date.
    QCOMPARE(field("txtPostConDate")->text(), QString("2012/11/03"));
    // The whole offered date is selected, so a typed date replaces it instead of being added to
    // it.
    QCOMPARE(field("txtPostConDate")->selectedText(), QString("2012/11/03"));
    // Return in the date field logs with the offered date.
    QTest::keyClick(form->windowHandle(), Qt::Key_Return);
    QCOMPARE(contactLog().QSOCount, 1);
    QCOMPARE(contactLog().row(1).LogDate, QString("2012/11/03"));

    // A date already there is kept when the field is entered again.
    fx->clock.local = fx->clock.local.addDays(3);
    field("txtPostConTime")->setFocus();
    QTest::keyClick(form->windowHandle(), Qt::Key_Tab);
    QCOMPARE(field("txtPostConDate")->text(), QString("2012/11/03"));
}

void TestPostContest::switchingOffUsesTheClockAndKeepsTheTexts()
{
    modeItem()->trigger();
    field("txtPostConDate")->setText("2012/11/10");
    field("txtPostConTime")->setText("1200");
    fillExchange("K1ABC");
    // The late date and time are used, so the logged time is "12:00" in HH:mm form.
    type(field("txtSec"), "{Enter}");
    QCOMPARE(contactLog().row(1).LogTime, QString("12:00"));

    modeItem()->trigger();
    QVERIFY(!modeItem()->isChecked());
    // Switching the mode off hides all four late-contact controls.
    for (auto name : {"lblPostConTime", "txtPostConTime", "lblPostConDate", "txtPostConDate"})
        QVERIFY2(form->control<QWidget>(name)->isHidden(), name);
    fillExchange("W2XYZ");
    type(field("txtSec"), "{Enter}");
    QCOMPARE(contactLog().QSOCount, 2);
    // With the mode off, the clock stamps the contact: local 20:30:15 plus 5 h is UTC 01:30:15 on
    // the 4th, logged with seconds.
    QCOMPARE(contactLog().row(2).LogDate, QString("2012/11/04"));
    QCOMPARE(contactLog().row(2).LogTime, QString("01:30:15"));

    modeItem()->trigger();
    QVERIFY(modeItem()->isChecked());
    // Switching the mode back on shows the texts left from the last late contact, already in their
    // stored forms.
    QCOMPARE(field("txtPostConDate")->text(), QString("2012/11/10"));
    QCOMPARE(field("txtPostConTime")->text(), QString("12:00"));
}

void TestPostContest::typedTimesHereAndInTheEditDialog_data()
{
    // "-": refused. One reader decides what is a time; the two places differ
    // only in the colon put into digits and in keeping the seconds.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("lateContact");
    QTest::addColumn<QString>("edited");
    QTest::newRow("four digits: a time here only") << "1430"
                                                   << "14:30"
                                                   << "-";
    QTest::newRow("three digits") << "930"
                                  << "09:30"
                                  << "-";
    QTest::newRow("hours and minutes") << "14:05"
                                       << "14:05"
                                       << "14:05";
    QTest::newRow("one digit each") << "9:5"
                                    << "09:05"
                                    << "09:05";
    QTest::newRow("seconds: dropped here, kept there") << "14:05:33"
                                                       << "14:05"
                                                       << "14:05:33";
    QTest::newRow("blanks around") << " 7:30 "
                                   << "07:30"
                                   << "07:30";
    QTest::newRow("seconds out of range") << "12:30:99"
                                          << "-"
                                          << "-";
    QTest::newRow("minutes out of range") << "12:60"
                                          << "-"
                                          << "-";
    QTest::newRow("hour 24") << "24:00"
                             << "-"
                             << "-";
    QTest::newRow("digits that are no time") << "2561"
                                             << "-"
                                             << "-";
    QTest::newRow("five digits") << "12345"
                                 << "-"
                                 << "-";
    QTest::newRow("colon without minutes") << "12:"
                                           << "-"
                                           << "-";
    QTest::newRow("empty") << ""
                           << "-"
                           << "-";
}

void TestPostContest::typedTimesHereAndInTheEditDialog()
{
    QFETCH(QString, typed);
    QFETCH(QString, lateContact);
    QFETCH(QString, edited);
    // A refused time comes back as an empty optional, which value_or turns into "-". For example,
    // "930" gives 09:30 here, but the edit dialog refuses it because it has no colon.
    QCOMPARE(postContestTimeText(typed).value_or("-"), lateContact);
    QCOMPARE(editedTimeText(typed).value_or("-"), edited);
}

QTEST_MAIN(TestPostContest)
#include "tst_post_contest.moc"
