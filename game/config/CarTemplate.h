#pragma once
// Content table "CarTemplate". The car catalogue: class and price of every car model.

#include <span>
#include <string>

#include "game/config/ConfigTable.h"

namespace game {

/// One row of CarTemplate. Rows are read-only; see ConfigTable for lookups.
class CarTemplate : public ConfigTable<CarTemplate> {
  public:
    static constexpr const char* TableName = "CarTemplate";
    /// The columns after the key, in field order.
    static std::span<const ConfigColumn<CarTemplate>> Columns();

    /// Key: the car model name, equal to the car object's name.
    std::string key;
    /// Class, 0 to 5 (class 0 is owned from the start).
    int classno = 0;
    /// Base coin price.
    int price = 0;
    /// Locked until a task reward unlocks it.
    bool isTaskLock = false;
    /// The task whose reward unlocks it.
    int taskNo = 0;
};

}  // namespace game
