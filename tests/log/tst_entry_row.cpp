// Typing the exchange into the real main window: the field filters, the keys
// handed on between fields, Space and Enter, the begin-field options, Clear,
// the focus rules and the spoken field names.

#include "log/entry_row.h"
#include "log/records.h"
#include "mainwin/child_windows.h"
#include "mainwin/form1.h"
#include "platform/forms.h"
#include "support/main_window_test.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

using namespace logbook;

namespace {

// Records which field each focus arrival went to, including arrivals that a
// focus rule sends straight on.
class FocusPath : public QObject {
public:
    // Object names of the fields that received focus, in arrival order; a field reached twice is
    // listed twice.
    QStringList path;

protected:
    // Only watches: returning false hands each event on to the field unchanged, so the focus rules
    // under test still run and may move the focus again.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Focus returning as a popup closes is left out, so the path holds only moves made by keys
        // and by the row's own focus rules.
        if (event->type() == QEvent::FocusIn
            && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            path << watched->objectName();
        return false;
    }
};

} // namespace

// Each slot types keys into the shown main window, then checks the row's field texts, the focused
// field, the files written and the entry state; init and cleanup give every data row a fresh
// folder and window.
class TestEntryRow : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void typesTheWholeExchange_data();
    void typesTheWholeExchange();
    void callTwicePassesThroughCheckToNumber();
    void digitAutoAdvance_data();
    void digitAutoAdvance();
    void keysHandedOnBetweenFields_data();
    void keysHandedOnBetweenFields();
    void spaceInSection_data();
    void spaceInSection();
    void beginFieldOptions_data();
    void beginFieldOptions();
    void spokenFieldNames_data();
    void spokenFieldNames();
    void callTwiceStartsInTheCall();
    void leavingTheWindowIsNotLeavingTheCall_data();
    void leavingTheWindowIsNotLeavingTheCall();
    void callAndNumberHideListButtons();
    void loggedOffKeysRemind();
    void clearEmptiesTheRow_data();
    void clearEmptiesTheRow();
    void copiesForCwMacros();
    void partialLabelFollowsWindowScale();
    void noQuoteOrLineBreakGetsIn_data();
    void noQuoteOrLineBreakGetsIn();

private:
    // Names of the prompts played since the last forgetPrompts(), in the order they played.
    QStringList prompts() const { return fx->players.playedNames(); }
    // The voice navigation window speaks its level's prompt as it loads:
    // loaded first, so that only what follows is heard.
    void forgetPrompts()
    {
        // The order matters: forgetting before loading would leave the navigation window's own
        // level prompt at the head of prompts().
        form->childWindows().blindFrm();
        fx->players.forgetPlayed();
    }
};

// Runs before each data row of each test.
void TestEntryRow::init()
{
    newFolder();
    // TimeOn of 1 lets keys into the fields without the beep and "Time On" reminder that
    // loggedOffKeysRemind brings about with 0.
    opTimeState().TimeOn = 1;
    QVERIFY(showWindow());
    // A fresh window starts in the number field, before any test chooses its begin-field option.
    QCOMPARE(focused(), QString("txtNum"));
}

void TestEntryRow::cleanup()
{
    // Closes every window so that the next row's init builds a new one.
    closeAll();
}

void TestEntryRow::typesTheWholeExchange_data()
{
    // option is the menu item chosen for the begin field, keys the typed stream with braced names
    // for special keys, and call the call expected in the logged line.
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("call");

    // Under # first the stream splits by itself: 123 fills the number, a becomes the precedence, k
    // begins the call, the 8 after K1ABC moves to the check and c begins the section.
    QTest::newRow("# first, one stream") << "numopt"
                                         << "123ak1abc85ct{Enter}"
                                         << "K1ABC";
    QTest::newRow("# first, capitals") << "numopt"
                                       << "123AK1ABC85CT{Enter}"
                                       << "K1ABC";
    QTest::newRow("# first, Space between fields") << "numopt"
                                                   << "123 a k1abc 85 ct{Enter}"
                                                   << "K1ABC";
    // A slash stops the digit auto-advance (see digitAutoAdvance), so here the Space is what moves
    // on to the check before 85.
    QTest::newRow("# first, portable call needs Space") << "numopt"
                                                        << "123ak1abc/4 85ct{Enter}"
                                                        << "K1ABC/4";
    // Under call first the digits after the call go to the number and the letter after them is the
    // precedence.
    QTest::newRow("call first, one stream") << "callopt"
                                            << "K1ABC123B85CT{Enter}"
                                            << "K1ABC";
    QTest::newRow("call first, Space between fields") << "callopt"
                                                      << "k1abc 123 b 85 ct{Enter}"
                                                      << "K1ABC";
    // Under call twice the same stream as call first gives the same line: the check's first
    // arrival only passes through.
    QTest::newRow("call twice, one stream") << "mnuCallTwice"
                                            << "K1ABC123B85CT{Enter}"
                                            << "K1ABC";
    // The Space after the precedence returns to the call, the next goes on
    // to the check.
    QTest::newRow("call twice, Space between fields") << "mnuCallTwice"
                                                      << "k1abc 123 b  85 ct{Enter}"
                                                      << "K1ABC";
}

