#pragma once
// Closes the modal window that an action opens, through its Done button, from
// inside the modal wait, and notes what it saw. Arm it before the action.

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <functional>

class QPushButton;
class QTimer;

namespace testing {

class ModalCloser : public QObject {
public:
    // Watches the event loop, which the modal wait runs, for the next modal
    // window and closes that one.
    void arm();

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
};

// The window's button that closes it: captioned "Done", "&Done" or "Close".
QPushButton* doneButton(QWidget* window);

} // namespace testing
