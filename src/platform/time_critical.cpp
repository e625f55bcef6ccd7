#include "platform/time_critical.h"

#include <pthread.h>
#include <sched.h>
#include <thread>

namespace platform {

TimeCriticalSection::TimeCriticalSection()
{
    sched_param before {};
    if (pthread_getschedparam(pthread_self(), &policy_, &before) != 0)
        return;
    priority_ = before.sched_priority;
    // Already real-time (a caller further out, or the operator's own
    // choice): left as it is.
    if (policy_ == SCHED_FIFO || policy_ == SCHED_RR)
        return;
    sched_param rt {};
    rt.sched_priority = sched_get_priority_min(SCHED_FIFO);
    granted_ = pthread_setschedparam(pthread_self(), SCHED_FIFO, &rt) == 0;
}

TimeCriticalSection::~TimeCriticalSection()
{
    if (!granted_)
        return;
    sched_param before {};
    before.sched_priority = priority_;
    pthread_setschedparam(pthread_self(), policy_, &before);
}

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
