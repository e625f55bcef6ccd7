/*
 * Escape is accepted and dropped, so only Done leaves the window; every other key goes to QDialog.
 */
#include "platform/settings_window.h"

#include <QKeyEvent>

namespace platform {

void SettingsWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace platform
