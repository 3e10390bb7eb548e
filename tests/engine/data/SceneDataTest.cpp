// The JSON node builder and writer: a round trip of every kind of field, the reference path forms, what
// Awake sees, values that do not fit their field, and nesting limits.

#include "engine/data/SceneData.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Json;
using engine::Log;
using engine::Ref;
using engine::SceneData;
using engine::Vec3;

// The values leave gaps on purpose: 2 and 3 have no name, so the tests below can check that such a
// number is kept and written as text instead of being rejected.
enum class SdMood { Calm = 0, Angry = 5 };

struct SdPart : engine::Component {
    int n = 0;
};

// One field per kind of conversion, plus a list of numbers and a list of references. The initial
// values matter: the test of values that do not fit compares against a default-constructed probe,
// so a changed default changes what counts as untouched.
struct SdProbe : engine::Component {
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Vec3 offset{0};
    Color tint = Color::White();
    SdMood mood = SdMood::Calm;
    Ref<GameObject> target;
    Ref<SdPart> part;
    std::vector<int> numbers;
    std::vector<Ref<GameObject>> chain;
    // Narrower than int, so the range check can be seen to follow the field's own type: 256 fits
    // an int but not this.
    uint8_t small = 0;
};

// What one Awake call observed. It holds copies rather than pointers, so an entry stays readable
// whatever later happens to the objects.
struct Seen {
    std::string name;
    int value;
    std::string other;
    int otherValue;
};
// Global because Awake has no access to the fixture. Entries are in wake order, and the tests
// index into it by that order. It outlives a single test, so SetUp clears it.
std::vector<Seen> g_seen;

struct SdWatcher : engine::Component {
    int value = 0;
    Ref<GameObject> other;
    // Records the state at the moment of waking instead of checking it, so a test can assert on it
    // afterwards. "none" stands for an unset reference; -1 means either no target or a target
    // without a watcher, so watchers in the data use positive values.
    void Awake() override {
        GameObject* o = other.Get();
        SdWatcher* w = o ? o->GetComponent<SdWatcher>() : nullptr;
        g_seen.push_back({gameObject().Name(), value, o ? o->Path() : "none", w ? w->value : -1});
    }
};

std::string PathOf(const GameObject* go) {
    return go ? go->Path() : "none";
}

