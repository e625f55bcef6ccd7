// Refusing a duplicate, the hold after it and the partial-call list, driven
// by keys typed into the real main window.

#include "log/dupe_check.h"
#include "log/log_file.h"
#include "log/records.h"
#include "mainwin/child_windows.h"
#include "mainwin/form1.h"
#include "platform/events.h"
#include "platform/forms.h"
#include "support/main_window_test.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace logbook;

namespace {

// Background colours the tests compare the labels against: red while the duplicate message is on
// show, teal for the ordinary message line and a shown partial-call list.
const QColor kTeal(0, 192, 192);
const QColor kRed(255, 0, 0);
// The message for row 12 of elevenThenK1abc, built from that row's fields: call K1ABC, section CT,
// date 2012/11/04 shown as 11/04, time 21:03:17, band 40, record 12 and serial received 45.
const QString kDuplicate = "Duplicate K1ABC CT 11/04 21:03:17 ON 40  Rec#  12  Serial Rcvd: 45";

// Every field but the call and band is fixed, and the second serial is 100 more than the first.
// For contact(1, "K1ABC") the duplicate message reads "Rec#  1  Serial Rcvd: 101", with section
// EMA and time 20:00:00.
LogRecord contact(int serial, const QString& call, const QString& band = "40")
{
    return {QString::number(serial), QString::number(100 + serial), "A", call, "85", "EMA", "2012/11/04",
        "20:00:00", band, ""};
}

// Eleven other calls, then K1ABC logged as contact 12 on 40 m.
std::vector<LogRecord> elevenThenK1abc()
{
    std::vector<LogRecord> rows;
    for (int i = 1; i <= 11; ++i)
        rows.push_back(contact(i, QString("W%1ZZ").arg(i)));
    // Unlike the contact() rows, this one has its own serial received, precedence, check, section,
    // time and a last field. A message naming these values can only have come from this row.
    rows.push_back({"12", "45", "B", "K1ABC", "61", "CT", "2012/11/04", "21:03:17", "40", "7.025"});
    return rows;
}

// The texts the message line was painted with on red.
class PaintWatch : public QObject {
public:
    // The filter is installed in the constructor, so only paints made after the watch is created
    // are recorded.
    explicit PaintWatch(QLabel* l)
        : line(l)
    {
        l->installEventFilter(this);
    }
    QLabel* line;
    QStringList redTexts;

protected:
    // Records the text at each paint made while the background is red, possibly more than once, so
    // tests check with contains. Returning false lets the paint go ahead.
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The colour is read at paint time, so text shown on red and later replaced or repainted
        // on teal is still caught here, even when the label's final text differs.
        if (event->type() == QEvent::Paint && platform::backColor(line) == kRed)
            redTexts << line->text();
        return false;
    }
};

// The partial-call list and the duplicate rows as a scan of every row, oldest
// first, finds them.
QString scannedList(const ContactLog& log, const QString& typed)
{
    QString list;
    for (int i = 1; i <= log.QSOCount; ++i) {
        if (log.row(i).LogCall.startsWith(typed)) {
            list = log.row(i).LogCall + ' ' + list;
            // The size is checked after a call is added, so the list can pass 125 by one entry.
            // Matches in later rows are dropped, which keeps the oldest ones.
            if (list.size() > 125)
                break;
        }
    }
    return list;
}

// Row numbers holding exactly the call, in rising order. The comparison is case-sensitive and
// takes no prefixes, so an empty call finds only rows whose call is empty.
std::vector<int> scannedRows(const ContactLog& log, const QString& call)
{
    std::vector<int> rows;
    for (int i = 1; i <= log.QSOCount; ++i) {
        if (log.row(i).LogCall == call)
            rows.push_back(i);
    }
    return rows;
}

// The text of a log file holding the rows in order, each one formatted by formatLogRecord.
QByteArray logOf(const std::vector<LogRecord>& rows)
{
    QByteArray out;
    for (const LogRecord& r : rows)
        out += formatLogRecord(r);
    return out;
}

} // namespace

