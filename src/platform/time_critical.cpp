#include "platform/time_critical.h"

#include <pthread.h>
#include <sched.h>
#include <thread>

namespace platform {

bool makeThisThreadTimeCritical()
{
    int policy = 0;
    sched_param now {};
    if (pthread_getschedparam(pthread_self(), &policy, &now) == 0
        && (policy == SCHED_FIFO || policy == SCHED_RR))
        return true;
    sched_param rt {};
    rt.sched_priority = sched_get_priority_min(SCHED_FIFO);
    return pthread_setschedparam(pthread_self(), SCHED_FIFO, &rt) == 0;
}

bool realTimePriorityAvailable()
{
    // Tried on a thread that ends at once, so that no thread of the program
    // keeps a priority it did not ask for.
    static const bool available = [] {
        bool granted = false;
        std::thread probe([&granted] { granted = makeThisThreadTimeCritical(); });
        probe.join();
        return granted;
    }();
    return available;
}

} // namespace platform
