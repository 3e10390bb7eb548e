// Registration of the physics types: fields by name, the motor and limit values in data and text, and
// instantiated bodies entering the world with their fields.

#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsRegistration.h"
#include "engine/physics/PhysicsTypes.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using engine::FieldJson;
using engine::TypeRegistry;

// Adds type registration to the physics world, since these tests reach components through the
// registry by name.
class PhysicsTypesTest : public physicstest::PhysicsFixture {
  protected:
    void SetUp() override {
        PhysicsFixture::SetUp();
        // The registry is shared by the whole process and this runs before each test, so
        // registering the same types again has to be harmless.
        engine::RegisterPhysicsTypes();
    }
};

TEST_F(PhysicsTypesTest, FieldsByName) {
    const engine::TypeInfo* box = TypeRegistry::Get().Find("BoxCollider");
    ASSERT_NE(box, nullptr);
    for (const char* f : {"isTrigger", "center", "size"})
        EXPECT_NE(box->FindField(f), nullptr) << f;
    // An abstract type is still registered so that it can be looked up, but its null create means
    // it cannot be built by name.
    EXPECT_EQ(TypeRegistry::Get().Find("Collider")->create, nullptr) << "abstract";
    for (const char* t : {"SphereCollider", "CapsuleCollider", "Rigidbody", "HingeJoint"})
        EXPECT_NE(TypeRegistry::Get().Find(t), nullptr) << t;

    engine::GameObject* go = Object("Pad", {0, 0, 0});
    engine::Component* c = go->AddComponentByName("SphereCollider");
    ASSERT_NE(c, nullptr);
    // TypeOf goes from the live component to its registered type, and fromText then parses the
    // string into that component's field.
    ASSERT_TRUE(TypeRegistry::Get().TypeOf(*c)->FindField("radius")->fromText(*c, "2"));
    EXPECT_EQ(static_cast<engine::SphereCollider*>(c)->radius, 2.0f);
    // The collider counts as part of the world as soon as it is added, with no step in between.
    EXPECT_EQ(physics->ColliderCount(), 1u);
}

// A motor is a JSON object with named members, while limits are a pair: an array in JSON, "(low,
// high)" in text.
TEST_F(PhysicsTypesTest, MotorAndLimitsInDataAndText) {
    engine::GameObject* go = Object("Door", {0, 0, 0});
    auto* hinge = go->AddComponent<engine::HingeJoint>();
    const engine::TypeInfo* t = TypeRegistry::Get().TypeOf(*hinge);
    const engine::FieldInfo* motor = t->FindField("motor");
    const engine::FieldInfo* limits = t->FindField("limits");
    // Both pointers are used below, so a missing field must end the test here.
    ASSERT_TRUE(motor && limits);
    EXPECT_TRUE(motor->fromJson(*hinge, FieldJson::parse(R"({"targetVelocity": 90, "force": 10})"), nullptr));
    EXPECT_EQ(hinge->motor, (engine::JointMotor{90, 10}));
    EXPECT_TRUE(limits->fromJson(*hinge, FieldJson::parse("[-30, 45]"), nullptr));
    EXPECT_EQ(hinge->limits, (engine::JointLimits{-30, 45}));
    EXPECT_EQ(motor->toJson(*hinge), FieldJson::parse(R"({"targetVelocity": 90.0, "force": 10.0})"));
    EXPECT_TRUE(limits->fromText(*hinge, "(-10, 20)"));
    EXPECT_EQ(limits->toText(*hinge), "(-10, 20)");
    // Bad data leaves the value alone.
    EXPECT_FALSE(motor->fromJson(*hinge, FieldJson::parse(R"({"speed": 1})"), nullptr));
    // The rejected inputs are an unknown key, an array where an object is expected, and a pair
    // whose second number does not parse.
    EXPECT_FALSE(motor->fromJson(*hinge, FieldJson::parse("[1]"), nullptr));
    EXPECT_FALSE(limits->fromText(*hinge, "(1, x)"));
    EXPECT_EQ(hinge->motor, (engine::JointMotor{90, 10}));
    // The first number of "(1, x)" is valid, so the kept -10 shows that nothing is assigned until
    // the whole pair has parsed.
    EXPECT_EQ(hinge->limits, (engine::JointLimits{-10, 20}));
}

TEST_F(PhysicsTypesTest, InstantiatedBodiesEnterTheWorldWithTheirFields) {
    engine::GameObject* original = Object("Pickup", {0, 0, 0});
    engine::BoxCollider* box = Box(original, {2, 1, 2}, true);
    engine::Rigidbody* rb = Body(original, true);
    // Set after both components were added, to values other than the ones they started with, so
    // the clone can only have them by copying.
    box->center = {0, 1, 0};
    rb->mass = 3;
    Steps(1);
    engine::GameObject* clone = runtime->Instantiate(*original);
    // The clone's collider and body are in the world straight after Instantiate, before any step.
    EXPECT_EQ(physics->ColliderCount(), 2u);
    EXPECT_EQ(physics->BodyCount(), 2u);
    auto* cloneBox = clone->GetComponent<engine::BoxCollider>();
    ASSERT_NE(cloneBox, nullptr);
    EXPECT_TRUE(cloneBox->isTrigger);
    EXPECT_EQ(cloneBox->size, engine::Vec3(2, 1, 2));
    EXPECT_EQ(cloneBox->center, engine::Vec3(0, 1, 0));
    // The copied collider must be bound to the clone's own body and not to the original's.
    EXPECT_EQ(cloneBox->attachedRigidbody(), clone->GetComponent<engine::Rigidbody>());
    EXPECT_TRUE(clone->GetComponent<engine::Rigidbody>()->isKinematic);
    EXPECT_EQ(clone->GetComponent<engine::Rigidbody>()->mass, 3.0f);
    runtime->Destroy(clone);
    // The counts are read after a step, by which time the destroyed clone must have left the
    // world.
    Steps(1);
    EXPECT_EQ(physics->ColliderCount(), 1u);
    EXPECT_EQ(physics->BodyCount(), 1u);
}

}  // namespace
