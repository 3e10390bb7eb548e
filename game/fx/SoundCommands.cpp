/*
 * Registers a console command that reports the current sound as one line of text. The handler
 * checks the arguments and passes an optional filter to Describe, which joins the listener, the
 * sources playing now and the start counts kept by the audio system.
 */
#include "game/fx/SoundCommands.h"

#include <cstdio>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/automation/CommandContext.h"
#include "engine/automation/CommandResult.h"
#include "engine/automation/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace game {

namespace {

// Two decimals keep the text short and even: 0.5 becomes "0.50" and 0.456 becomes "0.46".
std::string Fixed(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    return buf;
}

}  // namespace

void SoundCommands::Register(engine::Console& console) {
    console.Register("sounds", "[FILTER]", [](engine::CommandContext& ctx) {
        // One argument at most; with none the filter is empty.
        if (ctx.ArgCount() > 1) return ctx.Usage();
        const std::string filter = ctx.ArgCount() == 1 ? std::string(ctx.Arg(0)) : std::string();
        return engine::CommandResult::Ok("= " + Describe(ctx.runtime(), filter));
    });
}

std::string SoundCommands::Describe(const engine::Runtime& runtime, const std::string& filter) {
    const engine::AudioListener* listener = engine::AudioListener::Active();
    std::string text = "listener " + (listener ? listener->gameObject().Path() : std::string("none")) +
                       " volume " + Fixed(engine::AudioSystem::ListenerVolume()) + "; ";
    std::string list;
    int count = 0;
    for (const engine::AudioSource* s : runtime.FindObjectsOfType<engine::AudioSource>()) {
        // An empty filter is found at position 0 of every string, so it lets all clips through,
        // even an empty one. With a filter given, a source without a clip is left out.
        if (!s->IsPlaying() || s->clip.find(filter) == std::string::npos) continue;
        // The count is raised even for the first entry, which gets no comma; it also supplies the
        // total below.
        if (count++ > 0) list += ", ";
        list += s->gameObject().Name() + " " + (s->clip.empty() ? std::string("-") : s->clip) + " " +
                Fixed(s->volume);
        if (s->loop) list += " loop";
        if (s->mute) list += " muted";
    }
    text += std::to_string(count) + " playing";
    if (count > 0) text += ": " + list;
    // What has ended is still worth knowing: a click lasts a few frames.
    std::string started;
    if (const engine::AudioSystem* audio = runtime.GetSystem<engine::AudioSystem>()) {
        for (const auto& [clip, times] : audio->StartedClips()) {
            // The same filter applies here, so both halves of the answer speak of the same clips.
            if (clip.find(filter) == std::string::npos) continue;
            started += (started.empty() ? "" : ", ") + clip + " x" + std::to_string(times);
        }
    }
    text += "; started " + (started.empty() ? std::string("none") : started);
    return text;
}

}  // namespace game
