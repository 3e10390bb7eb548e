#pragma once
// The script console's `vip-customers [LINE]`, for scripts and developers: EnableVipCustomer on the customer
// line named LINE ("CarShopCustomers"), or on every line of the loaded scenes. The waiting customers walk off
// and the next ones are VIPs. Answers "= N lines"; a LINE that names no customer line is refused.

#include "engine/automation/CommandResult.h"

namespace engine {
class CommandContext;
class Console;
}  // namespace engine

namespace game {

class VipCustomersCommand {
  public:
    /// Registers `vip-customers` on `console`.
    static void Register(engine::Console& console);
    /// The command's handler.
    static engine::CommandResult Run(engine::CommandContext& ctx);
};

}  // namespace game
