#pragma once
// How much one payment tick on a buy or upgrade pad takes from the balance. A price P is paid in about
// dropMoneyTime chunks of P / dropMoneyTime plus a random part below that, never less than minPrice while at
// least minPrice is left, and never more than the balance or what is left.

namespace engine {
class GameObject;
}

namespace game {

class PaymentChunk {
  public:
    /// P / dropMoneyTime (integer division); 0 when dropMoneyTime is 0 or less.
    static int Step(int price, int dropMoneyTime);
    /// The amount the next tick pays, with `extra` (0 .. Step - 1) as the random part; 0 when nothing can be
    /// paid (an empty balance, or nothing left).
    static int Next(int price, int left, int balance, int dropMoneyTime, int minPrice, int extra);
    /// Next() with the random part drawn from the run's random numbers.
    static int Draw(int price, int left, int balance, int dropMoneyTime, int minPrice);
    /// One payment tick in coins or diamonds: draws the chunk, spends it and flies it into `showPoint`, then
    /// lowers `left` and raises `used` by it. Returns what was paid; 0 when the balance could not pay (the
    /// economy's not-enough event is raised then).
    static int Spend(bool diamonds, int price, int& left, int& used, int dropMoneyTime, int minPrice,
                     engine::GameObject* showPoint);
    /// `v` clamped to the int range.
    static int ClampToInt(long long v);
};

}  // namespace game
