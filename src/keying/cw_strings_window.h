#pragma once
// "CW Strings": the eleven CW messages beside their function keys, for the
// operator to read during the contest and send with a click. It passes
// every key on to the main window's key handlers, so that the hot keys and
// keyboard CW work while it has the focus. Done minimises it; it stays
// loaded until the main window closes.

#include "platform/forms.h"

#include <QDialog>

class QLabel;

namespace logbook {
class MainWindow;
}

namespace keying {

class frmCWStrings : public QDialog {
    Q_OBJECT
public:
    static constexpr int kKeys = 12; // F1..F12

    explicit frmCWStrings(logbook::MainWindow& main);

    // The labels of key F(index + 1): its name and its message.
    QLabel* Label1(int index) const;
    QLabel* lblCWString(int index) const;

    // A click on either label of F(index + 1): sends that key's message
    // with a keying interface chosen; F12 does nothing.
    void labelClicked(int index);
    // Refreshes the messages from the CW settings.
    void Form_Activate();
    // Shows the window minimised, on its own: not as the main window's
    // transient, which a window manager such as openbox minimises together
    // with it, taking the main window off the screen.
    void showMinimizedAlone();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    logbook::MainWindow& main_;
    platform::DesignedForm design_;
};

} // namespace keying
