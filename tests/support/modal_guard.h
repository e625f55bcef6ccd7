#pragma once
// Keeps a test from waiting on a modal window that nothing in it is there to
// close. Such a window holds the test in its modal wait until the test
// runner gives up on it, minutes later, and says nothing of why; armed, the
// guard closes it as soon as it is up and fails the test at once, naming the
// window and what the operator was told before it. Arm it in a test file's
// init() and disarm it in cleanup(): it then stands over every test of the
// file.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QTimer;

namespace testing {

class ModalCloser;

class ModalGuard : public QObject {
public:
    void arm();
    // Stops watching, and forgets the closer it was left to.
    void disarm();
    // The test opens a modal window on purpose and closes it with `closer`:
    // the guard leaves the modal windows to it until it has closed one, and
    // closes one that is still up after that (a Done that refused).
    void leaveTo(ModalCloser& closer);

private:
    void check();
    QTimer* poll_ = nullptr;
    QPointer<ModalCloser> closer_;
};

} // namespace testing
