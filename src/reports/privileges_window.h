#pragma once
// "Frequency Privileges": which stretches of each band one licence class may
// use, read afresh from "BandPlan.txt" at every opening. One black bar per
// band, a blue (CW) or green (phone) segment per privilege on it; six buttons
// choose the class and the window opens on Extra. The main window shows it
// modally and unloads it once Done has hidden it.

#include "log/band_plan.h"
#include "platform/forms.h"

#include <QDialog>
#include <vector>

class QLabel;

namespace reports {

class frmBandPlan : public QDialog {
    Q_OBJECT
public:
    // Builds and loads the window: fills the work area, reads the band plan
    // and draws the Extra class; a plan that cannot be read whole is
    // reported and the window opens with no drawing.
    explicit frmBandPlan(QWidget* parent);
    ~frmBandPlan() override;

    platform::DesignedForm& design() { return design_; }
    template<class T> T* control(const QString& name) { return design_.get<T>(name); }

    // The rows read from the file, in file order (at most 200).
    const std::vector<logbook::BandPlanRow>& BandPlanTable() const { return BandPlanTable_; }

    // The class buttons: each sets the title and draws its class.
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    // Done: hides the window.
    void Command7_Click();

    // Replaces the drawing by that of the class letter.
    void DrawPrivileges(const QString& licenceClass);

private:
    void Form_Load();
    void showClass(const QString& title, const QString& licenceClass);
    void moveFiguresUnderBar(QLabel* segment, int n, const QRectF& bar);
    QLabel* addDrawnLabel(
        const QString& name, const QString& text, const QString& toolTip, const QRectF& rect);

    platform::DesignedForm design_;
    std::vector<logbook::BandPlanRow> BandPlanTable_;
    // The labels of the current drawing; they go when the next one is made.
    std::vector<platform::Control> drawing_;
};

} // namespace reports