class SceneDataTest : public testsupport::RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        auto& reg = engine::TypeRegistry::Get();
        reg.RegisterEnum<SdMood>("SdMood", {{"Calm", 0}, {"Angry", 5}});
        reg.Register<SdPart>("SdPart").Field("n", &SdPart::n);
        reg.Register<SdProbe>("SdProbe")
            .Field("count", &SdProbe::count)
            .Field("speed", &SdProbe::speed)
            .Field("flag", &SdProbe::flag)
            .Field("label", &SdProbe::label)
            .Field("offset", &SdProbe::offset)
            .Field("tint", &SdProbe::tint)
            .Field("mood", &SdProbe::mood)
            .Field("target", &SdProbe::target)
            .Field("part", &SdProbe::part)
            .Field("numbers", &SdProbe::numbers)
            .Field("chain", &SdProbe::chain)
            .Field("small", &SdProbe::small);
        // A component type has to be registered under the name the JSON uses in "type", and its
        // fields under the names used in "fields", before any text in these tests can refer to
        // them.
        reg.Register<SdWatcher>("SdWatcher")
            .Field("value", &SdWatcher::value)
            .Field("other", &SdWatcher::other);
        g_seen.clear();
        // Looks the path up when it is called, so templates added after SetUp are found. The map
        // keeps ownership; an unknown path gives nullptr.
        finder_ = [this](const std::string& path) -> const GameObject* {
            auto it = templates_.find(path);
            return it == templates_.end() ? nullptr : it->second.get();
        };
        // Reads sceneText_ at load time, not now, which is why Load stores the text before it asks
        // for the scene. The name does not select the text, it just labels messages. Text that
        // fails to parse makes the source return false.
        runtime->SetSceneSource([this](engine::Runtime& rt, engine::Scene& s, const std::string& name) {
            auto doc = SceneData::Parse(sceneText_, "scene '" + name + "'");
            return doc && SceneData::BuildScene(rt, s, *doc, "scene '" + name + "'", finder_);
        });
    }
    // Members of the fixture are destroyed after TearDown, so without the clear the template
    // objects would outlive the base class's teardown of the environment they were built with.
    void TearDown() override {
        templates_.clear();
        RuntimeFixture::TearDown();
    }

    // Additive, so objects a test has already created remain: the round trip compares the
    // originals with the loaded copy.
    engine::Scene* Load(const std::string& text, const std::string& name = "Built") {
        sceneText_ = text;
        return runtime->LoadSceneNow(name, engine::LoadMode::Additive);
    }
    // The last argument names a node that has no "name" of its own, hence the 'Root' expected in
    // messages and paths. The caller owns the result; text that fails to parse gives nullptr.
    std::unique_ptr<GameObject> Detached(const std::string& text) {
        auto doc = SceneData::Parse(text, "node");
        return doc ? SceneData::BuildDetached(*runtime, *doc, "node", finder_, "Root") : nullptr;
    }
    // Templates are looked up while building, so one that nests another must be added after it, as
    // Pallet is after Crate. The path doubles as the default name. A failed ASSERT leaves this
    // helper but not the calling test.
    void AddTemplate(const std::string& path, const std::string& text) {
        auto doc = SceneData::Parse(text, path);
        ASSERT_TRUE(doc);
        templates_[path] = SceneData::BuildDetached(*runtime, *doc, path, finder_, path);
        ASSERT_NE(templates_[path], nullptr);
    }

    std::string sceneText_;
    std::map<std::string, std::unique_ptr<GameObject>> templates_;
    SceneData::PrefabFinder finder_;
};

// Walks both trees in step. References are compared as text, that is by path, so two trees in
// different scenes can match although they point at different objects; where a reference lands
// needs a separate check. A failed ASSERT ends the current level of the recursion, and the size
// checks thereby guard the indexing after them.
void ExpectSameTree(const GameObject& a, const GameObject& b) {
    SCOPED_TRACE(a.Path());
    EXPECT_EQ(a.Name(), b.Name());
    EXPECT_EQ(a.Tag(), b.Tag());
    EXPECT_EQ(a.Layer(), b.Layer());
    EXPECT_EQ(a.ActiveSelf(), b.ActiveSelf());
    EXPECT_EQ(a.transform().LocalPosition(), b.transform().LocalPosition());
    EXPECT_EQ(a.transform().LocalScale(), b.transform().LocalScale());
    // Compared by angle with a tolerance, because rotations survive the trip through text only up
    // to rounding.
    EXPECT_LT(engine::math::Angle(a.transform().LocalRotation(), b.transform().LocalRotation()), 0.01f);
    ASSERT_EQ(a.Components().size(), b.Components().size());
    for (size_t i = 0; i < a.Components().size(); ++i) {
        const engine::Component& ca = *a.Components()[i];
        const engine::Component& cb = *b.Components()[i];
        const engine::TypeInfo* info = engine::TypeRegistry::Get().TypeOf(ca);
        // Must be an ASSERT: the loop below applies the fields of one type to both components,
        // which is valid only when their types are the same.
        ASSERT_EQ(info, engine::TypeRegistry::Get().TypeOf(cb));
        EXPECT_EQ(ca.Enabled(), cb.Enabled());
        for (const engine::FieldInfo* f : info->AllFields())
            EXPECT_EQ(f->toText(ca), f->toText(cb)) << info->name << "." << f->name;
    }
    ASSERT_EQ(a.ChildCount(), b.ChildCount());
    for (size_t i = 0; i < a.ChildCount(); ++i)
        ExpectSameTree(*a.Child(i), *b.Child(i));
}

