// Every key the game keeps in the device store, in one namespace. Designer row keys share it with the
// fixed keys below, so a row key must differ from every fixed key and every prefixed form (the asset
// checker enforces that over the shipped tables).
#pragma once

#include <string>
#include <string_view>

#include "data/game_enums.h"

namespace kest::keys
{

// [SECTION] User record
inline constexpr std::string_view Gold = "Gold";
inline constexpr std::string_view RewardKey = "9_Reward_Key"; ///< chest keys held
inline constexpr std::string_view IsMusic = "Kest_IsMusic";
inline constexpr std::string_view IsHaptic = "Kest_IsHaptic";

// [SECTION] Game controller, ads and screens
inline constexpr std::string_view WeaponEffectTry = "KestweaponEffectTry";
inline constexpr std::string_view WeaponEffectTry_FB = "KestweaponEffectTry_FB";
inline constexpr std::string_view ModeIsUnLockPrefix = "KestModeIsUnLock_"; ///< + a GameMode name
inline constexpr std::string_view AdInt = "Kest_adInt";
inline constexpr std::string_view UIOverPercent = "KestUIOverPercent";
inline constexpr std::string_view UIRewardGuid = "UIRewardGuid";
inline constexpr std::string_view OnTry = "OnTryWeaponEffectIndex";
inline constexpr std::string_view OnTry_OtherHand = "OnTryWeaponEffectIndex_OtherHand";

// [SECTION] Level tables
inline constexpr std::string_view CurrentTaskIndex = "CurrentTaskIndex";
inline constexpr std::string_view CurrentTaskIndex_FB = "CurrentTaskIndex_FB";
inline constexpr std::string_view CurrentTaskIndex_YWD = "CurrentTaskIndex_YWD";
inline constexpr std::string_view BiggestLevel = "BiggestLevel";
inline constexpr std::string_view BiggestLevel_FB = "BiggestLevel_FB";
inline constexpr std::string_view BiggestLevel_YWD = "BiggestLevel_YWD";
inline constexpr std::string_view CurrentChapterIndex = "CurrentChapterIndex";
// A level row's stars live under its bare key; its flags under these prefixes + the key.
inline constexpr std::string_view IsKeyOutPrefix = "isKeyOut";
inline constexpr std::string_view IsEnemyCountedPrefix = "isEnemyCounted";
inline constexpr std::string_view IsWeaponEffectTryedPrefix = "isWeaponEffectTryed";
inline constexpr std::string_view IsWeaponKeysPrefix = "isWeaponKeys";                 ///< task managers
inline constexpr std::string_view IsWeaponSolderShowedPrefix = "isWeaponSolderShowed"; ///< task managers

// [SECTION] Reward tables
inline constexpr std::string_view CurrentCountRewardIndex = "CurrentCountRewardIndex";
inline constexpr std::string_view CurrentCountRewardIndex_FB = "CurrentCountRewardIndex_FB";
inline constexpr std::string_view CurrentCountRewardIndex_YWD = "CurrentCountRewardIndex_YWD";
inline constexpr std::string_view CountRewardsItemPrefix = "CountRewardsItem"; ///< + a count-reward key
inline constexpr std::string_view AfterBossRewardCfgIsLoad = "AfterBossRewardCfgIsLoad";
inline constexpr std::string_view KeysListCount = "keysListCount";
inline constexpr std::string_view KeysListPrefix = "keysList_"; ///< + an entry index in decimal

// [SECTION] Weapon, effect and skin tables
inline constexpr std::string_view CurrentSkinIndex = "CurrentSkinIndex";
inline constexpr std::string_view CurrentWeaponSkinIndex = "CurrentWeaponSkinIndex";
inline constexpr std::string_view CurrentWeaponSkinIndex_OtherHand = "CurrentWeaponSkinIndex_OtherHand";
inline constexpr std::string_view CurrentWeaponEffectIndex = "CurrentWeaponEffectIndex";
inline constexpr std::string_view CurrentWeaponEffectIndex_OtherHand = "CurrentWeaponEffectIndex_OtherHand";
inline constexpr std::string_view GoldOfSuffix = "GoldOf"; ///< a gold-weapon key + this: its price
inline constexpr std::string_view TimesPrefix = "Times";   ///< + an effect key: how often it was used

/// Every fixed key above (prefixes excluded), for uniqueness checks.
inline constexpr std::string_view kFixed[] = {Gold,
                                              RewardKey,
                                              IsMusic,
                                              IsHaptic,
                                              WeaponEffectTry,
                                              WeaponEffectTry_FB,
                                              AdInt,
                                              UIOverPercent,
                                              UIRewardGuid,
                                              OnTry,
                                              OnTry_OtherHand,
                                              CurrentTaskIndex,
                                              CurrentTaskIndex_FB,
                                              CurrentTaskIndex_YWD,
                                              BiggestLevel,
                                              BiggestLevel_FB,
                                              BiggestLevel_YWD,
                                              CurrentChapterIndex,
                                              CurrentCountRewardIndex,
                                              CurrentCountRewardIndex_FB,
                                              CurrentCountRewardIndex_YWD,
                                              AfterBossRewardCfgIsLoad,
                                              KeysListCount,
                                              CurrentSkinIndex,
                                              CurrentWeaponSkinIndex,
                                              CurrentWeaponSkinIndex_OtherHand,
                                              CurrentWeaponEffectIndex,
                                              CurrentWeaponEffectIndex_OtherHand};

// [SECTION] Built keys

/// "KestModeIsUnLock_" + the mode's name.
std::string ModeIsUnLock(GameMode mode);
/// "keysList_" + i.
std::string KeysListEntry(int i);
/// prefix + key (or key + suffix for GoldOf).
std::string Prefixed(std::string_view prefix, std::string_view key);
std::string GoldOf(std::string_view key);

} // namespace kest::keys