// Every data row must log the same exchange, so one expected line serves all of them with only the
// precedence and call filled in.
void TestEntryRow::typesTheWholeExchange()
{
    QFETCH(QString, option);
    QFETCH(QString, keys);
    QFETCH(QString, call);
    choose(option);
    // The precedence here is A under the first option and B under the others.
    const QString pre = option == "numopt" ? "A" : "B";

    // The trailing {Enter} is what logs the exchange.
    type(keys);

    // Enter appends one line to log.txt, with every field quoted, separated by commas and ended by
    // CR LF. The serial, date, time and the field after them are not in the typed keys and are the
    // same for every row.
    QCOMPARE(QString::fromLatin1(fx->readFile("log.txt")),
        QString("\"1\",\"123\",\"%1\",\"%2\",\"85\",\"CT\",\"2012/11/03\",\"20:30:15\",\"40\",\"\"\r\n")
            .arg(pre, call));
    // After logging, all five row fields are empty.
    QCOMPARE(rowTexts(), QStringList(5, QString()));
    // The focus goes back to the begin field: the number under # first, the call under both call
    // options.
    QCOMPARE(focused(), QString(option == "numopt" ? "txtNum" : "txtCall"));
    // Logging also resets both flags, so under call twice the next exchange passes through the
    // check again.
    QCOMPARE(entryState().CarryState, quint8(0));
    QCOMPARE(entryState().CKFocusSeen, quint8(0));
}

void TestEntryRow::callTwicePassesThroughCheckToNumber()
{
    // Level 2 names every field it announces (see spokenFieldNames), so each announced arrival
    // shows in prompts().
    preferences().VoiceNavLevel = 2;
    choose("mnuCallTwice");
    FocusPath arrivals;
    // The filter sits on every row field, so arrivals that a focus rule sends straight on are
    // recorded as well.
    for (const QString& f : rowFields())
        field(f)->installEventFilter(&arrivals);
    // Called after choose(), so the option's own focus move is already out of both the path and
    // the prompts.
    forgetPrompts();

    // The first digit after the call: the check's first arrival is sent on
    // to the number, silently.
    type("K1ABC1");
    // The check sits between two arrivals at the number; only the number is spoken, once for each
    // arrival.
    QCOMPARE(arrivals.path, (QStringList {"txtNum", "txtCK", "txtNum"}));
    QCOMPARE(prompts(), (QStringList {"Number", "Number"}));
    // CKFocusSeen of 1 marks the check's one pass-through as used.
    QCOMPARE(entryState().CKFocusSeen, quint8(1));
    // The digit that caused the move ends up in the number field.
    QCOMPARE(field("txtNum")->text(), QString("1"));

    // Once passed, the check keeps the focus and is announced.
    type("23B8");
    // 23 stay in the number, B moves to the precedence, and the 8 typed there goes to the check,
    // which now keeps the focus.
    QCOMPARE(arrivals.path, (QStringList {"txtNum", "txtCK", "txtNum", "txtPre", "txtCK"}));
    QCOMPARE(prompts(), (QStringList {"Number", "Number", "Prec", "Check"}));
    // The check holds only the 8, and the section is untouched.
    QCOMPARE(rowTexts(), (QStringList {"123", "B", "K1ABC", "8", ""}));
}

