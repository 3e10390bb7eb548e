#pragma once
// The player's sticker collection: which stickers are owned, which one is next in line and how many pieces
// have been collected towards it. Level stickers are owned as a chain: every level up to the stored
// "StickerUnlockedNo" (level 1 from the start); a sticker paid by a task is owned by its own "Sticker_" +
// name flag.
// Nothing else is stored, so the owned set is always rebuilt from those keys and the table.
//
// A sticker's class sets the sale price of a car that carries it: base price x (class + 1).
//
// Stored values are read defensively. A level that is not a number reads as 1; a level past the end of the
// table's chain owns the whole chain (the stored number is left alone, so a later table with more levels
// owns them again); a task flag that is not a number leaves that sticker locked. Each repair logs a warning,
// and none of them costs any other sticker, the pieces or the store.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ReflectFwd.h"
#include "game/config/StickerTemplate.h"
#include "game/core/EventDelegates.h"

namespace game {

/// One per scene; main thread only.
class StickerControl : public engine::Component {
  public:
    static void Reflect(engine::TypeBuilder<StickerControl>& type);

    static constexpr const char* sticker_icon_path = "UI/Texture/UI/sticker_icon/icon_";
    static constexpr const char* sticker_texture_path = "UI/sticker_pattern/";

    using Row = std::shared_ptr<const StickerTemplate>;

    void Awake() override;

    /// Builds the owned set from the store and the table; later calls do nothing. Every query below loads
    /// first, so a caller that wakes before this component still sees the stored collection.
    void LoadStickerData();

    /* LEVEL CHAIN */
    /// The row of `level` in the live sticker table, or null.
    static Row GetTemByLevel(int level);
    /// The highest level unlocked by pieces.
    int GetCurrentLevel();
    /// The row next in line, or null when the chain is complete.
    Row GetNextStickerTem();
    /// The next sticker's name; empty when the chain is complete.
    std::string GetNextStickerName();

    /* PIECES */
    int GetCollectPiece();
    /// Stores `piece` (negative counts as 0) under "StickerCollectPiece".
    void SetCollectPiece(int piece);
    /// "{pieces}/{price}" with the pieces capped at the price; empty when the chain is complete.
    std::string GetNextStickerPieceNumber();
    /// Pieces over price, in [0, 1]; 1 when the chain is complete.
    float GetProgress();

    /* OWNERSHIP AND CLASS */
    bool IsStickerUnlocked(std::string_view name);
    /// Owned names: the chain in level order, then task stickers in table order; each name once.
    const std::vector<std::string>& GetUnlockedStickers();
    /// A uniformly drawn owned sticker; empty (with an error logged) when nothing is owned.
    std::string GetRandomSticker();
    /// The class of an owned sticker, 1 for any other name.
    int GetClassNo(std::string_view name);
    /// What a car carrying the sticker sells for, as a multiple of its base price: class + 1.
    int GetPriceMultiplier(std::string_view name) { return GetClassNo(name) + 1; }
    /// `basePrice` x (`classNo` + 1), saturated to the range of int; a class below 1 counts as 1.
    static int StickeredPrice(int basePrice, int classNo);
    /// Every table row by sticker name.
    const std::map<std::string, Row, std::less<>>& GetAllStickers();

    /// Resource paths of a sticker's icon and of the pattern laid on a car.
    static std::string GetIconPath(std::string_view name);
    static std::string GetTexturePath(std::string_view name);

    /* UNLOCKING */
    /// Owns the next sticker in line: stores the new level, marks it new in the garage, drops the pieces and
    /// moves the chain on. Does nothing (logs a warning) when the chain is complete.
    void UnlockNextSticker();
    /// Owns the task sticker `name` by its flag; the chain and the pieces stay as they are. A name that is
    /// not in the table is logged and ignored.
    void UnlockTaskSticker(const std::string& name);

    /* EVENTS */
    /// Raised with the current level after any unlock.
    ED_Void_I OnNewStickerUnlock;
    /// Raised when the pieces or the next sticker change.
    ED_Void OnStickerDataRefresh;

  private:
    void Own(const StickerTemplate& row);
    void AnnounceUnlock(const std::string& name);

    bool loaded = false;
    std::vector<std::string> mUnlockedSticker;
    std::map<std::string, int, std::less<>> mUnlockedStickerClass;
    std::map<std::string, Row, std::less<>> mAllStickerDict;
    int currentLevel = -1;
    int nextLevel = -1;
    Row mNextUnlockSticker;
    int collectPiece = -1;
};

}  // namespace game