TEST_F(SceneDataTest, RoundTripKeepsEveryKindOfField) {
    // Two separate roots, Site/Yard/Shed and Other/Deep, so references can point to self, down, up
    // and across roots.
    GameObject* site = runtime->CreateObject("Site");
    GameObject* yard = runtime->CreateObject("Yard", site);
    GameObject* shed = runtime->CreateObject("Shed", yard);
    GameObject* other = runtime->CreateObject("Other");
    GameObject* deep = runtime->CreateObject("Deep", other);
    site->SetTag("Base");
    site->SetLayer(4);
    site->transform().SetLocalPosition({1.5f, -2, 3});
    site->transform().SetLocalEulerAngles({10, 20, 30});
    site->transform().SetLocalScale({2, 2, 0.5f});
    shed->SetActive(false);
    auto* part = yard->AddComponent<SdPart>();
    part->n = 9;

    auto* p = site->AddComponent<SdProbe>();
    p->count = -7;
    p->speed = 2.5f;
    p->flag = true;
    // A two-byte UTF-8 character and embedded quotes, so both non-ASCII text and JSON escaping are
    // exercised.
    p->label = "h\xc3\xa9llo \"quoted\"";
    p->offset = {1, -2, 3.25f};
    p->tint = {0.1f, 0.2f, 0.3f, 0.4f};
    p->mood = SdMood::Angry;
    p->target = deep;
    p->part = part;
    p->numbers = {1, -2, 3};
    // Covers self, child, null, another root and grandchild. Written from Site, they become ".",
    // "Yard", null, "/Other" and "Yard/Shed".
    p->chain = {site, yard, nullptr, other, shed};
    p->small = 200;
    auto* q = shed->AddComponent<SdProbe>();
    // The holder is Shed and the target two levels up, through Yard to Site, so it is written as
    // "../..".
    q->target = site;
    q->chain = {shed, deep};
    q->mood = static_cast<SdMood>(3);  // no name: written as the number, in text
    q->SetEnabled(false);

    const auto siteText = engine::SaveNodeJson(*site);
    const auto otherText = engine::SaveNodeJson(*other);
    ASSERT_TRUE(siteText && otherText);
    const Json siteJson = Json::parse(*siteText);

    // The written references are data paths, relative to the holder or from the roots.
    const Json& fields = siteJson["components"][0]["fields"];
    EXPECT_EQ(fields["target"], "/Other/Deep");
    EXPECT_EQ(fields["part"], "Yard");
    EXPECT_EQ(fields["chain"], Json::parse(R"([".", "Yard", null, "/Other", "Yard/Shed"])"));
    EXPECT_EQ(fields["mood"], "Angry");
    const Json& shedFields = siteJson["children"][0]["children"][0]["components"][0]["fields"];
    EXPECT_EQ(shedFields["target"], "../..");
    EXPECT_EQ(shedFields["mood"], "3");

    Json doc = Json::object();
    // Both roots go into one document because Site refers to "/Other/Deep", which has to resolve
    // inside the copy.
    doc["objects"] = Json::array({siteJson, Json::parse(*otherText)});
    engine::Scene* copy = Load(doc.dump());
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->RootCount(), 2u);
    ExpectSameTree(*site, *copy->Root(0));
    ExpectSameTree(*other, *copy->Root(1));

    // Same paths, but every reference must land in the copy.
    auto* cp = copy->Root(0)->GetComponent<SdProbe>();
    EXPECT_EQ(cp->target->GetScene(), copy);
    EXPECT_EQ(cp->part->gameObject().GetScene(), copy);
    ASSERT_EQ(cp->chain.size(), 5u);
    // The null entry keeps its place in the list; dropping it would shift the references behind
    // it.
    EXPECT_EQ(cp->chain[2].Get(), nullptr);
    for (size_t i : {0u, 1u, 3u, 4u})
        EXPECT_EQ(cp->chain[i]->GetScene(), copy) << i;
    // Written again, the copy reads the same (the root's rotation only up to rounding).
    const auto again = engine::SaveNodeJson(*copy->Root(0));
    ASSERT_TRUE(again);
    Json a = siteJson, b = Json::parse(*again);
    a.erase("rotation");
    b.erase("rotation");
    EXPECT_EQ(a, b);
    // Nothing above warning-free level is tolerated: a field that was skipped with a message would
    // fail here even if its value happened to match.
    for (const auto& line : Log::Captured())
        EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
}

