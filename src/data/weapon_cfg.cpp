/*
 * Answers which weapon the player holds, owns and can be offered, and creates the objects for both
 * hands. The functions here leave the table rows unchanged; what changes during play (owned flags,
 * raised prices, current rows) is kept in the store under keys and read again by the getters. The
 * shop lists and the level-start offer share one filter, which joins a sale row to its weapon row
 * by index, drops what is owned or does not fit the mode, and sorts by current price. A raised
 * price therefore alters the order at the next call. The object functions first resolve the
 * current row, then load by its paths.
 */
#include "data/weapon_cfg.h"

#include <algorithm>
#include <cstdint>

#include "data/placement.h"
#include "data/stored.h"
#include "data/stored_keys.h"
#include "engine/assets/asset_loader.h"
#include "engine/core/game.h"
#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"

namespace kest
{

// [SECTION] Rows

bool WeaponCfg::SkinStruct::isUnLock() const
{
    // A key with nothing stored reads as not owned, so a weapon newly added to the table starts
    // locked. Changing a row's key in the table detaches it from the flag already stored.
    return GetStoredBool(key, false);
}
void WeaponCfg::SkinStruct::SetIsUnLock(bool v)
{
    SetStoredBool(key, v);
}
void WeaponCfg::SkinStruct::Fields(ke::StructFields<SkinStruct>& f)
{
    f.Add("key", &SkinStruct::key)
        .Add("weaponPath", &SkinStruct::weaponPath)
        .Add("type", &SkinStruct::type)
        .Add("UIImg", &SkinStruct::UIImg);
}

int WeaponCfg::SkinGoldSkinIndex::GoldOffset() const
{
    // The table's price counts only until a price is stored; after that, a new `Gold` in the table
    // no longer reaches this player.
    return GetStoredInt(keys::GoldOf(key), Gold);
}
void WeaponCfg::SkinGoldSkinIndex::SetGoldOffset(int price)
{
    SetStoredInt(keys::GoldOf(key), price);
}
void WeaponCfg::SkinGoldSkinIndex::RaiseGoldOffset()
{
    // Raises add up, because each starts from the current price: a base of 500 becomes 700, then
    // 900.
    SetGoldOffset(GoldOffset() + kRefusedRaise);
}
void WeaponCfg::SkinGoldSkinIndex::Fields(ke::StructFields<SkinGoldSkinIndex>& f)
{
    // Index is declared in the base, so its address has the type int SkinIndex::*; the cast turns
    // it into a member pointer of the row type that `f` describes.
    f.Add("Index", static_cast<int SkinGoldSkinIndex::*>(&SkinIndex::Index))
        .Add("key", &SkinGoldSkinIndex::key)
        .Add("Gold", &SkinGoldSkinIndex::Gold);
}

// [SECTION] Choice

int WeaponCfg::CurrentWeaponSkinIndex() const
{
    // Clamped on reading as well as on writing, since a stored index can outlast a table that has
    // become shorter.
    return ClampIndex(GetStoredInt(keys::CurrentWeaponSkinIndex, 0), SkinStructs.size());
}
void WeaponCfg::SetCurrentWeaponSkinIndex(int v)
{
    SetStoredInt(keys::CurrentWeaponSkinIndex, ClampIndex(v, SkinStructs.size()));
}
int WeaponCfg::CurrentWeaponSkinIndex_OtherHand() const
{
    // The default is clamped too: a table of 30 rows gives row 29 instead of 40.
    return ClampIndex(GetStoredInt(keys::CurrentWeaponSkinIndex_OtherHand, 40), SkinStructs.size());
}
void WeaponCfg::SetCurrentWeaponSkinIndex_OtherHand(int v)
{
    SetStoredInt(keys::CurrentWeaponSkinIndex_OtherHand, ClampIndex(v, SkinStructs.size()));
}
WeaponCfg::SkinStruct* WeaponCfg::CurrentWeapon()
{
    // The empty test must come first, as no index is valid in an empty table. The pointer leads
    // into SkinStructs and holds only while that vector is not resized.
    return SkinStructs.empty() ? nullptr : &SkinStructs[size_t(CurrentWeaponSkinIndex())];
}
WeaponCfg::SkinStruct* WeaponCfg::CurrentWeapon_OtherHand()
{
    return SkinStructs.empty() ? nullptr : &SkinStructs[size_t(CurrentWeaponSkinIndex_OtherHand())];
}
WeaponType WeaponCfg::CurrentWeaponType() const
{
    return SkinStructs.empty() ? WeaponType::sword : SkinStructs[size_t(CurrentWeaponSkinIndex())].type;
}

// [SECTION] Shop and offer

bool WeaponCfg::LevelQualifies(int level, int first, int interval)
{
    // With first 3 and interval 5, levels 3, 8 and 13 qualify; level 7 leaves a remainder of 4 and
    // does not. The interval test also keeps a zero away from the remainder.
    if (level == first) return true;
    // In 64 bits: a table's first level may lie far below zero.
    return interval > 0 && level > first && (int64_t(level) - first) % interval == 0;
}

bool WeaponCfg::IsShopLevel(GameMode mode, int level) const
{
    switch (mode)
    {
    case GameMode::Main:
        return LevelQualifies(level, FirstShopIndex, ShopInteralIndex);
    case GameMode::FBmode:
        return LevelQualifies(level, FBMode_FirstShopIndex, FBMode_ShopInteralIndex);
    case GameMode::YWDmode:
        return LevelQualifies(level, YWDMode_FirstShopIndex, YWDMode_ShopInteralIndex);
    }
    return false;
}

bool WeaponCfg::IsWeaponSolderLevel(GameMode mode, int level) const
{
    switch (mode)
    {
    case GameMode::Main:
        return LevelQualifies(level, FirstWeaponSolderIndex, WeaponSolderInteralIndex);
    case GameMode::FBmode:
        return LevelQualifies(level, FBMode_FirstWeaponSolderIndex, FBMode_WeaponSolderInteralIndex);
    case GameMode::YWDmode:
        return LevelQualifies(level, YWDMode_FirstWeaponSolderIndex, YWDMode_WeaponSolderInteralIndex);
    }
    return false;
}

// Fills `out` with pointers into `list`, so they hold only while that list is not resized.
// Whatever `out` held before is dropped.
void WeaponCfg::Filtered(std::vector<SkinGoldSkinIndex>& list, GameMode mode, Candidates& out)
{
    // Prices are read once: each read is a store lookup.
    std::vector<std::pair<int, SkinGoldSkinIndex*>> priced;
    for (SkinGoldSkinIndex& c : list)
    {
        // The index comes from table data. Negative values are ruled out before the cast, which
        // would turn them into huge ones; a bad row is logged and skipped, and the rest still
        // count.
        if (c.Index < 0 || size_t(c.Index) >= SkinStructs.size())
        {
            ke::LogError(ke::Str("weapon on sale \"", c.key, "\" names weapon row ", c.Index, " of ",
                                 SkinStructs.size()));
            continue;
        }
        const SkinStruct& w = SkinStructs[size_t(c.Index)];
        // The knife mode has no test of its own here, so weapons of every type pass for it; a
        // caller that wants main-hand weapons only has to pass Main.
        if (mode == GameMode::FBmode && w.type != WeaponType::FB) continue;
        if (mode == GameMode::Main && w.type != WeaponType::sword && w.type != WeaponType::knife) continue;
        if (w.isUnLock()) continue;
        priced.emplace_back(c.GoldOffset(), &c);
    }
    // Prices of 300, 200 and 300 for A, B and C give B, A, C. Only the prices are compared, never
    // the pointers.
    std::stable_sort(priced.begin(), priced.end(), [](auto& a, auto& b) { return a.first < b.first; });
    out.clear();
    for (auto& [price, c] : priced) out.push_back(c);
}

WeaponCfg::SkinGoldSkinIndex* WeaponCfg::GetWeaponSolderShow(GameMode mode)
{
    Candidates offers;
    // The offer puts its weapon in the main hand, so the knife mode is offered main-hand weapons too.
    Filtered(weaponSolderSkins, mode == GameMode::YWDmode ? GameMode::Main : mode, offers);
    // The list is sorted, so the front is the cheapest. With A at 500 and B at 600, raising A to
    // 700 brings B forward next time.
    return offers.empty() ? nullptr : offers.front();
}

void WeaponCfg::GetWeaponTmpList(GameMode mode, Candidates& gold, Candidates& advert)
{
    Filtered(GoldRewardSkins, mode, gold);
    Filtered(ADRewardSkins, mode, advert);
}

bool WeaponCfg::IsShowWeaponShop(GameMode mode)
{
    Candidates gold, advert;
    // Runs the whole filter for both lists, so bad rows are logged from here too.
    GetWeaponTmpList(mode, gold, advert);
    return !gold.empty() || !advert.empty();
}

// [SECTION] Objects

ke::GameObject* WeaponCfg::CreatCurrentSkin(ke::Transform* parent)
{
    SkinStruct* w = CurrentWeapon();
    if (!w)
    {
        ke::LogError("weapon table is empty: no weapon to create");
        return nullptr;
    }
    return CreateAtZero(w->weaponPath, parent);
}

ke::GameObject* WeaponCfg::CreatCurrentSkin_OtherHand(GameMode mode, ke::Transform* parent)
{
    // The knife comes from one fixed template whatever the second-hand row is; only the dart is
    // adapted to its row.
    if (mode == GameMode::YWDmode) return CreateAtZero(kPlayerYWDPath, parent);
    if (mode != GameMode::FBmode) return nullptr;
    ke::GameObject* dart = CreateAtZero(kPlayerFBPath, parent);
    if (dart) ShowDartPicture(dart);
    return dart;
}

void WeaponCfg::ShowDartPicture(ke::GameObject* dart)
{
    const SkinStruct* row = CurrentWeapon_OtherHand();
    // A row without a picture is no error: the dart keeps the sprite of its template.
    if (!row || row->UIImg.empty()) return;
    ke::Transform* first = dart->transform()->GetChild(0);
    ke::SpriteRenderer* r = first ? first->gameObject()->GetComponent<ke::SpriteRenderer>() : nullptr;
    if (!r)
    {
        ke::LogError(
            ke::Str(dart->name(), ": the dart's first child has no SpriteRenderer for \"", row->UIImg, "\""));
        return;
    }
    ke::SpriteHandle picture = ke::Game::Current()->Service<ke::AssetLoader>().Load<ke::Sprite>(row->UIImg);
    // The sprite is replaced only after a successful load, so a missing picture leaves the
    // template's sprite in place.
    if (picture) r->sprite = std::move(picture);
}

void WeaponCfg::Fields(ke::StructFields<WeaponCfg>& f)
{
    f.Add("SkinStructs", &WeaponCfg::SkinStructs)
        .Add("GoldRewardSkins", &WeaponCfg::GoldRewardSkins)
        .Add("ADRewardSkins", &WeaponCfg::ADRewardSkins)
        .Add("FirstShopIndex", &WeaponCfg::FirstShopIndex)
        .Add("ShopInteralIndex", &WeaponCfg::ShopInteralIndex)
        .Add("FBMode_FirstShopIndex", &WeaponCfg::FBMode_FirstShopIndex)
        .Add("FBMode_ShopInteralIndex", &WeaponCfg::FBMode_ShopInteralIndex)
        .Add("YWDMode_FirstShopIndex", &WeaponCfg::YWDMode_FirstShopIndex)
        .Add("YWDMode_ShopInteralIndex", &WeaponCfg::YWDMode_ShopInteralIndex)
        .Add("weaponSolderSkins", &WeaponCfg::weaponSolderSkins)
        .Add("FirstWeaponSolderIndex", &WeaponCfg::FirstWeaponSolderIndex)
        .Add("WeaponSolderInteralIndex", &WeaponCfg::WeaponSolderInteralIndex)
        .Add("FBMode_FirstWeaponSolderIndex", &WeaponCfg::FBMode_FirstWeaponSolderIndex)
        .Add("FBMode_WeaponSolderInteralIndex", &WeaponCfg::FBMode_WeaponSolderInteralIndex)
        .Add("YWDMode_FirstWeaponSolderIndex", &WeaponCfg::YWDMode_FirstWeaponSolderIndex)
        .Add("YWDMode_WeaponSolderInteralIndex", &WeaponCfg::YWDMode_WeaponSolderInteralIndex);
}

} // namespace kest
