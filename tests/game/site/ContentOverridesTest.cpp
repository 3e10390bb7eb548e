// Every scene and prefab under content/: each override of each prefab instance names an object, a component
// and a field that the prefab's copy has, and loading the file logs no complaint about an override. A child
// renamed in a shared piece would otherwise leave its users' overrides pointing at nothing, silently.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/app/EngineRegistration.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneData.h"
#include "game/core/GameRegistration.h"
#include "tests/support/RuntimeFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Json;

// Keys an override may set on the object itself (see SceneData.h).
bool IsObjectKey(const std::string& type, const std::string& field) {
    if (type == "GameObject")
        return field == "name" || field == "tag" || field == "layer" || field == "active";
    if (type == "Transform") return field == "position" || field == "rotation" || field == "scale";
    // Any other pair, such as "Transform.size", is left for CheckOverrides to look up as a field
    // of a component.
    return false;
}

// What in one instance's overrides finds nothing in `original`, one line per miss.
void CheckOverrides(const GameObject& original, const Json& overrides, const std::string& where,
                    std::vector<std::string>& misses) {
    // The walk below needs object paths as keys, so a list or a string here counts as one miss and
    // ends the check of this instance.
    if (!overrides.is_object()) {
        misses.push_back(where + ": overrides are not an object");
        return;
    }
    for (const auto& entry : overrides.items()) {
        const std::string at = where + " '" + entry.key() + "'";
        // Keys are child paths from the instance's root, such as "Unlock/Normal/Roof2"; an empty
        // key means the root itself.
        const GameObject* target = entry.key().empty() ? &original : original.FindChild(entry.key());
        if (target == nullptr) {
            misses.push_back(at + ": no such object");
            // The edits under a missing object are skipped, so it gives one miss however many
            // fields it sets.
            continue;
        }
        for (const auto& item : entry.value().items()) {
            const std::string& key = item.key();
            // This key holds a list of type names and has no dot. It must be taken before the
            // split below, which would otherwise look for a component called "removeComponents".
            if (key == "removeComponents") {
                for (const Json& type : item.value()) {
                    // The string test comes first because get<std::string>() throws on any other
                    // JSON type. In the message, dump() keeps the quotes around the name.
                    if (!type.is_string() || !target->FindComponentByTypeName(type.get<std::string>()))
                        misses.push_back(at + ": nothing to remove for " + type.dump());
                }
                continue;
            }
            // Splits at the first dot: "MeshRenderer.color" gives type "MeshRenderer" and field
            // "color". Without a dot the whole key is the type and the field stays empty.
            const size_t dot = key.find('.');
            const std::string type = key.substr(0, dot);
            const std::string field = dot == std::string::npos ? "" : key.substr(dot + 1);
            if (IsObjectKey(type, field)) continue;
            const engine::Component* c = target->FindComponentByTypeName(type);
            // A null component gives a null info, so a component that is absent and one with no
            // type record end in the same message.
            const engine::TypeInfo* info = c ? engine::TypeRegistry::Get().TypeOf(*c) : nullptr;
            if (info == nullptr) {
                misses.push_back(at + ": no component for " + key);
            } else if (info->FindField(field) == nullptr) {
                misses.push_back(at + ": no field " + key);
            }
        }
    }
}

// Walks a node and its children; every instance is checked against the prefab's loaded template.
void CheckNode(const Json& node, const std::string& where, std::vector<std::string>& misses) {
    if (!node.is_object()) return;
    std::string here = where + "/" + node.value("name", std::string("?"));
    if (auto prefab = node.find("prefab"); prefab != node.end() && prefab->is_string()) {
        const std::string path = prefab->get<std::string>();
        // An instance without a name is labelled with its prefab path instead of "?".
        here = where + "/" + node.value("name", path);
        const GameObject* original = engine::Resources::LoadPrefab(path);
        if (original == nullptr) {
            // With no template there is nothing to compare the overrides with, so they are
            // skipped, but the node's children are still walked below.
            misses.push_back(here + ": prefab '" + path + "' does not load");
        } else if (auto o = node.find("overrides"); o != node.end()) {
            CheckOverrides(*original, *o, here, misses);
        }
    }
    // The walk follows the children written in this document, not those inside the prefab.
    // Instances nested in a prefab are checked when that prefab's own file is read.
    if (auto children = node.find("children"); children != node.end() && children->is_array()) {
        for (const Json& child : *children)
            CheckNode(child, here, misses);
    }
}

// Takes either form of document: one with an "objects" array is walked root by root, anything else
// is treated as a single node, as a prefab file or the hand-made instance of the second test is.
std::vector<std::string> OverrideMisses(const Json& doc, const std::string& label) {
    std::vector<std::string> misses;
    if (auto objects = doc.find("objects"); doc.is_object() && objects != doc.end() && objects->is_array()) {
        for (const Json& root : *objects)
            CheckNode(root, label, misses);
    } else {
        CheckNode(doc, label, misses);
    }
    return misses;
}

class ContentOverridesTest : public testsupport::RuntimeFixture {
  protected:
    // Types are registered before anything loads, since the checks look components and fields up
    // by type name. The old root is saved before it is replaced, and the cache is cleared so that
    // templates loaded under another root are not reused.
    void SetUp() override {
        RuntimeFixture::SetUp();
        engine::RegisterEngineTypes();
        game::RegisterGameTypes();
        savedRoot = engine::Resources::ContentRoot();
        engine::Resources::SetContentRoot(GH_CONTENT_DIR);
        engine::Resources::ClearCache();
    }
    void TearDown() override {
        engine::Resources::ClearCache();
        engine::Resources::SetContentRoot(savedRoot);
        RuntimeFixture::TearDown();
    }

