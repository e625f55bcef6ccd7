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
    v.window = window;
    v.txtNum = f.get<QLineEdit>(QStringLiteral("txtNum"));
    v.txtPre = f.get<QLineEdit>(QStringLiteral("txtPre"));
    v.txtCall = f.get<QLineEdit>(QStringLiteral("txtCall"));
    v.txtCK = f.get<QLineEdit>(QStringLiteral("txtCK"));
    v.txtSec = f.get<QLineEdit>(QStringLiteral("txtSec"));
    v.txtPostConDate = f.get<QLineEdit>(QStringLiteral("txtPostConDate"));
    v.txtPostConTime = f.get<QLineEdit>(QStringLiteral("txtPostConTime"));
    v.lblPostConDate = f.get<QLabel>(QStringLiteral("lblPostConDate"));
    v.lblPostConTime = f.get<QLabel>(QStringLiteral("lblPostConTime"));
    v.lblDialog = f.get<QLabel>(QStringLiteral("lblDialog"));
    v.lblDupe = f.get<QLabel>(QStringLiteral("lblDupe"));
    v.lblPossDup = f.get<QLabel>(QStringLiteral("lblPossDup"));
    v.cmdDup = f.get<QPushButton>(QStringLiteral("cmdDup"));
    v.cmdClear = f.get<QPushButton>(QStringLiteral("cmdClear"));
    v.lblTotCon = f.get<QLabel>(QStringLiteral("lblTotCon"));
    v.lblTotSec = f.get<QLabel>(QStringLiteral("lblTotSec"));
    v.lblsectogo = f.get<QLabel>(QStringLiteral("lblsectogo"));
    v.lblTotScore = f.get<QLabel>(QStringLiteral("lblTotScore"));
    v.lblNumCurCon = f.get<QLabel>(QStringLiteral("lblNumCurCon"));
    v.lblAQSO20 = f.get<QLabel>(QStringLiteral("lblAQSO20"));
    v.lblAQSO60 = f.get<QLabel>(QStringLiteral("lblAQSO60"));
    v.lblCurTime = f.get<QLabel>(QStringLiteral("lblCurTime"));
    v.Label16 = f.get<QLabel>(QStringLiteral("Label16"));
    v.lblutctime = f.get<QLabel>(QStringLiteral("lblutctime"));
    v.lblttrack = f.get<QLabel>(QStringLiteral("lblttrack"));
    v.lbltimeon = f.get<QLabel>(QStringLiteral("lbltimeon"));
    v.cmdLogOn = f.get<QPushButton>(QStringLiteral("cmdLogOn"));
    v.Label30 = f.get<QLabel>(QStringLiteral("Label30"));
    v.Label1 = f.get<QLabel>(QStringLiteral("Label1"));
    v.Label2 = f.get<QLabel>(QStringLiteral("Label2"));
    v.Label3 = f.get<QLabel>(QStringLiteral("Label3"));
    v.Label4 = f.get<QLabel>(QStringLiteral("Label4"));
    v.ListView1 = f.get<QTreeView>(QStringLiteral("ListView1"));
    v.txtDX = f.get<QTreeView>(QStringLiteral("txtDX"));
    v.cmdList = f.get<QPushButton>(QStringLiteral("cmdList"));
    v.cmdEdit = f.get<QPushButton>(QStringLiteral("cmdEdit"));
    v.cmdDelete = f.get<QPushButton>(QStringLiteral("cmdDelete"));
    for (int i = 1; i <= 83; ++i)
        v.Label10[size_t(i)] = f.get<QLabel>(QStringLiteral("Label10_%1").arg(i));
    return v;
}

} // namespace logbook
