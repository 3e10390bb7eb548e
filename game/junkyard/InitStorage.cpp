/*
 * Turns a saved amount of money into pickups and keeps that amount in step with what the player
 * collects. Start spawns pickups for leftMoney, each pickup reports its value to OnMoneyHit, and
 * that lowers the amount, saves it and recounts. leftMoney is a sum of money, while the capacity
 * and the counts are numbers of pickups. leftMoney must be loaded before Start tests it, since its
 * initial -1 would pass for an empty pile.
 */
#include "game/junkyard/InitStorage.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/data/Prefs.h"
#include "game/core/GameData.h"
#include "game/core/PrefKeys.h"
#include "game/core/PrefValues.h"
#include "game/currency/Money.h"
#include "game/currency/MoneySpawn.h"
#include "game/tasks/ShowPointControl.h"

namespace game {

void InitStorage::InitReal() {
    LoadData();
}

void InitStorage::LoadData() {
    // A pile never holds more than it started with: a hand-edited value above the total would mint coins, and
    // a negative one reads as an empty pile. Either is logged.
    leftMoney = PrefValues::ReadInt(PrefKeys::InitMoney, totalMoney, 0, std::max(totalMoney, 0));
}

void InitStorage::SaveData() {
    engine::Prefs::SetInt(PrefKeys::InitMoney, leftMoney);
}

void InitStorage::Start() {
    Init();
    if (leftMoney <= 0) {
        gameObject().SetActive(false);
        return;
    }
    moneyList = MoneySpawn::SpawnMoney2(leftMoney, &transform());
    moneyListGo.clear();
    for (const engine::Ref<Money>& ref : moneyList) {
        Money* money = ref.Get();
        if (money == nullptr) continue;
        moneyListGo.emplace_back(&money->gameObject());
        money->OnHit.Connect(this, [this](int m) { OnMoneyHit(m); });
    }
    CountLeft();
}

void InitStorage::OnMoneyHit(int money) {
    leftMoney -= money;
    if (leftMoney < 0) leftMoney = 0;
    // Stored before the announcements below, so whatever they set off finds the lower amount
    // already saved.
    SaveData();
    CountLeft();
    if (leftMoney <= 0) gameObject().SetActive(false);
    GameData::OnBuildingStatusChange.Raise();
    ShowPointControl::FinishLearning(LearningType::CollectMoney);
}

void InitStorage::CountLeft() {
    int left = 0;
    // moneyList keeps its length after pickups are collected, so the capacity stays at the number
    // spawned: 20 spawned and 3 collected give 17 left and an EmptyCount of 3.
    for (const engine::Ref<Money>& ref : moneyList) {
        const Money* money = ref.GetAlive();
        if (money != nullptr && !money->IsCollected()) ++left;
    }
    MaxCapacity = static_cast<int>(moneyList.size());
    SetCurrentCount(left);
    EmptyCount = MaxCapacity - left;
    OnStorageCountChange.Raise();
}

void InitStorage::Reflect(engine::TypeBuilder<InitStorage>& type) {
    type.Base<StorageBase>()
        .Field("totalMoney", &InitStorage::totalMoney)
        .Field("leftMoney", &InitStorage::leftMoney)
        .Field("moneyListGo", &InitStorage::moneyListGo)
        .Field("moneyList", &InitStorage::moneyList);
}

}  // namespace game
