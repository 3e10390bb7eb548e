#pragma once
// The ears of the scene, usually on the camera: placed sources are heard by their distance to it and panned
// by its right axis. The most recently enabled listener that is still enabled is the active one. The overall
// volume (the game mutes it during adverts) is AudioSystem::SetListenerVolume. Only the current run's
// listeners count.

#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
  public:
    /* LIFECYCLE */
    /// Becomes the active listener.
    void OnEnable() override;
    /// Hands over to the listener enabled before it, if any.
    void OnDisable() override;

    /// The current run's active listener, valid for the current call only; nullptr when there is none.
    static AudioListener* Active();
};

}  // namespace engine
