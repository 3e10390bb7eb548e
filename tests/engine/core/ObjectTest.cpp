// Destruction, weak handles, hierarchy queries and cloning.

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Ref;

// Checks what handles, lookups and copies give while objects are destroyed, reparented or cloned.
// Health carries a plain value and references to an object, to a component and to a list of
// objects, and the fixture registers these fields so that the clone test has each kind to copy.
// Many tests hold a Ref across a destruction and then advance a frame, because Destroy marks an
// object at once but removes it at the end of the frame, whereas DestroyImmediate does not wait.
class Health : public Component {
  public:
    int hp = 10;
    Ref<GameObject> target;
    Ref<Health> buddy;
    std::vector<Ref<GameObject>> list;
};

class ObjectTest : public testsupport::RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // Runs before each test on the one shared registry, so registering the same type under the
        // same name again has to be harmless.
        engine::TypeRegistry::Get()
            .Register<Health>("TestHealth")
            .Field("hp", &Health::hp)
            .Field("target", &Health::target)
            .Field("buddy", &Health::buddy)
            .Field("list", &Health::list);
    }
};

TEST_F(ObjectTest, RefReadsNoneAfterDestructionTakesEffect) {
    GameObject* go = runtime->CreateObject("A");
    Health* h = go->AddComponent<Health>();
    Ref<GameObject> goRef = go;
    Ref<Health> hRef = h;
    runtime->Destroy(go);
    runtime->Destroy(go);  // twice is harmless
    EXPECT_TRUE(goRef) << "still readable until the end of the frame";
    // Only the object was passed to Destroy, yet the handle to its component reports dying as
    // well: the mark covers the components.
    EXPECT_EQ(hRef.GetAlive(), nullptr) << "but known to be dying";
    Frames(1);
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(hRef);
    EXPECT_EQ(goRef.Get(), nullptr);
    EXPECT_TRUE(goRef == nullptr);
}

TEST_F(ObjectTest, StaleIdNeverResolvesToANewObjectInTheSameSlot) {
    GameObject* a = runtime->CreateObject("A");
    Ref<GameObject> old = a;
    runtime->DestroyImmediate(a);
    // The freed slot is reused by the next object; the old handle's generation no longer matches.
    GameObject* b = runtime->CreateObject("B");
    EXPECT_EQ(b->Id().index, old.Id().index);
    EXPECT_FALSE(old);
}

TEST_F(ObjectTest, DestroyComponentOnly) {
    GameObject* go = runtime->CreateObject("A");
    Health* h = go->AddComponent<Health>();
    Ref<Health> ref = h;
    runtime->Destroy(h);
    Frames(1);
    EXPECT_FALSE(ref);
    // The object is used again after the frame, so it has to outlive the component that was
    // destroyed.
    EXPECT_EQ(go->GetComponent<Health>(), nullptr);
    // The list is empty although each object has a transform, so the transform is not counted
    // among the components.
    EXPECT_EQ(go->Components().size(), 0u);
}

TEST_F(ObjectTest, DestroyingAParentTakesItsChildren) {
    GameObject* p = runtime->CreateObject("P");
    GameObject* c = runtime->CreateObject("C", p);
    Ref<GameObject> child = c;
    runtime->Destroy(p);
    // The mark reaches the children at once, within the Destroy call; their removal then comes
    // with the parent's.
    EXPECT_TRUE(c->IsDestroying());
    Frames(1);
    EXPECT_FALSE(child);
}

TEST_F(ObjectTest, OnDestroyMayDestroyOthers) {
    struct Chain : Component {
        Ref<GameObject> next;
        void OnDestroy() override {
            // Read through the Ref, so an unset link or a target that is already gone is skipped.
            if (auto* n = next.Get()) Runtime()->Destroy(n);
        }
        static engine::Runtime* Runtime() { return engine::Runtime::Current(); }
    };
    GameObject* a = runtime->CreateObject("A");
    GameObject* b = runtime->CreateObject("B");
    a->AddComponent<Chain>()->next = b;
    Ref<GameObject> rb = b;
    runtime->Destroy(a);
    Frames(1);
    EXPECT_FALSE(rb) << "destruction requested from OnDestroy is carried out in the same pass";
}

// A path may start at the scene, at a root object or at an inner object, as long as it picks out
// one object. If several match, a single active one wins; with two active ones the result is
// nullptr and not simply the first found.
TEST_F(ObjectTest, FindByPathForms) {
    GameObject* site = runtime->CreateObject("Site");
    GameObject* yard = runtime->CreateObject("JunkYard1", site);
    GameObject* wash = runtime->CreateObject("WashFactory1", site);
    GameObject* pad = runtime->CreateObject("BuyTrigger", wash);
    runtime->CreateObject("BuyTrigger", yard);  // not unique
    pad->SetActive(false);                      // inactive objects are found by path
    EXPECT_EQ(runtime->FindByPath("Test/Site/JunkYard1"), yard);
    EXPECT_EQ(runtime->FindByPath("Site/JunkYard1"), yard);
    EXPECT_EQ(runtime->FindByPath("WashFactory1/BuyTrigger"), pad);
    EXPECT_EQ(runtime->FindByPath("JunkYard1"), yard);
    EXPECT_EQ(runtime->FindByPath("BuyTrigger"), yard->Child(0)) << "of two, the only active one";
    pad->SetActive(true);
    EXPECT_EQ(runtime->FindByPath("BuyTrigger"), nullptr) << "ambiguous";
    // Inactive again, so that Find at the end has just one active candidate left.
    pad->SetActive(false);
    EXPECT_EQ(runtime->FindByPath("Nope"), nullptr);
    EXPECT_EQ(runtime->Find("BuyTrigger"), yard->Child(0)) << "Find skips inactive objects";
}