void TestEntryRow::digitAutoAdvance_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("targetText");

    // Under the first option two Spaces lead from the number to the call.
    QTest::newRow("slash stops it") << "numopt"
                                    << "  k1abc/4"
                                    << "K1ABC/4"
                                    << "txtCall"
                                    << "";
    QTest::newRow("hyphen stops it") << "numopt"
                                     << "  k1-abc5"
                                     << "K1-ABC5"
                                     << "txtCall"
                                     << "";
    // The 5 follows a digit rather than letters after the call's digit, so it stays in the call.
    QTest::newRow("no suffix after the digit") << "numopt"
                                               << "  wb45"
                                               << "WB45"
                                               << "txtCall"
                                               << "";
    // With only K4 before it, the 5 stays in the call.
    QTest::newRow("two characters only") << "numopt"
                                         << "  k45"
                                         << "K45"
                                         << "txtCall"
                                         << "";
    // The only digit before the 5 is the call's first character, which is not counted, so the 5
    // stays.
    QTest::newRow("digit only first") << "numopt"
                                      << "  4xabc5"
                                      << "4XABC5"
                                      << "txtCall"
                                      << "";
    // With the caret away from the end, the digit is inserted at the caret: K1A, then 9, then BC.
    QTest::newRow("caret inside the call") << "numopt"
                                           << "  k1abc{Left}{Left}9"
                                           << "K1A9BC"
                                           << "txtCall"
                                           << "";
    // The leading 4 is skipped, but the 1 after 4X counts as the call's digit, so the 5 moves on
    // to the check.
    QTest::newRow("first digit not scanned") << "numopt"
                                             << "  4x1abc5"
                                             << "4X1ABC"
                                             << "txtCK"
                                             << "5";
    QTest::newRow("# first: to the check") << "numopt"
                                           << "  k1abc8"
                                           << "K1ABC"
                                           << "txtCK"
                                           << "8";
    // Under both call options the digit moves to the number instead of the check.
    QTest::newRow("call first: to the number") << "callopt"
                                               << "k1abc8"
                                               << "K1ABC"
                                               << "txtNum"
                                               << "8";
    QTest::newRow("call twice: to the number") << "mnuCallTwice"
                                               << "k1abc8"
                                               << "K1ABC"
                                               << "txtNum"
                                               << "8";
    // Back in a call reached by Tab, all its text selected: the digit still
    // replaces what the check held.
    QTest::newRow("back by Tab, check replaced") << "numopt"
                                                 << "  k1abc99{BackTab}8"
                                                 << "K1ABC"
                                                 << "txtCK"
                                                 << "8";
}

void TestEntryRow::digitAutoAdvance()
{
    QFETCH(QString, option);
    QFETCH(QString, keys);
    QFETCH(QString, call);
    QFETCH(QString, target);
    QFETCH(QString, targetText);
    choose(option);

    type(keys);

    QCOMPARE(field("txtCall")->text(), call);
    QCOMPARE(focused(), target);
    // When the digit stays in the call no other field is examined.
    if (target != "txtCall") {
        QCOMPARE(field(target)->text(), targetText);
        // The moved digit must be the field's only text with the caret after it and nothing
        // selected, so the next digit appends rather than replaces.
        QCOMPARE(field(target)->cursorPosition(), 1);
        QVERIFY(!field(target)->hasSelectedText());
    }
    // CarryState must be back to 0 once the keys are handled, whether or not a key was carried on.
    QCOMPARE(entryState().CarryState, quint8(0));
}

