/*
 * Connects script commands to the desktop adverts, store, analytics and application callbacks.
 * Each handler checks its argument count, looks up its service and turns the outcome into a
 * result, with an error when the service is absent. The lookup happens on every call, so no
 * handler holds a pointer between commands. Answers to queries start with "= ".
 */
#include "game/platform/desktop/PlatformConsoleCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/automation/CommandContext.h"
#include "engine/automation/CommandResult.h"
#include "engine/automation/Console.h"
#include "game/platform/QZApplication.h"
#include "game/platform/desktop/DesktopAdOverlay.h"
#include "game/platform/desktop/DesktopAdService.h"
#include "game/platform/desktop/DesktopPlatform.h"
#include "game/platform/desktop/DesktopPurchaseStore.h"
#include "game/platform/desktop/MemoryAnalyticsSink.h"

namespace game {

namespace {

using engine::CommandContext;
using engine::CommandResult;

CommandResult NoDesktopAds() {
    return CommandResult::Error("the desktop advert service is not installed");
}

CommandResult AdState(CommandContext& ctx) {
    if (ctx.ArgCount() != 0) return ctx.Usage();
    DesktopAdService* ads = DesktopPlatform::Ads();
    if (ads == nullptr) return NoDesktopAds();
    const DesktopAdOverlay* overlay = ads->Overlay();
    if (overlay == nullptr) return CommandResult::Ok("= none");
    char left[32];
    // The countdown is held at zero, so an overrun of -0.02 prints as 0.0 and not as a negative
    // time.
    std::snprintf(left, sizeof left, "%.1f", std::max(0.0f, overlay->secondsLeft));
    return CommandResult::Ok("= " + std::string(overlay->rewardedAdvert ? "rewarded " : "interstitial ") +
                             (overlay->tag.empty() ? "-" : overlay->tag) + " " + left + " s left");
}

// Shared by the three advert commands, which differ only in the member function passed in. That
// function returns false when there is no advert to act on, which becomes the error.
CommandResult AdControl(CommandContext& ctx, bool (DesktopAdService::*control)()) {
    if (ctx.ArgCount() != 0) return ctx.Usage();
    DesktopAdService* ads = DesktopPlatform::Ads();
    if (ads == nullptr) return NoDesktopAds();
    if (!(ads->*control)()) return CommandResult::Error("no advert is showing");
    return CommandResult::Ok();
}

CommandResult SetAdsMode(CommandContext& ctx) {
    if (ctx.ArgCount() != 1) return ctx.Usage();
    DesktopAdService* ads = DesktopPlatform::Ads();
    if (ads == nullptr) return NoDesktopAds();
    const auto mode = DesktopPlatformSettings::ParseAdsMode(ctx.Arg(0));
    // An unknown word is refused before SetMode, so a typing mistake leaves the current mode as it
    // was.
    if (!mode) return CommandResult::Error("'" + ctx.Arg(0) + "' is not always, never or flaky");
    ads->SetMode(*mode);
    return CommandResult::Ok();
}

CommandResult StoreAnswer(CommandContext& ctx, bool confirm) {
    if (ctx.ArgCount() != 0) return ctx.Usage();
    DesktopPurchaseStore* store = DesktopPlatform::Store();
    if (store == nullptr) return CommandResult::Error("the desktop store is not installed");
    // Has to be read before answering: the answer reaches the store within the same call and
    // resets its dialog, after which PendingProduct returns an empty string.
    const std::string product = store->PendingProduct();
    if (!(confirm ? store->Confirm() : store->Cancel()))
        return CommandResult::Error("no purchase dialog is open");
    // The reply names the product for a cancelled purchase as well as for a confirmed one. The
    // buyer's own callback has not run yet; it comes on a later frame.
    return CommandResult::Ok(product);
}

CommandResult AnalyticsCount(CommandContext& ctx) {
    if (ctx.ArgCount() != 1) return ctx.Usage();
    const MemoryAnalyticsSink* memory = DesktopPlatform::Memory();
    if (memory == nullptr) return CommandResult::Error("the in-memory analytics is not installed");
    // Counts only events still in the sink's memory, so the number stops at its capacity.
    return CommandResult::Ok("= " + std::to_string(memory->Count(ctx.Arg(0))));
}

CommandResult PlatformCallback(CommandContext& ctx) {
    if (ctx.ArgCount() < 1) return ctx.Usage();
    QZApplication* app = QZApplication::Current();
    if (app == nullptr) return CommandResult::Error("there is no application object");
    // The first argument picks the callback and the rest goes along as its single argument. A
    // false return is reported as an unknown name.
    if (!app->SendMessage(ctx.Arg(0), ctx.Rest(1)))
        return CommandResult::Error("no callback '" + ctx.Arg(0) + "'");
    return CommandResult::Ok();
}

}  // namespace

// The second string only describes the arguments; the handlers check the counts themselves, so a
// change to one needs a change to the other.
void RegisterPlatformConsoleCommands(engine::Console& console) {
    console.Register("ad-state", "", AdState);
    console.Register("ad-close", "",
                     [](CommandContext& ctx) { return AdControl(ctx, &DesktopAdService::Close); });
    console.Register("ad-skip", "",
                     [](CommandContext& ctx) { return AdControl(ctx, &DesktopAdService::Skip); });
    console.Register("ad-finish", "",
                     [](CommandContext& ctx) { return AdControl(ctx, &DesktopAdService::Finish); });
    console.Register("ads-mode", "always|never|flaky", SetAdsMode);
    // Small wrappers fix the extra parameter, since a handler receives nothing but the context.
    console.Register("iap-confirm", "", [](CommandContext& ctx) { return StoreAnswer(ctx, true); });
    console.Register("iap-cancel", "", [](CommandContext& ctx) { return StoreAnswer(ctx, false); });
    console.Register("analytics-count", "EVENT", AnalyticsCount);
    console.Register("platform-callback", "NAME [ARG]", PlatformCallback);
}

}  // namespace game