TEST_F(SceneDataTest, ReferencePathsResolveRelativeToTheHolder) {
    // The holder is A/B; one probe per case, in data order.
    struct Case {
        const char* path;
        const char* expected;
    };
    // Each step moves from the holder, and a leading slash starts at the roots. "../../A/../Z"
    // goes from B to A, to the root level, into A, back out and into Z. The root level can be
    // passed through but is no object itself, so "../.." and "/" give none, and "../../../Z" fails
    // by climbing above it. A trailing slash is ignored, and an empty path means the holder.
    const std::vector<Case> cases = {
        {"", "A/B"},           {".", "A/B"},           {"..", "A"},         {"C", "A/B/C"},
        {"./C/", "A/B/C"},     {"C/..", "A/B"},        {"../Sib", "A/Sib"}, {"../../Z/Y", "Z/Y"},
        {"../../A/../Z", "Z"}, {"/Z/Y", "Z/Y"},        {"/A/B/C", "A/B/C"}, {"/A", "A"},
        {"Nope", "none"},      {"C/D", "none"},        {"/Nope", "none"},   {"/", "none"},
        {"../..", "none"},     {"../../../Z", "none"},
    };
    Json probes = Json::array();
    for (const Case& c : cases) {
        Json probe = Json::object();
        probe["type"] = "SdProbe";
        probe["fields"]["target"] = c.path;
        // Set next to each reference to show that one that fails to resolve does not stop the rest
        // of the component from being filled.
        probe["fields"]["count"] = 5;
        probes.push_back(probe);
    }
    Json doc = Json::parse(R"({"objects": [
        {"name": "A", "children": [{"name": "B", "children": [{"name": "C"}]}, {"name": "Sib"}]},
        {"name": "Z", "children": [{"name": "Y"}]}]})");
    doc["objects"][0]["children"][0]["components"] = probes;
    engine::Scene* s = Load(doc.dump());
    ASSERT_NE(s, nullptr);
    const auto found = s->FindPath("A/B")->GetComponents<SdProbe>();
    ASSERT_EQ(found.size(), cases.size());
    // Relies on GetComponents returning the probes in data order, so that index i is the same case
    // in both lists.
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(PathOf(found[i]->target.Get()), cases[i].expected) << "'" << cases[i].path << "'";
        EXPECT_EQ(found[i]->count, 5) << "the other fields are still set";
        // A path that finds nothing must also be reported, with the text as written, the field and
        // the holder's path.
        if (std::string(cases[i].expected) == "none") {
            EXPECT_TRUE(Log::Contains("reference '" + std::string(cases[i].path) +
                                      "' in SdProbe.target on 'A/B' resolves to nothing"))
                << cases[i].path;
        }
    }
}