void TestEntryRow::keysHandedOnBetweenFields_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("keys");
    // row lists the texts of number, precedence, call, check and section, in that order.
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QString>("focus");

    QTest::newRow("letter in number is the precedence")
        << "numopt"
        << "12a" << QStringList {"12", "A", "", "", ""} << "txtPre";
    // x is refused as a precedence, yet the focus still moves to the precedence field.
    QTest::newRow("no precedence letter: field stays empty")
        << "numopt"
        << "12x" << QStringList {"12", "", "", "", ""} << "txtPre";
    // The refused x leaves the field empty for the Q that follows.
    QTest::newRow("a precedence after a refused letter")
        << "numopt"
        << "12xq" << QStringList {"12", "Q", "", "", ""} << "txtPre";
    // The precedence holds one letter, so the next letter goes on and begins the call.
    QTest::newRow("second key begins the call")
        << "numopt"
        << "12ab" << QStringList {"12", "A", "B", "", ""} << "txtCall";
    QTest::newRow("digit after precedence begins the call")
        << "numopt"
        << "12a4" << QStringList {"12", "A", "4", "", ""} << "txtCall";
    // Under call first the call is already filled, so the letter after the precedence is dropped
    // and only the focus moves on to the check.
    QTest::newRow("call first: letter after precedence dropped")
        << "callopt"
        << "k1abc 12ab" << QStringList {"12", "A", "K1ABC", "", ""} << "txtCK";
    QTest::newRow("call first: digit after precedence begins check")
        << "callopt"
        << "k1abc 12a8" << QStringList {"12", "A", "K1ABC", "8", ""} << "txtCK";
    QTest::newRow("call twice: digit after precedence begins check")
        << "mnuCallTwice"
        << "k1abc12a8" << QStringList {"12", "A", "K1ABC", "8", ""} << "txtCK";
    // A letter in the check moves on and begins the section.
    QTest::newRow("letter in check begins the section")
        << "numopt"
        << "12ak1abc85m" << QStringList {"12", "A", "K1ABC", "85", "M"} << "txtSec";
    QTest::newRow("section takes digits and punctuation")
        << "numopt"
        << "12ak1abc85c1." << QStringList {"12", "A", "K1ABC", "85", "C1."} << "txtSec";
    // log.txt quotes every field (see typesTheWholeExchange), so a double quote is refused in each
    // field, and the keys around it land as if it were not typed.
    QTest::newRow("double quote refused in every field")
        << "numopt"
        << "1\"2a\"k\"1abc8\"5c\"t" << QStringList {"12", "A", "K1ABC", "85", "CT"} << "txtSec";
    // Backspace deletes the field's last character without moving the focus back; a{BS}b leaves B
    // as the precedence and 86{BS}5 leaves 85.
    QTest::newRow("backspace in every field") << "numopt"
                                              << "123{BS}a{BS}b k1abx{BS}c 86{BS}5 ctt{BS}"
                                              << QStringList {"12", "B", "K1ABC", "85", "CT"} << "txtSec";
    // A begin-field option that no menu item gives, read from a spoiled
    // settings file, acts as the first.
    QTest::newRow("spoiled option acts as # first")
        << ""
        << "12ak1abc8" << QStringList {"12", "A", "K1ABC", "8", ""} << "txtCK";
    // Each field stops at its length: five digits, one letter, twelve characters of call and four
    // of section; 6, 7, ZW and EF are dropped.
    QTest::newRow("longest texts hold")
        << "numopt"
        << "1234567a k1abc/qrp/xyzw 85 abcdef" << QStringList {"12345", "A", "K1ABC/QRP/XY", "85", "ABCD"}
        << "txtSec";
}

void TestEntryRow::keysHandedOnBetweenFields()
{
    QFETCH(QString, option);
    QFETCH(QString, keys);
    QFETCH(QStringList, row);
    QFETCH(QString, focus);
    // An empty option stores TabOrder 0, which none of the three menu items gives (see
    // beginFieldOptions).
    if (option.isEmpty())
        entryState().TabOrder = 0;
    else
        choose(option);

    type(keys);

    QCOMPARE(rowTexts(), row);
    QCOMPARE(focused(), focus);
    // However the keys were handed on, nothing is left carried over.
    QCOMPARE(entryState().CarryState, quint8(0));
}

void TestEntryRow::spaceInSection_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("ckFocusSeen");

    // The row keeps the operator: Space leads back to the begin field,
    // where Enter logs.
    QTest::newRow("# first: back to the number") << "numopt"
                                                 << "12ak1abc85ct "
                                                 << "txtNum" << 0;
    // A second Space goes on from the number to the precedence and leaves every field filled.
    QTest::newRow("# first: a second Space goes on, nothing cleared") << "numopt"
                                                                      << "12ak1abc85ct  "
                                                                      << "txtPre" << 0;
    QTest::newRow("call first: back to the call") << "callopt"
                                                  << "k1abc12b85ct "
                                                  << "txtCall" << 0;
    QTest::newRow("call twice: back to the call") << "mnuCallTwice"
                                                  << "k1abc12b85ct "
                                                  << "txtCall" << 0;
    // Under call twice the second Space passes through the check to the number, using up the
    // check's pass-through.
    QTest::newRow("call twice: through the check again") << "mnuCallTwice"
                                                         << "k1abc12b85ct  "
                                                         << "txtNum" << 1;
    // In post-contest mode, Space in the section leads to the time field instead of the begin
    // field.
    QTest::newRow("post-contest mode: to the time") << "mnuPostContest"
                                                    << "12ak1abc85ct "
                                                    << "txtPostConTime" << 0;
}

