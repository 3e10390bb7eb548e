// Resources against the fake content root in tests/fixtures/content: path refusal, text assets, prefab
// templates and instances (nested, overridden, cyclic), the scene source, and malformed files.

#include "engine/data/Resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/RuntimeFixture.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Log;
using engine::Resources;

// The fixture root sits next to the real content/ folder's parent: <source>/tests/fixtures/content.
fs::path FixtureRoot() {
    // parent_path() drops the last component, so "<source>/content" becomes "<source>". The macro
    // must not end in a slash: parent_path() would then strip just the slash and the result would
    // lie inside content/.
    return fs::path(GH_CONTENT_DIR).parent_path() / "tests" / "fixtures" / "content";
}

// Counts matching lines, not occurrences: a line that holds the text twice still adds one. The
// count runs from the last ClearCapture(), so tests clear the capture just before the step they
// measure.
size_t CountLogLines(const std::string& text) {
    size_t n = 0;
    for (const auto& line : Log::Captured())
        n += line.text.find(text) != std::string::npos;
    return n;
}

// What each coin saw when it woke.
struct AwakeSeen {
    std::string path;
    int value;
    std::string glow;
};
// Global because Awake() has no way to reach the running test object. Entries are in wake order,
// and SetUp empties the list so that one test's coins don't show up in the next.
std::vector<AwakeSeen> g_awake;

// Test component whose Awake() records its own state, which lets a test tell whether fields and
// references were filled in before waking or after.
struct FxCoin : engine::Component {
    int value = 0;
    engine::Ref<GameObject> glow;
    // Stores the paths as strings at this moment, so later reparenting or destruction cannot
    // change the record. A reference that is still unset is recorded as "none".
    void Awake() override { g_awake.push_back({gameObject().Path(), value, glow ? glow->Path() : "none"}); }
};

// Covers the three shapes of reference a file can hold: to an object, to a component on an object,
// and a list of objects.
struct FxLink : engine::Component {
    engine::Ref<GameObject> target;
    engine::Ref<FxCoin> coin;
    std::vector<engine::Ref<GameObject>> path;
};

// Turns null into "none", so an unresolved reference shows up as a readable mismatch in EXPECT_EQ
// instead of a null dereference.
std::string PathOf(const GameObject* go) {
    return go ? go->Path() : "none";
}

class ResourcesTest : public testsupport::RuntimeFixture {
  protected:
    // The base SetUp runs first because Install() below dereferences runtime, which comes from the
    // base fixture.
    void SetUp() override {
        RuntimeFixture::SetUp();
        auto& reg = engine::TypeRegistry::Get();
        // These strings are the names the JSON files use under "type" and "fields", so renaming
        // one here means changing the fixture files and the expected log messages too.
        reg.Register<FxCoin>("FxCoin").Field("value", &FxCoin::value).Field("glow", &FxCoin::glow);
        reg.Register<FxLink>("FxLink")
            .Field("target", &FxLink::target)
            .Field("coin", &FxLink::coin)
            .Field("path", &FxLink::path);
        g_awake.clear();
        // Read before SetContentRoot() replaces it, so TearDown can put it back.
        oldRoot_ = Resources::ContentRoot();
        // Templates are cached by path, so one left from an earlier test would be returned in
        // place of the fixture file with the same path.
        Resources::ClearCache();
        Resources::SetContentRoot(FixtureRoot().string());
        Resources::Install(*runtime);
    }
    // The cache and the content root are static and outlive the fixture, so both are reset here,
    // or later tests would read the fixture content.
    void TearDown() override {
        Resources::ClearCache();
        Resources::SetContentRoot(oldRoot_);
        RuntimeFixture::TearDown();
    }

