// The program's start-up as bench_startup measures it: main() as the program
// has it, with the operator's part done at once. The logo closes as soon as
// it shows (its fixed display time is not the program's work), the station
// dialog's Done is pressed as soon as it shows, and "Open existing log?" is
// answered Yes. When the main window is active with the caret in its begin
// field, the probe writes "ready" and the milliseconds from the start of
// main() to each stage on standard output, and ends.

#include "mainwin/form1.h"
#include "start/folders.h"
#include "start/startup_step.h"
#include "support/fakes.h"
#include "support/modal_closer.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// Closes every dialog the moment it is shown: through its Done button when
// it has one, else as a click on the logo would.
class OperatorAtOnce : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (event->type() == QEvent::Show && dialog && dialog->isModal()) {
            QTimer::singleShot(0, dialog, [dialog] {
                if (QPushButton* done = testing::doneButton(dialog))
                    done->click();
                else
                    dialog->close();
            });
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication app(argc, argv);
    const qint64 appMs = sinceMain.elapsed();

    testing::FakePrompts prompts;
    prompts.messageAnswers << platform::MsgResult::Yes;
    OperatorAtOnce operatorAtOnce;
    app.installEventFilter(&operatorAtOnce);

    std::unique_ptr<mainwin::Form1> form;
    qint64 loadedMs = 0;
    start::SplashSteps steps = start::standardSplashSteps();
    steps.showMainWindow = [&] {
        form = std::make_unique<mainwin::Form1>();
        form->Form_Load();
        form->show();
        loadedMs = sinceMain.elapsed();
    };
    if (!start::frmSplash_Load(QDir::currentPath(), steps) || !form)
        return 2;

    auto ready = [&form] {
        const QWidget* focus = QApplication::focusWidget();
        return form->isActiveWindow() && qobject_cast<const QLineEdit*>(focus)
            && (focus->objectName() == QLatin1String("txtNum")
                || focus->objectName() == QLatin1String("txtCall"));
    };
    while (!ready())
        app.processEvents(QEventLoop::AllEvents, 5);
    const qint64 readyMs = sinceMain.elapsed();

    std::printf("ready %lld %lld %lld\n", appMs, loadedMs, readyMs);
    std::fflush(stdout);
    // The lock goes as at a normal end; nothing else is taken down.
    start::folders().WorkingFolderLock.reset();
    _exit(0);
}
