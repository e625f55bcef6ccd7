#pragma once
// The help page: the text of "readns.txt" from the working folder, read
// afresh each time the page opens.

#include "platform/forms.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace mainwin {

class Form5 : public QDialog {
    Q_OBJECT
public:
    explicit Form5(QWidget* parent = nullptr);

    platform::DesignedForm& design() { return design_; }

private:
    void Form_Load();

    platform::DesignedForm design_;
    QPlainTextEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
};

// The Help command: shows the page modally; it is gone once it closes.
void mnuHelp_Click(QWidget* parent);

} // namespace mainwin