void TestEntryRow::spaceInSection()
{
    QFETCH(QString, option);
    QFETCH(QString, keys);
    QFETCH(QString, focus);
    QFETCH(int, ckFocusSeen);
    choose(option);
    // Under post-contest mode the typing starts from the number, where the test puts the focus
    // itself.
    if (option == "mnuPostContest")
        field("txtNum")->setFocus();

    type(keys);

    QCOMPARE(focused(), focus);
    QCOMPARE(int(entryState().CKFocusSeen), ckFocusSeen);
    QCOMPARE(field("txtSec")->text(), QString("CT"));
    // Space moves the focus only; no field may be cleared.
    for (const QString& f : rowFields())
        QVERIFY2(!field(f)->text().isEmpty(), qPrintable(f + " lost its text"));
}

void TestEntryRow::beginFieldOptions_data()
{
    // options are chosen in turn; tabWalk is the focus at the start and after each Tab.
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("tabWalk");

    QTest::newRow("# first") << QStringList {"numopt"}
                             << QStringList {"txtNum", "txtPre", "txtCall", "txtCK", "txtSec"};
    QTest::newRow("call first") << QStringList {"callopt"}
                                << QStringList {"txtCall", "txtNum", "txtPre", "txtCK", "txtSec"};
    QTest::newRow("call first, then # first again") << QStringList {
        "callopt", "numopt"} << QStringList {"txtNum", "txtPre", "txtCall", "txtCK", "txtSec"};
    // The check's first arrival goes on to the number, the second stays.
    QTest::newRow("call twice") << QStringList {"mnuCallTwice"}
                                << QStringList {"txtCall", "txtNum", "txtPre", "txtCall", "txtCK", "txtSec"};
    // Choosing call twice after call first gives the same walk as choosing it alone.
    QTest::newRow("call first, then call twice") << QStringList {"callopt",
        "mnuCallTwice"} << QStringList {"txtCall", "txtNum", "txtPre", "txtCall", "txtCK", "txtSec"};
}

void TestEntryRow::beginFieldOptions()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, tabWalk);

    for (const QString& o : options)
        choose(o);

    const QString chosen = options.last();
    // The last chosen item sets TabOrder: 1 for numopt, 2 for callopt, 3 for mnuCallTwice.
    const int order = chosen == "numopt" ? 1 : chosen == "callopt" ? 2 : 3;
    QCOMPARE(int(entryState().TabOrder), order);
    // Only the last chosen item is checked; the other two are unchecked.
    for (const QString& o : QStringList {"numopt", "callopt", "mnuCallTwice"})
        QCOMPARE(form->menuItem(o)->isChecked(), o == chosen);
    // Saved at once: the option is the eighth line of the preferences.
    const QList<QByteArray> saved = fx->readFile("nspref.txt").split('\n');
    // Checks that at(7) exists before it is read; splitting on newlines also counts the text after
    // the last one.
    QVERIFY(saved.size() > 8);
    QCOMPARE(saved.at(7).trimmed(), QByteArray::number(order));

    // The walk starts from the focus the option leaves and adds the focus after each Tab until it
    // is as long as the expected walk.
    QStringList walk {focused()};
    while (walk.size() < tabWalk.size()) {
        type("{Tab}");
        walk << focused();
    }
    QCOMPARE(walk, tabWalk);
}

void TestEntryRow::spokenFieldNames_data()
{
    // level is stored as VoiceNavLevel; spoken is what the second part should play.
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("spoken");

    QTest::newRow("off") << 0 << QStringList {};
    // Level 1 names only the call, reached once by the Spaces.
    QTest::newRow("call only") << 1 << QStringList {"Call"};
    // At level 2: Number as numopt sets the focus, then Prec, Call, Check and Section from the
    // four Spaces, and Number again after Clear.
    QTest::newRow("all fields") << 2 << QStringList {"Number", "Prec", "Call", "Check", "Section", "Number"};
}

