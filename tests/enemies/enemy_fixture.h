// A headless game started from the shipped scene over a scratch copy of the shipped assets, overlaid by
// tests/enemies/assets: a level table of three small levels (one patrolling enemy; two enemies on a
// key row; an elite that throws at a fixed point), each with ground and a hero, then the first shipped
// level.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "enemies/kest_enemy.h"
#include "game/game_main.h"
#include "hero/kest_player.h"
#include "level/game_logic.h"
#include "support/harness.h"
#include "tasks/kest_task_mgr.h"

namespace ket
{

/// Rows of the overlay's level table.
enum Level
{
    kOne = 0,      ///< one ordinary enemy patrolling towards (-3, -1.5)
    kKey = 1,      ///< two ordinary enemies; the row has a key
    kElite = 2,    ///< an elite throwing at (4, -0.5) from 0.5 s, every 2 s
    kShipped1 = 3, ///< the first shipped level
};

class EnemyTest : public ::testing::Test
{
protected:
    EnemyTest();
    ~EnemyTest() override;

    /// Loads level `index` through the game's Loading state; false when no level logic came up.
    bool LoadLevel(int index);
    kest::GameMain& gm() { return *kest::GameMain::Ins(); }
    kest::GameLogic* logic() { return kest::GameLogic::Current(); }
    kest::KestTaskMgr* taskMgr() { return logic() ? logic()->KestTaskMgr.Get() : nullptr; }
    kest::KestPlayer* hero() { return taskMgr() ? taskMgr()->player.Get() : nullptr; }
    /// The i-th living enemy of the level.
    kest::KestEnemy* enemy(size_t i = 0);
    /// Equips weapon effect `index` (0..11).
    void Equip(int index) { gm().tables.weaponEffectCfg.SetCurrentWeaponEffectIndex(index); }
    /// Runs whole frames for `seconds` of game time (at time scale 1).
    void Run(double seconds) { h.RunSeconds(seconds); }
    /// How many log lines contain `text`.
    size_t Logged(const std::string& text) const { return h_log().Count(text); }

    std::filesystem::path root;
    kt::Harness h;

private:
    const kt::LogCapture& h_log() const { return const_cast<kt::Harness&>(h).log(); }
};

/// Objects named `name` under `parent`, active or not.
int CountChildrenNamed(ke::Transform* parent, const std::string& name);

} // namespace ket
