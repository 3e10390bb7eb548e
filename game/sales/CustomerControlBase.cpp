/*
 * Runs a shop's line on two repeating timers: one brings customers in, the other sends the first
 * in line to a car. A customer moves from mCreatedCustomers to buyers_ once a car is picked for
 * it, and the end of its walk leads to Arrived, which sells the car or sends the customer off.
 * Stand points move between the unused and used lists, tied to customers by object id, and a
 * picked car stays in mChoosedCarItems until the purchase ends or its buyer disappears. Both
 * timers call Prune first, and the code after it relies on live customers.
 */
#include "game/sales/CustomerControlBase.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/data/Resources.h"
#include "game/cars/CarBase.h"
#include "game/core/PoolManager.h"
#include "game/core/TansyUtils.h"
#include "game/monetization/AdManager.h"
#include "game/sales/Customer.h"

namespace game {

using engine::Vec3;

namespace {

// A pooled customer is inactive but still exists, so a null check alone would take it for one
// still on its way.
bool Walkable(const Customer* c) {
    return c != nullptr && !c->IsDestroying() && c->gameObject().ActiveInHierarchy();
}

}  // namespace

void CustomerControlBase::Start() {
    if (!FindSellBuild()) engine::Log::Warning("CustomerControl on '" + Name() + "': no sales building");
    mUsedStopPoints.clear();
    mUnusedStopPoints.clear();
    mCustomerStopDict.clear();
    if (engine::GameObject* line = mLinePathGo.Get()) {
        for (size_t i = 0; i < line->ChildCount(); ++i)
            mUnusedStopPoints.emplace_back(line->Child(i));
    } else {
        engine::Log::Warning("CustomerControl on '" + Name() + "': no line of stand points");
    }
    // With a MaxCapacity of 8 and 5 stand points the line stops at 5 customers, because each needs
    // a free point to be created.
    if (MaxCapacity > static_cast<int>(mUnusedStopPoints.size())) {
        engine::Log::Warning("CustomerControl on '" + Name() + "': MaxCapacity " +
                             std::to_string(MaxCapacity) + " is above its " +
                             std::to_string(mUnusedStopPoints.size()) +
                             " stand points; the line holds one customer per stand point");
    }
    if (!mUnusedStopPoints.empty()) {
        // The line's direction runs from its first stand point towards the start, flattened to the
        // ground. LaneTo uses it as the axis of the lane; when the two points coincide it is not
        // set here, as a zero vector cannot be normalized.
        Vec3 d = StartPoint() - mUnusedStopPoints.front()->transform().Position();
        d.y = 0;
        if (glm::length(d) > 1e-3f) lineDir_ = glm::normalize(d);
    }

    engine::Runtime* rt = engine::Runtime::Current();
    if (rt == nullptr) return;
    rt->scheduler().Repeat(this, 0, CreateInterval, [this] { CheckCreateStatus(); });
    rt->scheduler().Repeat(this, 0, BuyInterval, [this] { CheckBuyStatus(); });
}

void CustomerControlBase::CheckCreateStatus() {
    // The timer may fire while the line is switched off; nobody is created then.
    if (!gameObject().ActiveInHierarchy()) return;
    Prune();
    if (static_cast<int>(mCreatedCustomers.size()) >= MaxCapacity) return;
    if (!IsOpen()) return;
    if (mUnusedStopPoints.empty()) return;

    // A line without VIP templates serves normal customers rather than none at all.
    const bool vip = mLeftVipCustomerCount > 0 && !mVipCustomers.empty();
    if (mLeftVipCustomerCount > 0 && !vip) {
        engine::Log::Error("CustomerControl on '" + Name() + "': no VIP customer templates");
        mLeftVipCustomerCount = 0;
    }
    Customer* customer = SpawnCustomer(vip);
    if (customer == nullptr) return;
    // Counted down only after a successful spawn, so a failed one does not use up a promised VIP.
    if (vip) --mLeftVipCustomerCount;

    // The list is known not to be empty here, so the range is valid: 3 free points give an index
    // from 0 to 2. Places are random, and the order of service is that of mCreatedCustomers, not
    // of the stand points.
    const size_t pick =
        static_cast<size_t>(TansyUtils::RandomInt(0, static_cast<int>(mUnusedStopPoints.size()) - 1));
    const engine::Ref<engine::GameObject> stand = mUnusedStopPoints[pick];
    mUnusedStopPoints.erase(mUnusedStopPoints.begin() + static_cast<std::ptrdiff_t>(pick));
    mUsedStopPoints.push_back(stand);

    // New customers come in from the start point and walk down the lane to their place; placed level with
    // their stand point (as a line running away from the start would have it) they would appear on it.
    engine::Transform& t = customer->transform();
    const Vec3 start = StartPoint();
    t.SetPosition(start);
    const float scale = vip ? VipScale : NormalScale;
    t.SetLocalScale({scale, scale, scale});
    // Has to come before MoveToStopPoint below, which walks to the stand point stored here.
    customer->InitCustomer(stand.Get());

    mCreatedCustomers.emplace_back(customer);
    mCustomerStopDict[customer->Id()] = stand;
    CountChanged();
    // Standing, they face the lot they are buying from: the lane lies between the two.
    customer->MoveToStopPoint(LaneTo(start, stand->transform().Position()), walkLaneOffset);
}

void CustomerControlBase::CheckBuyStatus() {
    if (!gameObject().ActiveInHierarchy()) return;
    Prune();
    if (mCreatedCustomers.empty()) return;
    // Prune has just removed dead and pooled customers, so the first reference can be used without
    // a null check.
    Customer* head = mCreatedCustomers.front().Get();
    // The first in line has not reached its place yet; the next tick tries again, and nobody
    // behind it is served sooner.
    if (head->IsMoving()) return;
    CarBase* car = GetSellingCar();
    if (car == nullptr) return;

    const engine::Ref<CarBase> picked(car);
    const engine::Ref<Customer> buyer(head);
    // Recorded at once, so that the next GetSellingCar does not offer this car to a second
    // customer during the walk.
    mChoosedCarItems.push_back(picked);
    // The buyer gives up its place as it sets off, so a new customer can be created while it is
    // still walking to the car.
    ReleaseStandPoint(head->Id());
    mCreatedCustomers.erase(mCreatedCustomers.begin());
    buyers_.push_back({buyer, picked});
    CountChanged();

    const Vec3 carPos = car->transform().Position();
    // The callback holds references instead of pointers, since the line, the buyer or the car may
    // be destroyed before the walk ends.
    const engine::Ref<CustomerControlBase> self(this);
    head->MoveToBuyPoint(
        carPos,
        [self, buyer, picked] {
            if (CustomerControlBase* control = self.GetAlive()) control->Arrived(buyer, picked);
        },
        LaneTo(head->transform().Position(), carPos));
}

void CustomerControlBase::Arrived(const engine::Ref<Customer>& customer, const engine::Ref<CarBase>& car) {
    // Removed first: once the customer is pooled, Prune would take a leftover entry for a lost
    // buyer and free the car again, perhaps after another customer had picked it.
    std::erase_if(buyers_, [&](const Buyer& b) { return b.customer.Id() == customer.Id(); });
    Customer* who = customer.GetAlive();
    CarBase* what = car.GetAlive();
    bool sold = false;
    if (what != nullptr) {
        // Requested before the sale, so it also comes up for a car that the shop then refuses, but
        // not for one that is gone.
        if (AdManager* ads = AdManager::Instance()) ads->ShowInterstitialAdWithAction();
        sold = SellCar(what, who != nullptr && who->IsBigBuyer);
    } else {
        engine::Log::Info("CustomerControl on '" + Name() + "': the car a customer walked to is gone");
    }
    // Done after the sale attempt whatever its result, so a car that was not sold can be picked
    // again.
    ForgetCar(car);
    if (who == nullptr) return;
    if (sold) {
        who->ToDrive();
    } else {
        // Nothing to drive away: the customer walks off, and the next one picks again.
        who->Leave(StartPoint(), LaneTo(who->transform().Position(), StartPoint()));
    }
}

void CustomerControlBase::EnableVipCustomer() {
    // Drops dead references, so the loop below can use each customer without a null check.
    Prune();
    const Vec3 start = StartPoint();
    for (const engine::Ref<Customer>& ref : mCreatedCustomers) {
        Customer* c = ref.Get();
        ReleaseStandPoint(c->Id());
        c->Leave(start, LaneTo(c->transform().Position(), start));
    }
    // The leavers walk on by themselves and are pooled at the start point; the line no longer
    // counts them. Buyers on their way to a car are in buyers_ and carry on.
    mCreatedCustomers.clear();
    CountChanged();
    // With a MaxCapacity of 5, the next five customers created are VIPs.
    mLeftVipCustomerCount = MaxCapacity;
}

bool CustomerControlBase::HandleMessage(std::string_view name, std::string_view) {
    if (name != "EnableVipCustomer") return false;
    EnableVipCustomer();
    return true;
}

Customer* CustomerControlBase::SpawnCustomer(bool vip) {
    const std::vector<std::string>& paths = vip ? mVipCustomers : mCustomers;
    if (paths.empty()) {
        // Reported once per line, because the timer would otherwise repeat the error on each tick.
        if (!reportedNoTemplate_) {
            reportedNoTemplate_ = true;
            engine::Log::Error("CustomerControl on '" + Name() + "': no customer templates");
        }
        return nullptr;
    }
    const std::string path = TansyUtils::RandomList(paths);
    const engine::GameObject* original = engine::Resources::LoadPrefab(path);
    PoolManager* pool = PoolManager::Instance();
    if (original == nullptr || pool == nullptr) return nullptr;
    engine::GameObject* go = pool->CreatePool(original, &gameObject());
    if (go == nullptr) return nullptr;
    Customer* customer = go->GetComponent<Customer>();
    if (customer == nullptr) {
        engine::Log::Error("CustomerControl: the template '" + path + "' has no Customer");
        if (engine::Runtime* rt = engine::Runtime::Current()) rt->Destroy(go);
    }
    return customer;
}

void CustomerControlBase::ReleaseStandPoint(engine::ObjectId customer) {
    auto it = mCustomerStopDict.find(customer);
    if (it == mCustomerStopDict.end()) return;
    const engine::Ref<engine::GameObject> stand = it->second;
    mCustomerStopDict.erase(it);
    std::erase_if(mUsedStopPoints, [&](const auto& s) { return s.Id() == stand.Id(); });
    // A stand point destroyed in the meantime is not put back, as a customer could not be sent
    // there. Calling this twice for one customer is harmless: the second call finds no entry.
    if (stand.Get() != nullptr) mUnusedStopPoints.push_back(stand);
}

void CustomerControlBase::ForgetCar(const engine::Ref<CarBase>& car) {
    auto it = std::find_if(mChoosedCarItems.begin(), mChoosedCarItems.end(),
                           [&](const engine::Ref<CarBase>& c) { return c.Id() == car.Id(); });
    if (it != mChoosedCarItems.end()) mChoosedCarItems.erase(it);
}

void CustomerControlBase::Prune() {
    const size_t before = mCreatedCustomers.size();
    std::erase_if(mCreatedCustomers, [&](const engine::Ref<Customer>& ref) {
        const Customer* c = ref.Get();
        // A customer on its way out no longer holds a place, even though it is still walking.
        if (Walkable(c) && !c->isMovingOut) return false;
        // The id is taken from the reference, because the customer itself may already be gone.
        ReleaseStandPoint(ref.Id());
        return true;
    });
    // A buyer put away on its way (its object destroyed or pooled) never arrives: its car is free again.
    std::erase_if(buyers_, [&](const Buyer& b) {
        if (Walkable(b.customer.Get())) return false;
        ForgetCar(b.car);
        return true;
    });
    std::erase_if(mChoosedCarItems, [](const engine::Ref<CarBase>& c) { return c.GetAlive() == nullptr; });
    std::erase_if(mUnusedStopPoints, [](const auto& s) { return s.Get() == nullptr; });
    if (mCreatedCustomers.size() != before) CountChanged();
}

// Gives the two corners of a walk beside the line: a step sideways onto the lane, then along it
// until level with the target. With from (0,0,0), offset (2,0,0), lineDir_ (0,0,1) and to
// (-1,0,10), the corners are (2,0,0) and (2,0,10). The caller adds the target itself as the last
// point. Without an offset there is no lane, and the walk is straight.
std::vector<Vec3> CustomerControlBase::LaneTo(const Vec3& from, const Vec3& to) const {
    if (glm::length(walkLaneOffset) < 1e-4f) return {};
    const Vec3 onLane = from + walkLaneOffset;
    Vec3 alongLane = to + walkLaneOffset;
    // The projection keeps the second corner on the lane however far the target lies to its side,
    // and it comes out the same if lineDir_ points the other way.
    if (glm::length(lineDir_) > 0.5f) alongLane = onLane + lineDir_ * glm::dot(to - onLane, lineDir_);
    return {onLane, alongLane};
}

Vec3 CustomerControlBase::StartPoint() const {
    if (const engine::GameObject* start = mStartPointGo.Get()) return start->transform().Position();
    return transform().Position();
}

void CustomerControlBase::CountChanged() {
    // Both numbers are stored before the event is raised, so listeners read the new state: 3
    // customers of 5 give an EmptyCount of 2.
    CurrentCount = static_cast<int>(mCreatedCustomers.size());
    EmptyCount = MaxCapacity - CurrentCount;
    OnStorageCountChange.Raise();
}

void CustomerControlBase::Reflect(engine::TypeBuilder<CustomerControlBase>& type) {
    type.Base<StorageBase>()
        .Field("mCustomers", &CustomerControlBase::mCustomers)
        .Field("mVipCustomers", &CustomerControlBase::mVipCustomers)
        .Field("mLinePathGo", &CustomerControlBase::mLinePathGo)
        .Field("mStartPointGo", &CustomerControlBase::mStartPointGo)
        .Field("mCreatedCustomers", &CustomerControlBase::mCreatedCustomers)
        .Field("mUsedStopPoints", &CustomerControlBase::mUsedStopPoints)
        .Field("mUnusedStopPoints", &CustomerControlBase::mUnusedStopPoints)
        .Field("mChoosedCarItems", &CustomerControlBase::mChoosedCarItems)
        .Field("mLeftVipCustomerCount", &CustomerControlBase::mLeftVipCustomerCount)
        .Field("walkLaneOffset", &CustomerControlBase::walkLaneOffset);
}

}  // namespace game
