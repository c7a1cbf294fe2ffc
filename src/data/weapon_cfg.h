// WeaponCfg: every weapon, the weapon room's sale lists and the level-start weapon offer, with the
// player's current main-hand and second-hand choice. It also creates the chosen weapon objects.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/game_enums.h"
#include "data/weapon_enums.h"
#include "engine/assets/fields.h"

namespace ke
{
class GameObject;
class Transform;
} // namespace ke

namespace kest
{

/// The second-hand objects of the knife and dart modes (one template each; the dart takes the
/// current second-hand row's picture).
inline constexpr std::string_view kPlayerYWDPath =
    "Assets/KestGame/Resources/Game/Weapon_YWD/PlayerYWD_YWD.prefab";
inline constexpr std::string_view kPlayerFBPath =
    "Assets/KestGame/Resources/Game/Weapon_FB/PlayerFB_FB.prefab";

struct WeaponCfg
{
    /// A weapon row.
    struct SkinStruct
    {
        std::string key;        ///< unique; stores the owned flag (after-boss prizes begin with "Weapon")
        std::string weaponPath; ///< resource path of the weapon object
        WeaponType type = WeaponType::sword;
        std::string UIImg; ///< resource path of its picture (screens; the dart object)

        /// Owned (stored under `key`).
        bool isUnLock() const;
        void SetIsUnLock(bool v);

        static void Fields(ke::StructFields<SkinStruct>& f);
    };

    /// A weapon row index.
    struct SkinIndex
    {
        int Index = 0;
    };

    /// A weapon on sale, with its base price.
    struct SkinGoldSkinIndex : SkinIndex
    {
        std::string key; ///< unique; + "GoldOf" stores the current price
        int Gold = 0;    ///< base price

        /// Current price (key + "GoldOf", default `Gold`).
        int GoldOffset() const;
        void SetGoldOffset(int price);
        /// Raises the price by kRefusedRaise: a refused offer, a weapon left in the shop.
        void RaiseGoldOffset();

        static constexpr int kRefusedRaise = 200;

        static void Fields(ke::StructFields<SkinGoldSkinIndex>& f);
    };

    using Candidates = std::vector<SkinGoldSkinIndex*>;

    std::vector<SkinStruct> SkinStructs;
    std::vector<SkinGoldSkinIndex> GoldRewardSkins; ///< sold for gold in the weapon room
    std::vector<SkinGoldSkinIndex> ADRewardSkins;   ///< given for a video in the weapon room
    int FirstShopIndex = 0, ShopInteralIndex = 0;   ///< main mode: first weapon-room level, interval
    int FBMode_FirstShopIndex = 0, FBMode_ShopInteralIndex = 0;
    int YWDMode_FirstShopIndex = 0, YWDMode_ShopInteralIndex = 0;
    std::vector<SkinGoldSkinIndex> weaponSolderSkins;             ///< the level-start offer
    int FirstWeaponSolderIndex = 0, WeaponSolderInteralIndex = 0; ///< main mode: first offer level, interval
    int FBMode_FirstWeaponSolderIndex = 0, FBMode_WeaponSolderInteralIndex = 0;
    int YWDMode_FirstWeaponSolderIndex = 0, YWDMode_WeaponSolderInteralIndex = 0;

    // [SECTION] Choice

    /// The weapon in the hero's hand ("CurrentWeaponSkinIndex", default 0), clamped into the table.
    int CurrentWeaponSkinIndex() const;
    void SetCurrentWeaponSkinIndex(int v);
    /// The second-hand weapon ("CurrentWeaponSkinIndex_OtherHand", default 40), clamped into the table.
    int CurrentWeaponSkinIndex_OtherHand() const;
    void SetCurrentWeaponSkinIndex_OtherHand(int v);
    /// The current rows; null for an empty table.
    SkinStruct* CurrentWeapon();
    SkinStruct* CurrentWeapon_OtherHand();
    /// The current weapon's type (sword for an empty table).
    WeaponType CurrentWeaponType() const;

    // [SECTION] Shop and offer

    /// True when the 1-based `level` is `first`, or lies a whole number of intervals after it. An
    /// interval of 0 or less lets only `first` qualify.
    static bool LevelQualifies(int level, int first, int interval);
    /// The weapon room follows level `level` of `mode`.
    bool IsShopLevel(GameMode mode, int level) const;
    /// The weapon offer is due when level `level` of `mode` starts.
    bool IsWeaponSolderLevel(GameMode mode, int level) const;
    /// The cheapest unowned offer that fits `mode` (equal prices keep table order; the knife mode takes
    /// main-hand weapons, as the offer goes to the main hand); null when none.
    SkinGoldSkinIndex* GetWeaponSolderShow(GameMode mode);
    /// The gold and video sale lists for `mode`, cheapest first, without owned or unfitting weapons.
    void GetWeaponTmpList(GameMode mode, Candidates& gold, Candidates& advert);
    /// The weapon room has something to show in `mode`.
    bool IsShowWeaponShop(GameMode mode);

    // [SECTION] Objects

    /// Creates the current weapon under `parent` at local position zero; null (logged) when it fails.
    ke::GameObject* CreatCurrentSkin(ke::Transform* parent);
    /// Creates the second-hand object of `mode` (knife or dart; none in the main mode) under `parent`
    /// when given, at local position zero. The dart's first child shows the second-hand row's UIImg.
    ke::GameObject* CreatCurrentSkin_OtherHand(GameMode mode, ke::Transform* parent);

    static void Fields(ke::StructFields<WeaponCfg>& f);

private:
    void ShowDartPicture(ke::GameObject* dart);
    void Filtered(std::vector<SkinGoldSkinIndex>& list, GameMode mode, Candidates& out);
};

} // namespace kest
