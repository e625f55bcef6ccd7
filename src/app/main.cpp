#include "mainwin/form1.h"
#include "platform/exit_signals.h"
#include "start/startup_step.h"

#include <QApplication>
#include <QDir>
#include <memory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Asked to end by a signal, the program lets up whatever it keys first.
    const platform::EndOnExitSignals endOnSignals;
    std::unique_ptr<mainwin::Form1> form;
    start::SplashSteps steps = start::standardSplashSteps();
    steps.showMainWindow = [&form] {
        form = std::make_unique<mainwin::Form1>();
        form->Form_Load();
        form->show();
    };
    // Another copy working in this folder ends this one before it touches
    // a file.
    if (!start::frmSplash_Load(QDir::currentPath(), steps))
        return 1;
    return app.exec();
}
