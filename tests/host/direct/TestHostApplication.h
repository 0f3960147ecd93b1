#pragma once

#include "SdkInterfaces.h"

/** The host context a plug-in is initialised with: a name and nothing to create. */
class TestHostApplication final : public Steinberg::Vst::IHostApplication
{
public:
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID requestedIid, void** object) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

    Steinberg::tresult PLUGIN_API getName (Steinberg::Vst::String128 name) override;
    Steinberg::tresult PLUGIN_API createInstance (Steinberg::TUID classId, Steinberg::TUID iid, void** object) override;
};
