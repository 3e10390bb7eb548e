/*
 * Rebuilds the owned stickers from stored numbers and the config table, and moves that collection
 * on as stickers are unlocked. Queries on the collection go through LoadStickerData first, so the
 * order in which components wake does not matter. Both ways of unlocking put the sticker in the
 * owned set through Own, write the key that brings it back on the next load, and raise their
 * events last, when listeners can already read the new state. Pieces are cached apart from this
 * and read on first use.
 */
#include "game/stickers/StickerControl.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/data/Prefs.h"
#include "game/config/ConfigVariant.h"
#include "game/config/StickerTemplateB.h"
#include "game/config/StickerTemplateC.h"
#include "game/core/GameData.h"
#include "game/core/PrefKeys.h"
#include "game/core/PrefValues.h"

namespace game {

// No field is reflected; the state comes from the stored keys and the table.
void StickerControl::Reflect(engine::TypeBuilder<StickerControl>&) {}

void StickerControl::Awake() {
    LoadStickerData();
}

StickerControl::Row StickerControl::GetTemByLevel(int level) {
    // The three template types must match those LoadStickerData iterates, or the chain and the
    // name table would come from different sets of rows.
    return ConfigVariant::Tem<StickerTemplate, StickerTemplateB, StickerTemplateC>(level);
}

void StickerControl::LoadStickerData() {
    if (loaded) return;
    loaded = true;

    // INT_MAX - 1 keeps nextLevel representable.
    const int stored = PrefValues::ReadInt(PrefKeys::StickerUnlockedNo, 1, 1, INT_MAX - 1);
    // The chain is walked level by level, so a stored number far past the table costs one lookup past its
    // end, and a gap in the table ends the chain: a level beyond a gap could never have been next in line.
    currentLevel = 0;
    // With levels 1 to 3 in the table and 5 stored, the walk stops at 4: currentLevel is 3,
    // nextLevel 4 has no row, and the chain counts as complete.
    for (int level = 1; level <= stored; ++level) {
        const Row row = GetTemByLevel(level);
        if (!row) break;
        Own(*row);
        currentLevel = level;
    }
    if (currentLevel < stored) {
        engine::Log::Warning("StickerControl: stored sticker level " + std::to_string(stored) +
                             " is past the sticker table's chain; owning levels 1 to " +
                             std::to_string(currentLevel));
    }
    if (currentLevel == 0) {
        engine::Log::Error("StickerControl: the sticker table has no level 1 sticker");
        // No row was owned here; level 1 only keeps the numbers valid, so nextLevel becomes 2.
        currentLevel = 1;
    }
    nextLevel = currentLevel + 1;
    mNextUnlockSticker = GetTemByLevel(nextLevel);

    for (const Row& row : ConfigVariant::Lis<StickerTemplate, StickerTemplateB, StickerTemplateC>()) {
        // The flag is honoured on any row, not only task-locked ones: a task may pay a sticker of the chain,
        // and that reward must outlive the run.
        if (PrefValues::ReadInt(PrefKeys::Sticker(row->name), 0, 0, 1) == 1) Own(*row);
        if (!mAllStickerDict.emplace(row->name, row).second) {
            engine::Log::Warning("StickerControl: sticker name " + row->name +
                                 " is used by more than one row; keeping the first");
        }
    }
}

// Adds a row to the owned list and records its class. It neither stores nor announces anything,
// which lets LoadStickerData use it for stickers that were owned before.
void StickerControl::Own(const StickerTemplate& row) {
    int classNo = row.classno;
    if (classNo < 1) {
        engine::Log::Warning("StickerControl: sticker " + row.name + " has class " + std::to_string(classNo) +
                             "; counting it as class 1");
        classNo = 1;
    }
    // A chain sticker can also carry a task flag and so arrive here twice. A second entry in the
    // list would double its chance in GetRandomSticker.
    if (std::find(mUnlockedSticker.begin(), mUnlockedSticker.end(), row.name) == mUnlockedSticker.end())
        mUnlockedSticker.push_back(row.name);
    mUnlockedStickerClass[row.name] = classNo;
}

int StickerControl::GetCurrentLevel() {
    LoadStickerData();
    return currentLevel;
}

StickerControl::Row StickerControl::GetNextStickerTem() {
    LoadStickerData();
    return mNextUnlockSticker;
}

std::string StickerControl::GetNextStickerName() {
    const Row next = GetNextStickerTem();
    return next ? next->name : std::string();
}

int StickerControl::GetCollectPiece() {
    // -1 means not read yet. It cannot clash with a real count, because SetCollectPiece raises
    // negative values to 0.
    if (collectPiece == -1) collectPiece = PrefValues::ReadInt(PrefKeys::StickerCollectPiece, 0, 0, INT_MAX);
    return collectPiece;
}

void StickerControl::SetCollectPiece(int piece) {
    collectPiece = std::max(piece, 0);
    engine::Prefs::SetInt(PrefKeys::StickerCollectPiece, collectPiece);
}

std::string StickerControl::GetNextStickerPieceNumber() {
    const Row next = GetNextStickerTem();
    if (!next) return {};
    // The cap affects only the text: 12 pieces towards a price of 10 show as "10/10", while the
    // stored count stays 12.
    return std::to_string(std::min(GetCollectPiece(), next->price)) + "/" + std::to_string(next->price);
}

float StickerControl::GetProgress() {
    const Row next = GetNextStickerTem();
    if (!next) return 1.0f;
    // A free sticker (price 0 or less) is as good as collected.
    if (next->price <= 0) return 1.0f;
    return std::clamp(static_cast<float>(GetCollectPiece()) / static_cast<float>(next->price), 0.0f, 1.0f);
}

bool StickerControl::IsStickerUnlocked(std::string_view name) {
    LoadStickerData();
    // The map's transparent comparator lets a string_view be looked up without building a
    // std::string.
    return mUnlockedStickerClass.find(name) != mUnlockedStickerClass.end();
}

const std::vector<std::string>& StickerControl::GetUnlockedStickers() {
    LoadStickerData();
    return mUnlockedSticker;
}

std::string StickerControl::GetRandomSticker() {
    LoadStickerData();
    if (mUnlockedSticker.empty()) {
        engine::Log::Error("StickerControl: no sticker is owned");
        return {};
    }
    // Relies on Range leaving out its upper bound: with 3 owned stickers the index is 0, 1 or 2.
    return mUnlockedSticker[static_cast<size_t>(
        engine::Random::Range(0, static_cast<int>(mUnlockedSticker.size())))];
}

int StickerControl::GetClassNo(std::string_view name) {
    LoadStickerData();
    const auto it = mUnlockedStickerClass.find(name);
    // An unowned or empty name gives class 1, so GetPriceMultiplier returns 2 for it.
    return it == mUnlockedStickerClass.end() ? 1 : it->second;
}

int StickerControl::StickeredPrice(int basePrice, int classNo) {
    // The sum and the product are computed in 64 bits, so neither can overflow before the clamp. A
    // base of 100 with class 2 gives 300, and with class 0 gives 200; 2000000000 with class 1
    // would be 4000000000 and is cut to INT_MAX.
    const long long price = static_cast<long long>(basePrice) * (std::max(classNo, 1) + 1LL);
    return static_cast<int>(std::clamp<long long>(price, INT_MIN, INT_MAX));
}

const std::map<std::string, StickerControl::Row, std::less<>>& StickerControl::GetAllStickers() {
    LoadStickerData();
    return mAllStickerDict;
}

std::string StickerControl::GetIconPath(std::string_view name) {
    // The name is appended as it is: "star" gives "UI/Texture/UI/sticker_icon/icon_star". An empty
    // name gives the bare prefix, so callers test for that first.
    return std::string(sticker_icon_path).append(name);
}

std::string StickerControl::GetTexturePath(std::string_view name) {
    return std::string(sticker_texture_path).append(name);
}

// The part both unlocks share: the task event, the analytics report and the two stored "new"
// marks. It does not touch the owned set or the chain.
void StickerControl::AnnounceUnlock(const std::string& name) {
    GameData::FireTaskEvent("UnlockAllSticker");
    GameData::ReportAnalyticsCustom("UnlockSticker", GameData::WithTimeAndDay({{"name", name}}));
    engine::Prefs::SetInt(PrefKeys::NewItem(name), 1);
    engine::Prefs::SetInt(PrefKeys::GarageNew, 1);
}

void StickerControl::UnlockNextSticker() {
    // This copy of the shared pointer keeps the row alive after mNextUnlockSticker is replaced
    // below. The pieces are not compared with the price here, so the caller must do that before
    // calling.
    const Row next = GetNextStickerTem();
    if (!next) {
        engine::Log::Warning("StickerControl: UnlockNextSticker with no sticker left to unlock");
        return;
    }
    // From level 3 with 4 next in line, 4 is stored as the current level and the row of level 5 is
    // fetched as the new next.
    currentLevel = nextLevel;
    Own(*next);
    engine::Prefs::SetInt(PrefKeys::StickerUnlockedNo, currentLevel);
    AnnounceUnlock(next->name);
    // Pieces beyond the price are dropped.
    SetCollectPiece(0);
    nextLevel = currentLevel + 1;
    mNextUnlockSticker = GetTemByLevel(nextLevel);
    OnNewStickerUnlock.Raise(currentLevel);
    OnStickerDataRefresh.Raise();
}

void StickerControl::UnlockTaskSticker(const std::string& name) {
    LoadStickerData();
    const auto row = mAllStickerDict.find(name);
    if (row == mAllStickerDict.end()) {
        engine::Log::Error("StickerControl: UnlockTaskSticker of unknown sticker " + name);
        return;
    }
    // LoadStickerData reads this flag on the next load; without it the sticker would be owned for
    // this run only.
    engine::Prefs::SetInt(PrefKeys::Sticker(name), 1);
    Own(*row->second);
    AnnounceUnlock(name);
    // The level passed on is the unchanged chain level, so listeners cannot tell from it which
    // sticker was unlocked.
    OnNewStickerUnlock.Raise(currentLevel);
    OnStickerDataRefresh.Raise();
}

}  // namespace game