TEST_F(SceneDataTest, AwakeSeesEveryFieldAndReferenceAlreadySet) {
    // Each watcher points at one that wakes later or earlier; all values must already be in place.
    engine::Scene* s = Load(R"({"objects": [
        {"name": "First", "components": [{"type": "SdWatcher", "fields": {"value": 1, "other": "/Second/Kid"}}]},
        {"name": "Second", "components": [{"type": "SdWatcher", "fields": {"value": 2, "other": "/First"}}],
         "children": [{"name": "Kid", "components": [{"type": "SdWatcher", "fields": {"value": 3, "other": ".."}}]}]}
    ]})");
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(g_seen.size(), 3u);
    EXPECT_EQ(g_seen[0].name, "First");
    EXPECT_EQ(g_seen[0].value, 1);
    EXPECT_EQ(g_seen[0].other, "Second/Kid");
    EXPECT_EQ(g_seen[0].otherValue, 3);
    EXPECT_EQ(g_seen[1].other, "First");
    EXPECT_EQ(g_seen[1].otherValue, 1);
    EXPECT_EQ(g_seen[2].other, "Second");
    EXPECT_EQ(g_seen[2].otherValue, 2);

    // A template is built without waking; an instance of it wakes with its copy's references in place.
    g_seen.clear();
    AddTemplate("Pair", R"({"components": [{"type": "SdWatcher", "fields": {"value": 7, "other": "Half"}}],
        "children": [{"name": "Half", "components": [{"type": "SdWatcher", "fields": {"value": 8}}]}]})");
    EXPECT_TRUE(g_seen.empty());
    GameObject* inst = runtime->Instantiate(*templates_["Pair"]);
    ASSERT_NE(inst, nullptr);
    ASSERT_EQ(g_seen.size(), 2u);
    EXPECT_EQ(g_seen[0].value, 7);
    // The clone's name comes from the template's, which defaulted to its path "Pair". The path
    // under "Pair(Clone)" shows that the reference was moved from the template's Half to the
    // instance's own.
    EXPECT_EQ(g_seen[0].other, "Pair(Clone)/Half");
    EXPECT_EQ(g_seen[0].otherValue, 8);
}

TEST_F(SceneDataTest, OverridesRemoveComponentsBeforeAnyFieldIsSet) {
    // Lid carries two components of the same type, told apart by n, so the test can see which one
    // a removal takes. The probe's "part" refers to Lid, whose first SdPart is removed below.
    AddTemplate("Crate", R"({"components": [{"type": "SdProbe", "fields": {"part": "Lid", "count": 1}}],
        "children": [{"name": "Lid", "components": [{"type": "SdPart", "fields": {"n": 1}},
            {"type": "SdPart", "fields": {"n": 2}}, {"type": "SdWatcher", "fields": {"value": 4}}]}]})");
    // A removal inside a prefab that nests another.
    AddTemplate("Pallet", R"({"children": [{"prefab": "Crate", "name": "Box",
        "overrides": {"Lid": {"removeComponents": ["SdWatcher"]}}}]})");
    // The field comes first in the data, yet lands on the part that stays: the second, now the first.
    engine::Scene* s = Load(R"({"objects": [{"prefab": "Pallet", "name": "P",
        "overrides": {"Box/Lid": {"SdPart.n": 7, "removeComponents": ["SdPart"]}, "Box": {"SdProbe.count": 3}}}]})");
    ASSERT_NE(s, nullptr);
    GameObject* lid = s->FindPath("P/Box/Lid");
    ASSERT_NE(lid, nullptr);
    ASSERT_EQ(lid->Components().size(), 1u);
    ASSERT_EQ(lid->GetComponents<SdPart>().size(), 1u);
    EXPECT_EQ(lid->GetComponent<SdPart>()->n, 7);
    EXPECT_TRUE(g_seen.empty()) << "a removed component never wakes";
    auto* probe = s->FindPath("P/Box")->GetComponent<SdProbe>();
    EXPECT_EQ(probe->count, 3);
    // The reference does not slide over to the SdPart that remains on Lid.
    EXPECT_EQ(probe->part.Get(), nullptr) << "a reference to a removed component reads as none";
    for (const auto& line : Log::Captured())
        EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;
    // The templates keep what their instances removed.
    EXPECT_EQ(templates_["Crate"]->FindChild("Lid")->Components().size(), 3u);
    // Three minus the watcher that Pallet's own override removed; the removal made by the scene
    // does not show here.
    EXPECT_EQ(templates_["Pallet"]->FindChild("Box/Lid")->Components().size(), 2u);

    Log::ClearCapture();
    // The key "" addresses the instance's root, where a plain string stands in place of a list.
    // The list for Lid holds an unknown name, a number and a type that exists but is not on Lid.
    // Each is reported and skipped, so the component counts stay at 1 and 3.
    s = Load(R"({"objects": [{"prefab": "Crate", "name": "C", "overrides": {
        "": {"removeComponents": "SdProbe"}, "Lid": {"removeComponents": ["Nope", 3, "SdProbe"]}}}]})",
             "Bad");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->FindPath("C")->Components().size(), 1u);
    EXPECT_EQ(s->FindPath("C/Lid")->Components().size(), 3u);
    for (const char* logged : {"override removeComponents on 'C' is not a list of type names",
                               "override removeComponents: no component \"Nope\" on 'C/Lid'",
                               "override removeComponents: no component 3 on 'C/Lid'",
                               "override removeComponents: no component \"SdProbe\" on 'C/Lid'"}) {
        EXPECT_TRUE(Log::Contains(logged)) << logged;
    }
}