    std::string oldRoot_;
};

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheContentRoot) {
    // The symlink case is only meaningful if its target is a real, readable file.
    ASSERT_TRUE(fs::exists(FixtureRoot() / "Tables" / "Leak.txt")) << "fixture symlink missing";
    // The explicit length keeps the embedded NUL: 10 characters, the NUL and 8 more make 19.
    // Without it the string would end at "Tables/Car" and the case would test a plain missing
    // file.
    const std::string withNul("Tables/Car\0Template", 19);
    // ResolvePath appends the suffix to the path, so a case can be refused for the joined name, as
    // with the symlink Leak plus ".txt".
    struct Case {
        std::string path;
        std::string suffix;
    };
    // What counts is where a path ends up: "a/../../b" goes one level down and two up, ending one
    // above the root. An absolute path is refused even when it points inside the root, as the last
    // case shows.
    const std::vector<Case> refused = {
        {"../x", ""},
        {"/etc/passwd", ""},
        {"a/../../b", ""},
        {"Tables/../../outside", ".txt"},
        {"a\\b", ""},
        {"Tables/Leak", ".txt"},
        {"Tables/Leak.txt", ""},
        {"", ""},
        {withNul, ".txt"},
        {FixtureRoot().string() + "/Tables/CarTemplate", ".txt"},
    };
    for (const Case& c : refused) {
        // Cleared for each case, otherwise the refusal logged for the previous path would satisfy
        // the check for this one.
        Log::ClearCapture();
        EXPECT_FALSE(Resources::ResolvePath(c.path, c.suffix)) << c.path;
        EXPECT_TRUE(Log::Contains("resource path refused")) << c.path;
    }
    Log::ClearCapture();
    // LoadText tries several file names for one path, yet a refusal must be reported once and not
    // once per attempt.
    EXPECT_FALSE(Resources::LoadText("Tables/Leak"));
    EXPECT_EQ(CountLogLines("resource path refused"), 1u);

    // Allowed paths come back absolute and inside the root; a missing file is none without a complaint.
    Log::ClearCapture();
    const auto ok = Resources::ResolvePath("Tables/CarTemplate", ".txt");
    ASSERT_TRUE(ok);
    // canonical() gives the absolute path with symlinks resolved, so equality shows that the
    // result is in that form and not merely the root and the name joined.
    EXPECT_EQ(fs::path(*ok), fs::canonical(FixtureRoot() / "Tables" / "CarTemplate.txt"));
    EXPECT_FALSE(Resources::ResolvePath("Tables/NoSuchTable", ".txt"));
    EXPECT_FALSE(Resources::ResolvePath("Tables", ""));  // a directory is not a file
    EXPECT_TRUE(Log::Captured().empty());
}

// Tables/Order and Tables/Order.txt both exist with different text, so the first check proves that
// the exact name wins over the suffixed one. CarTemplate is found through .txt and Settings
// through .json, and a name that matches none of the three gives an empty result.
TEST_F(ResourcesTest, LoadTextTriesThePathThenTxtThenJson) {
    EXPECT_EQ(Resources::LoadText("Tables/Order"), "as given\n");
    EXPECT_EQ(Resources::LoadText("Tables/CarTemplate"), "Van%-%1%-%120\nTruck%-%2%-%300\n");
    EXPECT_EQ(Resources::LoadText("Tables/Settings"), "{\"volume\": 0.5}\n");
    EXPECT_EQ(Resources::LoadText("Tables/Order.txt"), "with .txt\n");
    EXPECT_FALSE(Resources::LoadText("Tables/Nothing"));
}

