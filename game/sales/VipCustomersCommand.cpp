/*
 * Turns one console command into EnableVipCustomer calls: it gathers the lines first, one by name
 * or those the runtime finds, then calls each and answers with their count.
 */
#include "game/sales/VipCustomersCommand.h"

#include <string>
#include <vector>

#include "engine/automation/CommandContext.h"
#include "engine/automation/Console.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/sales/CustomerControlBase.h"

namespace game {

void VipCustomersCommand::Register(engine::Console& console) {
    console.Register("vip-customers", "[LINE]", &VipCustomersCommand::Run);
}

engine::CommandResult VipCustomersCommand::Run(engine::CommandContext& ctx) {
    if (ctx.ArgCount() > 1) return ctx.Usage();
    std::vector<CustomerControlBase*> lines;
    if (ctx.ArgCount() == 1) {
        engine::GameObject* go = ctx.FindObject(ctx.Arg(0));
        // An unknown object and an object without the component both end as null, so one error
        // covers them and no line is changed.
        CustomerControlBase* line = go != nullptr ? go->GetComponent<CustomerControlBase>() : nullptr;
        if (line == nullptr) return engine::CommandResult::Error("'" + ctx.Arg(0) + "' is no customer line");
        lines.push_back(line);
    } else {
        lines = ctx.runtime().FindObjectsOfType<CustomerControlBase>(false);
    }
    for (CustomerControlBase* line : lines)
        line->EnableVipCustomer();
    // Finding no line is still a success and answers "= 0 lines".
    return engine::CommandResult::Ok("= " + std::to_string(lines.size()) +
                                     (lines.size() == 1 ? " line" : " lines"));
}

}  // namespace game
