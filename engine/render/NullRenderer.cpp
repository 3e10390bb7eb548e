/*
 * Stands in for a drawing renderer: fills the draw-call statistics from the frame's contents,
 * counts frames and refuses screenshots with a warning.
 */
#include "engine/render/NullRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/RenderFrame.h"

namespace engine {

void NullRenderer::Draw(const RenderFrame& frame, RenderStats& stats) {
    stats.drawCalls = frame.DrawCallCount();
    stats.shadowDrawCalls = static_cast<int>(frame.shadowBatches.size());
    ++frames_;
}

bool NullRenderer::WriteScreenshot(const std::string& path) {
    Log::Warning("screenshot " + path + " not written: nothing is drawn in a headless run");
    return false;
}

}  // namespace engine
