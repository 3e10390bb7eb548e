/*
 * Describes the car status enum and three car components to the type registry, spelling out each
 * component's fields here as pairs of a name and a member pointer.
 */
#include "game/cars/CarsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/cars/CarItem.h"
#include "game/cars/CarPath.h"
#include "game/cars/CarStatus.h"
#include "game/cars/TestCarMove.h"

namespace game {

void RegisterCarsTypes() {
    engine::TypeRegistry& r = engine::TypeRegistry::Get();
    // Names and numbers are written out by hand and must agree with the CarStatus enum, including
    // the jump from 9 to 999 for Any.
    r.RegisterEnum<CarStatus>("CarStatus", {{"Dirty", 0},
                                            {"Cleaning", 1},
                                            {"Clean", 2},
                                            {"Painting", 3},
                                            {"Painted", 4},
                                            {"Sticking", 5},
                                            {"Sticked", 6},
                                            {"Selling", 7},
                                            {"Sold", 8},
                                            {"Crashed", 9},
                                            {"Any", 999}});
    // The string is the name the field is registered under and the pointer is the member it stands
    // for. Renaming the member does not rename the string, so the two have to be kept in step by
    // hand.
    r.Register<CarPath>("CarPath").Field("pathList", &CarPath::pathList);
    r.Register<TestCarMove>("TestCarMove")
        .Field("tempPath", &TestCarMove::tempPath)
        .Field("MoveSpeed", &TestCarMove::MoveSpeed)
        .Field("mIsMoving", &TestCarMove::mIsMoving)
        .Field("NeedSetParent", &TestCarMove::NeedSetParent);
    r.Register<CarItem>("CarItem")
        .Field("perfectPrice", &CarItem::perfectPrice)
        .Field("carClass", &CarItem::carClass)
        .Field("price", &CarItem::price)
        .Field("carStatus", &CarItem::carStatus)
        .Field("IsInTruck", &CarItem::IsInTruck)
        .Field("IsWaitingForTransfer", &CarItem::IsWaitingForTransfer)
        .Field("testCarMove", &CarItem::testCarMove)
        .Field("IsMoving", &CarItem::IsMoving);
}

}  // namespace game
