// The shipped car models: one for every catalogue car of the car tables, each a car the line can handle (its
// trigger, its painted meshes, a "Body"), small enough for a trailer seat and a parking space.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/cars/CarItem.h"
#include "game/cars/CarMaterial.h"
#include "game/config/CarTemplate.h"
#include "game/config/CarTemplateB.h"
#include "game/config/CarTemplateC.h"
#include "tests/game/core/ShippedContentFixture.h"

namespace {

using engine::Vec3;

constexpr const char* PreparedCars = "Entities/Prefabs/Car/PreparedCar/";
// The factory line's body has a car table row but is not a catalogue car.
constexpr const char* FactoryBody = "Halley";
// The room a car has: a trailer seat (4.4 apart, 2.3 between the rails, 1.95 under the upper deck); a parking
// space (3.5 x 6) is larger.
// The layer content/Project.json names "Car".
constexpr int CarLayer = 10;
constexpr float MaxWidth = 2.3f, MaxLength = 4.35f, MaxHeight = 1.9f;

class CarPrefabsTest : public testsupport::ShippedContentFixture {
  protected:
    // Every catalogue model of the three car tables, with its class.
    static std::map<std::string, int> Catalogue() {
        std::map<std::string, int> models;
        auto add = [&](const auto& rows) {
            for (const auto& row : rows) {
                if (row->key != FactoryBody) models.emplace(row->key, row->classno);
            }
        };
        add(game::CarTemplate::Lis());
        add(game::CarTemplateB::Lis());
        add(game::CarTemplateC::Lis());
        return models;
    }
};

TEST_F(CarPrefabsTest, EveryCatalogueCarHasAModelTheLineCanHandle) {
    const std::map<std::string, int> models = Catalogue();
    ASSERT_GE(models.size(), 6u);
    std::map<int, std::set<std::vector<float>>> bodiesByClass;
    std::set<std::vector<float>> colours;
    for (const auto& [model, classno] : models) {
        SCOPED_TRACE(model);
        engine::GameObject* car = engine::Resources::Instantiate(PreparedCars + model);
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->Name(), model) << "the car table is looked up by the object's name";
        EXPECT_EQ(car->Tag(), game::CarItem::CAR_TAG);
        EXPECT_EQ(car->Layer(), CarLayer);
        EXPECT_NE(car->GetComponent<game::CarItem>(), nullptr);
        const auto* rb = car->GetComponent<engine::Rigidbody>();
        ASSERT_NE(rb, nullptr) << "without a body the trigger never meets static zones such as the rain";
        EXPECT_TRUE(rb->isKinematic);
        const auto* trigger = car->GetComponent<engine::BoxCollider>();
        ASSERT_NE(trigger, nullptr);
        EXPECT_TRUE(trigger->isTrigger);

        engine::GameObject* body = car->FindChild("Body");
        ASSERT_NE(body, nullptr);
        auto* bodyMesh = body->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(bodyMesh, nullptr);
        EXPECT_NE(body->GetComponent<game::CarMaterial>(), nullptr);
        // Every car-paint mesh follows the status, and every CarMaterial paints a car-paint mesh.
        for (auto* mr : car->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            EXPECT_EQ(mr->shader == engine::ShaderKind::Car, mr->GetComponent<game::CarMaterial>() != nullptr)
                << mr->gameObject().Path();
        }
        int wheels = 0;
        engine::Bounds all;
        for (auto* mr : car->GetComponentsInChildren<engine::MeshRenderer>(true)) {
            wheels += mr->mesh == "wheel" && mr->vertices.empty();
            all.Add(mr->WorldBounds());
        }
        EXPECT_EQ(wheels, 4);

        // Standing on the ground at its origin, within its trigger, within a seat.
        const Vec3 size = all.Size();
        EXPECT_NEAR(all.min.y, 0, 0.02f);
        EXPECT_LE(size.x, MaxWidth);
        EXPECT_LE(size.z, MaxLength);
        EXPECT_LE(size.y, MaxHeight);
        const Vec3 half = trigger->size * 0.5f;
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(all.min[i], trigger->center[i] - half[i] - 0.05f) << "axis " << i;
            EXPECT_LE(all.max[i], trigger->center[i] + half[i] + 0.05f) << "axis " << i;
            EXPECT_GE(all.max[i] - all.min[i], 2 * half[i] - 0.2f)
                << "the trigger is the body's size, axis " << i;
        }
        const Vec3 b = bodyMesh->LocalBounds().Size();
        bodiesByClass[classno].insert({b.x, b.y, b.z});
        const engine::Color c = bodyMesh->color;
        colours.insert({c.r, c.g, c.b});
    }
    // A body shape per class, none shared with another class.
    std::set<std::vector<float>> shapes;
    for (const auto& [classno, bodies] : bodiesByClass) {
        EXPECT_EQ(bodies.size(), 1u) << "class " << classno;
        shapes.insert(bodies.begin(), bodies.end());
    }
    EXPECT_EQ(shapes.size(), bodiesByClass.size());
    EXPECT_GE(bodiesByClass.size(), 6u) << "every class has cars";
    EXPECT_GE(colours.size(), 10u) << "the models come in their own colours";
}

}  // namespace
