#pragma once
// A test function that must meet a real X server (a window manager's frame,
// the keyboard focus it gives out) runs in a process of the test program's
// own on the test's server: the test starts the server, then the program
// itself again on that display, asking for the one function.

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// After Qt's headers: it brings in the X library, whose names clash with Qt's.
#include "e2e/real_program.h"

namespace e2e {

// Set in the run on the test's display.
inline const char* const kOnTestDisplay = "QUENDA_ON_TEST_DISPLAY";

inline bool onTestDisplay()
{
    return qEnvironmentVariableIsSet(kOnTestDisplay);
}

// Runs `testFunction` of this program on `display` with Qt's X platform, a
// HOME of its own and each of `env` set to 1. Empty when it passed, else
// why not; the run's failures are told on lines of their own first (a
// failure's message is cut short).
inline QString runOnDisplay(const QString& display, const char* testFunction, const QStringList& env)
{
    QTemporaryDir home;
    if (!home.isValid())
        return QStringLiteral("no HOME for the run on the test's display");
    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QString::fromLatin1(kOnTestDisplay), QStringLiteral("1"));
    for (const QString& name : env)
        environment.insert(name, QStringLiteral("1"));
    run.setProcessEnvironment(environment);
    run.setProcessChannelMode(QProcess::MergedChannels);
    const QString function = QString::fromLatin1(testFunction);
    run.start(QCoreApplication::applicationFilePath(), {function});
    if (!run.waitForStarted(kStartWaitMs))
        return QStringLiteral("the run on the test's display did not start: ") + run.errorString();
    // The run's own tests bound each of their waits; this one only ends a
    // run that hangs.
    if (!run.waitForFinished(240000)) {
        run.kill();
        run.waitForFinished(kEndWaitMs);
        return QStringLiteral("the run on the test's display did not end");
    }
    const QString output = QString::fromLocal8Bit(run.readAll());
    if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        for (const QString& line : output.split('\n')) {
            if (!line.startsWith(QStringLiteral("PASS")) && !line.startsWith(QStringLiteral("SKIP")))
                qWarning("%s", qPrintable(line));
        }
        return QStringLiteral("the run on the test's display failed: its failures are above");
    }
    // A function that is not there passes nothing.
    const QString passed = QStringLiteral("::%1(").arg(function);
    for (const QString& line : output.split('\n')) {
        if (line.startsWith(QStringLiteral("PASS")) && line.contains(passed))
            return {};
    }
    return QStringLiteral("the run on the test's display passed no %1:\n%2").arg(function, output);
}

} // namespace e2e
