#pragma once

#include "RecordingRunLoop.h"

/** The host's frame around one editor view. As in Steinberg's own editor host, the frame is where
    the view finds the host's run loop: asked for IRunLoop, it hands out the loop it was made with. */
class HostPlugFrame final : public Steinberg::IPlugFrame
{
public:
    explicit HostPlugFrame (RecordingRunLoop& hostRunLoop);

    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID requestedIid, void** object) override;
    // The host owns the frame and keeps it past every view on it; the run loop counts references.
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    /** Grants every size the view asks for, as a host with a resizable window does. */
    Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

private:
    RecordingRunLoop& runLoop;
};
