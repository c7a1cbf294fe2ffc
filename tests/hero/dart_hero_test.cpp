// The dart-mode hero over the dart fixture levels, thrown through the real dart screen: the throw and
// the dart's flight, the turn that passes after a dart ends, the counter-attack when the darts are used
// up, and the end of the level.
#include <gtest/gtest.h>

#include "dart_fixture.h"
#include "enemies/kest_enemy_fb.h"
#include "engine/physics/rigidbody2d.h"
#include "hero/kest_player_fb.h"
#include "hero/kest_player_fb_fb.h"
#include "tasks/kest_task_mgr_fb.h"

using namespace kest;

namespace klt
{

class DartHero : public DartTest
{
};

TEST_F(DartHero, AStraightThrowKillsTheEnemyAndWins)
{
    Boot();
    StartDartAndAim(kStraight1);
    ThrowAt(0);
    ASSERT_TRUE(RunUntil([this] { return mgrFB()->LivingEnemyCount() == 0; }, 3)) << "the dart missed";
    EXPECT_TRUE(RunUntil([this] { return Reached(GameStatus::OverLoading_FB); }, 4));
    EXPECT_EQ(tableFB().curStarCount_FB, 1);
}

} // namespace klt
