#pragma once
// Forward declarations of the advert and purchase managers, for headers that name them only as
// Ref<T>, pointer, reference, parameter or return type. Code that uses one includes its header.

namespace game {

class AdManager;
class IapManager;
class SmallShopPanel;

}  // namespace game
