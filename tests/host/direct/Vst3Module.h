#pragma once

#include "SdkInterfaces.h"

#include <string>

/** A VST3 binary opened and entered as a Linux host does: dlopen, ModuleEntry, GetPluginFactory;
    the factory is released and ModuleExit called on destruction. */
class Vst3Module
{
public:
    /** Throws std::runtime_error when the binary cannot be loaded or entered. */
    explicit Vst3Module (const std::string& binaryPath);
    ~Vst3Module();

    Steinberg::IPluginFactory& getFactory() const { return *factory; }

    Vst3Module (const Vst3Module&) = delete;
    Vst3Module& operator= (const Vst3Module&) = delete;

private:
    void* library = nullptr;
    bool (*moduleExit)() = nullptr;
    Steinberg::IPluginFactory* factory = nullptr;
};
