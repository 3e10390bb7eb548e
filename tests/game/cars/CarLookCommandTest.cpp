// `car-look OBJECT STATUS [TEXTURE]`: the look of a status on every car mesh below an object, and the lines
// it refuses.

#include "game/cars/CarLookCommand.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/app/EngineRegistration.h"
#include "engine/automation/Console.h"
#include "engine/automation/ConsoleInput.h"
#include "engine/render/MeshRenderer.h"
#include "game/cars/CarMaterial.h"
#include "game/cars/CarsRegistration.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using game::CarMaterial;

// Runs `car-look` lines through a real console and checks the exit code, the printed text and the
// values the car meshes end up with. Mesh builds a car mesh below any parent, and Run feeds a
// script to a new console, keeping its exit code for the test. Both the engine's and the cars'
// types are registered before a test starts.
class CarLookCommandTest : public testsupport::RuntimeFixture {
  protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        engine::RegisterEngineTypes();
        game::RegisterCarsTypes();  // the status names
    }
    CarMaterial* Mesh(engine::GameObject* parent, const char* name) {
        engine::GameObject* go = runtime->CreateObject(name, parent);
        // The renderer goes on before the CarMaterial, which finds it by itself: the tests read
        // bodyMeshRenderer without ever setting it.
        go->AddComponent<engine::MeshRenderer>()->shader = engine::ShaderKind::Car;
        return go->AddComponent<CarMaterial>();
    }
    // Runs `script` to its end, a frame after each command; the console's output.
    std::string Run(const std::string& script) {
        // Declared before the console that writes to it, so it is destroyed after the console.
        std::ostringstream out;
        engine::Console console(*runtime, engine::ConsoleInput::FromText(script), out);
        game::CarLookCommand::Register(console);
        // The limit of 20 rounds ends the test even if a script never finishes.
        for (int frame = 0; frame < 20 && !console.Finished(); ++frame) {
            console.Update();
            if (!console.Finished()) Frames(1);
        }
        exitCode = console.ExitCode();
        return out.str();
    }
    int exitCode = -1;
};

TEST_F(CarLookCommandTest, ShowsTheLookOnEveryCarMeshBelowTheObject) {
    engine::GameObject* car = runtime->CreateObject("Car");
    CarMaterial* body = Mesh(car, "Body");
    // The door is two levels below the car, so a count of 2 meshes shows that the search goes
    // deeper than direct children.
    CarMaterial* door = Mesh(runtime->CreateObject("Doors", car), "Door");
    const std::string out = Run("car-look Car Sticked UI/sticker_pattern/Star\n");
    EXPECT_EQ(exitCode, 0) << out;
    EXPECT_NE(out.find("2 meshes"), std::string::npos) << out;
    for (CarMaterial* m : {body, door}) {
        const engine::MaterialPropertyBlock& b = m->bodyMeshRenderer.Get()->PropertyBlock();
        // Run lasts at most 20 frames, a third of a second, which is shorter than the half-second
        // rise of an animated look. A full 1 therefore means the look was set at once.
        EXPECT_EQ(b.GetFloat(CarMaterial::DECAL_VALUE), 1.0f);
        EXPECT_EQ(b.GetTexture(CarMaterial::DECAL), "UI/sticker_pattern/Star");
    }
}

TEST_F(CarLookCommandTest, RefusesALineItCannotShow) {
    engine::GameObject* car = runtime->CreateObject("Car");
    CarMaterial* body = Mesh(car, "Body");
    runtime->CreateObject("Bare");
    struct Case {
        const char* line;
        const char* reason;
    };
    // Each line has one thing wrong and is otherwise valid, so the reason printed belongs to that
    // one check. `Bare` exists but has no car mesh, which sets it apart from the unknown
    // `Nowhere`.
    const Case cases[] = {
        {"car-look Car", "usage"},
        {"car-look Nowhere Clean", "no object 'Nowhere'"},
        {"car-look Car Shiny", "'Shiny' is not a car status"},
        {"car-look Bare Clean", "'Bare' has no CarMaterial"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string out = Run(std::string(c.line) + "\n");
        EXPECT_NE(exitCode, 0);
        EXPECT_NE(out.find(c.reason), std::string::npos) << out;
        // 0 is the value of a newly made mesh; a clean, painted or sticker look would have raised
        // it to 1.
        EXPECT_EQ(body->dirtValue, 0) << "nothing changes";
    }
}

}  // namespace
