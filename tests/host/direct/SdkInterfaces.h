#pragma once

// The VST3 interfaces this host speaks, straight from the SDK that ships with the framework.
// Interfaces are compared by their inline ids, so the host links none of the SDK's sources.

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/gui/iplugview.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivsthostapplication.h>
#include <pluginterfaces/vst/ivstmessage.h>

#include <cstring>

inline bool sameIid (const Steinberg::TUID a, const Steinberg::TUID b)
{
    return std::memcmp (a, b, sizeof (Steinberg::TUID)) == 0;
}

/** Asks an object for an interface, the reference it returns owned by the caller; nullptr if it has none. */
template <typename Interface>
Interface* queryFor (Steinberg::FUnknown* object, const Steinberg::TUID iid)
{
    void* result = nullptr;

    if (object == nullptr || object->queryInterface (iid, &result) != Steinberg::kResultOk)
        return nullptr;

    return static_cast<Interface*> (result);
}
