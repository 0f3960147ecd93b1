#pragma once

#include "SdkInterfaces.h"

/** One instance of the plug-in as a host holds it: the audio component and its edit controller,
    initialised with the host's context and connected to each other. Destruction disconnects,
    terminates and releases both, as a host deleting the plug-in does. */
class PluginInstance
{
public:
    /** Throws std::runtime_error when the factory offers no component or controller. */
    PluginInstance (Steinberg::IPluginFactory& factory, Steinberg::FUnknown& hostContext);
    ~PluginInstance();

    /** A new editor view; the caller owns the reference. nullptr if the controller gives none. */
    Steinberg::IPlugView* createEditorView();

    PluginInstance (const PluginInstance&) = delete;
    PluginInstance& operator= (const PluginInstance&) = delete;

private:
    Steinberg::Vst::IComponent* component = nullptr;
    Steinberg::Vst::IEditController* controller = nullptr;
    Steinberg::Vst::IConnectionPoint* componentConnection = nullptr;
    Steinberg::Vst::IConnectionPoint* controllerConnection = nullptr;
};
