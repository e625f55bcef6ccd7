#pragma once
// The summary-sheet dialog "Summary Sheet Information": the entry's
// category, power and assistance, the operators, the operator's name,
// address, e-mail address and club, and a soapbox comment; "Write Cabrillo
// File" writes the whole log as the contest entry. The fields and buttons of
// the older text summary sheet are part of the window but hidden.

#include "platform/forms.h"
#include "reports/cabrillo.h"

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace reports {

class Form2 : public QDialog {
    Q_OBJECT
public:
    // `mainCaption` gives the main window's caption, which names the program
    // in the file.
    Form2(QWidget* parent, std::function<QString()> mainCaption);
    ~Form2() override;

    platform::DesignedForm& design() { return design_; }
    template<class T> T* control(const QString& name) { return design_.get<T>(name); }

    // What the dialog's fields say at this moment.
    SummaryInfo summaryInfo();

    // "Write Cabrillo File".
    void WriteCabrilloFile();
    // "Done".
    void Command3_Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Form_Load();
    void saveOperatorDetails();

    std::function<QString()> mainCaption_;
    platform::DesignedForm design_;
};

} // namespace reports
