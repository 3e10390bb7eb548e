/*
 * Registers the publisher implementation as the reflected base, adding no fields itself.
 */
#include "game/platform/QZApplicationImp.h"

#include "engine/core/Reflect.h"

namespace game {

void QZApplicationImp::Reflect(engine::TypeBuilder<QZApplicationImp>& type) {
    type.Base<QZApplicationPublisherAndroidImp>();
}

}  // namespace game
