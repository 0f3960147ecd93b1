/*
 * Keeps the plug-in's descriptor and timer registrations in two lists and serves them on the
 * thread that calls pump or pumpUntil, with one poll and one pass over the timers per round. The
 * mutex guards the lists and is released before a handler is called, since handlers may register
 * and unregister from inside their callbacks. destroy() reports what is left, empties the lists
 * and marks the loop destroyed; from then on isAlive turns registration and reference calls into
 * failures.
 */
#include "RecordingRunLoop.h"

#include <poll.h>

#include <algorithm>
#include <sstream>
#include <thread>
#include <utility>

using namespace Steinberg;

namespace
{
std::string pointerText (const void* handler)
{
    std::ostringstream text;
    text << handler;
    return text.str();
}
} // namespace

RecordingRunLoop::RecordingRunLoop (FailureSink failureSink)
    : fail (std::move (failureSink))
{
}

tresult PLUGIN_API RecordingRunLoop::queryInterface (const TUID requestedIid, void** object)
{
    if (sameIid (requestedIid, FUnknown_iid) || sameIid (requestedIid, Linux::IRunLoop_iid))
    {
        // The reference handed out is counted, so the caller must release it or destroy() reports
        // it. After destroy() this is also what reports a late query, under the name addRef.
        addRef();
        *object = static_cast<Linux::IRunLoop*> (this);
        return kResultOk;
    }

    *object = nullptr;
    return kNoInterface;
}

// The host owns the loop; the count is only of the references others take.
uint32 PLUGIN_API RecordingRunLoop::addRef()
{
    // A late call is reported but still counted; the count deletes nothing, it only feeds the
    // check in destroy().
    isAlive ("addRef");
    return (uint32) ++referencesHeldByOthers;
}

uint32 PLUGIN_API RecordingRunLoop::release()
{
    isAlive ("release");
    return (uint32) --referencesHeldByOthers;
}

tresult PLUGIN_API RecordingRunLoop::registerEventHandler (Linux::IEventHandler* handler, Linux::FileDescriptor fd)
{
    // isAlive is asked first, so that a late call is reported even when its handler is null.
    if (! isAlive ("registerEventHandler") || handler == nullptr)
        return kInvalidArgument;

    const std::lock_guard<std::mutex> guard (lock);
    // Duplicates are kept: the same handler and descriptor registered twice are served twice a
    // round.
    fdHandlers.push_back ({ handler, fd });
    return kResultTrue;
}

// As in the SDK's own hosts, one call unregisters the handler from all its descriptors.
tresult PLUGIN_API RecordingRunLoop::unregisterEventHandler (Linux::IEventHandler* handler)
{
    if (! isAlive ("unregisterEventHandler") || handler == nullptr)
        return kInvalidArgument;

    const std::lock_guard<std::mutex> guard (lock);
    const auto removed = std::remove_if (fdHandlers.begin(), fdHandlers.end(), [handler] (const FdHandler& entry) { return entry.handler == handler; });

    if (removed == fdHandlers.end())
        return kInvalidArgument;

    fdHandlers.erase (removed, fdHandlers.end());
    return kResultTrue;
}

tresult PLUGIN_API RecordingRunLoop::registerTimer (Linux::ITimerHandler* handler, Linux::TimerInterval milliseconds)
{
    if (! isAlive ("registerTimer") || handler == nullptr)
        return kInvalidArgument;

    const std::lock_guard<std::mutex> guard (lock);
    // An interval of 0 becomes 1 ms. A timer with no interval would be due in every round, and
    // pump would not run idle before its deadline.
    const auto interval = std::chrono::milliseconds (std::max<Linux::TimerInterval> (milliseconds, 1));
    timers.push_back ({ handler, interval, std::chrono::steady_clock::now() + interval });
    return kResultTrue;
}

tresult PLUGIN_API RecordingRunLoop::unregisterTimer (Linux::ITimerHandler* handler)
{
    if (! isAlive ("unregisterTimer") || handler == nullptr)
        return kInvalidArgument;

    const std::lock_guard<std::mutex> guard (lock);
    const auto removed = std::remove_if (timers.begin(), timers.end(), [handler] (const Timer& timer) { return timer.handler == handler; });

    if (removed == timers.end())
        return kInvalidArgument;

    timers.erase (removed, timers.end());
    return kResultTrue;
}

