#pragma once
// A window of settings, left by its Done alone: Done takes what its boxes
// hold, judges it, sets it up and stores it. Escape, which a dialog takes for
// Cancel, closes none of them: it would hide the window with a value typed
// and not yet taken, the box showing what nothing uses.

#include <QDialog>

namespace platform {

class SettingsWindow : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace platform
