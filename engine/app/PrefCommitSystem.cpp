#include "engine/app/PrefCommitSystem.h"

#include "engine/data/PrefStore.h"

namespace engine {

void PrefCommitSystem::EndFrame() {
    // A failed commit keeps its changes for the next frame; the store logs it.
    store_.Commit();
}

}  // namespace engine
