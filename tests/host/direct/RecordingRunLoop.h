#pragma once

#include "SdkInterfaces.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

/** A host's Linux run loop that records what a plug-in registers with it. The host frees it with
    destroy(): whatever is still registered or referenced then is a failure, and so is any later
    call. The object itself stays in memory, so such a call is reported instead of being undefined. */
class RecordingRunLoop final : public Steinberg::Linux::IRunLoop
{
public:
    using FailureSink = std::function<void (const std::string&)>;

    explicit RecordingRunLoop (FailureSink failureSink);

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID requestedIid, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override;
    Steinberg::uint32 PLUGIN_API release() override;

    Steinberg::tresult PLUGIN_API registerEventHandler (Steinberg::Linux::IEventHandler* handler,
                                                        Steinberg::Linux::FileDescriptor fd) override;
    Steinberg::tresult PLUGIN_API unregisterEventHandler (Steinberg::Linux::IEventHandler* handler) override;
    Steinberg::tresult PLUGIN_API registerTimer (Steinberg::Linux::ITimerHandler* handler,
                                                 Steinberg::Linux::TimerInterval milliseconds) override;
    Steinberg::tresult PLUGIN_API unregisterTimer (Steinberg::Linux::ITimerHandler* handler) override;

    /** How long a wait for something the host can see may take: enough for a machine whose
        every core is busy with other work. */
    static constexpr std::chrono::milliseconds patientWait { 20000 };

    /** Serves readable descriptors and due timers for at least the given time by the clock, as
        the host's UI thread does, and then until nothing is left to serve, so that what became
        pending during the turn is served however slowly a busy machine ran it. */
    void pump (std::chrono::milliseconds duration);

    /** Serves the loop until the condition holds, checking it after every round; false once the
        deadline has passed without it. */
    bool pumpUntil (const std::function<bool()>& condition, std::chrono::milliseconds deadline = patientWait);

    /** Distinct event handlers registered now. */
    size_t getEventHandlerCount() const;

    /** The host frees its run loop. */
    void destroy();

private:
    struct FdHandler
    {
        Steinberg::Linux::IEventHandler* handler;
        Steinberg::Linux::FileDescriptor fd;
    };

    struct Timer
    {
        Steinberg::Linux::ITimerHandler* handler;
        std::chrono::milliseconds interval;
        std::chrono::steady_clock::time_point due;
    };

    bool isAlive (const char* call);
    bool isRegistered (const FdHandler&) const;
    bool isRegistered (const Steinberg::Linux::ITimerHandler*) const;

    /** One round: waits up to the timeout for a readable descriptor, serves those and the due
        timers, and says whether it served anything. */
    bool serveOnce (int pollTimeoutMilliseconds);
    bool serveDueTimers();

    FailureSink fail;
    mutable std::mutex lock;
    std::vector<FdHandler> fdHandlers;
    std::vector<Timer> timers;
    std::atomic<int> referencesHeldByOthers { 0 };
    std::atomic<bool> destroyed { false };
};
