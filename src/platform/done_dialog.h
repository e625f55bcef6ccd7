#pragma once
// A window of its own with a caption and a "Done" button. Done hides the
// window: shown modally, that ends the modal wait; shown non-modally, the
// window stays loaded, keeping what it holds, until its owner deletes it.

#include <QDialog>

class QPushButton;

namespace platform {

class DoneDialog : public QDialog {
    Q_OBJECT
public:
    // `name` is the window's objectName, `doneName` that of its Done button.
    DoneDialog(QWidget* parent, const QString& name, const QString& caption,
        const QString& doneName = QStringLiteral("cmdDone"));

    QPushButton* doneButton() const { return done_; }

protected:
    // What a click on Done does; hides the window unless a window says else.
    virtual void doneClicked();

private:
    QPushButton* done_ = nullptr;
};

} // namespace platform
