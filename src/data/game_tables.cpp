/*
 * Loads the game's tables from JSON and then offers two start-up steps on them. Load has to
 * succeed first: RestoreAfterBossRewards takes its first queue from userCfg, and
 * UnlockDefaultItems indexes the rows of the skin, weapon and effect tables. Both steps can run at
 * every start, since a queue already stored is reloaded and a row already unlocked is left alone.
 */
#include "data/game_tables.h"

#include "engine/assets/asset_loader.h"
#include "engine/assets/fields.h"

namespace kest
{

void TablePaths::Fields(ke::StructFields<TablePaths>& f)
{
    f.Add("userCfg", &TablePaths::userCfg)
        .Add("taskCfg", &TablePaths::taskCfg)
        .Add("taskCfg_FB", &TablePaths::taskCfg_FB)
        .Add("taskCfg_YWD", &TablePaths::taskCfg_YWD)
        .Add("chapterCfg", &TablePaths::chapterCfg)
        .Add("countRewardCfg", &TablePaths::countRewardCfg)
        .Add("guidCfg", &TablePaths::guidCfg)
        .Add("weaponCfg", &TablePaths::weaponCfg)
        .Add("weaponEffectCfg", &TablePaths::weaponEffectCfg)
        .Add("skinCfg", &TablePaths::skinCfg);
}

bool GameTables::Load(ke::AssetLoader& loader, std::string& error)
{
    return Load(loader, TablePaths{}, error);
}

bool GameTables::Load(ke::AssetLoader& loader, const TablePaths& p, std::string& error)
{
    if (!ke::LoadJsonAsset(loader, p.userCfg, userCfg, error)) return false;
    userCfg.CheckBounds(p.userCfg);
    // `source` is not among ChapterCfg's JSON fields, so it is set by hand for the error
    // GetCurrentChapterItem logs.
    chapterCfg.source = std::string(p.chapterCfg);
    // The chain stops at the first failure: if guidCfg fails, weaponCfg, weaponEffectCfg and
    // skinCfg are not attempted.
    return ke::LoadJsonAsset(loader, p.taskCfg, taskCfg, error) &&
           ke::LoadJsonAsset(loader, p.taskCfg_FB, taskCfg_FB, error) &&
           ke::LoadJsonAsset(loader, p.taskCfg_YWD, taskCfg_YWD, error) &&
           ke::LoadJsonAsset(loader, p.chapterCfg, chapterCfg, error) &&
           ke::LoadJsonAsset(loader, p.countRewardCfg, countRewardCfg, error) &&
           ke::LoadJsonAsset(loader, p.guidCfg, guidCfg, error) &&
           ke::LoadJsonAsset(loader, p.weaponCfg, weaponCfg, error) &&
           ke::LoadJsonAsset(loader, p.weaponEffectCfg, weaponEffectCfg, error) &&
           ke::LoadJsonAsset(loader, p.skinCfg, skinCfg, error);
}

void GameTables::RestoreAfterBossRewards()
{
    afterBossRewardCfg.RestoreAtStart(userCfg.AfterBossRewardStr);
}

template <class Row>
static void Own(std::vector<Row>& rows, int index, const char* table)
{
    // A missing row ends only this call, so the other defaults are still handled: with 30 weapon
    // rows, index 40 is logged while row 0 is unlocked.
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