// init gives each test a new folder and a shown main window. cleanup removes any DoEvents hook and
// closes everything.
class TestDupeCheck : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void partialListKeepsOldestMatchesNewestFirst();
    void lookupsMatchAScanOfEveryRow_data();
    void lookupsMatchAScanOfEveryRow();
    void duplicateIsRefused_data();
    void duplicateIsRefused();
    void duplicateFoundByTheCarriedDigit_data();
    void duplicateFoundByTheCarriedDigit();
    void duplicateTypedInOneStreamEndsOnItsReason_data();
    void duplicateTypedInOneStreamEndsOnItsReason();
    void onlyTheExactCallIsADuplicate_data();
    void onlyTheExactCallIsADuplicate();
    void holdEndsThreeSecondsAfterTheDuplicate_data();
    void holdEndsThreeSecondsAfterTheDuplicate();
    void waitForDupePromptIsBounded_data();
    void waitForDupePromptIsBounded();
    void partialCallsFollowTheTyping_data();
    void partialCallsFollowTheTyping();
    void listSwitchedOff();

private:
    QStringList prompts() const { return fx->players.playedNames(); }
    // The voice navigation window speaks its level's prompt as it loads:
    // loaded first, so that only what follows is heard.
    void forgetPrompts()
    {
        form->childWindows().blindFrm();
        fx->players.forgetPlayed();
    }
    // True when all five entry fields of the row are empty.
    bool rowIsEmpty() { return rowTexts() == QStringList(5, QString()); }
    // Writes the rows as log.txt and opens it through the menu handler. The check ensures every
    // row was read before a test relies on the count.
    void openLog(const std::vector<LogRecord>& rows)
    {
        fx->writeFile("log.txt", logOf(rows));
        form->mnuopen2();
        QCOMPARE(contactLog().QSOCount, int(rows.size()));
    }
};

void TestDupeCheck::init()
{
    newFolder();
    // Band 20 is current. The K1ABC rows logged on 40 and 80 are still refused, which shows the
    // band plays no part in the check.
    opTimeState().TimeOn = 1;
    bandState().CurBand = "20";
    QVERIFY(showWindow());
}

void TestDupeCheck::cleanup()
{
    // Clears any hook installed during the test, so it cannot run in the next one.
    platform::setDoEventsHook({});
    closeAll();
}

void TestDupeCheck::partialListKeepsOldestMatchesNewestFirst()
{
    ContactLog log;
    for (int i = 0; i < 30; ++i) {
        // The number is padded to two digits, so each call is five characters plus a space: six in
        // the list.
        log.rows.push_back(contact(2 * i + 1, QString("K1A%1").arg(i, 2, 10, QChar('0'))));
        log.rows.push_back(contact(2 * i + 2, QString("W%1ZZ").arg(i)));
    }
    log.QSOCount = 60;

    // Each match takes six characters; the scan stops at the twenty-first,
    // which brings the list past 125.
    const QString list = partialCallList(log, "K1A");
    // 20 matches make 120 characters, which is not past 125. The 21st brings the list to 126 and
    // ends the scan, so K1A00 to K1A20 are kept.
    QCOMPARE(list.size(), 21 * 6);
    QVERIFY(list.startsWith("K1A20 K1A19 "));
    QVERIFY(list.endsWith("K1A01 K1A00 "));
    // "K1A2" matches only K1A20 to K1A29: ten entries, 60 characters, all listed newest first.
    QCOMPARE(partialCallList(log, "K1A2"),
        QString("K1A29 K1A28 K1A27 K1A26 K1A25 K1A24 K1A23 K1A22 K1A21 K1A20 "));
    QCOMPARE(partialCallList(log, "k1a"), QString()); // case counts
}

void TestDupeCheck::lookupsMatchAScanOfEveryRow_data()
{
    // What happens to the log between the first look-ups and the second.
    QTest::addColumn<QString>("change");
    QTest::newRow("nothing") << "";
    QTest::newRow("contacts logged") << "add";
    QTest::newRow("last rows taken off, others logged") << "drop";
    QTest::newRow("a call edited") << "edit";
    QTest::newRow("a contact deleted") << "delete";
    QTest::newRow("a new log") << "new";
}

