#include "log/op_time.h"
#include "log/recent_contacts.h"
#include "mainwin/form1.h"
#include "start/folders.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    start::folders().ProgDir = QDir::currentPath();
    start::folders().ProgDrive = QStringLiteral("/");
    mainwin::Form1 w;
    // Start-up steps of the main window that stand so far.
    w.recentContacts().CreateListColumns();
    w.operatingTime().startTimers();
    w.show();
    w.mnuopen2();
    return app.exec();
}
