/*
 * Gives the benchmark programs their shared main and two helpers. main chooses Qt's offscreen
 * platform, makes the one application object, then lets the benchmark library take its flags and
 * run. writeLog puts a full log into a fixture. timeCallFieldKeystroke measures one key in the
 * call field against a shown main window.
 */
#include "support.h"

#include "mainwin/form1.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <benchmark/benchmark.h>

namespace bench {

QByteArray writeLog(const testing::LogFixture& fx, int contacts, const QStringList& sections)
{
    const QByteArray log = testing::makeLog(contacts, sections);
    fx.writeFile("log.txt", log);
    return log;
}

void timeCallFieldKeystroke(
    benchmark::State& state, mainwin::Form1& form, const std::function<void()>& afterKey)
{
    auto* call = form.control<QLineEdit>("txtCall");
    auto* dialog = form.control<QLabel>("lblDialog");
    call->setFocus();
    call->setText(QStringLiteral("K1"));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("A"));
    // One key event is built once and sent each round; only the send and afterKey are timed.
    for (auto _ : state) {
        QApplication::sendEvent(call, &press);
        if (afterKey)
            afterKey();
        state.PauseTiming();
        // The key must have left "K1A" in the field and " " in lblDialog. lblDialog is set to "-"
        // below, so each round's check sees that round's own change and not the last one's.
        if (call->text() != QStringLiteral("K1A") || dialog->text() != QStringLiteral(" ")) {
            state.SkipWithError("the key did not reach the call field");
            break;
        }
        call->setText(QStringLiteral("K1"));
        dialog->setText(QStringLiteral("-"));
        state.ResumeTiming();
    }
}

} // namespace bench

int main(int argc, char** argv)
{
    // Set before the application object exists, since Qt picks its platform when that object is
    // made.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