void TestDupeCheck::lookupsMatchAScanOfEveryRow()
{
    QFETCH(QString, change);
    // Calls that share their first characters, short and long ones, a
    // portable one, one in lower case, an empty one, and a call whose
    // matches run past the list's limit.
    const QStringList calls {"K1AB", "K1A", "K", "K1ABC/4", "W1AW", "k1ab", "", "K1AB", "VE3XYZ", "K1ABCDEFG",
        "W1A", "K1AB", "N0X"};
    ContactLog log;
    for (int i = 0; i < 40; ++i) {
        // The rows after the listed calls are K1A13 to K1A39.
        const QString call = i < int(calls.size()) ? calls[i] : QString("K1A%1").arg(i);
        log.rows.push_back(contact(i + 1, call));
    }
    // Row numbers start at 1, so the count is one less than the vector's size, as the
    // resize(QSOCount + 1) calls below also assume.
    log.QSOCount = int(log.rows.size() - 1);

    QStringList typed {"", "K", "K1", "K1A", "K1AB", "K1ABC", "K1ABCDEFGH", "k", "k1ab", "W", "W1AW", "VE3",
        "X", "N0X", "K1A3", "K1A39"};
    // Both look-ups must equal the full scan for every typed string. The failure text names the
    // stage and the string.
    auto check = [&](const char* when) {
        for (const QString& t : typed) {
            const QByteArray what = QByteArray(when) + " \"" + t.toLatin1() + '"';
            QVERIFY2(partialCallList(log, t) == scannedList(log, t), what);
            QVERIFY2(rowsWithCall(log, t) == scannedRows(log, t), what);
        }
    };
    check("as loaded");

    // The add and drop cases only append rows and change QSOCount, with no rowsChanged call. The
    // look-ups must follow the count alone.
    if (change == "add") {
        log.rows.push_back(contact(41, "K1AB"));
        log.rows.push_back(contact(42, "W1AWX"));
        log.QSOCount += 2;
        typed << "W1AWX";
    } else if (change == "drop") {
        // The three last rows stay in the vector but lie past the count, so the check that follows
        // must ignore them.
        log.QSOCount -= 3;
        check("taken off");
        // 40 − 3 leaves 37 rows. Resizing to 38 keeps the slot before row 1 and rows 1 to 37, so
        // the appended contact is row 38.
        log.rows.resize(size_t(log.QSOCount) + 1);
        log.rows.push_back(contact(38, "N0XA"));
        log.QSOCount += 1;
        typed << "N0XA";
    } else if (change == "edit") {
        // Changing a row in place, or erasing one, is followed by rowsChanged before the look-ups
        // are checked again.
        log.row(1).LogCall = "N0X";
        log.rowsChanged();
    } else if (change == "delete") {
        // Removes row 2 ("K1A"), and every later row moves down one number.
        log.rows.erase(log.rows.begin() + 2);
        --log.QSOCount;
        log.rowsChanged();
    } else if (change == "new") {
        // First checked as an empty log, then refilled with W1AW alone as row 1.
        log.QSOCount = 0;
        log.rowsChanged();
        check("emptied");
        log.rows.resize(1);
        log.rows.push_back(contact(1, "W1AW"));
        log.QSOCount = 1;
    }
    check("after the change");
}

void TestDupeCheck::duplicateIsRefused_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("finalMessage");
    QTest::addColumn<int>("heldMs");

    // Number, precedence and call are typed, and Enter in the call field finds the duplicate. The
    // next key waits out the full 3000 ms hold, and the line ends blanked.
    QTest::newRow("Enter in the call field, # first") << "numopt"
                                                      << "124 a k1abc{Enter}"
                                                      << "txtNum"
                                                      << " " << 3000;
    QTest::newRow("Enter in the call field, call first") << "callopt"
                                                         << "k1abc{Enter}"
                                                         << "txtCall"
                                                         << " " << 3000;
    // The row is filled and Mains is called with no key after it, so no hold is slept, the red
    // message stays and DupeFlag stays 1.
    QTest::newRow("complete exchange from the keyer") << "mnuCallTwice"
                                                      << "keyer"
                                                      << "txtCall" << kDuplicate << 0;
    // Leaving the call finds the duplicate at once; the Space key's own
    // partial-call update then blanks the line, after the hold.
    QTest::newRow("Space leaves the call") << "numopt"
                                           << "124 a k1abc "
                                           << "txtNum"
                                           << " " << 3000;
    // Tab runs no key handler of the row, so nothing waits out the hold and the red message
    // remains.
    QTest::newRow("Tab leaves the call") << "numopt"
                                         << "124 a k1abc{Tab}"
                                         << "txtNum" << kDuplicate << 0;
}

