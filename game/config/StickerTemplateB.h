#pragma once
// Content table "StickerTemplateB": the "B" variant of StickerTemplate, with its columns.

#include "game/config/StickerTemplate.h"

namespace game {

/// One row of StickerTemplateB; read through ConfigVariant, which copies it into a StickerTemplate.
class StickerTemplateB : public ConfigTable<StickerTemplateB, StickerTemplate> {
  public:
    static constexpr const char* TableName = "StickerTemplateB";
};

}  // namespace game
