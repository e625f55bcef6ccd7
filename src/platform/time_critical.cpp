#include "platform/time_critical.h"

#include <pthread.h>
#include <sched.h>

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

} // namespace platform