void TestDupeCheck::duplicateIsRefused()
{
    QFETCH(QString, option);
    QFETCH(QString, keys);
    QFETCH(QString, focus);
    QFETCH(QString, finalMessage);
    QFETCH(int, heldMs);

    // The older of two rows with the call is named, whatever its band.
    std::vector<LogRecord> rows = elevenThenK1abc();
    // K1ABC appears in row 12 on 40 and in row 14 on 80. The message must name row 12.
    rows.push_back(contact(13, "N1XX"));
    rows.push_back(contact(14, "K1ABC", "80"));
    openLog(rows);
    // The file is read before typing so the test can show that the refusal wrote nothing.
    const QByteArray before = fx->readFile("log.txt");
    choose(option);
    forgetPrompts();

    // What the operator sees while the keyboard is held.
    PaintWatch painted(label("lblDialog"));
    if (keys == "keyer") {
        fillRow("124", "A", "K1ABC", "85", "CT");
        form->Mains();
    } else {
        type(keys);
    }

    QVERIFY2(painted.redTexts.contains(kDuplicate), qPrintable(painted.redTexts.join('|')));
    QCOMPARE(label("lblDialog")->text(), finalMessage);
    QCOMPARE(platform::backColor(label("lblDialog")), finalMessage == kDuplicate ? kRed : kTeal);
    QCOMPARE(label("lblDupe")->text(), QString());
    // One beep and a single "Dupe" prompt for one refused contact.
    QCOMPARE(fx->prompts.beeps, 1);
    QCOMPARE(prompts(), QStringList {"Dupe"});
    QCOMPARE(fx->readFile("log.txt"), before);
    QCOMPARE(contactLog().QSOCount, 14);
    QVERIFY(rowIsEmpty());
    QCOMPARE(focused(), focus);
    QCOMPARE(fx->clock.sleptMs, heldMs);
    // DupeFlag is cleared once the hold has been slept, and stays 1 while the hold is still
    // pending.
    QCOMPARE(int(entryState().DupeFlag), heldMs > 0 ? 0 : 1);
    QCOMPARE(entryState().DupeTime, fx->clock.local);
    // Fourteen contacts are logged, so the next contact number shown is 15.
    QCOMPARE(label("lblNumCurCon")->text().trimmed(), QString("15"));
}

void TestDupeCheck::duplicateFoundByTheCarriedDigit_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("carriedTo");
    QTest::addColumn<int>("ckFocusSeen");

    // Leaving the call by its digit finds the duplicate and empties the row;
    // the digit still lands in the next field, whose handler holds the
    // keyboard, and the focus goes where the digit went.
    QTest::newRow("# first") << "numopt"
                             << "124 a k1abc8"
                             << "txtCK" << 0;
    QTest::newRow("call first") << "callopt"
                                << "k1abc8"
                                << "txtNum" << 0;
    // Only with this option does the carried digit mark the check field as seen.
    QTest::newRow("call twice") << "mnuCallTwice"
                                << "k1abc8"
                                << "txtNum" << 1;
}

