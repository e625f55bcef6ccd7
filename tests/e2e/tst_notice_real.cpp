// The notice (platform::prompts().notice) over the real main window on a
// real X server, with no window manager and under openbox: it leaves the
// keyboard where it was, the entry row keeping it through a first notice and
// the one that replaces it; and while another program is in front, so that
// no window of this one is active, the notice still belongs to the main
// window (the window manager is told so) and stands in its top right
// corner, not in the middle of the screen.
//
// What only a real server shows: a window manager gives the keyboard to a
// window as it appears unless told not to, and the program learns that
// another program is in front from the server alone. The windows are opened
// in a process of this program's own on the test's X server.

#include "mainwin/form1.h"
#include "platform/prompts.h"
#include "support/main_window_test.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

// Last: the X library's names would clash with the program's.
#include "e2e/run_on_display.h"
#include "e2e/window_on_server.h"

#include <X11/Xutil.h>

using e2e::describe;
using e2e::onTestDisplay;

namespace {

const char* const kManaged = "QUENDA_NOTICE_MANAGED";

bool managed()
{
    return qEnvironmentVariableIsSet(kManaged);
}

QList<QMessageBox*> shownNotices()
{
    QList<QMessageBox*> shown;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            shown << box;
    }
    return shown;
}

// The window `window` is transient for on the server: the one the window
// manager keeps it with.
Window transientFor(const QString& display, WId window)
{
    e2e::XDisplay d(display);
    Window owner = None;
    if (d && !XGetTransientForHint(d.get(), Window(window), &owner))
        owner = None;
    return d.sync() ? owner : None;
}

// The notice shown with `text`, once the program and the window manager
// have done with it: framed, where a manager runs. Null when it never came.
QMessageBox* settledNotice(const QString& text, std::optional<e2e::OnTheServer>& seen, QString* why)
{
    QMessageBox* notice = nullptr;
    if (!e2e::waitUntil(
            [&] {
                const QList<QMessageBox*> shown = shownNotices();
                notice = shown.size() == 1 && shown.first()->text() == text ? shown.first() : nullptr;
                return notice != nullptr;
            },
            e2e::kWindowWaitMs)) {
        *why = QStringLiteral("%1 notices shown, none with \"%2\"").arg(shownNotices().size()).arg(text);
        return nullptr;
    }
    const QString settled = e2e::untilOnTheServer(notice, managed(), seen,
        [](const e2e::OnTheServer& s) { return !managed() || (s.frame && !s.frame->isNull()); });
    // Under a manager the wait ends once the frame is drawn; the box may
    // still be placed again for it, which the round below lets happen.
    if (!settled.isEmpty()) {
        *why = QStringLiteral("the window manager never framed the notice: ") + settled;
        return nullptr;
    }
    if (managed()) {
        e2e::ManagerRoundTrip manager(qEnvironmentVariable("DISPLAY"));
        if (const QString failure = manager.run(); !failure.isEmpty()) {
            *why = failure;
            return nullptr;
        }
    }
    QCoreApplication::processEvents();
    QGuiApplication::sync();
    QCoreApplication::processEvents();
    seen = e2e::onTheServer(qEnvironmentVariable("DISPLAY"), notice->winId());
    return notice;
}

// Another program's window, which takes the keyboard from this program.
class OtherProgram {
public:
    explicit OtherProgram(const QString& display)
        : d_(display)
    {
    }

    // Shown and given the keyboard; false, with the reason told, when not.
    bool comeToTheFront()
    {
        if (!d_)
            return false;
        window_ = XCreateSimpleWindow(d_.get(), d_.root(), 40, 40, 300, 200, 0, 0, 0xffffff);
        XStoreName(d_.get(), window_, "Another program");
        XMapWindow(d_.get(), window_);
        if (!d_.sync())
            return false;
        // The keyboard goes only to a window on the screen: a manager shows
        // it once it has framed it.
        const bool shown = e2e::waitUntil(
            [this] {
                XWindowAttributes a {};
                return XGetWindowAttributes(d_.get(), window_, &a) && d_.sync() && a.map_state == IsViewable;
            },
            e2e::kWindowWaitMs);
        if (!shown)
            return false;
        XRaiseWindow(d_.get(), window_);
        XSetInputFocus(d_.get(), window_, RevertToParent, CurrentTime);
        return d_.sync();
    }
    Window window() const { return window_; }

private:
    e2e::XDisplay d_;
    Window window_ = None;
};

} // namespace

class TestNoticeReal : public testing::MainWindowTest {
    Q_OBJECT
private slots:
    void leavesTheKeyboardWhereItWas_data();
    void leavesTheKeyboardWhereItWas();
    void belongsToTheMainWindowWhileAnotherProgramIsInFront_data();
    void belongsToTheMainWindowWhileAnotherProgramIsInFront();

    // The runs on the test's display.
    void keyboardStaysInTheEntryRow();
    void noticeOverTheMainWindowInTheBackground();

private:
    void runOnServer(const char* testFunction);
    // The real main window, shown, with the keyboard.
    [[nodiscard]] bool showMainWindow();
};