TEST_F(SceneDataTest, ValuesThatDoNotFitLeaveTheFieldAtItsDefault) {
    struct Case {
        const char* field;
        const char* value;
        const char* expected;  // the field as text afterwards; nullptr: unchanged, with a warning
    };
    // Values are raw JSON, spliced into the document as they stand. Range is judged after dropping
    // the fraction, so 255.5 fits the small field as 255 while 256 does not. 2147483648 is one
    // past the largest int; 1e38 fits a float, 1e40 and 1e300 do not. A colour of three numbers
    // gets alpha 1. An enum accepts an unnamed number but not an unknown name. One bad element
    // rejects the whole list, so [1, "x"] leaves it empty. A null reference is valid and logs
    // nothing.
    const std::vector<Case> cases = {
        {"count", "12", "12"},
        {"count", "-2147483648", "-2147483648"},
        {"count", "2147483648", nullptr},
        {"count", "-3000000000", nullptr},
        {"count", "1e300", nullptr},
        {"count", "-1e19", nullptr},
        {"count", "18446744073709551615", nullptr},
        {"count", "\"12\"", nullptr},
        {"count", "true", nullptr},
        {"small", "255", "255"},
        {"small", "255.5", "255"},
        {"small", "256", nullptr},
        {"small", "-1", nullptr},
        {"speed", "-2.5", "-2.5"},
        {"speed", "1e38", "1e+38"},
        {"speed", "1e300", nullptr},
        {"speed", "\"fast\"", nullptr},
        {"flag", "true", "true"},
        {"flag", "\"yes\"", nullptr},
        {"label", "\"x\"", "x"},
        {"label", "5", nullptr},
        {"offset", "[1, 2, 3]", "(1, 2, 3)"},
        {"offset", "[1, 2]", nullptr},
        {"offset", "[1, \"2\", 3]", nullptr},
        {"offset", "[1e300, 0, 0]", nullptr},
        {"tint", "\"#FF0000\"", "(1, 0, 0, 1)"},
        {"tint", "[0, 0.5, 1]", "(0, 0.5, 1, 1)"},
        {"tint", "[1]", nullptr},
        {"tint", "[1, 1, 1e40]", nullptr},
        {"mood", "\"Angry\"", "Angry"},
        {"mood", "5", "Angry"},
        {"mood", "2", "2"},
        {"mood", "\"Sad\"", nullptr},
        {"mood", "3000000000", nullptr},
        {"numbers", "[1, 2]", "[1,2]"},
        {"numbers", "[1, \"x\"]", nullptr},
        {"numbers", "[1e300]", nullptr},
        {"numbers", "{}", nullptr},
        {"chain", "[]", "[]"},
        {"chain", "[\".\", 4]", nullptr},
        {"target", "\".\"", "Root"},
        {"target", "null", "none"},
        {"target", "7", nullptr},
        {"part", "\".\"", nullptr},  // the object is there but has no SdPart
    };
    const SdProbe defaults;
    const engine::TypeInfo* info = engine::TypeRegistry::Get().Find("SdProbe");
    for (const Case& c : cases) {
        const std::string what = std::string(c.field) + " = " + c.value;
        // Cleared per case, so a warning from an earlier case cannot satisfy or spoil the checks
        // of this one.
        Log::ClearCapture();
        // The raw string ends with the opening quote of the field name, and the next piece begins
        // with the closing one.
        auto root = Detached(R"({"components": [{"type": "SdProbe", "fields": {")" + std::string(c.field) +
                             "\": " + c.value + "}}]}");
        ASSERT_NE(root, nullptr) << what;
        auto* probe = root->GetComponent<SdProbe>();
        ASSERT_NE(probe, nullptr) << what;
        const engine::FieldInfo* f = info->FindField(c.field);
        if (c.expected) {
            EXPECT_EQ(f->toText(*probe), c.expected) << what;
            // A value that fits must be accepted silently, including the one that loses its
            // fraction.
            EXPECT_TRUE(Log::Captured().empty()) << what;
        } else {
            EXPECT_EQ(f->toText(*probe), f->toText(defaults)) << what;
            EXPECT_TRUE(Log::Contains("SdProbe." + std::string(c.field) + " on 'Root'")) << what;
        }
    }
}

