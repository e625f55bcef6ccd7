/*
 * Builds the real main window and sets its rig window polling, and gives a fixture that owns the
 * working folder, the fake timers and the window. The startPolling that takes a `form` pointer
 * creates and shows the window, opens its log and then hands over to the overload that works on a
 * window already up. That overload picks the type, port and rate and presses Test. The fixture
 * then works the running window: Ctrl+G drives the tuning window, the poll timer is fired by hand,
 * and contacts are logged from the entry row with Enter.
 */
#include "support/rig_fixture.h"

#include "keying/keying_state.h"
#include "log/records.h"
#include "mainwin/form1.h"
#include "rig/rig_poller.h"
#include "rig/rig_tune_window.h"
#include "rig/rig_windows.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace testing {

rig::RigControlfrm* startPolling(std::unique_ptr<mainwin::Form1>& form, const QString& type,
    const QString& pollOption, const BeforeTest& beforeTest)
{
    form = std::make_unique<mainwin::Form1>();
    form->show();
    // A window that never gets the keyboard returns null before the log is opened.
    if (!QTest::qWaitForWindowActive(form.get()))
        return nullptr;
    form->mnuopen2();
    return startPolling(*form, type, pollOption, beforeTest);
}

rig::RigControlfrm* startPolling(
    mainwin::Form1& form, const QString& type, const QString& pollOption, const BeforeTest& beforeTest)
{
    // The rig window is loaded but not shown; everything after this works on its child widgets by
    // object name.
    auto* w = qobject_cast<rig::RigControlfrm*>(form.loadWindow(QStringLiteral("RigControlfrm")));
    auto* list = w->findChild<QListWidget*>(QStringLiteral("List1"));
    const QList<QListWidgetItem*> items = list->findItems(type, Qt::MatchExactly);
    // No match or several exact matches both return null, before any option is clicked.
    if (items.size() != 1)
        return nullptr;
    list->setCurrentItem(items.first());
    w->findChild<QRadioButton*>(QStringLiteral("optComm_4"))->click();
    w->findChild<QRadioButton*>(pollOption)->click();
    // Runs after type, port and rate are chosen and before Test, so whatever it types into the
    // window is in place when polling starts.
    if (beforeTest)
        beforeTest(*w);
    w->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    return w;
}

BeforeTest pollCommands(const QString& freqCmd, const QString& modeCmd)
{
    // The strings are captured by value, so the returned function outlives the caller's arguments.
    return [freqCmd, modeCmd](rig::RigControlfrm& w) {
        w.findChild<QLineEdit*>(QStringLiteral("txtFreq"))->setText(freqCmd);
        w.findChild<QLineEdit*>(QStringLiteral("txtMode"))->setText(modeCmd);
    };
}

bool waitForRigCommand(rig::RigControlfrm& w, int ms)
{
    rig::RigPoller& poller = w.poller();
    // qWaitFor keeps processing events while it checks, which lets the running command reach its
    // end.
    return QTest::qWaitFor([&poller] { return !poller.commandRunning(); }, ms);
}

RigFixture::RigFixture()
    : fx(std::make_unique<LogFixture>())
    , timers(std::make_unique<FakeTimers>())
{
    // Keying state is cleared so that no earlier test's state reaches this one.
    keying::resetKeyingState();
}

RigFixture::~RigFixture()
{
    // Torn down in the reverse order of building: the window, made last, goes before the timers
    // and the folder it ran on, and the log records are cleared last.
    form.reset();
    timers.reset();
    fx.reset();
    logbook::resetRecords();
}

rig::RigControlfrm* RigFixture::startPolling(
    const QString& type, const QString& pollOption, const BeforeTest& beforeTest)
{
    return testing::startPolling(form, type, pollOption, beforeTest);
}

bool RigFixture::tune(const std::function<void(rig::frmRigTune&)>& drive)
{
    form->activateWindow();
    if (!QTest::qWaitForWindowActive(form.get()))
        return false;
    // The window comes up inside the key's handling; the drive waits for it
    // there.
    bool reached = false;
    // Queued before the key is clicked, because the key's handling runs the tuning window; this
    // re-queues itself every 10 ms on the main window until a modal tuning window is up.
    std::function<void()> driveWhenUp = [&] {
        auto* t = qobject_cast<rig::frmRigTune*>(QApplication::activeModalWidget());
        if (!t) {
            QTimer::singleShot(10, form.get(), driveWhenUp);
            return;
        }
        // A window that never becomes active is closed without being driven, and `reached` stays
        // false.
        if (!QTest::qWaitFor([t] { return QApplication::activeWindow() == t; })) {
            t->close();
            return;
        }
        reached = true;
        drive(*t);
        // `drive` may close the window itself, so it is closed here only when still shown.
        if (t->isVisible())
            t->close();
    };
    QTimer::singleShot(0, form.get(), driveWhenUp);
    QTest::keyClick(form->windowHandle(), Qt::Key_G, Qt::ControlModifier);
    return reached;
}

bool RigFixture::tick()
{
    // Null when no timer of that name is registered; fire() reports whether the timer was on.
    FakeTimer* poll = timers->find(QStringLiteral("tmrGetData"));
    return poll && poll->fire();
}

int RigFixture::logContact(const QString& call)
{
    // The next serial: with 3 contacts in the log, txtNum gets "4".
    const int serial = logbook::contactLog().QSOCount + 1;
    form->control<QLineEdit>(QStringLiteral("txtNum"))->setText(QString::number(serial));
    form->control<QLineEdit>(QStringLiteral("txtPre"))->setText(QStringLiteral("A"));
    form->control<QLineEdit>(QStringLiteral("txtCall"))->setText(call);
    form->control<QLineEdit>(QStringLiteral("txtCK"))->setText(QStringLiteral("85"));
    form->control<QLineEdit>(QStringLiteral("txtSec"))->setText(QStringLiteral("CT"));
    // The rig window, shown over the main window, may have the keyboard.
    form->activateWindow();
    // When the main window never gets the keyboard, Enter is not pressed and the count is
    // unchanged.
    if (!QTest::qWaitFor([this] { return QApplication::activeWindow() == form.get(); }))
        return logbook::contactLog().QSOCount;
    // Focus goes to the section field so that Return is taken as Enter there.
    form->control<QLineEdit>(QStringLiteral("txtSec"))->setFocus();
    QTest::keyClick(form->windowHandle(), Qt::Key_Return);
    return logbook::contactLog().QSOCount;
}

QString RigFixture::messageLine() const
{
    return form->control<QLabel>(QStringLiteral("lblDialog"))->text();
}

} // namespace testing
