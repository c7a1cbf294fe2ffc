/*
 * Changes the stored weapon, skin and gold tables when the player receives, buys or wins
 * something, and sends play statistics. The grants share Unlock and run inside StoreBatch, so an
 * unlock, the new selection, the price and the queue change together. A chest prize takes two
 * steps: FindPrize turns a key into a kind and a row index, and WinPrize applies that result. The
 * grants leave the hero in play alone; RefreshLiveHero is a separate call.
 */
#include "ui/screens/reward_grants.h"

#include "analytics/statistics_manager.h"
#include "data/game_tables.h"
#include "data/stored.h"
#include "hero/kest_player.h"
#include "interfaces/i_game_main.h"

namespace kest
{

// `index` must already be inside the table, since the row is read unchecked: GrantWeapon and
// BuyWeapon test it first, WinPrize relies on what FindPrize returned.
static void Unlock(WeaponCfg& w, int index)
{
    WeaponCfg::SkinStruct& row = w.SkinStructs[size_t(index)];
    row.SetIsUnLock(true);
    if (IsOtherHandWeapon(row.type))
        w.SetCurrentWeaponSkinIndex_OtherHand(index);
    else
        w.SetCurrentWeaponSkinIndex(index);
}

bool GrantWeapon(GameTables& t, int index)
{
    if (index < 0 || size_t(index) >= t.weaponCfg.SkinStructs.size()) return false;
    StoreBatch([&] { Unlock(t.weaponCfg, index); });
    return true;
}

bool BuyWeapon(GameTables& t, int index, int price)
{
    if (index < 0 || size_t(index) >= t.weaponCfg.SkinStructs.size()) return false;
    // Gold equal to the price is enough: 100 gold at price 100 leaves 0 and passes, 99 leaves -1
    // and fails before anything is stored.
    if (t.userCfg.Gold() - price < 0) return false;
    StoreBatch(
        [&]
        {
            Unlock(t.weaponCfg, index);
            t.userCfg.AddGold(-price);
        });
    return true;
}

FeaturedPrize FindPrize(const GameTables& t, const std::string& key)
{
    FeaturedPrize p;
    if (key.starts_with("Skin"))
    {
        for (size_t i = 0; i < t.skinCfg.SkinStructs.size(); ++i)
            if (t.skinCfg.SkinStructs[i].key == key)
                return {FeaturedPrize::Kind::Skin, int(i), t.skinCfg.SkinStructs[i].UIImg};
    }
    else if (key.starts_with("Weapon"))
    {
        for (size_t i = 0; i < t.weaponCfg.SkinStructs.size(); ++i)
            if (t.weaponCfg.SkinStructs[i].key == key)
                return {FeaturedPrize::Kind::Weapon, int(i), t.weaponCfg.SkinStructs[i].UIImg};
    }
    // Reached for an unknown prefix or a key that no row carries: the kind stays Gold and the
    // index -1, which WinPrize does not use to address a table.
    return p;
}

void WinPrize(GameTables& t, const FeaturedPrize& prize)
{
    StoreBatch(
        [&]
        {
            if (prize.kind == FeaturedPrize::Kind::Skin)
            {
                t.skinCfg.SkinStructs[size_t(prize.index)].SetIsUnLock(true);
                t.skinCfg.SetCurrentSkinIndex(prize.index);
            }
            else if (prize.kind == FeaturedPrize::Kind::Weapon)
                Unlock(t.weaponCfg, prize.index);
            // Runs for a Gold prize too, so the queue moves on even when no row was unlocked.
            t.afterBossRewardCfg.ListRemoveFirst();
        });
}

void RefreshLiveHero(IGameMain& gm)
{
    IGameLogic* logic = gm.GameLogic.Get();
    ke::GameObject* hero = logic ? logic->HeroObject() : nullptr;
    if (KestPlayer* p = hero ? hero->GetComponent<KestPlayer>() : nullptr) p->RefreshSkin();
}

static std::map<std::string, std::string> PlayParams(IGameMain& gm)
{
    std::map<std::string, std::string> p = ModeLevelParams(gm.tables, gm.gameMode);
    // The rooms follow the over screen's continue: the level they report is the one after the won
    // one, which the win already made current (the level in play is still the won one).
    const GameStatus s = gm.gameStatus();
    if (gm.gameMode == GameMode::Main && (s == GameStatus::Reward || s == GameStatus::RewardWeapon))
        p["Level"] = std::to_string(gm.tables.taskCfg.CurrentTaskIndex() + 1);
    return p;
}

std::string PlayMode(IGameMain& gm)
{
    return PlayParams(gm).at("Mode");
}

std::string PlayLevel(IGameMain& gm)
{
    return PlayParams(gm).at("Level");
}

void SendPlayEvent(IGameMain& gm, const std::string& name, const std::map<std::string, std::string>& extra,
                   const std::string& text, bool textFirst)
{
    if (!gm.StatisticsManager) return;
    std::map<std::string, std::string> params = PlayParams(gm);
    // Overwrites on equal keys, so an `extra` entry named Mode or Level replaces the value from
    // PlayParams.
    for (auto& [k, v] : extra) params[k] = v;
    if (textFirst) gm.StatisticsManager->SendEvent(text);
    gm.StatisticsManager->SendEvent(name, params);
    if (!textFirst) gm.StatisticsManager->SendEvent(text);
}

} // namespace kest
