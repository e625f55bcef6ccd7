#pragma once
// Choosing the text colours of the section grid: worked sections and those
// still to work.

#include "platform/forms.h"

#include <QDialog>

class QLabel;
class QPushButton;

namespace mainwin {

class Form1;

class Form6 : public QDialog {
    Q_OBJECT
public:
    explicit Form6(QWidget* parent = nullptr);

    platform::DesignedForm& design() { return design_; }

    void Command1_Click(); // the remaining colour
    void Command3_Click(); // the worked colour

private:
    void Form_Load();
    // Offers the colour dialog on `value`; a chosen colour replaces it and
    // shows in `sample`, Cancel keeps it.
    void chooseColor(int32_t& value, QLabel* sample);

    platform::DesignedForm design_;
    QPushButton* Command1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* Command3 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Command6 = nullptr;
};

// The Colors command: the dialog modally, then the colours saved with the
// preferences and the log reloaded so that the grid takes them.
void mnuColors_Click(Form1& form);

} // namespace mainwin
