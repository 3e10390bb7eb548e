#pragma once
// Decides which of the two crushing trucks the player gets on the crash ground: the super truck once the
// damage-car pack is owned, the normal one before. Buying the pack while the normal truck is driven swaps
// the super truck in where the normal one stands, and the parts on the normal bed move over to the new one
// (they would otherwise be out of reach for good); while no crushing truck is in use nothing changes until
// the next Show.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/ReflectFwd.h"

namespace game {

class CrashTruck;

class CrashTruckChoose : public engine::Component {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<CrashTruckChoose>& type);

    /// Listens to the purchase status.
    void Awake() override;

    /// The truck the pack decides becomes current and is taken under control at `trans` (its place when
    /// none is given).
    void Show(const engine::GameObject* trans);
    /// The current truck is parked away; none is current.
    void Hide();
    /// The truck in use, or none.
    CrashTruck* Current() const { return mCurrentShowTruck.Get(); }
    /// The truck Show would pick now.
    CrashTruck* Chosen() const;
    /// The pack is owned while the normal truck is driven: the super truck takes over in place.
    void OnIapStatusChanged();

    /* FIELDS */
    engine::Ref<CrashTruck> normalTruck;
    engine::Ref<CrashTruck> superTruck;
    engine::Ref<CrashTruck> mCurrentShowTruck;

  private:
    void Listen();
    void Swap(CrashTruck& from, CrashTruck& to);
    bool listening_ = false;
};

}  // namespace game
