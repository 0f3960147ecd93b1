/*
 * Presents a fixed host name to the plug-in and refuses to create objects for it. References are
 * not counted, so the owner must keep the object until its last use.
 */
#include "TestHostApplication.h"

using namespace Steinberg;

tresult PLUGIN_API TestHostApplication::queryInterface (const TUID requestedIid, void** object)
{
    if (sameIid (requestedIid, FUnknown_iid) || sameIid (requestedIid, Vst::IHostApplication_iid))
    {
        *object = static_cast<Vst::IHostApplication*> (this);
        return kResultOk;
    }

    *object = nullptr;
    return kNoInterface;
}

tresult PLUGIN_API TestHostApplication::getName (Vst::String128 name)
{
    const char* const hostName = "Brimvale direct host";
    size_t i = 0;

    // String128 has room for 128 characters, so the name may have at most 127 before the closing
    // 0.
    for (; hostName[i] != 0; ++i)
        name[i] = (Vst::TChar) hostName[i];

    name[i] = 0;
    return kResultOk;
}

// Messages and attribute lists are not offered: the component and controller are connected directly.
tresult PLUGIN_API TestHostApplication::createInstance (TUID, TUID, void** object)
{
    *object = nullptr;
    return kNotImplemented;
}
