#pragma once
// The three kinds of car part. The names double as the resource names of the parts.

#include <cstdint>
#include <string>

namespace game {

enum class CarPartName : int32_t { None = 0, Paint = 1, Engine = 2, Tire = 3 };

/// "Paint", "Engine", "Tire" or "None".
const char* CarPartNameText(CarPartName name);
/// The resource path of the part of kind `name`.
std::string CarPartResourcePath(CarPartName name);
/// True for Paint, Engine and Tire (a stored record may hold anything).
bool IsPartKind(int value);

}  // namespace game
