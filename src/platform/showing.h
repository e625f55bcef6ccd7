#pragma once
// The ways a window shows the windows it opens.

#include <QDialog>
#include <QPointer>
#include <utility>

namespace platform {

// Shows a window non-modally and brings it back to its normal size when it
// was minimised or maximised.
void showRestored(QWidget* window);
// Shows a window that stays loaded modally and returns when it is hidden or
// closed. A window already shown non-modally cannot become modal as well:
// it is brought to the front instead, and this returns at once.
void showModalKept(QDialog* window);

// Loads a window afresh, shows it modally and unloads it when it closes, so
// that the next showing starts from its design again.
template<class Window, class... Args> void showModalFresh(Args&&... args)
{
    QPointer<Window> window = new Window(std::forward<Args>(args)...);
    window->exec();
    delete window.data();
}

} // namespace platform
