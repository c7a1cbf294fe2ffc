// The screens and reward rooms the game flow opens, by resource path, what the controller calls on the
// screens it fills in, and what the level's actors call on the HUD. Each screen implements its
// interface next to its UIBase.
#pragma once

#include "data/game_enums.h"
#include "data/weapon_cfg.h"
#include "engine/core/math.h"

namespace ke
{
class GameObject;
class Image;
class ScrollRect;
class Text;
class Transform;
} // namespace ke

namespace kest
{

namespace ui_paths
{
inline constexpr const char* UIHall_Real = "Assets/KestGame/Resources/Game/UI/UIHall_Real.prefab";
inline constexpr const char* UIHall = "Assets/KestGame/Resources/Game/UI/UIHall.prefab";
inline constexpr const char* UIHall_FB = "Assets/KestGame/Resources/Game/UI/UIHall_FB.prefab";
inline constexpr const char* UIHall_YWD = "Assets/KestGame/Resources/Game/UI/UIHall_YWD.prefab";
inline constexpr const char* UIOver = "Assets/KestGame/Resources/Game/UI/UIOver.prefab";
inline constexpr const char* UIOver_FB = "Assets/KestGame/Resources/Game/UI/UIOver_FB.prefab";
inline constexpr const char* UIOver_YWD = "Assets/KestGame/Resources/Game/UI/UIOver_YWD.prefab";
inline constexpr const char* UIReward = "Assets/KestGame/Resources/Game/UI/UIReward.prefab";
inline constexpr const char* UIWeaponShop = "Assets/KestGame/Resources/Game/UI/UIWeaponShop.prefab";
inline constexpr const char* UIWeaponEffectGet = "Assets/KestGame/Resources/Game/UI/UIWeaponEffectGet.prefab";
inline constexpr const char* UIGuid = "Assets/KestGame/Resources/Game/UI/UIGuid.prefab";
inline constexpr const char* UITask = "Assets/KestGame/Resources/Game/UI/UITask.prefab";
inline constexpr const char* UISkin = "Assets/KestGame/Resources/Game/UI/UISkin.prefab";
inline constexpr const char* UIWeaponSolder = "Assets/KestGame/Resources/Game/UI/UIWeaponSolder.prefab";
inline constexpr const char* UIShowReward = "Assets/KestGame/Resources/Game/UI/UIShowReward.prefab";
} // namespace ui_paths

namespace room_paths
{
inline constexpr const char* ChestTreasure = "Assets/KestGame/Resources/Game/Reward/ChestTreasure.prefab";
inline constexpr const char* ChestWeapon = "Assets/KestGame/Resources/Game/Reward/ChestWeapon.prefab";
} // namespace room_paths

/// The main hall (UIHall_Real), for the unlock announcement.
class IHallReal
{
public:
    virtual ~IHallReal() = default;
    /// The scroll view of the mode strip (the hall's `scroll`), or null.
    virtual ke::ScrollRect* ModeScroll() = 0;
    /// Plays the unlock presentation of `mode`.
    virtual void UnlockModeCall(GameMode mode) = 0;
};

/// The dart and knife HUDs (UIHall_FB, UIHall_YWD).
class IModeHud
{
public:
    virtual ~IModeHud() = default;
    /// Starts the HUD with the darts or knives of the level.
    virtual void Init(int throws) = 0;
};

/// The main-mode HUD (UIHall) as the level's task manager sees it.
class IMainHud
{
public:
    virtual ~IMainHud() = default;
    /// The count-reward bar: kills so far in the span plus `needAdd` against its goal.
    virtual void RefreshCountSlider(int needAdd) = 0;
    /// The level's chest key reached the hero; `heldKeys` (the stored count) includes it. The HUD's key
    /// row fills and pops its slot.
    virtual void AddKey(int heldKeys) = 0;
};

/// The countdown ring that follows the hero in flight (UITimeCount).
class ITimeCount
{
public:
    virtual ~ITimeCount() = default;
    /// Follows `target`, resting `offset` canvas units above the top of her head.
    virtual void Follow(ke::Transform* target, ke::Vec2 offset) = 0;
};

/// The weapon-effect trial screen (UIWeaponEffectGet).
class IWeaponEffectGet
{
public:
    virtual ~IWeaponEffectGet() = default;
    /// `isTry`: offer an effect to try; else offer to keep the one tried. Opens the over screen when
    /// it closes.
    virtual void Init(bool isTry) = 0;
};

/// The weapon offer at the start of a level (UIWeaponSolder), which the mode's HUD opens.
class IWeaponSolder
{
public:
    virtual ~IWeaponSolder() = default;
    /// Offers `item` (an entry of the table's offers); `hud` is hidden while the offer is open.
    virtual void Init(WeaponCfg::SkinGoldSkinIndex* item, ke::GameObject* hud) = 0;
};

/// The guide pop-up (UIGuid): the controller fills its picture and text.
class IGuid
{
public:
    virtual ~IGuid() = default;
    virtual ke::Image* guidImg() = 0;
    virtual ke::Text* guidTxt() = 0;
};

} // namespace kest