void TestDupeCheck::duplicateFoundByTheCarriedDigit()
{
    QFETCH(QString, option);
    QFETCH(QString, keys);
    QFETCH(QString, carriedTo);
    QFETCH(int, ckFocusSeen);
    openLog({contact(1, "K1ABC")});
    choose(option);
    PaintWatch painted(label("lblDialog"));

    type(keys);

    QVERIFY(painted.redTexts.contains("Duplicate K1ABC EMA 11/04 20:00:00 ON 40  Rec#  1  Serial Rcvd: 101"));
    QCOMPARE(fx->prompts.beeps, 1);
    // The digit's own handler sleeps the full hold and then clears DupeFlag.
    QCOMPARE(fx->clock.sleptMs, 3000);
    QCOMPARE(entryState().DupeFlag, quint8(0));
    // The "8" that ended the call is not lost with the emptied row: it lands in the field it was
    // carried to.
    QCOMPARE(field(carriedTo)->text(), QString("8"));
    QCOMPARE(field("txtCall")->text(), QString());
    QCOMPARE(focused(), carriedTo);
    QCOMPARE(int(entryState().CKFocusSeen), ckFocusSeen);
}

void TestDupeCheck::duplicateTypedInOneStreamEndsOnItsReason_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("duplicate");
    QTest::addColumn<QString>("next");

    // The whole exchange of a station already worked, typed before the
    // operator could see the red line: its rest lands in the emptied row,
    // and its Enter must not ask for a field of a contact never meant.
    QTest::newRow("# first") << "numopt"
                             << "124ak1abc85ct{Enter}"
                             << "125bw3xyz99mdc{Enter}";
    QTest::newRow("call first") << "callopt"
                                << "k1abc124b85ct{Enter}"
                                << "w3xyz125b99mdc{Enter}";
    QTest::newRow("call twice") << "mnuCallTwice"
                                << "k1abc124b85ct{Enter}"
                                << "w3xyz125b99mdc{Enter}";
}

void TestDupeCheck::duplicateTypedInOneStreamEndsOnItsReason()
{
    QFETCH(QString, option);
    QFETCH(QString, duplicate);
    QFETCH(QString, next);
    openLog(elevenThenK1abc());
    const QByteArray before = fx->readFile("log.txt");
    choose(option);

    // The rest of the duplicate's exchange and its Enter arrive after the row was emptied.
    type(duplicate);

    // The line still shows the reason on red, not a prompt for a field of the rest typed.
    QCOMPARE(label("lblDialog")->text(), kDuplicate);
    QCOMPARE(platform::backColor(label("lblDialog")), kRed);
    QCOMPARE(fx->readFile("log.txt"), before);
    QVERIFY2(rowIsEmpty(), qPrintable(rowTexts().join('|')));
    QCOMPARE(focused(), option == "numopt" ? QString("txtNum") : QString("txtCall"));

    // The next station is logged as typed, with nothing of the duplicate's
    // exchange left in its fields.
    type(next);
    // Twelve contacts were loaded, so the next station becomes row 13 and nothing was logged for
    // the duplicate.
    QCOMPARE(contactLog().QSOCount, 13);
    const LogRecord& r = contactLog().row(13);
    QCOMPARE(QStringList({r.LogNumRec, r.LogPre, r.LogCall, r.LogCk, r.LogSec}),
        QStringList({"125", "B", "W3XYZ", "99", "MDC"}));
    QCOMPARE(platform::backColor(label("lblDialog")), kTeal);
}

void TestDupeCheck::onlyTheExactCallIsADuplicate_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("duplicate");

    QTest::newRow("same call") << "K1ABC" << true;
    // The match is exact and case-sensitive: a lower-case, shorter, blank-padded or portable form
    // of the call is not refused.
    QTest::newRow("lower case") << "k1abc" << false;
    QTest::newRow("shorter") << "K1AB" << false;
    QTest::newRow("trailing blank") << "K1ABC " << false;
    QTest::newRow("portable") << "K1ABC/4" << false;
}

void TestDupeCheck::onlyTheExactCallIsADuplicate()
{
    QFETCH(QString, call);
    QFETCH(bool, duplicate);
    openLog({contact(1, "W1AW"), contact(2, "K1ABC")});
    // The fields are set directly and dupcheck is called without typing. A duplicate empties the
    // call and the section, and anything else leaves both as set.
    field("txtCall")->setText(call);
    field("txtSec")->setText("CT");

    form->dupeCheck().dupcheck();

    QCOMPARE(entryState().DupeFlag == 1, duplicate);
    QCOMPARE(fx->prompts.beeps, duplicate ? 1 : 0);
    QCOMPARE(field("txtCall")->text(), duplicate ? QString() : call);
    QCOMPARE(field("txtSec")->text(), duplicate ? QString() : QString("CT"));
}