// Handlers may register and unregister while they are served, so each call works on a copy and
// serves an entry only if it is still registered.
bool RecordingRunLoop::serveOnce (int pollTimeoutMilliseconds)
{
    std::vector<FdHandler> served;
    {
        const std::lock_guard<std::mutex> guard (lock);
        served = fdHandlers;
    }

    std::vector<pollfd> descriptors;

    for (const auto& entry : served)
        descriptors.push_back ({ entry.fd, POLLIN, 0 });

    bool any = false;

    if (descriptors.empty())
    {
        // poll has nothing to wait on here, so the sleep keeps pump and pumpUntil from spinning.
        if (pollTimeoutMilliseconds > 0)
            std::this_thread::sleep_for (std::chrono::milliseconds (pollTimeoutMilliseconds));
    }
    else if (poll (descriptors.data(), descriptors.size(), pollTimeoutMilliseconds) > 0)
    {
        for (size_t i = 0; i < served.size(); ++i)
        {
            // poll reports POLLHUP and POLLERR without being asked for them, and the handler is
            // told of those too. descriptors[i] belongs to served[i], so both must keep the same
            // order. The registration is checked right before the call because an earlier handler
            // in this round may have removed this one.
            if ((descriptors[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0 && isRegistered (served[i]))
            {
                served[i].handler->onFDIsSet (served[i].fd);
                any = true;
            }
        }
    }

    // The timers come first in this expression: with any on the left, a round that served a
    // descriptor would skip them.
    return serveDueTimers() || any;
}

void RecordingRunLoop::pump (std::chrono::milliseconds duration)
{
    const auto end = std::chrono::steady_clock::now() + duration;

    do
    {
        serveOnce (5);
    } while (std::chrono::steady_clock::now() < end);

    // The drain has a limit of its own, as a handler that never empties its descriptor would keep
    // serveOnce returning true.
    const auto idleDeadline = std::chrono::steady_clock::now() + patientWait;

    while (serveOnce (0) && std::chrono::steady_clock::now() < idleDeadline)
    {
    }
}

bool RecordingRunLoop::pumpUntil (const std::function<bool()>& condition, std::chrono::milliseconds deadline)
{
    const auto end = std::chrono::steady_clock::now() + deadline;

    for (;;)
    {
        // Checked ahead of the deadline, so the condition is tested at least once, and once more
        // after the last round.
        if (condition())
            return true;

        if (std::chrono::steady_clock::now() >= end)
            return false;

        serveOnce (5);
    }
}

bool RecordingRunLoop::serveDueTimers()
{
    const auto now = std::chrono::steady_clock::now();
    std::vector<Linux::ITimerHandler*> due;
    {
        const std::lock_guard<std::mutex> guard (lock);

        for (auto& timer : timers)
        {
            if (timer.due <= now)
            {
                due.push_back (timer.handler);
                // Counted from now, not from the missed due time, so ticks do not pile up: a 10 ms
                // timer reached 35 ms late fires once and is next due 10 ms from now.
                timer.due = now + timer.interval;
            }
        }
    }

    bool any = false;

    for (auto* handler : due)
    {
        if (isRegistered (handler))
        {
            handler->onTimer();
            any = true;
        }
    }

    return any;
}

size_t RecordingRunLoop::getEventHandlerCount() const
{
    const std::lock_guard<std::mutex> guard (lock);
    std::vector<Linux::IEventHandler*> handlers;

    // A handler registered for descriptors 5 and 6 has two entries here but counts once.
    for (const auto& entry : fdHandlers)
        if (std::find (handlers.begin(), handlers.end(), entry.handler) == handlers.end())
            handlers.push_back (entry.handler);

    return handlers.size();
}

void RecordingRunLoop::destroy()
{
    {
        // The failure sink runs under this lock, so it must not call back into the loop.
        const std::lock_guard<std::mutex> guard (lock);

        for (const auto& entry : fdHandlers)
            fail ("event handler " + pointerText (entry.handler) + " (fd " + std::to_string (entry.fd) + ") still registered when the host destroyed its run loop");

        for (const auto& timer : timers)
            fail ("timer handler " + pointerText (timer.handler) + " still registered when the host destroyed its run loop");

        fdHandlers.clear();
        timers.clear();
    }

    if (const auto references = referencesHeldByOthers.load(); references != 0)
        fail ("the plug-in still held " + std::to_string (references) + " reference(s) to the run loop when the host destroyed it");

    destroyed = true;
}

bool RecordingRunLoop::isAlive (const char* call)
{
    if (! destroyed)
        return true;

    fail (std::string (call) + " called on the host's run loop after the host destroyed it");
    return false;
}

bool RecordingRunLoop::isRegistered (const FdHandler& served) const
{
    const std::lock_guard<std::mutex> guard (lock);
    // Both fields must match: a handler that has moved to another descriptor during the round is
    // not called for the old one.
    return std::any_of (fdHandlers.begin(), fdHandlers.end(), [&served] (const FdHandler& entry) { return entry.handler == served.handler && entry.fd == served.fd; });
}

bool RecordingRunLoop::isRegistered (const Linux::ITimerHandler* handler) const
{
    const std::lock_guard<std::mutex> guard (lock);
    return std::any_of (timers.begin(), timers.end(), [handler] (const Timer& timer) { return timer.handler == handler; });
}
