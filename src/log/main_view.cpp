/*
 * Builds the MainView that the log code drives from a window's designed form: it keeps the window
 * pointer and looks up each control by the name it carries in the form. The struct is then
 * returned to the caller.
 */
#include "log/main_view.h"

#include "platform/forms.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

namespace logbook {

MainView MainView::fromForm(QWidget* window, platform::DesignedForm& f)
{
    MainView v;
    // The window is stored as given; the form is used only for the lookups below.
    v.window = window;
    v.txtNum = f.get<QLineEdit>("txtNum");
    v.txtPre = f.get<QLineEdit>("txtPre");
    v.txtCall = f.get<QLineEdit>("txtCall");
    v.txtCK = f.get<QLineEdit>("txtCK");
    v.txtSec = f.get<QLineEdit>("txtSec");
    v.txtPostConDate = f.get<QLineEdit>("txtPostConDate");
    v.txtPostConTime = f.get<QLineEdit>("txtPostConTime");
    v.lblPostConDate = f.get<QLabel>("lblPostConDate");
    v.lblPostConTime = f.get<QLabel>("lblPostConTime");
    v.lblDialog = f.get<QLabel>("lblDialog");
    v.lblDupe = f.get<QLabel>("lblDupe");
    v.lblPossDup = f.get<QLabel>("lblPossDup");
    v.cmdDup = f.get<QPushButton>("cmdDup");
    v.cmdClear = f.get<QPushButton>("cmdClear");
    v.lblTotCon = f.get<QLabel>("lblTotCon");
    v.lblTotSec = f.get<QLabel>("lblTotSec");
    v.lblsectogo = f.get<QLabel>("lblsectogo");
    v.lblTotScore = f.get<QLabel>("lblTotScore");
    v.lblNumCurCon = f.get<QLabel>("lblNumCurCon");
    v.lblAQSO20 = f.get<QLabel>("lblAQSO20");
    v.lblAQSO60 = f.get<QLabel>("lblAQSO60");
    v.lblCurTime = f.get<QLabel>("lblCurTime");
    v.Label16 = f.get<QLabel>("Label16");
    v.lblutctime = f.get<QLabel>("lblutctime");
    v.lblttrack = f.get<QLabel>("lblttrack");
    v.lbltimeon = f.get<QLabel>("lbltimeon");
    v.cmdLogOn = f.get<QPushButton>("cmdLogOn");
    v.Label30 = f.get<QLabel>("Label30");
    v.Label1 = f.get<QLabel>("Label1");
    v.Label2 = f.get<QLabel>("Label2");
    v.Label3 = f.get<QLabel>("Label3");
    v.Label4 = f.get<QLabel>("Label4");
    v.ListView1 = f.get<QTreeView>("ListView1");
    v.txtDX = f.get<QTreeView>("txtDX");
    v.cmdList = f.get<QPushButton>("cmdList");
    v.cmdEdit = f.get<QPushButton>("cmdEdit");
    v.cmdDelete = f.get<QPushButton>("cmdDelete");
    // The loop reads Label10_1 to Label10_83 into slots 1 to 83, so each index matches the number
    // in the control's name; slot 0 keeps the null from the array's initialiser.
    for (int i = 1; i <= 83; ++i)
        v.Label10[size_t(i)] = f.get<QLabel>(QStringLiteral("Label10_%1").arg(i));
    // The struct holds only pointers, so every copy of it refers to the same controls.
    return v;
}

} // namespace logbook
