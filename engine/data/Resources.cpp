#include "engine/data/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <system_error>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/core/Runtime.h"
#include "engine/data/SceneData.h"

#ifndef GH_CONTENT_DIR
#define GH_CONTENT_DIR "content"
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

// Prefabs nested inside prefabs inside prefabs...: deeper chains than this are refused.
constexpr size_t MaxPrefabNesting = 16;

struct BuildingPrefab {
    std::string path;
    std::string refusedBecause;  // set when a cycle or too deep a chain runs through this prefab
};

struct State {
    std::string root = GH_CONTENT_DIR;
    std::vector<BuildingPrefab> building;  // outermost first
    // Scene and prefab documents parsed in this process, by their whole text: every run (each test's, each
    // restart's) builds its objects from the same files, and parsing them again was nearly half of a scene
    // load under the sanitizers. An edited file is a new text; a malformed one is not kept, so it is logged
    // at every load.
    std::unordered_map<std::string, std::shared_ptr<const Json>> parsed;
    size_t parsedBytes = 0;
};

// Past this much text the parsed documents are dropped and parsed again as needed.
constexpr size_t MaxParsedBytes = 64u << 20;

State& S() {
    static State state;
    return state;
}

// The templates a run has built (null: failed, already logged). They are the run's: built by its runtime,
// holding the components of the types registered at the time, and destroyed with it.
struct RunPrefabs {
    std::unordered_map<std::string, std::unique_ptr<GameObject>> prefabs;
};

enum class Lookup { Found, Missing, Refused };

std::string Printable(std::string_view s) {
    std::string out;
    for (char c : s) {
        if (c == '\0') {
            out += "\\0";
        } else {
            out += c;
        }
    }
    return out;
}

bool PlainlyRefused(std::string_view path) {
    if (path.empty()) {
        Log::Error("resource path refused: empty path");
        return true;
    }
    const char* why = nullptr;
    if (path.front() == '/') {
        why = "absolute";
    } else if (path.find("..") != std::string_view::npos) {
        why = "contains ..";
    } else if (path.find('\\') != std::string_view::npos) {
        why = "contains a backslash";
    } else if (path.find('\0') != std::string_view::npos) {
        why = "contains a NUL";
    }
    if (why == nullptr) return false;
    Log::Error("resource path refused: '" + Printable(path) + "' (" + why + ")");
    return true;
}

std::vector<fs::path> Parts(const fs::path& p) {
    std::vector<fs::path> out;
    for (const fs::path& part : p) {
        if (!part.empty()) out.push_back(part);
    }
    return out;
}

bool Inside(const fs::path& root, const fs::path& file) {
    const auto r = Parts(root);
    const auto f = Parts(file);
    return f.size() > r.size() && std::equal(r.begin(), r.end(), f.begin());
}

// `full` is a resource path with its suffix; on Found, `out` is the real absolute path of a regular file.
Lookup Find(std::string_view full, std::string& out) {
    if (PlainlyRefused(full)) return Lookup::Refused;
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(fs::path(S().root), ec);
    if (ec) return Lookup::Missing;
    // weakly_canonical follows every symlink that exists, so a link out of the root is caught here.
    const fs::path file = fs::weakly_canonical(root / fs::path(full), ec);
    if (ec) return Lookup::Missing;
    if (!Inside(root, file)) {
        Log::Error("resource path refused: '" + std::string(full) + "' (leaves the content root)");
        return Lookup::Refused;
    }
    if (!fs::is_regular_file(file, ec)) return Lookup::Missing;
    out = file.string();
    return Lookup::Found;
}

std::optional<std::string> ReadFile(const std::string& file, const std::string& what) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    if (ec || size > Resources::MaxFileBytes) {
        Log::Error(what + ": cannot read " + file + (ec ? "" : " (larger than the file limit)"));
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error(what + ": cannot open " + file);
        return std::nullopt;
    }
    // Read as one block of the size found above (a character at a time is slow under the sanitizers); a file
    // cut short meanwhile gives what it still holds.
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) {
        Log::Error(what + ": error reading " + file);
        return std::nullopt;
    }
    return text;
}

std::shared_ptr<const Json> ParseDocument(std::string text, const std::string& label) {
    State& s = S();
    if (auto it = s.parsed.find(text); it != s.parsed.end()) return it->second;
    std::optional<Json> doc = SceneData::Parse(text, label);
    if (!doc) return nullptr;
    if (s.parsedBytes + text.size() > MaxParsedBytes) {
        s.parsed.clear();
        s.parsedBytes = 0;
    }
    auto shared = std::make_shared<const Json>(std::move(*doc));
    s.parsedBytes += text.size();
    s.parsed.emplace(std::move(text), shared);
    return shared;
}

