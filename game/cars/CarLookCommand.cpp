/*
 * Sets the look of the car materials under a named object from the console. The object, the status
 * and the presence of materials are checked before the first change, so an error leaves them as
 * they were. It works on CarMaterial directly and not through CarItem, so it assigns neither a
 * car's carStatus nor its sticker name, the values the sale price is worked out from.
 */
#include "game/cars/CarLookCommand.h"

#include <string>
#include <vector>

#include "engine/automation/CommandContext.h"
#include "engine/automation/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/TypeRegistry.h"
#include "game/cars/CarMaterial.h"
#include "game/cars/CarStatus.h"

namespace game {

void CarLookCommand::Register(engine::Console& console) {
    console.Register("car-look", "OBJECT STATUS [TEXTURE]", &CarLookCommand::Run);
}

engine::CommandResult CarLookCommand::Run(engine::CommandContext& ctx) {
    if (ctx.ArgCount() < 2 || ctx.ArgCount() > 3) return ctx.Usage();
    engine::GameObject* go = ctx.FindObject(ctx.Arg(0));
    if (go == nullptr) return engine::CommandResult::Error("no object '" + ctx.Arg(0) + "'");
    CarStatus status = CarStatus::Dirty;
    if (!engine::FieldTraits<CarStatus>::FromText(ctx.Arg(1), status))
        return engine::CommandResult::Error("'" + ctx.Arg(1) + "' is not a car status");
    const std::vector<CarMaterial*> materials = go->GetComponentsInChildren<CarMaterial>(true);
    if (materials.empty()) return engine::CommandResult::Error("'" + ctx.Arg(0) + "' has no CarMaterial");
    for (CarMaterial* m : materials) {
        m->SetCarStatus(status, false);
        // Takes a texture path as typed, not a sticker name as CarItem::SetCarSticker does.
        if (ctx.ArgCount() == 3) m->SetStickerTexture(ctx.Arg(2));
    }
    return engine::CommandResult::Ok(std::to_string(materials.size()) + " meshes");
}

}  // namespace game
