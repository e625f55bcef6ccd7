#pragma once
// When a dialog over the main window closes, the keyboard goes back to the
// entry row explicitly: the main window is made the active one, then the
// entry field gets the focus. On a desktop the window manager would give the
// keyboard back to the window under the dialog; on a display without one
// nobody does, and the operator's next keys would reach no window, or the
// field without the entry row's rules.

#include <QObject>
#include <functional>

class QWidget;

namespace mainwin {

class DialogFocus : public QObject {
public:
    // `giveFocus` puts the focus in the entry field of `window`.
    DialogFocus(QWidget& window, std::function<void()> giveFocus);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Neither a dialog nor a menu has the keyboard, nor another of the
    // program's windows that the operator went on to.
    bool keyboardComesBack() const;
    void giveBack();

    QWidget& window_;
    std::function<void()> giveFocus_;
    bool pending_ = false;
};

} // namespace mainwin
