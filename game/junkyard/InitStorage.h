#pragma once
// The pile of starting money on a new site. Before the first frame it lays out what is left of it as money
// pickups; every pickup the player collects lowers and stores what is left, and the pile hides once it is
// empty. A restart with part of the pile collected lays out only the rest.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"
#include "game/junkyard/StorageBase.h"

namespace game {

class Money;

class InitStorage : public StorageBase {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<InitStorage>& type);
    /// Lays the pile out, or hides it when nothing is left.
    void Start() override;

    /// One pickup of the pile was collected: lowers and stores what is left, hides the pile at 0, announces
    /// the change and finishes the tutorial's money step.
    void OnMoneyHit(int money);

    /* FIELDS */
    /// The whole pile of a new site.
    int totalMoney = 2000;
    /// What is left; -1 until read from the store.
    int leftMoney = -1;
    std::vector<engine::Ref<engine::GameObject>> moneyListGo;
    std::vector<engine::Ref<Money>> moneyList;

  protected:
    /// Reads what is left ("InitMoney", default totalMoney), brought into 0 .. totalMoney.
    void InitReal() override;
    void LoadData() override;
    void SaveData() override;

  private:
    void CountLeft();
};

}  // namespace game
