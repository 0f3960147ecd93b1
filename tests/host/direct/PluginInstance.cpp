/*
 * Builds a connected component and controller from a plug-in factory and takes them down again.
 * The constructor keeps a fixed order: find the class, create and initialise the component, ask it
 * which controller it needs, create and initialise that, then connect the two both ways. The
 * destructor works backwards from there and relies on all four pointers being set, which holds
 * once the constructor has returned.
 */
#include "PluginInstance.h"

#include <stdexcept>

using namespace Steinberg;

namespace
{
// The caller owns the reference in the returned pointer. Interface must be the type that iid
// names, since the cast from void* is unchecked.
template <typename Interface>
Interface* createFromFactory (IPluginFactory& factory, const TUID classId, const TUID iid, const char* what)
{
    void* object = nullptr;

    if (factory.createInstance (classId, iid, &object) != kResultOk || object == nullptr)
        throw std::runtime_error (std::string ("the factory created no ") + what);

    return static_cast<Interface*> (object);
}

// Takes the first class in the audio effect category and skips entries whose info cannot be read:
// with a controller class at index 0 and an effect at 1, it copies the id at 1.
void findComponentClass (IPluginFactory& factory, TUID classId)
{
    for (int32 i = 0; i < factory.countClasses(); ++i)
    {
        PClassInfo info {};

        if (factory.getClassInfo (i, &info) == kResultOk && std::strcmp (info.category, kVstAudioEffectClass) == 0)
        {
            std::memcpy (classId, info.cid, sizeof (TUID));
            return;
        }
    }

    throw std::runtime_error ("the factory lists no audio effect class");
}
} // namespace

PluginInstance::PluginInstance (IPluginFactory& factory, FUnknown& hostContext)
{
    TUID componentClass {};
    findComponentClass (factory, componentClass);
    component = createFromFactory<Vst::IComponent> (factory, componentClass, Vst::IComponent_iid, "component");

    if (component->initialize (&hostContext) != kResultOk)
        throw std::runtime_error ("the component did not initialise");

    TUID controllerClass {};

    if (component->getControllerClassId (controllerClass) != kResultOk)
        throw std::runtime_error ("the component names no controller class");

    controller = createFromFactory<Vst::IEditController> (factory, controllerClass, Vst::IEditController_iid, "edit controller");

    if (controller->initialize (&hostContext) != kResultOk)
        throw std::runtime_error ("the edit controller did not initialise");

    // Each query yields a reference of its own besides the one from createInstance, hence four
    // releases in the destructor.
    componentConnection = queryFor<Vst::IConnectionPoint> (component, Vst::IConnectionPoint_iid);
    controllerConnection = queryFor<Vst::IConnectionPoint> (controller, Vst::IConnectionPoint_iid);

    if (componentConnection == nullptr || controllerConnection == nullptr)
        throw std::runtime_error ("component and controller offer no connection points");

    componentConnection->connect (controllerConnection);
    controllerConnection->connect (componentConnection);
}

PluginInstance::~PluginInstance()
{
    componentConnection->disconnect (controllerConnection);
    controllerConnection->disconnect (componentConnection);
    componentConnection->release();
    controllerConnection->release();

    // Both are terminated while the host still holds its references, since an object may be gone
    // after its last release.
    controller->terminate();
    component->terminate();
    controller->release();
    component->release();
}

IPlugView* PluginInstance::createEditorView()
{
    return controller->createView (Vst::ViewType::kEditor);
}
