// Resource paths of the enemies' templates and effects.
#pragma once

namespace kest::enemy_paths
{

inline constexpr const char* Enemy = "Assets/KestGame/Resources/Game/Character/Enemy.prefab";
// KestEnemy::IsElite looks for an object name that begins with this template's base name, so
// renaming one affects the other.
inline constexpr const char* EnemyJY = "Assets/KestGame/Resources/Game/Character/Enemy_JY.prefab";
// FBCreate::Throw picks this dart or the elite one below by its isJYFB flag.
inline constexpr const char* FB = "Assets/KestGame/Resources/Game/FB.prefab";
inline constexpr const char* FB_JY = "Assets/KestGame/Resources/Game/FB_JY.prefab";
// Created as a child of the struck enemy, 1.5 above its origin, and switched off after 0.1 s.
inline constexpr const char* AttackSprite = "Assets/KestGame/Resources/Game/Info/AttackSprite.prefab";
// Attached to the hero when a key drops, while the template below appears at the dead enemy.
inline constexpr const char* PlayerKey = "Assets/KestGame/Resources/Game/Info/PlayerKey.prefab";
inline constexpr const char* ItemKey = "Assets/KestGame/Resources/Game/Effect/Item_Key.prefab";
inline constexpr const char* ItemGold = "Assets/KestGame/Resources/Game/Effect/Item_Gold.prefab";
// Instantiated kBloodSplats times for each plain or hazard death.
inline constexpr const char* Blood = "Assets/KestGame/Resources/Game/Effect/xue.prefab";
inline constexpr const char* Fire = "Assets/KestGame/Resources/Game/Effect/prefabs/Effect_Enemy_fire.prefab";
inline constexpr const char* Thunder =
    "Assets/KestGame/Resources/Game/Effect/prefabs/Effect_Enemy_shandian.prefab";
// Stays on the enemy; the trail below starts 0.2 s later and gets a MoveToPlayer.
inline constexpr const char* BloodBurst =
    "Assets/KestGame/Resources/Game/Effect/prefabs/Effect_jian02_xue_H.prefab";
inline constexpr const char* BloodTrail =
    "Assets/KestGame/Resources/Game/Effect/prefabs/Effect_jian02_xue_T.prefab";
inline constexpr const char* Soul =
    "Assets/KestGame/Resources/Game/Effect/prefabs/Effect_jian02_demon_H.prefab";
inline constexpr const char* Light =
    "Assets/KestGame/Resources/Game/Effect/prefabs/Effect_Enemy_light.prefab";

/// Green bubbles over the poison dissolve (the dissolve alone does not read green at this size).
inline constexpr const char* Poison =
    "Assets/KestGame/Resources/Game/Effect/prefabs/Effect_Enemy_poison.prefab";

/// How an enemy struck with a dart or knife effect vanishes: blown away, glitched out, burnt up.
inline constexpr const char* Wind = "Assets/KestGame/Resources/Game/Effect/prefabs/Effect_Enemy_wind.prefab";
inline constexpr const char* Degenerator =
    "Assets/KestGame/Resources/Game/Effect/prefabs/Effect_Enemy_degenerator.prefab";
inline constexpr const char* MegaFire =
    "Assets/KestGame/Resources/Game/Effect/prefabs/Effect_Enemy_megafire.prefab";

} // namespace kest::enemy_paths
