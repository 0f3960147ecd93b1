/*
 * Answers a view's interface queries and its resize requests, handing a query for the run loop on
 * to the loop itself.
 */
#include "HostPlugFrame.h"

using namespace Steinberg;

HostPlugFrame::HostPlugFrame (RecordingRunLoop& hostRunLoop)
    : runLoop (hostRunLoop)
{
}

tresult PLUGIN_API HostPlugFrame::queryInterface (const TUID requestedIid, void** object)
{
    if (sameIid (requestedIid, FUnknown_iid) || sameIid (requestedIid, IPlugFrame_iid))
    {
        addRef();
        *object = static_cast<IPlugFrame*> (this);
        return kResultOk;
    }

    // The loop adds the reference itself, so it shows in the loop's own count and not in the
    // frame's fixed 1.
    if (sameIid (requestedIid, Linux::IRunLoop_iid))
        return runLoop.queryInterface (requestedIid, object);

    *object = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API HostPlugFrame::resizeView (IPlugView* view, ViewRect* newSize)
{
    if (view == nullptr || newSize == nullptr)
        return kInvalidArgument;

    return view->onSize (newSize);
}
