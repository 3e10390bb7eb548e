#pragma once
// Content table "StickerTemplateC": the "C" variant of StickerTemplate, with its columns.

#include "game/config/StickerTemplate.h"

namespace game {

/// One row of StickerTemplateC; read through ConfigVariant, which copies it into a StickerTemplate.
class StickerTemplateC : public ConfigTable<StickerTemplateC, StickerTemplate> {
  public:
    static constexpr const char* TableName = "StickerTemplateC";
};

}  // namespace game
