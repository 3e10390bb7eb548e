// Registration through a component's own Reflect(): order-free bases, stable fields, private members, and
// values read and written through the type-erased field tables.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using engine::FieldInfo;
using engine::FieldJson;
using engine::TypeBuilder;
using engine::TypeRegistry;

// Registers two component types that describe their own fields, then reads, writes and copies
// those fields through the registry's type-erased tables. ReflectDerived keeps its fields private,
// so its accessors let a test see what a table call really changed. SetUp gives Mood its names in
// the shared registry, while each test adds the component types itself, to that registry or to a
// local one. A field's fromText and fromJson report by their result whether the value was taken.
enum class Mood { Calm = 0, Busy = 3 };

class ReflectBase : public engine::Component {
  public:
    // Add takes only a type and a name; the fields come from this function, which hands over
    // member pointers.
    static void Reflect(TypeBuilder<ReflectBase>& type) { type.Field("level", &ReflectBase::level); }
    int level = 1;
};

// Private fields: the class describes itself, nobody needs to be a friend.
class ReflectDerived : public ReflectBase {
  public:
    static void Reflect(TypeBuilder<ReflectDerived>& type) {
        // Names the base type without needing it to be registered yet; the registry joins the two
        // once both are there.
        type.Base<ReflectBase>()
            .Field("mood", &ReflectDerived::mood_)
            .Field("names", &ReflectDerived::names_)
            .Field("targets", &ReflectDerived::targets_);
    }
    Mood mood() const { return mood_; }
    const std::vector<std::string>& names() const { return names_; }
    const std::vector<engine::Ref<engine::GameObject>>& targets() const { return targets_; }

  private:
    Mood mood_ = Mood::Calm;
    std::vector<std::string> names_;
    std::vector<engine::Ref<engine::GameObject>> targets_;
};

class ReflectTest : public testsupport::RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // The numbers have to match the enumerators. Busy is 3, so a name's position in the list
        // would not do as its value.
        TypeRegistry::Get().AddEnum<Mood>("ReflectTestMood", {{"Calm", 0}, {"Busy", 3}});
    }
    // Keeps the order of AllFields, so a comparison also checks that inherited fields come before
    // the type's own.
    static std::vector<std::string> FieldNames(const engine::TypeInfo& t) {
        std::vector<std::string> out;
        for (const FieldInfo* f : t.AllFields())
            out.push_back(f->name);
        return out;
    }
};

TEST_F(ReflectTest, BaseFieldsAreInheritedWhicheverTypeIsAddedFirst) {
    for (const bool derivedFirst : {true, false}) {
        SCOPED_TRACE(derivedFirst ? "derived first" : "base first");
        TypeRegistry r;  // a registry of its own, so neither order sees types added elsewhere
        if (derivedFirst) {
            r.Add<ReflectDerived>("ReflectTestDerived");
            // With the base still unknown the type is accepted and its link stays null.
            EXPECT_EQ(r.Find("ReflectTestDerived")->base, nullptr);
            // Adding the base has to complete the link in the derived type that is already
            // registered.
            r.Add<ReflectBase>("ReflectTestBase");
        } else {
            r.Add<ReflectBase>("ReflectTestBase");
            r.Add<ReflectDerived>("ReflectTestDerived");
        }
        const engine::TypeInfo* derived = r.Find("ReflectTestDerived");
        ASSERT_NE(derived, nullptr);
        EXPECT_EQ(derived->base, r.Find("ReflectTestBase"));
        // The presence of "level" shows that the link is real: the comparison above would also
        // hold if both pointers were null.
        EXPECT_EQ(FieldNames(*derived), (std::vector<std::string>{"level", "mood", "names", "targets"}));
        EXPECT_NE(derived->FindField("level"), nullptr);
    }
}

TEST_F(ReflectTest, AddingATypeAgainKeepsItsFields) {
    TypeRegistry& r = TypeRegistry::Get();
    r.Add<ReflectBase>("ReflectTestBase");
    r.Add<ReflectDerived>("ReflectTestDerived");
    const FieldInfo* mood = r.Find("ReflectTestDerived")->FindField("mood");
    r.Add<ReflectDerived>("ReflectTestDerived");
    r.Add<ReflectBase>("ReflectTestBase");
    // Compares addresses, not contents. Callers keep FieldInfo pointers, so adding a type again
    // must not rebuild its field table.
    EXPECT_EQ(r.Find("ReflectTestDerived")->FindField("mood"), mood) << "a field handed out stays valid";
    EXPECT_NE(r.Create("ReflectTestDerived"), nullptr);
}

