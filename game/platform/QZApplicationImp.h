#pragma once
// The facade implementation this build uses: the publisher-SDK one, unchanged.

#include "game/platform/QZApplicationPublisherAndroidImp.h"

namespace game {

class QZApplicationImp : public QZApplicationPublisherAndroidImp {};

}  // namespace game