void TestDupeCheck::holdEndsThreeSecondsAfterTheDuplicate_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("secondsLater");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("heldMs");

    // The hold is 3000 ms less the time since the duplicate, floored at zero. 0 s gives 3000, 1 s
    // gives 2000, and 3 s or 60 s give 0.
    QTest::newRow("number field, at once") << "numopt" << 0 << "7" << 3000;
    QTest::newRow("number field, a second later") << "numopt" << 1 << "7" << 2000;
    QTest::newRow("number field, three seconds later") << "numopt" << 3 << "7" << 0;
    QTest::newRow("call field, at once") << "callopt" << 0 << "W" << 3000;
    QTest::newRow("call field, long after") << "callopt" << 60 << "W" << 0;
}

void TestDupeCheck::holdEndsThreeSecondsAfterTheDuplicate()
{
    QFETCH(QString, option);
    QFETCH(int, secondsLater);
    QFETCH(QString, key);
    QFETCH(int, heldMs);
    openLog({contact(1, "K1ABC")});
    choose(option);

    // Tab leaves the call without a key handler of the row, so the hold
    // waits for the next key.
    type(option == "numopt" ? "1 a k1abc{Tab}" : "k1abc{Tab}");
    // After Tab the duplicate is flagged, but nothing has slept yet.
    QCOMPARE(entryState().DupeFlag, quint8(1));
    QCOMPARE(fx->clock.sleptMs, 0);

    // Moves the test clock on before the key that waits out the hold.
    fx->clock.advance(secondsLater);
    type(key);

    QCOMPARE(fx->clock.sleptMs, heldMs);
    QCOMPARE(entryState().DupeFlag, quint8(0));
    // Whatever was slept, the key still lands in the field that has the focus.
    QCOMPARE(qobject_cast<QLineEdit*>(QApplication::focusWidget())->text(), key);
}

void TestDupeCheck::waitForDupePromptIsBounded_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<bool>("playing");
    QTest::addColumn<int>("waitedMs");

    // Level 0 does not wait even while the prompt plays. Level 1 stops waiting once the prompt is
    // over. A player that never stops is waited on for at most 5000 ms.
    QTest::newRow("navigation off, prompt playing") << 0 << true << 0;
    QTest::newRow("call only, prompt over") << 1 << false << 0;
    QTest::newRow("call only, player never stops") << 1 << true << 5000;
    QTest::newRow("all fields, player never stops") << 2 << true << 5000;
}

void TestDupeCheck::waitForDupePromptIsBounded()
{
    QFETCH(int, level);
    QFETCH(bool, playing);
    QFETCH(int, waitedMs);
    openLog({contact(1, "K1ABC")});
    preferences().VoiceNavLevel = quint8(level);
    // Replaces the player check with a fixed answer, so the wait depends only on the level and
    // this value.
    form->procedures().BlindFrmPlaying = [playing] { return playing; };
    field("txtCall")->setText("K1ABC");
    forgetPrompts();
    // Taken after forgetPrompts, so only what dupcheck sleeps is counted.
    const int sleptBefore = fx->clock.sleptMs;
    testing::RecordedYields yields;

    form->dupeCheck().dupcheck();

    QVERIFY(prompts().startsWith("Dupe"));
    QCOMPARE(fx->clock.sleptMs - sleptBefore, waitedMs);
    // The sound's events run meanwhile; the operator's keys wait.
    QCOMPARE(yields.withoutInput > 0, waitedMs > 0);
    QCOMPARE(yields.doEvents, 0);
    QCOMPARE(entryState().DupeFlag, quint8(1));
}

