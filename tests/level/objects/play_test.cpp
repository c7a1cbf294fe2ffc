// Each object's fixture level played through the real drag screen: the enemy is out of her reach, so only
// the object wins it (the bumper and the platform take her to the enemy); a wrong drag loses it.
#include "engine/physics/rigidbody2d.h"
#include "level/up_down_item.h"
#include "objects_fixture.h"
#include "tasks/kest_task_mgr.h"

namespace klo
{

using kest::GameStatus;

struct Shot
{
    const char* name;
    Level level;
    ke::Vec2 win, lose;          ///< drags (logical pixels) that win and that lose
    bool strike;                 ///< the win is her strike (else a hazard kill)
    bool (*ready)(ObjectsTest&); ///< the moment to drag; null: at once
};

class PlayTest : public ObjectsTest, public ::testing::WithParamInterface<Shot>
{
public:
    /// The elevator is at its bottom and coming down: she lands on it.
    static bool ElevatorArriving(ObjectsTest& t)
    {
        auto* lift = static_cast<PlayTest&>(t).Get<kest::UpDownItem>("UpDown");
        return lift && lift->target == lift->orgin && lift->position.y < lift->orgin.y + 0.6f;
    }

protected:
    void Aim(bool winning)
    {
        const Shot& s = GetParam();
        Play(s.level);
        if (s.ready)
        {
            ASSERT_TRUE(RunUntil([this, &s] { return s.ready(*this); }, 12)) << "never ready to drag";
        }
        const ke::Vec2 d = winning ? s.win : s.lose;
        DragBy(d.x, d.y);
    }
};

TEST_P(PlayTest, TheRightDragWinsThroughTheObject)
{
    const Shot& s = GetParam();
    Aim(true);
    ASSERT_TRUE(RunUntil([this] { return !levelOvers.empty(); }, 8)) << "the level was not won";
    EXPECT_EQ(levelOvers, std::vector<bool>{s.strike});
    for (kest::KestEnemy* e : mgr()->GetComponentsInChildren<kest::KestEnemy>(true))
    {
        EXPECT_EQ(e->status, kest::EnemyStatus::Dead) << e->gameObject()->name();
        // A hazard's kill throws the ragdoll; her strike shatters the corpse instead.
        ke::GameObject* doll = e->dollPar.Get();
        EXPECT_EQ(doll && doll->activeInHierarchy(), !s.strike) << e->gameObject()->name();
    }
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::OverLoading); }, 10));
    EXPECT_EQ(table().curStarCount, 1);
}

TEST_P(PlayTest, AWrongDragLoses)
{
    Aim(false);
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::OverLoading); }, 14)) << "the level did not end";
    EXPECT_TRUE(levelOvers.empty());
    EXPECT_EQ(table().curStarCount, 0);
    for (kest::KestEnemy* e : mgr()->GetComponentsInChildren<kest::KestEnemy>(true))
        EXPECT_NE(e->status, kest::EnemyStatus::Dead) << e->gameObject()->name();
}

INSTANTIATE_TEST_SUITE_P(
    Objects, PlayTest,
    ::testing::Values(Shot{"Tnt", Tnt, {-150, -150}, {150, -120}, false, nullptr},
                      Shot{"Bow", Bow, {-150, -240}, {150, -120}, false, nullptr},
                      Shot{"GravityBox", Box, {-240, -60}, {150, -120}, false, nullptr},
                      Shot{"Rope", Rope, {-120, -210}, {150, -120}, false, nullptr},
                      Shot{"SpikeSwitch", Spikes, {-150, -120}, {150, -120}, false, nullptr},
                      Shot{"Bumper", Bumper, {-150, -270}, {-150, -60}, true, nullptr},
                      Shot{"Platform", Platform, {-240, 0}, {150, -120}, true, &PlayTest::ElevatorArriving},
                      Shot{"RemovalSwitch", Removal, {-15, -255}, {150, -120}, false, nullptr},
                      Shot{"Chain", Chain, {-30, -240}, {150, -120}, false, nullptr}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace klo