void TestEntryRow::spokenFieldNames()
{
    QFETCH(int, level);
    QFETCH(QStringList, spoken);
    preferences().VoiceNavLevel = quint8(level);

    // The Tab key moves between the fields as well.
    field("txtCall")->setFocus();
    forgetPrompts();
    // From the call, two BackTabs reach the precedence and then the number, and Tab returns to the
    // precedence; none is the call, so only level 2 speaks.
    type("{BackTab}{BackTab}{Tab}");
    QCOMPARE(prompts(), (level == 2 ? QStringList {"Prec", "Number", "Prec"} : QStringList {}));

    // A command that sets the focus, Space through every field, and Clear.
    forgetPrompts();
    choose("numopt");
    type("1 a k1abc 85 ");
    // Clear sends the focus back to the begin field, the number under numopt.
    form->entryRow().cmdClear_Click();
    QCOMPARE(prompts(), spoken);
}

void TestEntryRow::callTwiceStartsInTheCall()
{
    // A program started with the call-twice option: its first focus, on the
    // number, goes to the call, once in the run.
    delete form;
    // The state is set before a new window is built, so its first focus runs as at start-up with
    // TabOrder 3 (call twice).
    entryState().NumFocusSeen = 0;
    entryState().TabOrder = 3;
    preferences().VoiceNavLevel = 2;
    form = new mainwin::Form1;
    form->show();
    QVERIFY(QTest::qWaitForWindowActive(form));

    QCOMPARE(focused(), QString("txtCall"));
    // NumFocusSeen of 1 marks the one move from the number to the call as used.
    QCOMPARE(entryState().NumFocusSeen, quint8(1));
    // The first prompt loads the voice navigation window, which speaks its
    // level first.
    QCOMPARE(prompts(), (QStringList {"NavEn", "Call", "Number"}));

    // Back from the call the focus reaches the precedence and then the number, which now keeps the
    // focus instead of sending it on.
    type("{BackTab}");
    QCOMPARE(focused(), QString("txtPre"));
    type("{BackTab}");
    QCOMPARE(focused(), QString("txtNum"));
}

void TestEntryRow::leavingTheWindowIsNotLeavingTheCall_data()
{
    QTest::addColumn<QString>("away");
    QTest::newRow("another window") << "window";
    QTest::newRow("a popup menu") << "popup";
}

void TestEntryRow::leavingTheWindowIsNotLeavingTheCall()
{
    QFETCH(QString, away);
    // The logged K1ABC gives the call field a match to find when K1ABC is typed again.
    contactLog().rows.push_back({"1", "5", "A", "K1ABC", "85", "CT", "2012/11/04", "01:00:00", "40", ""});
    contactLog().QSOCount = 1;
    preferences().VoiceNavLevel = 2;
    // Under call first the typed K1ABC stays in the call field, which has the focus when the
    // window is left.
    choose("callopt");
    type("k1abc");
    forgetPrompts();

    if (away == "window") {
        // A second top-level window takes the activation and gives it back, so the form loses and
        // regains focus as a whole.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        other.hide();
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form));
    } else {
        // A popup menu over the form takes the focus and hands it back as it closes.
        QMenu menu;
        menu.addAction("Paste");
        menu.popup(form->mapToGlobal(QPoint(10, 10)));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        menu.close();
        // Lets the focus return from the closed menu reach the call before the checks below.
        QCoreApplication::processEvents();
    }

    QCOMPARE(focused(), QString("txtCall"));
    QCOMPARE(field("txtCall")->text(), QString("K1ABC"));
    // Regaining the focus must give no beep, no prompt and no dupe flag, and leave the call as
    // typed.
    QCOMPARE(fx->prompts.beeps, 0);
    QCOMPARE(prompts(), QStringList());
    QCOMPARE(entryState().DupeFlag, quint8(0));
}

