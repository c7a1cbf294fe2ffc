// GameTables: the user record and every designer table, loaded from their JSON assets, with the two
// start-up steps the controller runs on them (restoring the after-boss queue, unlocking the items every
// player owns).
#pragma once

#include <string>
#include <string_view>

#include "data/after_boss_reward_cfg.h"
#include "data/chapter_cfg.h"
#include "data/count_reward_cfg.h"
#include "data/guid_cfg.h"
#include "data/skin_cfg.h"
#include "data/task_cfg.h"
#include "data/user_cfg.h"
#include "data/weapon_cfg.h"
#include "data/weapon_effect_cfg.h"
#include "engine/assets/fields.h"

namespace ke
{
class AssetLoader;
}

namespace kest
{

/// Resource paths of the shipped tables.
namespace cfg_paths
{
inline constexpr std::string_view UserCfg = "Assets/KestGame/Resources/Game/Cfg/UserCfg.json";
inline constexpr std::string_view TaskCfg = "Assets/KestGame/Resources/Game/Cfg/TaskCfg.json";
inline constexpr std::string_view TaskCfg_FB = "Assets/KestGame/Resources/Game/Cfg/TaskCfg_FB.json";
inline constexpr std::string_view TaskCfg_YWD = "Assets/KestGame/Resources/Game/Cfg/TaskCfg_YWD.json";
inline constexpr std::string_view ChapterCfg = "Assets/KestGame/Resources/Game/Cfg/ChapterCfg.json";
inline constexpr std::string_view CountRewardCfg = "Assets/KestGame/Resources/Game/Cfg/CountRewardCfg.json";
inline constexpr std::string_view GuidCfg = "Assets/KestGame/Resources/Game/Cfg/GuidCfg.json";
inline constexpr std::string_view WeaponCfg = "Assets/KestGame/Resources/Game/Cfg/WeaponCfg.json";
inline constexpr std::string_view WeaponEffectCfg = "Assets/KestGame/Resources/Game/Cfg/WeaponEffectCfg.json";
inline constexpr std::string_view SkinCfg = "Assets/KestGame/Resources/Game/Cfg/SkinCfg.json";
} // namespace cfg_paths

/// The items every player owns, unlocked at each start.
inline constexpr int kDefaultSkin = 0;
inline constexpr int kDefaultWeapons[] = {0, 40};
inline constexpr int kDefaultEffects[] = {0, 9};

/// Where each table's asset is: the scene names them (the defaults are the shipped tables).
struct TablePaths
{
    std::string userCfg{cfg_paths::UserCfg};
    std::string taskCfg{cfg_paths::TaskCfg};
    std::string taskCfg_FB{cfg_paths::TaskCfg_FB};
    std::string taskCfg_YWD{cfg_paths::TaskCfg_YWD};
    std::string chapterCfg{cfg_paths::ChapterCfg};
    std::string countRewardCfg{cfg_paths::CountRewardCfg};
    std::string guidCfg{cfg_paths::GuidCfg};
    std::string weaponCfg{cfg_paths::WeaponCfg};
    std::string weaponEffectCfg{cfg_paths::WeaponEffectCfg};
    std::string skinCfg{cfg_paths::SkinCfg};

    static void Fields(ke::StructFields<TablePaths>& f);
};

struct GameTables
{
    UserCfg userCfg;
    TaskCfg taskCfg;
    TaskCfg_FB taskCfg_FB;
    TaskCfg_YWD taskCfg_YWD;
    ChapterCfg chapterCfg;
    CountRewardCfg countRewardCfg;
    AfterBossRewardCfg afterBossRewardCfg; ///< has no asset: its queue lives in the store
    GuidCfg guidCfg;
    WeaponCfg weaponCfg;
    WeaponEffectCfg weaponEffectCfg;
    SkinCfg skinCfg;

    /// Loads every table from its asset. False with `error` naming the file and JSON path of the first
    /// fault; the tables loaded before it keep their rows.
    bool Load(ke::AssetLoader& loader, std::string& error);
    /// As Load, from the assets at `paths`.
    bool Load(ke::AssetLoader& loader, const TablePaths& paths, std::string& error);

    /// The after-boss queue at start: reloaded, or first stored from the user record.
    void RestoreAfterBossRewards();
    /// Makes sure skin 0, weapons 0 and 40 and effects 0 and 9 are owned. A row a table lacks is
    /// skipped with a logged error.
    void UnlockDefaultItems();
};

} // namespace kest
