#pragma once
// The line of walking customers at a sales building. It keeps up to MaxCapacity customers standing on the
// stand points of its line, spawning one every CreateInterval seconds at the start point; the head of the
// line picks a car no other customer has picked, walks to it and drives it away, and the building sells
// it. EnableVipCustomer sends the line away and makes the next MaxCapacity customers VIPs.
//
// Which building and lot it serves is its subclass's: CustomerControl sells junkyard cars through a
// CarSellBuild; a factory-car shop's line does the same through its own building. Customers walk along a
// lane beside the line (walkLaneOffset from the stand points), so they pass the people standing and the
// parked cars instead of walking through them.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/ObjectId.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "engine/core/Scheduler.h"
#include "game/cars/CarsFwd.h"
#include "game/junkyard/StorageBase.h"
#include "game/sales/SalesFwd.h"

namespace game {

class CarBase;

class CustomerControlBase : public StorageBase {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<CustomerControlBase>& type);
    /// Seconds between two spawn checks and between two buy checks.
    static constexpr double CreateInterval = 0.5;
    static constexpr double BuyInterval = 0.1;
    /// Scale of a VIP customer and of a normal one.
    static constexpr float VipScale = 0.75f;
    static constexpr float NormalScale = 0.5f;

    /// Finds the sales building, takes the stand points and starts the two checks for its whole life.
    void Start() override;

    /* THE LINE */
    /// Spawns one customer when the line is not full and the building can sell.
    void CheckCreateStatus();
    /// Sends the head of the line to a car when it stands still and a car is free.
    void CheckBuyStatus();
    /// Every customer in the line leaves for the start point; the next MaxCapacity spawns are VIPs.
    void EnableVipCustomer();
    /// "EnableVipCustomer" from animation events and scene messages.
    bool HandleMessage(std::string_view name, std::string_view argument) override;
    /// Customers walking to a car they picked.
    int WalkingBuyerCount() const { return static_cast<int>(buyers_.size()); }

    /* FIELDS */
    /// Resource paths of the customer templates, normal and VIP.
    std::vector<std::string> mCustomers;
    std::vector<std::string> mVipCustomers;
    /// Its children are the stand points of the line.
    engine::Ref<engine::GameObject> mLinePathGo;
    /// Where customers appear and where leaving customers walk to.
    engine::Ref<engine::GameObject> mStartPointGo;
    /// The line, head first.
    std::vector<engine::Ref<Customer>> mCreatedCustomers;
    std::vector<engine::Ref<engine::GameObject>> mUsedStopPoints;
    std::vector<engine::Ref<engine::GameObject>> mUnusedStopPoints;
    /// Cars picked by a customer on the way to them.
    std::vector<engine::Ref<CarBase>> mChoosedCarItems;
    /// VIP customers still to spawn.
    int mLeftVipCustomerCount = 0;
    /// World offset from the line to the lane customers walk along, towards the lot.
    engine::Vec3 walkLaneOffset{0, 0, -1.5f};

  protected:
    /// Finds the sales building (among the parents when unset); false when there is none.
    virtual bool FindSellBuild() = 0;
    /// The building takes customers: it has a lot with a usable space.
    virtual bool IsOpen() const = 0;
    /// A parked car no customer has picked, or none.
    virtual CarBase* GetSellingCar() = 0;
    /// Sells `car` to a customer (a VIP when `isBigBuyer`); false when the car can no longer be sold.
    virtual bool SellCar(CarBase* car, bool isBigBuyer) = 0;

  private:
    struct Buyer {
        engine::Ref<Customer> customer;
        engine::Ref<CarBase> car;
    };
    Customer* SpawnCustomer(bool vip);
    void Arrived(const engine::Ref<Customer>& customer, const engine::Ref<CarBase>& car);
    void ReleaseStandPoint(engine::ObjectId customer);
    void ForgetCar(const engine::Ref<CarBase>& car);
    // Drops customers that were destroyed or put away by something else, with their stand points and picks.
    void Prune();
    std::vector<engine::Vec3> LaneTo(const engine::Vec3& from, const engine::Vec3& to) const;
    engine::Vec3 StartPoint() const;
    void CountChanged();

    // Customer id -> its stand point.
    std::unordered_map<engine::ObjectId, engine::Ref<engine::GameObject>> mCustomerStopDict;
    std::vector<Buyer> buyers_;
    // Along the line from its first stand point towards the start point, on the ground (zero when unknown).
    engine::Vec3 lineDir_{0, 0, 0};
    bool reportedNoTemplate_ = false;
};

}  // namespace game
