#pragma once
// The facade implementation this build uses: the publisher-SDK one, unchanged.

#include "engine/core/ReflectFwd.h"
#include "game/platform/QZApplicationPublisherAndroidImp.h"

namespace game {

class QZApplicationImp : public QZApplicationPublisherAndroidImp {
  public:
    /// The reflected fields (scene data and the console).
    static void Reflect(engine::TypeBuilder<QZApplicationImp>& type);
};

}  // namespace game
