/*
 * Exposes the clip's padding as a reflected field.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/Reflect.h"

namespace engine {

void RectMask::Reflect(TypeBuilder<RectMask>& type) {
    type.Field("padding", &RectMask::padding);
}

}  // namespace engine
