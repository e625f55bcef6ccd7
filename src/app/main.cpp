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
    w.show();
    w.mnuopen2();
    return app.exec();
}
