/*
 * Empties a frame for refilling. Matrices, light values and shadow parameters keep their old
 * contents, so check hasCamera, hasLight and shadows before reading them.
 */
#include "engine/render/RenderFrame.h"

namespace engine {

void RenderFrame::Clear() {
    viewport = {0, 0};
    clearColor = {0, 0, 0, 1};
    hasCamera = false;
    hasLight = false;
    shadows = false;
    instances.clear();
    opaque.clear();
    transparent.clear();
    shadowInstances.clear();
    shadowBatches.clear();
    quadVertices.clear();
    quadBatches.clear();
    uiVertices.clear();
    uiBatches.clear();
}

}  // namespace engine
