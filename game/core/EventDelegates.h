#pragma once
// The event types through which the game's components announce changes. Each is multicast: a field starts
// empty, listeners are added and removed through connections, and raising an empty one does nothing.

#include "engine/core/CoreFwd.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/core/ResultEvent.h"

#include <string>

namespace game {

/// No parameters ("OnRemoveAdEvent", "OnIapStatusChanged", "OnCarUnlock").
using ED_Void = engine::Event<>;
/// An int ("OnNewStickerUnlock", "OnHit").
using ED_Void_I = engine::Event<int>;
/// A flag ("OnCoinChange", "OnDiamondChange", the buff changes).
using ED_Void_B = engine::Event<bool>;
/// A float.
using ED_Void_F = engine::Event<float>;
/// A string ("OnCarChanged", "OnStickerChanged").
using ED_Void_S = engine::Event<const std::string&>;
/// An int in, a flag out: the last listener's answer, false with none.
using ED_Bool_I = ResultEvent<bool, int>;
/// A scene object, as a weak handle (none once it is destroyed).
using ED_Void_Go = engine::Event<engine::Ref<engine::GameObject>>;
/// A scene object and an int ("OnItemStorageCountChanged").
using ED_Void_Go_I = engine::Event<engine::Ref<engine::GameObject>, int>;

/// One to five typed parameters, no result.
template <typename A>
using ED_1Param = engine::Event<A>;
template <typename A, typename B>
using ED_2Param = engine::Event<A, B>;
template <typename A, typename B, typename C>
using ED_3Param = engine::Event<A, B, C>;
template <typename A, typename B, typename C, typename D>
using ED_4Param = engine::Event<A, B, C, D>;
template <typename A, typename B, typename C, typename D, typename E>
using ED_5Param = engine::Event<A, B, C, D, E>;

/// Zero to four typed parameters and a typed result (the last listener's; R{} with none).
template <typename R>
using ED_0Param_Return = ResultEvent<R>;
template <typename R, typename A>
using ED_1Param_Return = ResultEvent<R, A>;
template <typename R, typename A, typename B>
using ED_2Param_Return = ResultEvent<R, A, B>;
template <typename R, typename A, typename B, typename C>
using ED_3Param_Return = ResultEvent<R, A, B, C>;
template <typename R, typename A, typename B, typename C, typename D>
using ED_4Param_Return = ResultEvent<R, A, B, C, D>;

}  // namespace game
