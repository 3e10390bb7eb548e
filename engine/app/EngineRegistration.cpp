/*
 * Fills the type registry with the demo components, then calls the registration function of each
 * engine service. The demo components' fields are not listed here, since those types name them in
 * their own Reflect functions.
 */
#include "engine/app/EngineRegistration.h"

#include "engine/anim/AnimRegistration.h"
#include "engine/anim/AnimTypes.h"
#include "engine/app/DemoComponents.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/audio/AudioTypes.h"
#include "engine/camera/CameraRegistration.h"
#include "engine/camera/CameraTypes.h"
#include "engine/core/Reflect.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiTypes.h"

namespace engine {

void RegisterEngineTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    // The numbers must match the values of Space, because this table repeats them by hand.
    r.AddEnum<Space>("Space", {{"Self", 0}, {"World", 1}});
    r.Add<Mover>("Mover");
    r.Add<Spinner>("Spinner");
    r.Add<FrameCounter>("FrameCounter");
    r.Add<Blinker>("Blinker");
    RegisterAnimTypes();
    RegisterAudioTypes();
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterCameraTypes();
}

}  // namespace engine