void TestDupeCheck::partialCallsFollowTheTyping_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("list");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("beeps");

    const QString blank = " ";
    const QString warning = "The second or third character is not numeric!";
    // Matches for "K" are rows 2, 3, 5, 8 and 9, newest first: "K1ABZ KA1B K1ZZ K1AAA K2XX ".
    QTest::newRow("K") << "k"
                       << "K1ABZ KA1B K1ZZ K1AAA K2XX " << blank << 0;
    QTest::newRow("K1") << "k1"
                        << "K1ABZ K1ZZ K1AAA " << blank << 0;
    QTest::newRow("K1A: rows 9 and 3, newest first") << "k1a"
                                                     << "K1ABZ K1AAA " << blank << 0;
    // In these rows, "Possible Duplicate!" appears only where a single call is left in the list.
    QTest::newRow("K1AB: possible duplicate") << "k1ab"
                                              << "K1ABZ "
                                              << "Possible Duplicate!" << 0;
    QTest::newRow("K1ABZ: still possible") << "k1abz"
                                           << "K1ABZ "
                                           << "Possible Duplicate!" << 0;
    QTest::newRow("K1ABQ: no match") << "k1abq"
                                     << "" << blank << 0;
    QTest::newRow("Backspace empties the list") << "k1ab{BS}"
                                                << "" << blank << 0;
    // The warning and its beep come when neither the second nor the third character is a digit.
    // "w1x", "wx1" and "w/x" pass, so a slash counts as a digit.
    QTest::newRow("WXY warns") << "wxy"
                               << "" << warning << 1;
    QTest::newRow("KAB warns") << "kab"
                               << "" << warning << 1;
    QTest::newRow("W1X") << "w1x"
                         << "" << blank << 0;
    QTest::newRow("WX1") << "wx1"
                         << "" << blank << 0;
    QTest::newRow("W/X: slash counts as digit") << "w/x"
                                                << "" << blank << 0;
    QTest::newRow("KA1") << "ka1"
                         << "KA1B " << blank << 0;
}

void TestDupeCheck::partialCallsFollowTheTyping()
{
    QFETCH(QString, keys);
    QFETCH(QString, list);
    QFETCH(QString, message);
    QFETCH(int, beeps);
    openLog(
        {contact(1, "W1AW"), contact(2, "K2XX"), contact(3, "K1AAA"), contact(4, "N1XYZ"), contact(5, "K1ZZ"),
            contact(6, "VE3XX"), contact(7, "W2XX"), contact(8, "KA1B"), contact(9, "K1ABZ")});
    choose("callopt");

    type(keys);

    QCOMPARE(label("lblDupe")->text(), list);
    // An empty list shows the palette's button colour, and a filled one shows teal.
    QCOMPARE(platform::backColor(label("lblDupe")),
        list.isEmpty() ? QApplication::palette().color(QPalette::Button) : kTeal);
    QCOMPARE(label("lblDialog")->text(), message);
    QCOMPARE(platform::backColor(label("lblDialog")), kTeal);
    QCOMPARE(fx->prompts.beeps, beeps);
}

void TestDupeCheck::listSwitchedOff()
{
    openLog({contact(1, "K1ABZ")});
    choose("callopt");
    auto* button = form->control<QPushButton>("cmdDup");

    // Turning the list off clears ShowPartials, labels the button "Off" and puts the focus back on
    // the call field.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(button->text(), QString("Off"));
    QCOMPARE(entryState().ShowPartials, quint8(0));
    QCOMPARE(focused(), QString("txtCall"));

    // With the list off, nothing is listed and no possible duplicate is reported. The check on the
    // second and third characters still warns and beeps.
    type("k1ab");
    QCOMPARE(label("lblDupe")->text(), QString());
    QCOMPARE(label("lblDialog")->text(), QString(" "));
    type("{BS}{BS}{BS}{BS}wxy");
    QCOMPARE(label("lblDialog")->text(), QString("The second or third character is not numeric!"));
    QCOMPARE(fx->prompts.beeps, 1);

    // A second click turns the list back on and again leaves the focus in the call field.
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(button->text(), QString("On"));
    QCOMPARE(entryState().ShowPartials, quint8(1));
    QCOMPARE(focused(), QString("txtCall"));
}

QTEST_MAIN(TestDupeCheck)
#include "tst_dupe_check.moc"
