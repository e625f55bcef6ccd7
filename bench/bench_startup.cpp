// The start-up of the program, from the start of the process to the main
// window ready for keys, with an empty log and with a full 11000-contact
// log. Each run is a new process (bench/startup_probe.cpp: the program's main
// with the operator's answers given at once and the logo's display time left
// out) in a working folder and HOME of its own; the time runs from just
// before the process is started to its "ready". The counters split it: to
// the start of main() (loading the program and its libraries), to the
// application object, to the main window loaded, to ready.

#include "log/records.h"
#include "support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

struct Stages {
    double beforeMain = 0, application = 0, loaded = 0, ready = 0;
};

// One start; nothing when the probe did not get ready.
std::optional<Stages> startOnce(const QString& folder)
{
    QProcess probe;
    probe.setProgram(QCoreApplication::applicationDirPath() + "/quenda_startup_probe");
    probe.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", folder);
    env.insert("XDG_CONFIG_HOME", folder + "/.config");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("USERPROFILE");
    env.remove("APPDATA");
    probe.setProcessEnvironment(env);

    QElapsedTimer clock;
    clock.start();
    probe.start();
    QByteArray out;
    while (!out.contains('\n') && probe.waitForReadyRead(30000))
        out += probe.readAllStandardOutput();
    const double total = double(clock.nsecsElapsed()) / 1e6;
    probe.waitForFinished(30000);

    const QList<QByteArray> parts = out.trimmed().split(' ');
    if (parts.size() != 4 || parts[0] != "ready")
        return std::nullopt;
    Stages s;
    s.ready = total;
    const double mainToReady = parts[3].toDouble();
    s.beforeMain = total - mainToReady;
    s.application = s.beforeMain + parts[1].toDouble();
    s.loaded = s.beforeMain + parts[2].toDouble();
    return s;
}

void BM_StartupToReady(benchmark::State& state)
{
    testing::LogFixture fx; // a working folder and HOME of the run's own
    fx.writeFile("log.txt", testing::makeLog(int(state.range(0)), {"CT", "EMA", "WCF", "GTA"}));
    // The first start makes the data folders; the runs measured are the
    // starts of every day after.
    if (!startOnce(fx.dir.path())) {
        state.SkipWithError("the probe did not get ready");
        return;
    }
    Stages sum;
    for (auto _ : state) {
        const auto s = startOnce(fx.dir.path());
        if (!s) {
            state.SkipWithError("the probe did not get ready");
            return;
        }
        state.SetIterationTime(s->ready / 1000.0);
        sum.beforeMain += s->beforeMain;
        sum.application += s->application;
        sum.loaded += s->loaded;
    }
    const double n = double(state.iterations());
    state.counters["to_main_ms"] = sum.beforeMain / n;
    state.counters["to_app_ms"] = sum.application / n;
    state.counters["to_loaded_ms"] = sum.loaded / n;
}
BENCHMARK(BM_StartupToReady)
    ->Arg(0)
    ->Arg(logbook::kMaxContacts)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

} // namespace
