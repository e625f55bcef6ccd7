#pragma once
// The summary-sheet dialog "Summary Sheet Information": the entry's
// category, power and assistance, the operators, the operator's name,
// address, e-mail address and club, and a soapbox comment; "Write Cabrillo
// File" writes the whole log as the contest entry. The fields and buttons of
// the older text summary sheet are part of the window but hidden.

#include "platform/forms.h"
#include "platform/settings_window.h"
#include "reports/cabrillo.h"
#include "reports/old_summary.h"

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace logbook {
class MainWindow;
}

namespace reports {

class Form2 : public platform::SettingsWindow {
    Q_OBJECT
public:
    // The main window owns the dialog; its caption names the program in the
    // file.
    explicit Form2(logbook::MainWindow& main);
    ~Form2() override;

    platform::DesignedForm& design() { return design_; }
    template<class T> T* control(const QString& name) { return design_.get<T>(name); }

    // What the dialog's fields say at this moment.
    SummaryInfo summaryInfo();

    // What the older sheet's hidden fields say at this moment.
    OldSheetInfo oldSheetInfo();

    // "Write Cabrillo File".
    void WriteCabrilloFile();
    // The older sheet's hidden buttons: "ASCIISum.txt" in the working folder,
    // and the same sheet on the printer.
    void WriteSummaryFile();
    void PrintSummarySheet();
    // "Done".
    void Command3_Click();

private:
    void Form_Load();
    void saveOperatorDetails();
    void Text1_LostFocus();
    bool optionChosen(const char* name);
    QString boxText(const char* name);
    void focusDone();

    logbook::MainWindow& main_;
    platform::DesignedForm design_;
};

} // namespace reports