TEST_F(ResourcesTest, PrefabTemplateIsCachedDetachedAndNeverAwake) {
    const GameObject* tpl = Resources::LoadPrefab("Entities/Prefabs/Money/money10");
    ASSERT_NE(tpl, nullptr);
    // The same pointer, not just an equal object, shows that the second call was answered from the
    // cache.
    EXPECT_EQ(Resources::LoadPrefab("Entities/Prefabs/Money/money10"), tpl);
    EXPECT_EQ(tpl->Name(), "money10");
    EXPECT_EQ(tpl->Tag(), "Money");
    EXPECT_EQ(tpl->GetScene(), nullptr);
    EXPECT_FALSE(tpl->ActiveInHierarchy());
    auto* coin = tpl->GetComponent<FxCoin>();
    ASSERT_NE(coin, nullptr);
    EXPECT_FALSE(coin->HasAwoken());
    EXPECT_EQ(coin->value, 10);
    // The reference must point at the template's own child, since copies are later expected to
    // have theirs point into themselves.
    EXPECT_EQ(coin->glow.Get(), tpl->FindChild("Glow"));
    // Lets two frames pass so that an Awake() wrongly queued for the template would have run and
    // been recorded.
    Frames(2);
    EXPECT_TRUE(g_awake.empty());
    EXPECT_EQ(runtime->Find("money10"), nullptr);
    EXPECT_EQ(runtime->FindByPath("money10/Glow"), nullptr);
    EXPECT_EQ(runtime->FindObjectOfType<FxCoin>(true), nullptr);
}

TEST_F(ResourcesTest, MissingOrMalformedPrefabIsNullAndLoggedOnce) {
    for (const std::string path :
         {"Entities/Prefabs/Nope", "Entities/Prefabs/Broken", "../Prefabs/money10"}) {
        // Starts the count afresh for each path. The three calls below must then produce one error
        // between them, so a failed load has to be remembered and not attempted and reported
        // again.
        Log::ClearCapture();
        EXPECT_EQ(Resources::LoadPrefab(path), nullptr) << path;
        EXPECT_EQ(Resources::LoadPrefab(path), nullptr) << path;
        EXPECT_EQ(Resources::Instantiate(path), nullptr) << path;
        size_t errors = 0;
        for (const auto& line : Log::Captured())
            errors += line.level == engine::LogLevel::Error;
        EXPECT_EQ(errors, 1u) << path;
    }
}

TEST_F(ResourcesTest, InstantiateMakesALiveCopyNamedAfterThePrefab) {
    // One copy gets a parent and the other none, which covers both placements: under "Shelf", and
    // as a root of the current scene.
    GameObject* parent = runtime->CreateObject("Shelf");
    GameObject* a = Resources::Instantiate("Entities/Prefabs/Money/money10", parent);
    GameObject* b = Resources::Instantiate("Entities/Prefabs/Money/money10");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->Path(), "Shelf/money10");
    EXPECT_EQ(b->Path(), "money10");
    EXPECT_EQ(b->GetScene(), scene);
    EXPECT_TRUE(a->ActiveInHierarchy());
    // Each copy's reference points into that copy, and was set before Awake.
    EXPECT_EQ(a->GetComponent<FxCoin>()->glow.Get(), a->FindChild("Glow"));
    EXPECT_EQ(b->GetComponent<FxCoin>()->glow.Get(), b->FindChild("Glow"));
    ASSERT_EQ(g_awake.size(), 2u);
    // The recorded path already contains "Shelf", so the copy was attached to its parent before it
    // woke. Attaching it afterwards would have recorded just "money10".
    EXPECT_EQ(g_awake[0].path, "Shelf/money10");
    EXPECT_EQ(g_awake[0].value, 10);
    EXPECT_EQ(g_awake[0].glow, "Shelf/money10/Glow");
    EXPECT_EQ(a->FindChild("Glow")->transform().LocalPosition(), engine::Vec3(0, 0.5f, 0));
}

