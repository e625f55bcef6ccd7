#include "platform/events.h"

#include "platform/clock.h"

#include <QCoreApplication>
#include <cstdio>
#include <unistd.h>
#include <utility>
#include <vector>

namespace platform {

namespace {
std::function<void()> doEventsHook;
std::function<void()> withoutInputHook;
std::function<void(int)> endHook;
std::vector<std::pair<const void*, std::function<void()>>> endSteps;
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
    runEndSteps();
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

void addEndStep(const void* owner, std::function<void()> step)
{
    endSteps.emplace_back(owner, std::move(step));
}

void removeEndStep(const void* owner)
{
    std::erase_if(endSteps, [owner](const auto& s) { return s.first == owner; });
}

void runEndSteps()
{
    // A step may take itself back while it runs: the list is run as it was.
    const auto steps = endSteps;
    for (const auto& s : steps)
        s.second();
}

} // namespace platform