void TestEntryRow::callAndNumberHideListButtons()
{
    auto* edit = form->control<QPushButton>("cmdEdit");
    auto* del = form->control<QPushButton>("cmdDelete");
    // Two Spaces go number, precedence, call; one more reaches the check. The buttons are shown
    // again before each step so that only that step's effect is checked.
    for (const QString& keys : QStringList {"  ", " "}) {
        edit->setHidden(false);
        del->setHidden(false);
        type(keys);
        // The buttons are hidden exactly when the step ends in the call or the number.
        QCOMPARE(edit->isHidden(), focused() == "txtCall" || focused() == "txtNum");
        QCOMPARE(del->isHidden(), edit->isHidden());
    }
    // Two Spaces reach the call (hidden), one more the check (left shown).
    QCOMPARE(focused(), QString("txtCK"));

    edit->setHidden(false);
    form->entryRow().cmdClear_Click();
    // Clear hides them again, as it leaves the focus in the number.
    QVERIFY(edit->isHidden());
}

void TestEntryRow::loggedOffKeysRemind()
{
    // With TimeOn 0, keys still land in the fields, but each beeps and sets the reminder label.
    opTimeState().TimeOn = 0;
    type("12");
    // One beep for each of the two digits.
    QCOMPARE(fx->prompts.beeps, 2);
    QCOMPARE(label("lblDialog")->text(), QString("Click Log \"Time On\"!"));
    QCOMPARE(field("txtNum")->text(), QString("12"));

    type("a");
    // The a typed in the number beeps once more before it moves to the precedence.
    QCOMPARE(fx->prompts.beeps, 3);
    type(" k1"); // the precedence field does not remind
    // Space in the precedence does not beep; k and 1 in the call make two beeps, 3 plus 2 giving
    // 5.
    QCOMPARE(fx->prompts.beeps, 5);
    QCOMPARE(label("lblDialog")->text(), QString("Click Log \"Time On\"!"));
    QCOMPARE(field("txtCall")->text(), QString("K1"));
}

void TestEntryRow::clearEmptiesTheRow_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("how");
    // how is a mouse click on Clear, its Alt+C access key, or a direct call to ClearEntryFields.
    QTest::addColumn<QString>("focus");

    QTest::newRow("button, # first") << "numopt"
                                     << "click"
                                     << "txtNum";
    QTest::newRow("button, call twice") << "mnuCallTwice"
                                        << "click"
                                        << "txtCall";
    QTest::newRow("access key, call first") << "callopt"
                                            << "alt"
                                            << "txtCall";
    QTest::newRow("from another window's command") << "numopt"
                                                   << "procedure"
                                                   << "txtNum";
}

void TestEntryRow::clearEmptiesTheRow()
{
    QFETCH(QString, option);
    QFETCH(QString, how);
    QFETCH(QString, focus);
    // The logged K1XX gives lblDupe a partial match once K1 is typed.
    contactLog().rows.push_back({"1", "5", "A", "K1XX", "85", "CT", "2012/11/04", "01:00:00", "40", ""});
    contactLog().QSOCount = 1;
    choose(option);
    type(option == "numopt" ? "12ak1" : "k1");
    // K1 matches the logged K1XX, shown with a trailing blank.
    QCOMPARE(label("lblDupe")->text(), QString("K1XX "));
    // Gives the dialog label and CKFocusSeen values that Clear must reset.
    label("lblDialog")->setText("Need Section!");
    entryState().CKFocusSeen = 1;

    if (how == "click")
        QTest::mouseClick(form->control<QPushButton>("cmdClear"), Qt::LeftButton);
    else if (how == "alt")
        QTest::keyClick(form->windowHandle(), Qt::Key_C, Qt::AltModifier);
    else
        form->entryRow().ClearEntryFields();
    // The access key clicks the button a moment later, as a mouse would.
    QTRY_COMPARE(rowTexts(), QStringList(5, QString()));

    // Repeated without waiting, now that the retry above has seen the empty row.
    QCOMPARE(rowTexts(), QStringList(5, QString()));
    QCOMPARE(label("lblDupe")->text(), QString());
    // Clear puts lblDupe back on the palette's button colour, and lblDialog on a single blank with
    // its own fixed colour.
    QCOMPARE(platform::backColor(label("lblDupe")), QApplication::palette().color(QPalette::Button));
    QCOMPARE(label("lblDialog")->text(), QString(" "));
    QCOMPARE(platform::backColor(label("lblDialog")), QColor(0, 192, 192));
    QCOMPARE(entryState().CKFocusSeen, quint8(0));
    // The focus goes to the begin field: the number under numopt, the call under both call
    // options.
    QCOMPARE(focused(), focus);
}