TEST_F(ResourcesTest, SceneWithNestedPrefabsOverridesAndReferencesAcrossRoots) {
    ASSERT_TRUE(Resources::SceneExists("Town"));
    EXPECT_FALSE(Resources::SceneExists("Nowhere"));
    // Loads the scene synchronously, so its whole tree can be inspected on the next line without
    // running a frame.
    engine::Scene* town = runtime->LoadSceneNow("Town");
    ASSERT_NE(town, nullptr);
    ASSERT_EQ(town->RootCount(), 2u);
    EXPECT_EQ(town->Root(0)->Name(), "Site");
    EXPECT_EQ(town->Root(1)->Name(), "Street");
    GameObject* street = town->Root(1);
    ASSERT_EQ(street->ChildCount(), 3u);
    EXPECT_EQ(street->Child(2)->Name(), "money10");  // an instance without a name takes the prefab's

    GameObject* lamp = town->FindPath("Street/Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_EQ(lamp->Tag(), "Light");
    EXPECT_EQ(lamp->Layer(), 3);

    // Bank sits under the first root while its target and coin are under the second, so resolving
    // references as soon as Site was built would leave them empty.
    auto* bank = town->FindPath("Site/Bank")->GetComponent<FxLink>();
    ASSERT_NE(bank, nullptr);
    EXPECT_EQ(PathOf(bank->target.Get()), "Street/Lamp");
    ASSERT_NE(bank->coin.Get(), nullptr);
    EXPECT_EQ(bank->coin->gameObject().Path(), "Street/Pile/Top");
    // The list keeps its length and the order of the file, and its entries may name roots, objects
    // in another root, or the object holding the list.
    ASSERT_EQ(bank->path.size(), 4u);
    EXPECT_EQ(PathOf(bank->path[0].Get()), "Site");
    EXPECT_EQ(PathOf(bank->path[1].Get()), "Street");
    EXPECT_EQ(PathOf(bank->path[2].Get()), "Street/Lamp");
    EXPECT_EQ(PathOf(bank->path[3].Get()), "Site/Bank");

    // The nested template's own references were remapped into this copy; the instance override won.
    GameObject* pile = town->FindPath("Street/Pile");
    ASSERT_NE(pile, nullptr);
    EXPECT_EQ(pile->transform().LocalPosition(), engine::Vec3(5, 0, 0));
    auto* pileLink = pile->GetComponent<FxLink>();
    EXPECT_EQ(PathOf(pileLink->target.Get()), "Street/Lamp");  // overridden "../Lamp"
    EXPECT_EQ(pileLink->coin->gameObject().Path(), "Street/Pile/Bottom");
    EXPECT_EQ(town->FindPath("Street/Pile/Top")->GetComponent<FxCoin>()->value, 100);
    EXPECT_EQ(town->FindPath("Street/Pile/Bottom")->GetComponent<FxCoin>()->value, 10);
    EXPECT_EQ(town->FindPath("Street/Pile/Top")->transform().LocalPosition(), engine::Vec3(0, 1, 0));
    EXPECT_FALSE(town->FindPath("Street/Pile/Top/Glow")->ActiveSelf());  // the nested prefab's override
    EXPECT_EQ(town->FindPath("Street/Pile/Bottom/Glow")->transform().LocalScale(), engine::Vec3(2));
    // Extra components and children of the instance come after the prefab's.
    ASSERT_EQ(pile->Components().size(), 2u);
    // Fetched by index rather than by type, because the position is what is being checked: slot 0
    // belongs to the prefab's component and slot 1 to the one the instance adds.
    auto* extra = dynamic_cast<FxCoin*>(pile->Components()[1].get());
    ASSERT_NE(extra, nullptr);
    EXPECT_FALSE(extra->Enabled());
    // The added component refers to the added child, so the instance's references are resolved
    // after its extra children exist.
    EXPECT_EQ(PathOf(extra->glow.Get()), "Street/Pile/Sign");
    EXPECT_EQ(pile->Child(pile->ChildCount() - 1)->Name(), "Sign");

    // Every coin woke after the whole scene was built, and saw its fields and references.
    ASSERT_EQ(g_awake.size(), 4u);
    for (const AwakeSeen& seen : g_awake) {
        // Looks up the path recorded during Awake() in the finished scene. An object that woke
        // before it had its final parent would have recorded a path that finds nothing here.
        const GameObject* go = town->FindPath(seen.path);
        ASSERT_NE(go, nullptr) << seen.path;
        EXPECT_NE(seen.glow, "none") << seen.path;
        EXPECT_EQ(seen.value, go->GetComponents<FxCoin>().back()->value) << seen.path;
    }
    // Any warning or error in the captured log fails the test, so the fixture scene has to load
    // without complaints.
    for (const auto& line : Log::Captured())
        EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
}

// A cyclic instance is dropped and the rest of its scene still loads. The log gives the chain from
// the entry point to the repeated prefab, so A using B using A reads A -> B -> A, and a prefab
// that contains itself reads Self -> Self.
TEST_F(ResourcesTest, PrefabCyclesAreRefusedWhateverTheEntryPoint) {
    engine::Scene* loops = runtime->LoadSceneNow("Loops");
    ASSERT_NE(loops, nullptr) << "the scene loads without its cyclic instances";
    ASSERT_EQ(loops->RootCount(), 2u);
    EXPECT_EQ(loops->Root(0)->Name(), "Before");
    EXPECT_EQ(loops->Root(1)->Name(), "After");
    EXPECT_TRUE(
        Log::Contains("prefab cycle refused: Entities/Prefabs/Cycle/A -> Entities/Prefabs/Cycle/B -> "
                      "Entities/Prefabs/Cycle/A"));
    EXPECT_TRUE(
        Log::Contains("prefab cycle refused: Entities/Prefabs/Cycle/Self -> Entities/Prefabs/Cycle/Self"));
    EXPECT_EQ(Resources::LoadPrefab("Entities/Prefabs/Cycle/A"), nullptr);
    EXPECT_EQ(Resources::LoadPrefab("Entities/Prefabs/Cycle/B"), nullptr);
    EXPECT_EQ(Resources::LoadPrefab("Entities/Prefabs/Cycle/Self"), nullptr);

    // Entering the cycle from the other side gives the same answer.
    Resources::ClearCache();
    EXPECT_EQ(Resources::LoadPrefab("Entities/Prefabs/Cycle/B"), nullptr);
    EXPECT_EQ(Resources::LoadPrefab("Entities/Prefabs/Cycle/A"), nullptr);
}

TEST_F(ResourcesTest, AsyncSceneAppearsTheFrameTheOperationIsDone) {
    auto op = runtime->LoadSceneAsync("Town");
    bool seenBeforeDone = false;
    // Looks for the scene before stepping each frame, while the operation is still unfinished, so
    // a lamp or a woken coin seen here means a half-loaded scene was visible. The limit of 5
    // frames turns a load that never finishes into a failed assertion instead of a hang.
    for (int frame = 0; frame < 5 && !op->isDone; ++frame) {
        seenBeforeDone |= runtime->FindByPath("Street/Lamp") != nullptr || !g_awake.empty();
        Frames(1);
    }
    ASSERT_TRUE(op->isDone);
    EXPECT_FALSE(op->failed);
    EXPECT_FALSE(seenBeforeDone);
    GameObject* lamp = runtime->FindByPath("Street/Lamp");
    ASSERT_NE(lamp, nullptr);
    EXPECT_TRUE(lamp->ActiveInHierarchy());
    EXPECT_EQ(g_awake.size(), 4u);
    EXPECT_EQ(runtime->ActiveScene()->Name(), "Town");

    Log::ClearCapture();
    // A failed load still finishes: isDone and failed are both set, so code waiting on isDone
    // alone is released. The active scene must stay as it was.
    auto missing = runtime->LoadSceneAsync("Nowhere", engine::LoadMode::Additive);
    Frames(2);
    EXPECT_TRUE(missing->isDone);
    EXPECT_TRUE(missing->failed);
    EXPECT_TRUE(Log::Contains("scene 'Nowhere': no file Scenes/Nowhere.scene.json"));
    EXPECT_EQ(runtime->ActiveScene()->Name(), "Town");
}

// Malformed files, each in a scratch content root of its own.
class ResourcesMalformedTest : public ResourcesTest {
  protected:
    // Runs after the base SetUp, which points the content root at the fixtures, and replaces that
    // root with the scratch folder. The process id keeps test processes running at the same time
    // apart, and remove_all clears what an earlier run may have left.
    void SetUp() override {
        ResourcesTest::SetUp();
        scratch_ = fs::temp_directory_path() / ("gh-resources-" + std::to_string(::getpid()));
        fs::remove_all(scratch_);
        fs::create_directories(scratch_ / "Scenes");
        Resources::SetContentRoot(scratch_.string());
    }
    // The base TearDown restores the old content root first, so the folder is no longer in use as
    // the root when it is deleted.
    void TearDown() override {
        ResourcesTest::TearDown();
        fs::remove_all(scratch_);
    }
    // Replaces the whole file. The temporary stream is closed at the end of the statement, so the
    // text is on disk before the next load, and binary mode keeps the bytes exactly as given. The
    // folder in rel must exist already, as a stream does not create it.
    void Write(const std::string& rel, const std::string& text) {
        std::ofstream(scratch_ / rel, std::ios::binary) << text;
    }
    fs::path scratch_;
};

TEST_F(ResourcesMalformedTest, EachLogsAndFailsWithoutCrashing) {
    // 100000 nested arrays must be turned down by the parser with an error; unbounded recursion on
    // such input could exhaust the stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // 300 nested nodes, each opening an object and a "children" list, make 600 levels of valid
    // JSON. The parser accepts that, so the limit on node depth has to stop it, with a message of
    // its own.
    const std::string deepObjects = [] {
        std::string s;
        for (int i = 0; i < 300; ++i)
            s += "{\"name\": \"n\", \"children\": [";
        for (int i = 0; i < 300; ++i)
            s += "]}";
        return s;
    }();
    struct Case {
        const char* what;
        std::string text;
        const char* logged;
    };
    // The NUL case passes its length, 16, because the literal would otherwise be cut at the NUL
    // after 13 characters and become one more truncated file.
    const std::vector<Case> cases = {
        {"empty file", "", "malformed JSON"},
        {"truncated", "{\"objects\": [{\"name\": \"A\"", "malformed JSON"},
        {"trailing garbage", "{\"objects\": []} x", "malformed JSON"},
        {"NUL inside", std::string("{\"objects\": [\0]}", 16), "malformed JSON"},
        {"invalid UTF-8 in a string", "{\"objects\": [{\"name\": \"\xff\xfe\"}]}", "malformed JSON"},
        {"root is an array", "[{\"name\": \"A\"}]", "not a scene"},
        {"root is a number", "42", "not a scene"},
        {"objects is not a list", "{\"objects\": {\"name\": \"A\"}}", "\"objects\" is not a list"},
        {"nesting bomb", deep, "malformed JSON"},
        {"deep but parseable", "{\"objects\": [" + deepObjects + "]}", "nested deeper than"},
        {"number too big for JSON", "{\"objects\": [{\"name\": \"A\", \"layer\": 1e999}]}", "malformed JSON"},
    };
    for (const Case& c : cases) {
        Log::ClearCapture();
        Write("Scenes/Bad.scene.json", c.text);
        Write("Bad.prefab.json", c.text);
        // Both files are rewritten under the same names for each case, so a remembered result for
        // "Bad" has to be dropped or the new text would not be read as a prefab.
        Resources::ClearCache();
        EXPECT_EQ(runtime->LoadSceneNow("Bad", engine::LoadMode::Additive), nullptr) << c.what;
        EXPECT_TRUE(Log::Contains(c.logged)) << c.what;
        // rfind with position 0 can match only at the start, so this is a prefix test. The prefab
        // check therefore runs for the empty text, the array, the number and the run of brackets,
        // and is left out for texts shaped like a scene.
        if (c.text.rfind("{\"objects\"", 0) != 0) {
            EXPECT_EQ(Resources::LoadPrefab("Bad"), nullptr) << c.what;
        }
    }
    EXPECT_EQ(runtime->Scenes().size(), 2u) << "failed loads leave no scene behind";
}

// Parsed documents outlive a run, so each load must still see the file as it is now: edited, broken,
// restored.
TEST_F(ResourcesMalformedTest, EachRunReadsTheFilesAsTheyAreNow) {
    const auto coin = [](const std::string& value) {
        return R"({"components": [{"type": "FxCoin", "fields": {"value": )" + value + "}}]}";
    };
    // Stands for one run of the game: it drops the templates, loads the prefab again and returns
    // its value, or -1 when the load fails.
    const auto valueNow = [] {
        Resources::ClearCache();  // a new run's templates
        const GameObject* tpl = Resources::LoadPrefab("Coin");
        return tpl != nullptr ? tpl->GetComponent<FxCoin>()->value : -1;
    };
    Write("Coin.prefab.json", coin("3"));
    EXPECT_EQ(valueNow(), 3);
    EXPECT_EQ(valueNow(), 3);
    // The new text has the same length as the old one, so a change check based on file size alone
    // would miss this edit.
    Write("Coin.prefab.json", coin("4"));
    EXPECT_EQ(valueNow(), 4);
    Log::ClearCapture();
    // The extra brace is trailing garbage after a complete document, which makes the file
    // malformed.
    Write("Coin.prefab.json", coin("4") + "}");
    EXPECT_EQ(valueNow(), -1);
    EXPECT_EQ(valueNow(), -1);
    EXPECT_EQ(CountLogLines("malformed JSON"), 2u) << "a broken file is reported at every run";
    Write("Coin.prefab.json", coin("3"));
    EXPECT_EQ(valueNow(), 3);

    // Going back to "First" checks that an earlier version of the text is picked up again.
    // ClearCache() is not called in this loop, so a scene load must notice the rewritten file by
    // itself.
    for (const char* name : {"First", "Second", "First"}) {
        Write("Scenes/Edited.scene.json", std::string(R"({"objects": [{"name": ")") + name + R"("}]})");
        engine::Scene* scene = runtime->LoadSceneNow("Edited", engine::LoadMode::Additive);
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(scene->RootCount(), 1u);
        EXPECT_EQ(scene->Root(0)->Name(), name);
    }
}

TEST_F(ResourcesMalformedTest, BadPartsAreSkippedAndTheRestLoads) {
    Write("Coin.prefab.json", R"({"components": [{"type": "FxCoin", "fields": {"value": 3}}]})");
    Write("NotANode.prefab.json", R"([1, 2, 3])");
    // Nearly every entry has a fault of its own, next to parts that must survive it. A fault costs
    // the smallest piece that holds it: a field, a component, an override or a whole entry.
    Write("Scenes/Mixed.scene.json", R"({"objects": [
        17,
        "text",
        {"name": "Good", "components": [
            {"type": "NoSuchType"},
            {"type": "FxCoin", "fields": {"value": 1e300, "glow": 12, "nope": 1}},
            {"fields": {}},
            [],
            {"type": "FxLink", "fields": {"target": "Nowhere/Else", "coin": "/Good", "path": ["/Good", "Missing"]}}
        ]},
        {"prefab": "NoSuchPrefab", "name": "Skipped"},
        {"prefab": "NotANode", "name": "AlsoSkipped"},
        {"prefab": 5},
        {"prefab": "Coin", "name": "Inst", "overrides": {"Nope": {"FxCoin.value": 2}, "": {"FxCoin.nope": 1,
            "Missing.value": 1, "novalue": 1, "GameObject.layer": 99}}},
        {"name": "Last", "position": [1, 2], "rotation": "x", "scale": [1e300, 1, 1], "layer": -1,
         "active": "yes", "children": {}, "components": 3, "colour": 1}
    ]})");
    engine::Scene* s = runtime->LoadSceneNow("Mixed");
    ASSERT_NE(s, nullptr);
    // Of the eight entries, the number, the text and the three with unusable prefabs are dropped,
    // and the other three keep their order from the file.
    ASSERT_EQ(s->RootCount(), 3u);
    EXPECT_EQ(s->Root(0)->Name(), "Good");
    EXPECT_EQ(s->Root(1)->Name(), "Inst");
    EXPECT_EQ(s->Root(2)->Name(), "Last");
    GameObject* good = s->Root(0);
    // Five component entries were given; the unknown type, the one without a type and the empty
    // list are dropped, leaving FxCoin and FxLink.
    ASSERT_EQ(good->Components().size(), 2u);
    auto* coin = good->GetComponent<FxCoin>();
    // 1e300 does not fit an int, so the field keeps its default of 0 rather than being clamped.
    EXPECT_EQ(coin->value, 0);
    EXPECT_EQ(coin->glow.Get(), nullptr);
    auto* link = good->GetComponent<FxLink>();
    EXPECT_EQ(link->target.Get(), nullptr);
    // The leading slash makes the path start at the scene's roots, so "/Good" finds the very
    // object that holds this link, and the reference picks the FxCoin on it.
    EXPECT_EQ(link->coin->gameObject().Name(), "Good");
    EXPECT_TRUE(link->path.empty()) << "a list with an unresolved entry stays at its default";
    // The prefab's 3 remains: the override to 2 names a child that does not exist, and it is not
    // applied to the instance itself.
    EXPECT_EQ(s->Root(1)->GetComponent<FxCoin>()->value, 3);
    EXPECT_EQ(s->Root(1)->Layer(), 0);
    // Each bad key on this object falls back to its default without affecting the others: a
    // position with two numbers gives the origin, and a scale holding 1e300 is rejected as a
    // whole, leaving 1 on all axes.
    GameObject* last = s->Root(2);
    EXPECT_EQ(last->transform().LocalPosition(), engine::Vec3(0));
    EXPECT_EQ(last->transform().LocalScale(), engine::Vec3(1));
    EXPECT_EQ(last->Layer(), 0);
    EXPECT_TRUE(last->ActiveSelf());

    // A skipped part must also be reported, with the object's name where it has one. The entry
    // {"prefab": 5} has no name, so its message says 'GameObject'.
    for (const char* logged : {
             "an object entry is not a JSON object",
             "unknown component type 'NoSuchType' on 'Good'",
             "number out of range for FxCoin.value on 'Good'",
             "value does not fit FxCoin.glow on 'Good'",
             "unknown field FxCoin.nope on 'Good'",
             "a component of 'Good' has no \"type\"",
             "a component of 'Good' is not a JSON object",
             "reference 'Nowhere/Else' in FxLink.target on 'Good' resolves to nothing",
             "reference 'Missing' in FxLink.path on 'Good' resolves to nothing",
             "prefab 'NoSuchPrefab' could not be loaded (instance 'Skipped' skipped)",
             "prefab 'NotANode': not an object node",
             "'prefab' of 'GameObject' is not a resource path",
             "override target 'Nope' is not in instance 'Inst'",
             "FxCoin has no field 'nope'",
             "no component Missing on 'Inst'",
             "override 'novalue' on 'Inst' is not Type.field",
             "override GameObject.layer on 'Inst' has a bad value",
             "bad 'position' on 'Last'",
             "bad 'rotation' on 'Last'",
             "bad 'scale' on 'Last'",
             "bad 'layer' on 'Last'",
             "bad 'active' on 'Last'",
             "'children' of 'Last' is not a list",
             "'components' of 'Last' is not a list",
             "unknown key 'colour' on 'Last'",
         }) {
        EXPECT_TRUE(Log::Contains(logged)) << logged;
    }
}

}  // namespace
