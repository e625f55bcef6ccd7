#include "support/accessible_action.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QWidget>

namespace testing {

bool doAccessibleAction(QWidget* control, const QString& action)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(control);
    if (!a || !a->actionInterface() || !a->actionInterface()->actionNames().contains(action))
        return false;
    a->actionInterface()->doAction(action);
    return true;
}

bool pressAsScreenReader(QWidget* button)
{
    return doAccessibleAction(button, QAccessibleActionInterface::pressAction());
}

} // namespace testing
