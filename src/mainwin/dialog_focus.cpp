#include "mainwin/dialog_focus.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace mainwin {

DialogFocus::DialogFocus(QWidget& window, std::function<void()> giveFocus)
    : QObject(&window)
    , window_(window)
    , giveFocus_(std::move(giveFocus))
{
    qApp->installEventFilter(this);
}

bool DialogFocus::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Hide || pending_)
        return false;
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !w->isWindow() || w == &window_)
        return false;
    const Qt::WindowType type = w->windowType();
    if (type != Qt::Dialog && type != Qt::Window && type != Qt::Sheet)
        return false;
    // A dialog over another of the program's windows leaves the keyboard
    // to that window.
    if (QWidget* over = w->parentWidget(); over && over->window() != &window_ && over->window()->isVisible())
        return false;
    // The entry field is the window's focused control at once: keys typed
    // hard on the one that closed the dialog come before the give-back
    // below, and must find the field, not the control the operator left for
    // the dialog (the recent-contacts list, a button).
    if (keyboardComesBack())
        giveFocus_();
    // The window itself is made the active one once the closing code has
    // run: what it does with the focus counts (the field it chose), and a
    // dialog that follows takes the keyboard.
    pending_ = true;
    QTimer::singleShot(0, this, [this] { giveBack(); });
    return false;
}

bool DialogFocus::keyboardComesBack() const
{
    if (!window_.isVisible() || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return false;
    // The operator moved on to another of the program's windows.
    QWidget* active = QApplication::activeWindow();
    return !active || active == &window_ || !active->isVisible();
}

void DialogFocus::giveBack()
{
    pending_ = false;
    if (!keyboardComesBack())
        return;
    window_.activateWindow();
    giveFocus_();
}

} // namespace mainwin
