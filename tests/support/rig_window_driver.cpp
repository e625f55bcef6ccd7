/*
 * Creates and shows a main window, opens its log and loads its rig window. It then starts polling
 * as the operator does: the type is chosen by its exact name, the port and rate options are
 * clicked, and Test is pressed.
 */
#include "support/rig_window_driver.h"

#include "mainwin/form1.h"
#include "rig/rig_windows.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace testing {

rig::RigControlfrm* startPolling(
    std::unique_ptr<mainwin::Form1>& form, const QString& type, const QString& pollOption)
{
    form = std::make_unique<mainwin::Form1>();
    form->show();
    if (!QTest::qWaitForWindowActive(form.get()))
        return nullptr;
    form->mnuopen2();
    auto* w = qobject_cast<rig::RigControlfrm*>(form->loadWindow(QStringLiteral("RigControlfrm")));
    auto* list = w->findChild<QListWidget*>(QStringLiteral("List1"));
    const QList<QListWidgetItem*> items = list->findItems(type, Qt::MatchExactly);
    // On no match or several matches, null comes back, with the window still kept in `form`, shown
    // and with its log open.
    if (items.size() != 1)
        return nullptr;
    list->setCurrentItem(items.first());
    w->findChild<QRadioButton*>(QStringLiteral("optComm_4"))->click();
    w->findChild<QRadioButton*>(pollOption)->click();
    w->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
    return w;
}

} // namespace testing