    // A file that does not parse comes back as a null Json, which the caller must test for.
    static Json Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return engine::SceneData::Parse(text, file.string()).value_or(Json());
    }

    // The content root is static state that outlives a test, so TearDown puts this value back.
    std::string savedRoot;
};

TEST_F(ContentOverridesTest, EveryOverrideInContentFindsItsTarget) {
    const fs::path root(GH_CONTENT_DIR);
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        // generic_string() writes forward slashes on every platform, which the two literal paths
        // looked up below depend on.
        if (name.ends_with(".prefab.json") || name.ends_with(".scene.json"))
            files.push_back(fs::relative(entry.path(), root).generic_string());
    }
    // Directory iteration has no fixed order; sorting keeps the order of failures the same from
    // run to run.
    std::sort(files.begin(), files.end());
    // One known scene and one known prefab must be in the list, or a wrong or empty content folder
    // would pass with nothing checked.
    ASSERT_NE(std::find(files.begin(), files.end(), "Scenes/GameScene.scene.json"), files.end());
    ASSERT_NE(std::find(files.begin(), files.end(), "Entities/Prefabs/Buildings/Shop.prefab.json"),
              files.end());

    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        const Json doc = Read(root / file);
        // This ends the whole test at the first unreadable file, while the misses below are added
        // as failures and the loop goes on.
        ASSERT_FALSE(doc.is_null()) << "does not parse";
        for (const std::string& miss : OverrideMisses(doc, file))
            ADD_FAILURE() << miss;

        // The loader's own account, built detached so that nothing wakes.
        engine::Log::ClearCapture();
        // LoadPrefab takes the path without its ending:
        // "Entities/Prefabs/Buildings/Shop.prefab.json" is loaded as
        // "Entities/Prefabs/Buildings/Shop".
        if (file.ends_with(".prefab.json")) {
            EXPECT_NE(engine::Resources::LoadPrefab(
                          file.substr(0, file.size() - std::string(".prefab.json").size())),
                      nullptr);
        } else {
            for (const Json& node : doc["objects"])
                engine::SceneData::BuildDetached(*runtime, node, file, &engine::Resources::LoadPrefab, "");
        }
        // A line fails the test if its text contains "override"; other captured messages pass
        // here.
        for (const engine::LogLine& line : engine::Log::Captured()) {
            EXPECT_EQ(line.text.find("override"), std::string::npos) << line.text;
        }
    }
}

TEST_F(ContentOverridesTest, AnOverrideThatFindsNothingIsReportedAndLogged) {
    // Both `reported` and `logged` are matched as substrings, the first against the line from
    // OverrideMisses, the second against the loader's log.
    struct Case {
        const char* what;
        const char* edits;  // the overrides of one Shop instance
        const char* reported;
        const char* logged;
    };
    // Each case breaks exactly one thing, because the loop below demands a single miss.
    const std::vector<Case> cases = {
        {"a renamed child", R"({"Unlock/Normal/Roof2": {"MeshRenderer.color": [1, 0, 0, 1]}})",
         "'Unlock/Normal/Roof2': no such object", "override target 'Unlock/Normal/Roof2' is not in instance"},
        {"a missing component", R"({"Plot": {"BoxCollider.size": [1, 1, 1]}})",
         "'Plot': no component for BoxCollider.size", "no component BoxCollider on 'S/Plot'"},
        {"a missing field", R"({"Plot": {"MeshRenderer.colour": [1, 0, 0, 1]}})",
         "'Plot': no field MeshRenderer.colour", "MeshRenderer has no field 'colour'"},
        {"nothing to remove", R"({"Plot": {"removeComponents": ["BoxCollider"]}})",
         "'Plot': nothing to remove for \"BoxCollider\"", "no component \"BoxCollider\" on 'S/Plot'"},
        {"inside a nested pad", R"({"BuyTrigger/MoneyRoot/Cash": {"TextMesh.text": "1"}})",
         "'BuyTrigger/MoneyRoot/Cash': no such object", "override target 'BuyTrigger/MoneyRoot/Cash'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With the label "Test" and the name "S", the missing field case reads "Test/S 'Plot': no
        // field MeshRenderer.colour".
        Json node = Json::parse(R"({"prefab": "Entities/Prefabs/Buildings/Shop", "name": "S"})");
        node["overrides"] = Json::parse(c.edits);
        const std::vector<std::string> misses = OverrideMisses(node, "Test");
        // Must stop here on a wrong count, since misses[0] is read next.
        ASSERT_EQ(misses.size(), 1u);
        EXPECT_NE(misses[0].find(c.reported), std::string::npos) << misses[0];
        // Drops the lines of earlier cases and of the check above, so that a match below comes
        // from this build.
        engine::Log::ClearCapture();
        // A bad override does not stop the build: the object still comes back, and the log is
        // where the loader tells of it.
        EXPECT_NE(
            engine::SceneData::BuildDetached(*runtime, node, "Test", &engine::Resources::LoadPrefab, ""),
            nullptr);
        EXPECT_TRUE(engine::Log::Contains(c.logged));
    }
}

}  // namespace
