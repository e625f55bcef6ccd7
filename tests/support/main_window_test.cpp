/*
 * Drives the main window in tests. newFolder makes the log fixture and showWindow creates and
 * shows the Form1; the helpers then type keys, trigger menu items, and read or fill the contact
 * row's fields by object name. closeAll tears down in order: it lets a held keying clock run
 * without limit, then deletes the window, then the clock and the fixture.
 */
#include "support/main_window_test.h"

#include "mainwin/form1.h"
#include "support/key_typing.h"
#include "support/stepped_clock.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace testing {

MainWindowTest::MainWindowTest() = default;
MainWindowTest::~MainWindowTest() = default;

void MainWindowTest::newFolder()
{
    fx = new LogFixture;
}

bool MainWindowTest::showWindow()
{
    form = new mainwin::Form1;
    form->show();
    return QTest::qWaitForWindowActive(form);
}

void MainWindowTest::closeAll()
{
    // The stepped clock is let run freely before the window is deleted, and is itself dropped only
    // after the window.
    if (keyingClock_)
        keyingClock_->allow(SteppedClock::kForever);
    // Deleting a null pointer does nothing, so closeAll can run before showWindow or newFolder.
    delete form;
    form = nullptr;
    keyingClock_.reset();
    delete fx;
    fx = nullptr;
}

SteppedClock& MainWindowTest::holdKeying()
{
    // One per window: the thread keeps the first it was given.
    if (!keyingClock_)
        keyingClock_ = std::make_unique<SteppedClock>();
    return *keyingClock_;
}

void MainWindowTest::type(const QString& keys)
{
    typeKeys(form->windowHandle(), keys);
}

void MainWindowTest::choose(const QString& option)
{
    // trigger() runs the item's action at once, as choosing it from the menu would.
    form->menuItem(option)->trigger();
}

QLineEdit* MainWindowTest::field(const QString& name) const
{
    return form->control<QLineEdit>(name);
}

QLabel* MainWindowTest::label(const QString& name) const
{
    return form->control<QLabel>(name);
}

QString MainWindowTest::focused() const
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

const QStringList& MainWindowTest::rowFields()
{
    // These are the five fields of a contact row in order, and both rowTexts and fillRow go
    // through this list.
    static const QStringList fields = {"txtNum", "txtPre", "txtCall", "txtCK", "txtSec"};
    return fields;
}

QStringList MainWindowTest::rowTexts() const
{
    QStringList texts;
    for (const QString& f : rowFields())
        texts << field(f)->text();
    return texts;
}

void MainWindowTest::fillRow(
    const QString& num, const QString& pre, const QString& call, const QString& ck, const QString& sec)
{
    const QStringList texts = {num, pre, call, ck, sec};
    // setText fills each field directly, with no key events.
    for (int i = 0; i < texts.size(); ++i)
        field(rowFields()[i])->setText(texts[i]);
}

} // namespace testing
