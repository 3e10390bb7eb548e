/*
 * Builds the name a building is stored and looked up under from its kind, its number and, for
 * parking and work stations, the name of the building above it in the scene tree. GetBuildingName
 * does the work on first request and keeps the result in buildNameStr, so SetBuildType and SetNo
 * empty that cache when they change what the name is made of. Code that writes the public fields
 * directly has to clear it itself.
 */
#include "game/buildings/BuildingName.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"

namespace game {

bool BuildingName::IsPartType(BuildingTypes type) {
    return type == BuildingTypes::ParkingIn || type == BuildingTypes::WorkStation ||
           type == BuildingTypes::ParkingOut;
}

void BuildingName::Awake() {
    if (IsPartType(mBuildType)) mBuildingName = BuildingNames::None;
}

void BuildingName::SetBuildType(BuildingTypes type) {
    mBuildType = type;
    if (IsPartType(type)) mBuildingName = BuildingNames::None;
    buildNameStr.clear();
    parentBuildNameStr.clear();
}

// The walk starts at the parent object, so a part never finds itself.
BuildingName* BuildingName::FindParentBuilding() const {
    // Inactive parents count: a locked factory may be hidden while its stations already read their state.
    for (engine::GameObject* go = gameObject().Parent(); go != nullptr; go = go->Parent()) {
        if (auto* found = go->GetComponent<BuildingName>()) return found;
    }
    return nullptr;
}

std::string BuildingName::GetParentBuildingName() {
    BuildingName* parent = FindParentBuilding();
    return parent != nullptr ? parent->GetBuildingName() : std::string();
}

const std::string& BuildingName::GetBuildingName() {
    if (!buildNameStr.empty()) return buildNameStr;
    if (mBuildType == BuildingTypes::Factory || mBuildType == BuildingTypes::Shop) {
        const std::string_view value = ToString(mBuildingName);
        if (!value.empty()) {
            buildNameStr = std::string(value) + std::to_string(no);
            return buildNameStr;
        }
    } else if (IsPartType(mBuildType)) {
        // The parent builds and caches its own name in the same call. With parent PaintedFactory1,
        // type WorkStation and `no` 2 the result is "PaintedFactory1.WorkStation2".
        parentBuildNameStr = GetParentBuildingName();
        if (!parentBuildNameStr.empty()) {
            buildNameStr = parentBuildNameStr + "." + std::string(ToString(mBuildType)) + std::to_string(no);
            return buildNameStr;
        }
    }
    // Reached with buildNameStr still empty, so a failure is not cached: the next call tries again
    // and logs again.
    engine::Log::Error("Can't find building" + Name());
    return buildNameStr;
}

void BuildingName::SetNo() {
    std::string digits;
    // Digits are gathered from the whole object name, not just its end: "Lane2_Shop03" gives 203.
    for (char c : Name()) {
        if (c >= '0' && c <= '9') digits += c;
    }
    // Nine digits always fit an int.
    if (digits.empty() || digits.size() > 9) return;
    no = std::stoi(digits);
    buildNameStr.clear();
}

void BuildingName::TestShowAllName() {
    engine::Runtime* rt = engine::Runtime::Current();
    if (rt == nullptr) return;
    std::set<std::string> seen;
    rt->ForEachObject([&](engine::GameObject& go) {
        for (BuildingName* b : go.GetComponents<BuildingName>()) {
            const std::string name = b->GetBuildingName();
            engine::Log::Info(name);
            if (!seen.insert(name).second) engine::Log::Info("Duplicate name:" + name);
        }
        return true;
    });
}

void BuildingName::Reflect(engine::TypeBuilder<BuildingName>& type) {
    type.Field("mBuildingName", &BuildingName::mBuildingName)
        .Field("mBuildType", &BuildingName::mBuildType)
        .Field("no", &BuildingName::no)
        .Field("buildNameStr", &BuildingName::buildNameStr)
        .Field("parentBuildNameStr", &BuildingName::parentBuildNameStr);
}

}  // namespace game
