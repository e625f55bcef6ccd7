#pragma once
// The dialog that corrects one logged contact. It fills its fields from one
// row of the log, checks the time, the date, the call against every other
// row, the section and the band when Done is pressed, and writes the row
// back in memory; writing the file and reloading are left to whoever opened
// it.

#include "platform/forms.h"

#include <QDialog>
#include <QString>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform {
class KeyPreview;
}

namespace logbook {

// The dialog's controls in their fixed order.
std::vector<platform::ControlSpec> frmEditConDesignTable();

class frmEditCon : public QDialog {
    Q_OBJECT
public:
    enum class Outcome {
        Closed, // closed without saving
        Saved, // Done accepted the fields: the row was written
        DeleteDupe, // the operator asked to delete the contact being edited
    };

    // Loads the dialog for row `rec` of the log (1..QSOCount).
    explicit frmEditCon(int rec, QWidget* parent = nullptr);
    ~frmEditCon() override;

    // The row of the log being edited: the "Rec#" of the list row chosen.
    int EditRow = 0;

    void cmdDone_Click();
    void cmdDeleteDupe_Click();
    Outcome outcome() const { return outcome_; }

    platform::DesignedForm& design() { return design_; }
    template<class T> T* control(const QString& name) { return design_.get<T>(name); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitToScreen();
    void fillFields();
    void wireKeys();
    // Beeps, shows the message and puts the operator back in the field;
    // always false.
    bool refuseField(QLineEdit* field, const QString& text, const QString& title);
    bool checkTime();
    bool checkDate();
    // Shows `warning` beside its field when the field was refused, hides it
    // when the field passed.
    void showWarning(QLabel* warning, bool refused);
    bool isDupe();
    bool sectionIsKnown();
    bool bandIsContestBand();
    void saveRow();

    platform::DesignedForm design_;
    platform::KeyPreview* keys_ = nullptr;
    Outcome outcome_ = Outcome::Closed;
    bool checkingField_ = false;

    QLineEdit* txtEditNumSent = nullptr;
    QLineEdit* txtEditNum = nullptr;
    QLineEdit* txtEditPre = nullptr;
    QLineEdit* txtEditCall = nullptr;
    QLineEdit* txtEditCk = nullptr;
    QLineEdit* txtEditSec = nullptr;
    QLineEdit* txtEditDate = nullptr;
    QLineEdit* txtEditTime = nullptr;
    QLineEdit* txtEditBnd = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lblEditBndInvalid = nullptr;
    QPushButton* cmdDone = nullptr;
    QPushButton* cmdDeleteDupe = nullptr;
};

} // namespace logbook
