#pragma once
// Forward declarations of the sales classes, for headers that name them only as Ref<T>, pointer, reference,
// parameter or return type. Code that uses one includes its header.

namespace game {

class CarSellBuild;
class CreateCarCustomerControl;
class CreateCarSellBuild;
class Customer;
class CustomerControl;
class CustomerControlBase;

}  // namespace game
