#include "platform/events.h"

#include "platform/clock.h"

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>

namespace platform {

namespace {
std::function<void()> doEventsHook;
std::function<void()> withoutInputHook;
std::function<void(int)> endHook;
} // namespace

void doEvents()
{
    if (doEventsHook) {
        doEventsHook();
        return;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void setDoEventsHook(std::function<void()> hook)
{
    doEventsHook = std::move(hook);
}

void doEventsWithoutInput()
{
    if (withoutInputHook) {
        withoutInputHook();
        return;
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void setDoEventsWithoutInputHook(std::function<void()> hook)
{
    withoutInputHook = std::move(hook);
}

bool waitWithoutInput(const std::function<bool()>& busy, int limitMs)
{
    // Short enough that the end of a sound is seen at once, long enough
    // that the wait does not spin the processor.
    constexpr int kSliceMs = 10;
    Clock& c = clock();
    const qint64 start = c.tickMs();
    while (busy()) {
        if (c.tickMs() - start >= limitMs)
            return false;
        c.sleepMs(kSliceMs);
        doEventsWithoutInput();
    }
    return true;
}

void endProgram(int code)
{
    if (endHook) {
        endHook(code);
        return;
    }
    // Files the program writes are closed after every operation, so nothing
    // is pending but stdio's own buffers.
    std::fflush(nullptr);
    ::_exit(code);
}

void setEndProgramHook(std::function<void(int)> hook)
{
    endHook = std::move(hook);
}

} // namespace platform