void TestEntryRow::copiesForCwMacros()
{
    // The last logged row carries serial 41, so the next serial is 42.
    contactLog().rows.push_back({"41", "5", "A", "K1XX", "85", "CT", "2012/11/04", "01:00:00", "40", ""});
    contactLog().QSOCount = 1;
    choose("callopt");
    type("w1a");
    // CurCall follows each key in the call, in capitals; backspace takes the last letter off it as
    // well.
    QCOMPARE(logbook::entryState().CurCall, QString("W1A"));
    type("{BS}");
    QCOMPARE(logbook::entryState().CurCall, QString("W1"));

    // A key in the number field shows the next serial, two blanks first.
    type(" 5");
    // 42 is padded to four characters, two blanks first.
    QCOMPARE(label("lblNumCurCon")->text(), QString("  42"));
    QCOMPARE(logbook::entryState().CurNumber, QString("  42"));

    form->entryRow().cmdClear_Click();
    // Clear empties CurCall along with the fields.
    QCOMPARE(logbook::entryState().CurCall, QString());
}

void TestEntryRow::partialLabelFollowsWindowScale()
{
    testing::FakeScreen screen(19200, 14400);
    preferences().FormSize = 50;
    choose("callopt");
    type("k");
    // Drawn at the share of the design that the window's fit to the work
    // area leaves (all of it unless the frame would push it off the screen).
    const platform::FormGeometry& w = form->design().window();
    // Whatever the screen and FormSize, the label's font is the design's 9 points times the
    // smaller of the two fit ratios.
    QCOMPARE(label("lblDupe")->font().pointSizeF(), 9.0 * std::min(w.fitAcross(), w.fitDown()));
    // Scaling the label leaves the design's own size at 9.
    QCOMPARE(form->design().find("lblDupe")->fontSize(), 9.0);
}

void TestEntryRow::noQuoteOrLineBreakGetsIn_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Each case is tried by paste and by drop with the same text and the same expected result.
    for (const QString& how : QStringList {"paste", "drop"}) {
        // Quotes, CR and LF are stripped, leaving 123.
        QTest::addRow("%s into number", qPrintable(how)) << "txtNum" << how << "\"12\"3\r\n"
                                                         << "123";
        // A lone quote in the precedence leaves the field empty.
        QTest::addRow("%s into precedence", qPrintable(how)) << "txtPre" << how << "\""
                                                             << "";
        QTest::addRow("%s into call", qPrintable(how)) << "txtCall" << how << "K1\"AB\r\nC"
                                                       << "K1ABC";
        // The LF after the 8 is dropped and the digit kept.
        QTest::addRow("%s into check", qPrintable(how)) << "txtCK" << how << "8\n"
                                                        << "8";
        QTest::addRow("%s into section", qPrintable(how)) << "txtSec" << how << "C\"T\r\n"
                                                          << "CT";
        // log.txt is single-byte text: what it cannot hold stays out too.
        QTest::addRow("%s of a character log.txt cannot hold", qPrintable(how))
            << "txtCall" << how << QString::fromUtf8("K1\u20acAB") << "K1AB";
    }
}

void TestEntryRow::noQuoteOrLineBreakGetsIn()
{
    QFETCH(QString, name);
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QLineEdit* f = field(name);
    f->setFocus();

    if (how == "paste") {
        // The context menu's Paste and the paste key both come here.
        QApplication::clipboard()->setText(text);
        // paste() reads the text set on the clipboard just above.
        f->paste();
    } else {
        QMimeData data;
        data.setText(text);
        // A drag-enter comes before the drop, as a real drag sends them, so the drop is handled
        // like a dragged text.
        QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f, &enter);
        QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f, &drop);
    }
    // What reaches the field is the text with the refused characters taken out.
    QCOMPARE(f->text(), expected);
}

// QTEST_MAIN builds the QApplication the window needs and runs each private slot, every data row
// in turn, between init and cleanup.
QTEST_MAIN(TestEntryRow)
#include "tst_entry_row.moc"
