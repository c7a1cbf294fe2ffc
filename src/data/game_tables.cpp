#include "data/game_tables.h"

#include "engine/assets/asset_loader.h"
#include "engine/assets/fields.h"

namespace kest
{

bool GameTables::Load(ke::AssetLoader& loader, std::string& error)
{
    return ke::LoadJsonAsset(loader, cfg_paths::UserCfg, userCfg, error) &&
           ke::LoadJsonAsset(loader, cfg_paths::TaskCfg, taskCfg, error) &&
           ke::LoadJsonAsset(loader, cfg_paths::TaskCfg_FB, taskCfg_FB, error) &&
           ke::LoadJsonAsset(loader, cfg_paths::TaskCfg_YWD, taskCfg_YWD, error) &&
           ke::LoadJsonAsset(loader, cfg_paths::ChapterCfg, chapterCfg, error) &&
           ke::LoadJsonAsset(loader, cfg_paths::CountRewardCfg, countRewardCfg, error) &&
           ke::LoadJsonAsset(loader, cfg_paths::GuidCfg, guidCfg, error) &&
           ke::LoadJsonAsset(loader, cfg_paths::WeaponCfg, weaponCfg, error) &&
           ke::LoadJsonAsset(loader, cfg_paths::WeaponEffectCfg, weaponEffectCfg, error) &&
           ke::LoadJsonAsset(loader, cfg_paths::SkinCfg, skinCfg, error);
}

void GameTables::RestoreAfterBossRewards()
{
    afterBossRewardCfg.RestoreAtStart(userCfg.AfterBossRewardStr);
}

template <class Row>
static void Own(std::vector<Row>& rows, int index, const char* table)
{
    if (index < 0 || size_t(index) >= rows.size())
    {
        ke::LogError(
            ke::Str(table, " has no row ", index, " (", rows.size(), " rows): default item not unlocked"));
        return;
    }
    if (!rows[size_t(index)].isUnLock()) rows[size_t(index)].SetIsUnLock(true);
}

void GameTables::UnlockDefaultItems()
{
    Own(skinCfg.SkinStructs, kDefaultSkin, "SkinCfg");
    for (int i : kDefaultWeapons) Own(weaponCfg.SkinStructs, i, "WeaponCfg");
    for (int i : kDefaultEffects) Own(weaponEffectCfg.SkinStructs, i, "WeaponEffectCfg");
}

} // namespace kest