void TestNoticeReal::runOnServer(const char* testFunction)
{
    QFETCH(bool, windowManager);
    e2e::XServer x;
    x.setScreenSize(QSize(1280, 1024));
    QVERIFY2(windowManager ? x.startWithWindowManager() : x.start(), qPrintable(x.failure()));
    const QString failure = e2e::runOnDisplay(x.display(), testFunction,
        windowManager ? QStringList {QString::fromLatin1(kManaged)} : QStringList());
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

bool TestNoticeReal::showMainWindow()
{
    newFolder();
    // The real notices, not the folder's record of them.
    platform::setPrompts(nullptr);
    form = new mainwin::Form1;
    form->show();
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form))
        return false;
    // A notice is placed against the main window as it then stands: on a
    // busy machine the manager may not have framed it yet, and would move
    // it from under a notice placed by its first place.
    std::optional<e2e::OnTheServer> seen;
    const QString framed = e2e::untilOnTheServer(form, managed(), seen,
        [](const e2e::OnTheServer& s) { return !managed() || (s.frame && !s.frame->isNull()); });
    if (!framed.isEmpty())
        qWarning("the window manager never framed the main window: %s", qPrintable(framed));
    return framed.isEmpty();
}

void TestNoticeReal::leavesTheKeyboardWhereItWas_data()
{
    e2e::addWindowManagerRows();
}

void TestNoticeReal::leavesTheKeyboardWhereItWas()
{
    if (onTestDisplay())
        QSKIP("the run on the test's display");
    runOnServer("keyboardStaysInTheEntryRow");
}

void TestNoticeReal::belongsToTheMainWindowWhileAnotherProgramIsInFront_data()
{
    leavesTheKeyboardWhereItWas_data();
}

void TestNoticeReal::belongsToTheMainWindowWhileAnotherProgramIsInFront()
{
    if (onTestDisplay())
        QSKIP("the run on the test's display");
    runOnServer("noticeOverTheMainWindowInTheBackground");
}

void TestNoticeReal::keyboardStaysInTheEntryRow()
{
    if (!onTestDisplay())
        QSKIP("runs on the test's own display only");
    const auto cleanup = qScopeGuard([this] { closeAll(); });
    QVERIFY(showMainWindow());
    const QString display = qEnvironmentVariable("DISPLAY");
    QPointer<QWidget> typingIn = QApplication::focusWidget();
    QVERIFY(typingIn);
    QVERIFY(rowFields().contains(typingIn->objectName()));
    QVERIFY(
        e2e::waitUntil([&] { return e2e::inputFocus(display) == Window(form->winId()); }, e2e::kFocusWaitMs));

    // A first notice, then a longer one in its place.
    for (const QString& text : {QStringLiteral("The rig port is not open."),
             QStringLiteral("Rig port failed! The rig's mode was not changed.")}) {
        platform::prompts().notice(text, QStringLiteral("Error Changing Mode"));
        std::optional<e2e::OnTheServer> seen;
        QString why;
        QVERIFY2(settledNotice(text, seen, &why), qPrintable(why));
        QCOMPARE(QApplication::activeWindow(), form);
        QCOMPARE(QApplication::focusWidget(), typingIn.data());
        QCOMPARE(e2e::inputFocus(display), Window(form->winId()));
    }
}

void TestNoticeReal::noticeOverTheMainWindowInTheBackground()
{
    if (!onTestDisplay())
        QSKIP("runs on the test's own display only");
    const auto cleanup = qScopeGuard([this] { closeAll(); });
    QVERIFY(showMainWindow());
    const QString display = qEnvironmentVariable("DISPLAY");
    OtherProgram other(display);
    QVERIFY(other.comeToTheFront());
    QVERIFY(e2e::waitUntil([] { return QApplication::activeWindow() == nullptr; }, e2e::kFocusWaitMs));

    const QString text = QStringLiteral("The rig port is not open.");
    platform::prompts().notice(text, QStringLiteral("Error Changing Frequency"));
    std::optional<e2e::OnTheServer> notice;
    QString why;
    QMessageBox* box = settledNotice(text, notice, &why);
    QVERIFY2(box, qPrintable(why));
    QCOMPARE(box->parentWidget(), form);
    QCOMPARE(transientFor(display, box->winId()), Window(form->winId()));

    // In the main window's top right corner, inside it.
    const std::optional<e2e::OnTheServer> main = e2e::onTheServer(display, form->winId());
    QVERIFY(main && notice);
    const QRect inside = main->inside;
    const QRect whole = notice->outside();
    constexpr int kCorner = 16;
    QVERIFY2(inside.contains(whole) && inside.right() - whole.right() <= kCorner
            && whole.top() - inside.top() <= kCorner,
        qPrintable(QStringLiteral("the notice at %1 is not in the top right corner of the main window at %2")
                       .arg(describe(notice), describe(inside))));
    // The other program keeps the keyboard.
    QCOMPARE(e2e::inputFocus(display), other.window());
    QVERIFY(!QApplication::activeWindow());
}

QTEST_MAIN(TestNoticeReal)
#include "tst_notice_real.moc"
