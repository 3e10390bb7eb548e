#pragma once
// Script console commands that drive the desktop platform stand-ins:
//   ad-state                      the advert on the screen ("= none", "= rewarded Wash_Rain 3.5 s left")
//   ad-close                      presses the advert's close button (before the countdown's end: a skip)
//   ad-skip                       the same, named for what it does before the countdown's end
//   ad-finish                     lets the countdown run out (the reward is earned), then closes
//   ads-mode always|never|flaky   advert availability from now on
//   iap-confirm / iap-cancel      answers the open purchase dialog
//   analytics-count EVENT         how many EVENT events the in-memory analytics holds ("= 2")
//   platform-callback NAME [ARG]  sends an application callback as the phone's Java side would

namespace engine {
class Console;
}

namespace game {

/// Registers the commands above on `console`.
void RegisterPlatformConsoleCommands(engine::Console& console);

}  // namespace game
