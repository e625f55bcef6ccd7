#pragma once
// Closes the modal window that an action opens, through its Done button, from
// inside the modal wait, and notes what it saw. Arm it before the action.

#include <QApplication>
#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>

class QPushButton;

namespace testing {

class ModalCloser : public QObject {
public:
    // Watches the event loop, which the modal wait runs, for the next modal
    // window and closes that one.
    void arm();
    // Armed and not yet through with the window it closes: still to see
    // one, or running beforeDone and Done on it.
    bool waiting() const;

    int seen = 0;
    QPointer<QDialog> window; // the last one seen; null once it is deleted
    QString name;
    QString caption;
    bool modal = false;
    // Runs on the window before Done is clicked (to type into it).
    std::function<void(QDialog*)> beforeDone;

private:
    void closeActive();
    QTimer* poll_ = nullptr;
    bool closing_ = false;
};

// The window's button that closes it: captioned "Done" or "&Done", else "Close".
QPushButton* doneButton(QWidget* window);

// Runs `open`, which shows a window of class Window modally; once that
// window is up and active, runs `drive` on it inside the modal wait. A window
// the drive leaves open is closed, so that a failed check never leaves the
// test waiting. False when no such window became active.
template<class Window>
bool driveModal(
    QObject* context, const std::function<void()>& open, const std::function<void(Window&)>& drive)
{
    bool reached = false;
    QTimer::singleShot(0, context, [&] {
        auto* w = qobject_cast<Window*>(QApplication::activeModalWidget());
        if (!w || !QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }))
            return;
        reached = true;
        drive(*w);
        if (w->isVisible())
            w->close();
    });
    open();
    return reached;
}

} // namespace testing
