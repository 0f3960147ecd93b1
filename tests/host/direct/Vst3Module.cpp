#include "Vst3Module.h"

#include <dlfcn.h>

#include <stdexcept>

namespace
{
using ModuleEntryFunction = bool (*) (void*);
using ModuleExitFunction = bool (*)();
using GetFactoryFunction = Steinberg::IPluginFactory* (PLUGIN_API*) ();

template <typename Function>
Function lookUp (void* library, const char* name)
{
    if (auto* symbol = dlsym (library, name))
        return reinterpret_cast<Function> (symbol);

    throw std::runtime_error (std::string ("the binary exports no ") + name);
}
} // namespace

Vst3Module::Vst3Module (const std::string& binaryPath)
    : library (dlopen (binaryPath.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (library == nullptr)
        throw std::runtime_error ("cannot open " + binaryPath + ": " + dlerror());

    moduleExit = lookUp<ModuleExitFunction> (library, "ModuleExit");

    if (! lookUp<ModuleEntryFunction> (library, "ModuleEntry") (library))
        throw std::runtime_error ("ModuleEntry failed");

    factory = lookUp<GetFactoryFunction> (library, "GetPluginFactory")();

    if (factory == nullptr)
        throw std::runtime_error ("GetPluginFactory returned no factory");
}

// The library stays mapped: the framework may leave threads and static objects behind that a
// dlclose would pull from under them, and each scenario's process ends soon after.
Vst3Module::~Vst3Module()
{
    factory->release();
    moduleExit();
}
