// The knife screen through the real pointer: the power of a pull and its cap, the preview dots on the
// main mode's formula and her facing, the release that makes her own body dynamic and throws the knife
// along the dots, a tap and a pull back to where it began, and drags outside play.
#include <gtest/gtest.h>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "hero/kest_player.h"
#include "hero/kest_player_ywd.h"
#include "hero/kest_player_ywd_ywd.h"
#include "input/ui_mouse_ctrl_ywd.h"
#include "knife_fixture.h"

using namespace kest;

namespace klt
{

namespace
{

constexpr ke::Vec2 kKnifePress{540, 900};
constexpr ke::Vec2 kKnifeAnchor{540, 888}; // where the drag begins, past the threshold

} // namespace

class KnifeAim : public KnifeTest
{
protected:
    /// Presses at kKnifePress, crosses the drag threshold, then holds the finger at kKnifeAnchor + `offset`.
    void HoldAt(ke::Vec2 offset)
    {
        ui.Press(kKnifePress);
        h.RunFrames(1);
        ui.Move(kKnifeAnchor);
        h.RunFrames(1);
        ui.Move(kKnifeAnchor + offset);
        h.RunFrames(2);
    }
    bool Thrown() { return knife() && knife()->thrown(); }
};

TEST_F(KnifeAim, APullOfAHundredPixelsGivesMouseOffsetCappedAtDistanceMax)
{
    Boot();
    const UserCfg& cfg = gm().tables.userCfg;
    struct Case
    {
        ke::Vec2 offset;
        float power;
    } cases[] = {
        {{-100, 0}, cfg.MouseOffset}, {{0, -50}, cfg.MouseOffset / 2}, {{-600, -600}, cfg.DistanceMax}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y);
        StartKnifeAndAim(kOne);
        HoldAt(c.offset);
        EXPECT_NEAR(knifeScreen()->power, c.power, 1e-3);
        ui.Release(kKnifeAnchor + c.offset);
        h.RunFrames(1);
    }
}

TEST_F(KnifeAim, TheDotsFollowTheMainModeFormulaAndSheFacesThePull)
{
    Boot();
    StartKnifeAndAim(kOne);
    KestPlayer_YWD* hero = heroYWD();
    HoldAt({-150, -100});
    UIMouseCtrl_YWD* screen = knifeScreen();
    const ke::Vec3 aim = screen->Aim();
    EXPECT_GT(aim.x, 0);
    EXPECT_GT(aim.y, 0);
    EXPECT_FLOAT_EQ(hero->transform()->localScale().x, -1) << "a pull to the left: she faces right";
    const ke::Vec3 at = hero->transform()->position();
    const ke::Vec2 u = LaunchVelocity(aim, screen->power, hero->throwSpeed);
    const ke::Vec2 g = ke::Physics2D()->gravity();
    for (int i = 1; i < int(hero->linePoints.size()); ++i)
    {
        const float t = ke::Time::fixedDeltaTime * float(i) * gm().tables.userCfg.segmentDistance;
        const ke::Vec2 p = LaunchArcPoint(at.xy(), u, g, t);
        const ke::Vec3 dot = hero->linePoints[size_t(i)]->transform()->position();
        EXPECT_NEAR(dot.x, p.x, 1e-4) << "dot " << i;
        EXPECT_NEAR(dot.y, p.y, 1e-4) << "dot " << i;
    }
}

TEST_F(KnifeAim, TheReleaseMakesHerOwnBodyDynamicAndThrowsTheKnifeAlongTheDots)
{
    Boot();
    StartKnifeAndAim(kOne);
    KestPlayer_YWD* hero = heroYWD();
    ASSERT_EQ(hero->m_Rigidbody2D->bodyType(), ke::RigidbodyType2D::Kinematic);
    HoldAt({-120, -120});
    const ke::Vec2 launch = LaunchVelocity(knifeScreen()->Aim(), knifeScreen()->power, hero->throwSpeed);
    ui.Release(kKnifeAnchor + ke::Vec2{-120, -120});
    h.RunFrames(1);
    EXPECT_EQ(knifeScreen(), nullptr) << "the release closes the screen";
    EXPECT_EQ(hero->m_Rigidbody2D->bodyType(), ke::RigidbodyType2D::Dynamic);
    for (const auto& dot : hero->linePoints) EXPECT_EQ(dot->transform()->position(), kParkedDot);
    ASSERT_TRUE(RunUntil([this] { return Thrown(); }, 1));
    // It leaves from above her with the velocity the dots were drawn for.
    const ke::Vec2 v = knife()->rig->velocity();
    EXPECT_NEAR(v.x, launch.x, 0.05);
    EXPECT_NEAR(v.y, launch.y, 0.4); // a step of gravity at most
    EXPECT_NEAR(knife()->transform()->position().x, hero->transform()->position().x, 0.3);
}

TEST_F(KnifeAim, ATapThrowsNothingAndAPullBackToTheAnchorThrowsWithZeroPower)
{
    Boot();
    StartKnifeAndAim(kOne);
    // Down and up without a drag: the screen has nothing to throw.
    ui.Press(kKnifePress);
    h.RunFrames(1);
    ui.Release(kKnifePress);
    h.RunFrames(30);
    EXPECT_TRUE(CanThrow());
    EXPECT_FALSE(Thrown());
    // A drag that ends where it began throws, with no power: the knife drops beside her.
    HoldAt({-100, -100});
    ui.Move(kKnifeAnchor);
    h.RunFrames(1);
    EXPECT_FLOAT_EQ(knifeScreen()->power, 0);
    ui.Release(kKnifeAnchor);
    h.RunFrames(1);
    EXPECT_EQ(knifeScreen(), nullptr);
    ASSERT_TRUE(RunUntil([this] { return Thrown(); }, 1));
    EXPECT_NEAR(knife()->rig->velocity().x, 0, 1e-4);
    EXPECT_EQ(heroYWD()->YWD_Timice, 0);
}

TEST_F(KnifeAim, DragsOutsidePlayAreIgnored)
{
    Boot();
    StartKnifeAndAim(kOne);
    // A state with no entry action: the screen stays as it is, only the state is not play.
    gm().SwitchToGameStatus(GameStatus::Guid);
    Pull(-100, -100);
    h.RunFrames(40);
    EXPECT_FALSE(Thrown());
    EXPECT_EQ(heroYWD()->YWD_Timice, 1);
    EXPECT_NE(knifeScreen(), nullptr);
    gm().SwitchToGameStatus(GameStatus::Play_YWD);
    Pull(-100, -100);
    EXPECT_TRUE(RunUntil([this] { return Thrown(); }, 1)) << "back in play, the drag throws";
}

} // namespace klt
