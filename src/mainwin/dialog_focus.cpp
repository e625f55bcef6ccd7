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
    // Once the closing code has run: what it does with the focus counts
    // (the field it chose), and a dialog that follows takes the keyboard.
    pending_ = true;
    QTimer::singleShot(0, this, [this] { giveBack(); });
    return false;
}

void DialogFocus::giveBack()
{
    pending_ = false;
    if (!window_.isVisible() || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    // The operator moved on to another of the program's windows.
    if (QWidget* active = QApplication::activeWindow(); active && active != &window_ && active->isVisible())
        return;
    window_.activateWindow();
    giveFocus_();
}

} // namespace mainwin