TEST_F(ObjectTest, GetComponentQueries) {
    GameObject* p = runtime->CreateObject("P");
    GameObject* c = runtime->CreateObject("C", p);
    GameObject* g = runtime->CreateObject("G", c);
    Health* hg = g->AddComponent<Health>();
    EXPECT_EQ(p->GetComponentInChildren<Health>(), hg);
    // The search upwards begins with the component's own object. It never looks down, which is why
    // C, whose child has the component, finds nothing.
    EXPECT_EQ(hg->GetComponentInParent<Health>(), hg);
    EXPECT_EQ(c->GetComponentInParent<Health>(), nullptr);
    // G's own flag stays on, but it is now inactive through its parent. The plain queries go by
    // that effective state and miss it; passing true includes inactive objects.
    c->SetActive(false);
    EXPECT_EQ(p->GetComponentInChildren<Health>(), nullptr);
    EXPECT_EQ(p->GetComponentInChildren<Health>(true), hg);
    EXPECT_EQ(runtime->FindObjectOfType<Health>(), nullptr);
    EXPECT_EQ(runtime->FindObjectOfType<Health>(true), hg);
}

TEST_F(ObjectTest, InstantiateCopiesFieldsAndRemapsInnerReferences) {
    GameObject* outside = runtime->CreateObject("Outside");
    GameObject* root = runtime->CreateObject("Root");
    GameObject* child = runtime->CreateObject("Child", root);
    Health* rh = root->AddComponent<Health>();
    Health* ch = child->AddComponent<Health>();
    rh->hp = 42;
    rh->target = child;    // inside: remapped
    rh->buddy = ch;        // inside component: remapped
    ch->target = outside;  // outside: kept
    rh->list = {child, outside};
    root->transform().SetPosition({1, 2, 3});

    GameObject* copy = runtime->Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    // Only the root of the copy gets the suffix. The child keeps its name, so FindChild can look
    // it up below.
    EXPECT_EQ(copy->Name(), "Root(Clone)");
    auto* crh = copy->GetComponent<Health>();
    GameObject* cchild = copy->FindChild("Child");
    ASSERT_NE(crh, nullptr);
    ASSERT_NE(cchild, nullptr);
    EXPECT_EQ(crh->hp, 42);
    // The copied reference must lead to the copy's own child. Were it still the original's, a
    // change made through the clone would reach into the source tree.
    EXPECT_EQ(crh->target.Get(), cchild);
    EXPECT_EQ(crh->buddy.Get(), cchild->GetComponent<Health>());
    EXPECT_EQ(cchild->GetComponent<Health>()->target.Get(), outside);
    ASSERT_EQ(crh->list.size(), 2u);
    EXPECT_EQ(crh->list[0].Get(), cchild);
    EXPECT_EQ(crh->list[1].Get(), outside);
    EXPECT_EQ(copy->transform().Position(), engine::Vec3(1, 2, 3));
    EXPECT_TRUE(copy->ActiveInHierarchy());
    // No frame has run since Instantiate, so the copy is awake by the time the call returns.
    EXPECT_TRUE(crh->HasAwoken());
}

TEST_F(ObjectTest, SetParentRefusesCycles) {
    GameObject* a = runtime->CreateObject("A");
    GameObject* b = runtime->CreateObject("B", a);
    // An object can be neither its own parent nor the child of its descendant: a walk up the
    // parents would never end in such a loop. Both calls leave the hierarchy as it was.
    b->SetParent(b);
    a->SetParent(b);
    EXPECT_EQ(b->Parent(), a);
    EXPECT_EQ(a->Parent(), nullptr);
    // One message for each refused call. The exact count also shows that the valid calls before
    // them logged nothing.
    EXPECT_EQ(engine::Log::Captured().size(), 2u);
}

TEST_F(ObjectTest, DontDestroyOnLoadMovesTheRootToThePersistentScene) {
    GameObject* a = runtime->CreateObject("Keeper");
    GameObject* child = runtime->CreateObject("Child", a);
    // Called on the child, but it is the root that moves, with all below it. Both objects stay in
    // one scene, and the path still runs through Keeper.
    runtime->DontDestroyOnLoad(child);
    EXPECT_EQ(a->GetScene(), &runtime->PersistentScene());
    EXPECT_EQ(child->GetScene(), &runtime->PersistentScene());
    EXPECT_EQ(runtime->FindByPath("DontDestroyOnLoad/Keeper/Child"), child);
}

}  // namespace