// `n` nested objects named "n" with `inner` (a node, or nothing) inside the deepest.
std::string Chain(int n, const std::string& inner = "") {
    std::string text;
    // Opens n objects and leaves their child lists open; the second loop closes them again. With n
    // = 2 and no inner node the result is two nested objects, the deeper with an empty list. With
    // n = 0 it is just the inner text.
    for (int i = 0; i < n; ++i)
        text += R"({"name": "n", "children": [)";
    text += inner;
    for (int i = 0; i < n; ++i)
        text += "]}";
    return text;
}

TEST_F(SceneDataTest, NestingIsLimited) {
    // A chain five deeper than the limit: the deepest five are dropped.
    auto root = Detached(Chain(SceneData::MaxNodeDepth + 5));
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(Log::Contains("nested deeper than " + std::to_string(SceneData::MaxNodeDepth) + " objects"));
    // Starts at 1 because the root counts as a level; the loop then adds one for each step down
    // and leaves leaf at the deepest object.
    int built = 1;
    GameObject* leaf = root.get();
    for (; leaf->ChildCount() > 0; leaf = leaf->Child(0))
        ++built;
    EXPECT_EQ(built, SceneData::MaxNodeDepth);
    // A tree exactly at the limit can still be saved, so whatever the builder accepts at full
    // depth can be written back.
    EXPECT_TRUE(engine::SaveNodeJson(*root));

    // One more level cannot be written back either.
    leaf->AdoptChild(runtime->CreateDetached("extra"));
    Log::ClearCapture();
    EXPECT_FALSE(engine::SaveNodeJson(*root));
    EXPECT_TRUE(Log::Contains("SaveNodeJson: 'n' is nested deeper than"));

    // A prefab copy counts with its own height: 60 levels fit below depth 41, not below 42.
    AddTemplate("Tall", Chain(60));
    const std::string instance = R"({"prefab": "Tall", "name": "T"})";
    Log::ClearCapture();
    // The copy's root sits at depth 41 and its 60 levels end at 100; with 41 objects above it they
    // would end at 101. Both counts are tied to that limit, so they need adjusting if MaxNodeDepth
    // changes.
    auto fits = Detached(Chain(40, instance));
    ASSERT_NE(fits, nullptr);
    GameObject* g = fits.get();
    // Also stops at a childless object, so a missing instance shows up as a wrong name below
    // instead of a step past the end.
    while (g->ChildCount() > 0 && g->Name() != "T")
        g = g->Child(0);
    EXPECT_EQ(g->Name(), "T");
    EXPECT_FALSE(Log::Contains("would nest deeper"));
    auto tooDeep = Detached(Chain(41, instance));
    // Refusing the instance does not fail the build: the objects around it are still returned.
    ASSERT_NE(tooDeep, nullptr);
    EXPECT_TRUE(Log::Contains("instance of 'Tall' would nest deeper than"));
}

}  // namespace
