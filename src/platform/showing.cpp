/*
 * Restoring clears only the minimised and maximised bits, keeping any other window state, then
 * shows, raises and activates the window.
 */
#include "platform/showing.h"

namespace platform {

void showRestored(QWidget* window)
{
    window->setWindowState(window->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    window->show();
    window->raise();
    window->activateWindow();
}

void showModalKept(QDialog* window)
{
    if (window->isVisible()) {
        showRestored(window);
        return;
    }
    window->exec();
}

} // namespace platform
