// The game executable: the engine's app with the game's types registered.

#include "engine/app/App.h"
#include "game/core/GameRegistration.h"

int main(int argc, char** argv) {
    return engine::App::Main(argc, argv, [](engine::Runtime&) { game::RegisterGameTypes(); });
}
