// DartTest: the level fixture for the dart mode — start a dart level as the level list does, reach its
// pieces, wait until she can aim, and throw through the real dart screen.
#pragma once

#include "level_fixture.h"

namespace kest
{
class GameLogic_FB;
class KestTaskMgr_FB;
class KestPlayer_FB;
class KestPlayerFB_FB;
class UIMouseCtrl_FB;
class UIHall_FB;
} // namespace kest

namespace klt
{

/// 1-based rows of the dart fixture table (support/dart_assets).
enum DartRow
{
    kStraight1 = 1, ///< one enemy straight across from her (0 degrees), one dart
    kBounce = 2,    ///< a pillar hides the enemy; off the ceiling at about 61.5 degrees; two darts
    kNoDart = 3,    ///< the straight level with no dart at all
    kTwo = 4,       ///< one enemy straight across (0 degrees), one on a shelf (36 degrees); three darts
    kKeyed = 5,     ///< the straight level with a key, three darts
    kJumpIn = 6,    ///< the straight level entered and left by a jump, two darts
};

class DartTest : public LevelTest
{
protected:
    explicit DartTest(std::filesystem::path overlay = KEST_DART_TEST_ASSETS, kt::HarnessOptions options = {})
        : LevelTest(std::move(overlay), options)
    {
    }

    /// Starts dart level `number` (1-based) as the level list does; asserts it loaded.
    void StartDart(int number);
    /// Starts it and runs until the dart screen takes a drag.
    void StartDartAndAim(int number);

    kest::GameLogic_FB* logicFB();
    kest::KestTaskMgr_FB* mgrFB();
    kest::KestPlayer_FB* heroFB();
    kest::UIMouseCtrl_FB* dartScreen();
    kest::UIHall_FB* hudFB();
    /// The dart in flight, or null.
    kest::KestPlayerFB_FB* flying();
    kest::TaskCfg_FB& tableFB() { return gm().tables.taskCfg_FB; }

    /// The dart screen is open in Play_FB with its drag area on.
    bool CanThrow();
    /// A drag on the dart screen that throws at `degrees` (counter-clockwise from +x): the finger
    /// goes down at the screen's middle and moves `length` pixels the other way.
    void ThrowAt(float degrees, float length = 200, double seconds = 0.25);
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