std::string LastSegment(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::unique_ptr<GameObject> BuildPrefab(Runtime& rt, const std::string& path) {
    State& s = S();
    const std::string label = "prefab '" + path + "'";
    std::string file;
    switch (Find(path + ".prefab.json", file)) {
        case Lookup::Refused:
            return nullptr;
        case Lookup::Missing:
            Log::Error(label + ": no file " + path + ".prefab.json under " + s.root);
            return nullptr;
        case Lookup::Found:
            break;
    }
    std::optional<std::string> text = ReadFile(file, label);
    if (!text) return nullptr;
    const std::shared_ptr<const Json> doc = ParseDocument(std::move(*text), label);
    if (!doc) return nullptr;
    s.building.push_back({path, {}});
    std::unique_ptr<GameObject> root =
        SceneData::BuildDetached(rt, *doc, label, &Resources::LoadPrefab, LastSegment(path));
    // Nested loads may have grown the vector; look the entry up again.
    const std::string refused = std::move(s.building.back().refusedBecause);
    s.building.pop_back();
    if (!refused.empty()) {
        Log::Error(label + " refused: " + refused);
        return nullptr;
    }
    return root;
}

}  // namespace

void Resources::SetContentRoot(std::string dir) {
    S().root = std::move(dir);
}

const std::string& Resources::ContentRoot() {
    return S().root;
}

std::string Resources::RootedKey(std::string_view resourcePath) {
    // A NUL never appears in a usable path, so no root and path pair can pass for another.
    std::string key = S().root;
    key += '\0';
    key += resourcePath;
    return key;
}

std::optional<std::string> Resources::ResolvePath(std::string_view resourcePath, std::string_view suffix) {
    std::string full(resourcePath);
    full += suffix;
    std::string file;
    if (Find(full, file) != Lookup::Found) return std::nullopt;
    return file;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    // Checked once here so that a refused path is logged once, not once per suffix.
    if (PlainlyRefused(path)) return std::nullopt;
    for (const char* suffix : {"", ".txt", ".json"}) {
        std::string file;
        const std::string full = std::string(path) + suffix;
        switch (Find(full, file)) {
            case Lookup::Found:
                return ReadFile(file, "text asset '" + full + "'");
            case Lookup::Refused:
                return std::nullopt;
            case Lookup::Missing:
                break;
        }
    }
    return std::nullopt;
}

const GameObject* Resources::LoadPrefab(const std::string& path) {
    State& s = S();
    Runtime* rt = Runtime::Current();
    RunPrefabs* run = rt ? &RunState<RunPrefabs>::Of(*rt) : nullptr;
    if (run != nullptr) {
        if (auto it = run->prefabs.find(path); it != run->prefabs.end()) return it->second.get();
    }
    for (size_t i = 0; i < s.building.size(); ++i) {
        if (s.building[i].path != path) continue;
        std::string chain;
        for (size_t j = i; j < s.building.size(); ++j)
            chain += s.building[j].path + " -> ";
        Log::Error("prefab cycle refused: " + chain + path);
        for (size_t j = i; j < s.building.size(); ++j)
            s.building[j].refusedBecause = "it contains itself (" + chain + path + ")";
        return nullptr;
    }
    if (s.building.size() >= MaxPrefabNesting) {
        Log::Error("prefab '" + path + "' refused: prefabs nested more than " +
                   std::to_string(MaxPrefabNesting) + " deep");
        for (BuildingPrefab& b : s.building)
            b.refusedBecause = "prefabs nested more than " + std::to_string(MaxPrefabNesting) + " deep";
        return nullptr;
    }
    if (rt == nullptr) {
        // Not cached: the same path may load once a runtime exists.
        Log::Error("prefab '" + path + "' cannot be built: no runtime");
        return nullptr;
    }
    std::unique_ptr<GameObject> root = BuildPrefab(*rt, path);
    auto [it, inserted] = run->prefabs.emplace(path, std::move(root));
    return it->second.get();
}

GameObject* Resources::Instantiate(const std::string& path, GameObject* parent) {
    const GameObject* original = LoadPrefab(path);
    if (original == nullptr) return nullptr;
    Runtime* rt = Runtime::Current();
    if (rt == nullptr) {
        Log::Error("Instantiate '" + path + "': no runtime");
        return nullptr;
    }
    const std::string name = original->Name();
    return rt->Instantiate(*original, parent, false, &name);
}

void Resources::ClearCache() {
    Runtime* rt = Runtime::Current();
    if (auto* run = rt ? rt->GetSystem<RunState<RunPrefabs>>() : nullptr) run->value.prefabs.clear();
}

void Resources::Install(Runtime& rt) {
    rt.SetSceneSource(&Resources::LoadSceneInto);
}

bool Resources::SceneExists(const std::string& name) {
    std::string file;
    return Find("Scenes/" + name + ".scene.json", file) == Lookup::Found;
}

bool Resources::LoadSceneInto(Runtime& rt, Scene& scene, const std::string& name) {
    const std::string label = "scene '" + name + "'";
    const std::string path = "Scenes/" + name + ".scene.json";
    std::string file;
    switch (Find(path, file)) {
        case Lookup::Refused:
            return false;
        case Lookup::Missing:
            Log::Error(label + ": no file " + path + " under " + S().root);
            return false;
        case Lookup::Found:
            break;
    }
    std::optional<std::string> text = ReadFile(file, label);
    if (!text) return false;
    const std::shared_ptr<const Json> doc = ParseDocument(std::move(*text), label);
    if (!doc) return false;
    return SceneData::BuildScene(rt, scene, *doc, label, &Resources::LoadPrefab);
}

}  // namespace engine