TEST_F(ReflectTest, ValuesGoThroughTheirFieldTables) {
    TypeRegistry& r = TypeRegistry::Get();
    r.Add<ReflectBase>("ReflectTestBase");
    r.Add<ReflectDerived>("ReflectTestDerived");
    const engine::TypeInfo& t = *r.Find("ReflectTestDerived");
    engine::GameObject* a = runtime->CreateObject("A");
    engine::GameObject* b = runtime->CreateObject("B");
    auto* c = runtime->CreateObject("Holder")->AddComponent<ReflectDerived>();

    // "level" belongs to the base, but it is found and written through the derived type's table.
    EXPECT_TRUE(t.FindField("level")->fromText(*c, "7"));
    EXPECT_EQ(c->level, 7);
    EXPECT_TRUE(t.FindField("mood")->fromText(*c, "Busy"));
    EXPECT_EQ(c->mood(), Mood::Busy);
    EXPECT_EQ(t.FindField("mood")->toJson(*c), FieldJson("Busy"));
    // An enum is read from its name or from its number, and written as its name: 0 comes back as
    // "Calm".
    EXPECT_TRUE(t.FindField("mood")->fromJson(*c, FieldJson(0), nullptr));
    EXPECT_EQ(t.FindField("mood")->toText(*c), "Calm");

    EXPECT_TRUE(t.FindField("names")->fromText(*c, R"(["x", "y"])"));
    EXPECT_EQ(c->names(), (std::vector<std::string>{"x", "y"}));
    // Text for a reference is an object's path, looked up among the living objects; A and B were
    // created above for this.
    EXPECT_TRUE(t.FindField("targets")->fromText(*c, R"(["A", "B"])"));
    ASSERT_EQ(c->targets().size(), 2u);
    EXPECT_EQ(c->targets()[1].Get(), b);
    // References are written with a leading slash, as "/A", though they were read as "A". Both
    // forms must be readable for the round trip below.
    EXPECT_EQ(t.FindField("targets")->toJson(*c), FieldJson::parse(R"(["/A", "/B"])"));
    const std::string text = t.FindField("targets")->toText(*c);
    // Shortens the list to one entry first. Without this the size check after the read-back would
    // pass even if nothing had been read.
    EXPECT_TRUE(t.FindField("targets")->fromText(*c, R"(["B"])"));
    EXPECT_TRUE(t.FindField("targets")->fromText(*c, text)) << "a list's text reads back: " << text;
    EXPECT_EQ(c->targets().size(), 2u);

    // A refused value leaves the field as it was, whole lists included.
    const struct {
        const char* field;
        const char* text;
    } refused[] = {{"level", "x"},
                   {"mood", "Sleepy"},
                   {"mood", "99999999999"},
                   {"names", "[1]"},
                   {"targets", R"(["A", "Nowhere"])"},
                   {"targets", "not json"}};
    // "x" is no number, "Sleepy" no known name, 99999999999 is beyond the 32-bit maximum of
    // 2147483647, and [1] holds a number where a string is due. In ["A", "Nowhere"] the first
    // entry resolves and the second does not, so a list filled in place would be left half
    // changed.
    for (const auto& x : refused) {
        SCOPED_TRACE(std::string(x.field) + " = " + x.text);
        // The text form lets one loop compare fields of different types before and after.
        const std::string before = t.FindField(x.field)->toText(*c);
        EXPECT_FALSE(t.FindField(x.field)->fromText(*c, x.text));
        EXPECT_EQ(t.FindField(x.field)->toText(*c), before);
    }
    EXPECT_EQ(c->targets()[0].Get(), a);
}

TEST_F(ReflectTest, CopyRemapsReferencesInsideLists) {
    TypeRegistry& r = TypeRegistry::Get();
    r.Add<ReflectBase>("ReflectTestBase");
    r.Add<ReflectDerived>("ReflectTestDerived");
    const FieldInfo* targets = r.Find("ReflectTestDerived")->FindField("targets");
    engine::GameObject* original = runtime->CreateObject("Original");
    engine::GameObject* clone = runtime->CreateObject("Clone");
    auto* src = runtime->CreateObject("Src")->AddComponent<ReflectDerived>();
    auto* dst = runtime->CreateObject("Dst")->AddComponent<ReflectDerived>();
    ASSERT_TRUE(targets->fromText(*src, R"(["Original", "Clone"])"));

    // Replaces a single id and passes others through unchanged. With Original mapped to Clone, the
    // list [Original, Clone] arrives as [Clone, Clone].
    struct Remap : engine::RefRemap {
        engine::ObjectId from, to;
        engine::ObjectId Map(engine::ObjectId id) const override { return id == from ? to : id; }
    } remap;
    remap.from = original->Id();
    remap.to = clone->Id();
    targets->copy(*src, *dst, remap);
    ASSERT_EQ(dst->targets().size(), 2u);
    EXPECT_EQ(dst->targets()[0].Get(), clone);
    EXPECT_EQ(dst->targets()[1].Get(), clone);
    EXPECT_EQ(src->targets()[0].Get(), original) << "the source is left alone";
}

}  // namespace
