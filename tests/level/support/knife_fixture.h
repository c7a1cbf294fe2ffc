// KnifeTest: the level fixture for the knife mode — start a knife level as the level list does, reach
// its pieces, wait until she can aim, and throw through the real knife screen.
#pragma once

#include "level_fixture.h"

namespace kest
{
class GameLogic_YWD;
class KestTaskMgr_YWD;
class KestPlayer_YWD;
class KestPlayerYWD_YWD;
class UIMouseCtrl_YWD;
class UIHall_YWD;
class KestEnemy_YWD;
class KestEnemyGuard_YWD;
} // namespace kest

namespace klt
{

/// 1-based rows of the knife fixture table (support/knife_assets).
enum KnifeRow
{
    kOne = 1,     ///< one enemy on the floor to her right; one knife
    kChain = 2,   ///< two enemies side by side whose fields overlap; one knife
    kGuarded = 3, ///< an enemy on a ledge out of a floor throw's way and a guard; one knife
    kSlope = 4,   ///< a steep notch before a far enemy, a guard; one knife
    kBare = 5,    ///< one enemy and no guard; one knife
};

class KnifeTest : public LevelTest
{
protected:
    explicit KnifeTest(std::filesystem::path overlay = KEST_KNIFE_TEST_ASSETS,
                       kt::HarnessOptions options = {})
        : LevelTest(std::move(overlay), options)
    {
    }

    /// Starts knife level `number` (1-based) as the level list does; asserts it loaded.
    void StartKnife(int number);
    /// Starts it and runs until the knife screen takes a drag.
    void StartKnifeAndAim(int number);
    /// Waits for the weapon offer that a level of an offer row opens over the knife screen (row 3 of
    /// the fixture table, as of the shipped one), declines it with its "No" button and runs until the
    /// knife screen takes a drag again.
    void DeclineOffer();

    kest::GameLogic_YWD* logicYWD();
    kest::KestTaskMgr_YWD* mgrYWD();
    kest::KestPlayer_YWD* heroYWD();
    kest::UIMouseCtrl_YWD* knifeScreen();
    kest::UIHall_YWD* hudYWD();
    /// Her knife (in the hand or in flight), or null.
    kest::KestPlayerYWD_YWD* knife();
    kest::KestEnemy_YWD* enemy(int i);
    kest::KestEnemyGuard_YWD* guard(int i);
    kest::TaskCfg_YWD& tableYWD() { return gm().tables.taskCfg_YWD; }

    /// The knife screen is open in Play_YWD with its drag area on.
    bool CanThrow();
    /// A drag on the knife screen from the screen's middle by (dx, dy) logical pixels, released: the
    /// knife flies against the pull.
    void Pull(float dx, float dy, double seconds = 0.25) { DragBy(dx, dy, seconds); }
    /// Runs until the next aim, or `seconds` of frames.
    bool AwaitAim(double seconds = 8)
    {
        return RunUntil([this] { return CanThrow(); }, seconds);
    }
    bool Reached(kest::GameStatus s) const
    {
        return std::find(states.begin(), states.end(), s) != states.end();
    }
};

} // namespace klt
