/*
 * Fills the type registry with the demo components and their fields, then hands over to the
 * registration function of each engine service. Fields are spelled out here as a chain of name and
 * member pointer, so a member added to one of these components stays unregistered until it is
 * added to its chain.
 */
#include "engine/app/EngineTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/app/DemoComponents.h"
#include "engine/audio/AudioTypes.h"
#include "engine/camera/CameraTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace engine {

void RegisterEngineTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    // These numbers repeat the values of Space by hand and must change along with them.
    r.RegisterEnum<Space>("Space", {{"Self", 0}, {"World", 1}});
    r.Register<Mover>("Mover")
        .Field("velocity", &Mover::velocity)
        .Field("speed", &Mover::speed)
        .Field("space", &Mover::space);
    r.Register<Spinner>("Spinner")
        .Field("degreesPerSecond", &Spinner::degreesPerSecond)
        .Field("axis", &Spinner::axis);
    r.Register<FrameCounter>("FrameCounter")
        .Field("starts", &FrameCounter::starts)
        .Field("fixedUpdates", &FrameCounter::fixedUpdates)
        .Field("updates", &FrameCounter::updates);
    r.Register<Blinker>("Blinker")
        .Field("target", &Blinker::target)
        .Field("interval", &Blinker::interval)
        .Field("toggles", &Blinker::toggles);
    RegisterAnimTypes();
    RegisterAudioTypes();
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterCameraTypes();
}

}  // namespace engine
