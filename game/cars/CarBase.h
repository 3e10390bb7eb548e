#pragma once
// What lots, customers and stations handle of any whole car: it drives to a stop along a route and has a sale
// price and a crushing value. The junkyard line's cars are CarItems; the factory line's cars derive from it
// too. The base drives nowhere and is worth nothing.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class CarPath;

class CarBase : public engine::Component {
  public:
    /// The reflected fields (none of its own; derived cars add theirs).
    static void Reflect(engine::TypeBuilder<CarBase>& type);

    /// Drives along `carPath` to its end, then calls `finishCallback`. The base does nothing (and never
    /// calls back).
    virtual void MoveToStopPoint(CarPath* carPath, std::function<void()> finishCallback);
    /// What a customer pays for the car now, in coins.
    virtual int GetCarPrice() const { return 0; }
    /// What the crusher pays for the car, in coins.
    virtual int GetDestoryPrice() const { return 0; }
};

}  // namespace game
