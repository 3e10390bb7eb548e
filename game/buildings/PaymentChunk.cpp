/*
 * Spend is one whole payment tick: it reads the balance, Draw picks the random part, Next bounds
 * the chunk, and left and used change only after the economy has accepted the spend. Next draws
 * nothing itself, so its result depends on its arguments alone.
 */
#include "game/buildings/PaymentChunk.h"

#include <algorithm>
#include <limits>

#include "game/buildings/SpendEffects.h"
#include "game/core/GameManager.h"
#include "game/core/TansyUtils.h"

namespace game {

int PaymentChunk::Step(int price, int dropMoneyTime) {
    if (dropMoneyTime <= 0) return 0;
    return price / dropMoneyTime;
}

int PaymentChunk::Next(int price, int left, int balance, int dropMoneyTime, int minPrice, int extra) {
    const int step = Step(price, dropMoneyTime);
    // The random part stays below the step, so a chunk is at most about twice the step.
    const int r = step > 0 ? std::clamp(extra, 0, step - 1) : 0;
    // Widened: a huge price and its step may not add up inside an int.
    long long chunk = left > minPrice ? static_cast<long long>(step) + r : left;
    // A price of 1000 over 30 ticks has step 33; with an extra of 10 the chunk is 43, and a
    // minPrice of 50 lifts it to 50. Once left is at or below minPrice, the chunk is the whole
    // remainder.
    if (chunk < minPrice && left >= minPrice) chunk = minPrice;
    // The balance has the last word over minPrice: a player with 20 coins pays 20 even when the
    // chunk is 50.
    const long long pay = std::min({chunk, static_cast<long long>(balance), static_cast<long long>(left)});
    return pay > 0 ? static_cast<int>(pay) : 0;
}

int PaymentChunk::Draw(int price, int left, int balance, int dropMoneyTime, int minPrice) {
    const int step = Step(price, dropMoneyTime);
    const int extra = step > 0 ? TansyUtils::RandomInt(0, step - 1) : 0;
    return Next(price, left, balance, dropMoneyTime, minPrice, extra);
}

int PaymentChunk::Spend(bool diamonds, int price, int& left, int& used, int dropMoneyTime, int minPrice,
                        engine::GameObject* showPoint) {
    GameManager* economy = GameManager::Instance();
    if (economy == nullptr) return 0;
    const int balance = diamonds ? economy->GetCurrentDiamond() : economy->GetCurrentCoin();
    const int pay = Draw(price, left, balance, dropMoneyTime, minPrice);
    const bool spent = pay > 0 && (diamonds ? economy->UseDiamond(pay) : economy->UseCoin(pay));
    if (!spent) {
        if (diamonds) {
            economy->OnDiamondNotEnough.Raise();
        } else {
            economy->OnCoinNotEnough.Raise();
        }
        return 0;
    }
    if (diamonds) {
        SpendEffects::Diamonds(pay, showPoint);
    } else {
        SpendEffects::Coins(pay, showPoint);
    }
    left -= pay;
    used = ClampToInt(static_cast<long long>(used) + pay);
    return pay;
}

int PaymentChunk::ClampToInt(long long v) {
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace game
