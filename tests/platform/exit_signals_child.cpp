// A small program for tst_exit_signals, started with the line-recording
// shim loaded. "signals <serial device>": keys DTR of the device and the
// parallel port (QUENDA_PARPORT), ends on exit signals, and holds its
// window's thread from the moment it says "held" until two signals have
// come, saying "signalled" after each; its end steps say "end steps".
// "close-keyed": closes the parallel port with its key down.

#include "platform/events.h"
#include "platform/exit_signals.h"
#include "platform/keying_line.h"
#include "platform/parallel_port.h"

#include <QCoreApplication>
#include <QTimer>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

void say(const char* text)
{
    (void)!::write(STDOUT_FILENO, text, std::strlen(text));
}

sigset_t exitSignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaddset(&set, s);
    return set;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "close-keyed") == 0) {
        auto port = platform::makeParallelPort();
        if (!port->open(888) || !port->writeControl(platform::ParallelKeyingLine::kKeyDown))
            return 1;
        port->close();
        return 0;
    }
    if (argc != 3 || std::strcmp(argv[1], "signals") != 0)
        return 2;

    // Only the window's thread takes the signals, so that its wait below
    // ends once a handler has run to its end.
    const sigset_t exits = exitSignals();
    pthread_sigmask(SIG_BLOCK, &exits, nullptr);
    QCoreApplication app(argc, argv);
    const platform::EndOnExitSignals ending;

    const int serial = ::open(argv[2], O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (serial < 0)
        return 1;
    platform::DescriptorKeyingLine dtr(serial, platform::SerialKeyingLine::Dtr, QStringLiteral("the device"));
    auto parallel = platform::makeParallelPort();
    if (!dtr.setKeyDown(true) || !parallel->open(888)
        || !parallel->writeControl(platform::ParallelKeyingLine::kKeyDown))
        return 1;
    platform::addEndStep(&app, [] { say("end steps\n"); });

    QTimer::singleShot(0, &app, [&exits] {
        say("held\n");
        // A signal that came before the wait is waited for all the same.
        sigset_t waiting;
        pthread_sigmask(SIG_SETMASK, nullptr, &waiting);
        for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            sigdelset(&waiting, s);
        for (int seen = 0; seen < 2; ++seen) {
            ::sigsuspend(&waiting);
            say("signalled\n");
        }
        pthread_sigmask(SIG_UNBLOCK, &exits, nullptr);
    });
    return app.exec();
}
