// The dart screen through the real pointer: the aim line's angle from straight up and the hero's facing
// on each side of the anchor, a pull straight down throwing straight up, a tap that throws nothing, and
// drags outside play.
#include <gtest/gtest.h>

#include <cmath>

#include "dart_fixture.h"
#include "engine/physics/rigidbody2d.h"
#include "hero/kest_player_fb.h"
#include "hero/kest_player_fb_fb.h"
#include "input/ui_mouse_ctrl_fb.h"

using namespace kest;

namespace klt
{

namespace
{

constexpr ke::Vec2 kPress{540, 900};

/// The line's turn about the view axis, in degrees (−180 … 180).
float LineTurn(const ke::Transform* line)
{
    const ke::Vec3 up = line->TransformDirection({0, 1, 0});
    return -std::atan2(up.x, up.y) * 57.2957795f;
}

} // namespace

class DartAim : public DartTest
{
protected:
    /// Presses at kPress, crosses the drag threshold, then holds the finger at kPress + `offset`.
    void HoldAt(ke::Vec2 offset)
    {
        ui.Press(kPress);
        h.RunFrames(1);
        ui.Move(kPress + ke::Vec2{0, -12}); // the drag begins here: the anchor
        h.RunFrames(1);
        ui.Move(kPress + ke::Vec2{0, -12} + offset);
        h.RunFrames(2);
    }
};

TEST(DartAimAngle, IsMeasuredFromStraightUp)
{
    struct Case
    {
        ke::Vec2 pull;
        float degrees;
    };
    for (Case c : {Case{{0, 1}, 0}, Case{{0, -3}, 180}, Case{{1, 0}, 90}, Case{{-2, 0}, 90}, Case{{1, 1}, 45},
                   Case{{-1, -1}, 135}, Case{{0, 0}, 0}})
        EXPECT_NEAR(AimAngleFromUp(c.pull), c.degrees, 1e-3) << c.pull.x << ", " << c.pull.y;
}

TEST_F(DartAim, TheLineFollowsThePullAndSheFacesWhereTheDartWillFly)
{
    Boot();
    StartDartAndAim(kStraight1);
    struct Case
    {
        ke::Vec2 finger; ///< from the anchor
        float facing;    ///< her scale x
        float turn;      ///< the line's turn, counter-clockwise
    };
    // Right of the anchor the pull points left: she faces left (+1), the line turns +angle.
    const Case cases[] = {
        {{150, -150}, 1, 45}, {{-150, -150}, -1, -45}, {{200, 0}, 1, 90}, {{-100, 100}, -1, -135}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.finger.x << ", " << c.finger.y);
        HoldAt(c.finger);
        ke::Transform* line = dartScreen()->joyFBLine.Get();
        ASSERT_NE(line, nullptr);
        EXPECT_FLOAT_EQ(heroFB()->transform()->localScale().x, c.facing);
        EXPECT_NEAR(LineTurn(line), c.turn, 0.5);
        const ke::Vec3 at = heroFB()->transform()->position();
        EXPECT_NEAR(line->position().x, at.x, 1e-4);
        EXPECT_NEAR(line->position().z, at.z - 1.9f, 1e-4);
        // Back where it started: the pull shrinks under the threshold and the release throws nothing.
        ui.Move(kPress + ke::Vec2{0, -12});
        h.RunFrames(1);
        ui.Release(kPress + ke::Vec2{0, -12});
        h.RunFrames(1);
        ASSERT_TRUE(CanThrow()) << "a release at the anchor keeps the screen";
    }
}

TEST_F(DartAim, APullStraightDownGivesAngleZeroAndTheDartFliesStraightUp)
{
    Boot();
    StartDartAndAim(kStraight1);
    HoldAt({0, -200});
    EXPECT_NEAR(LineTurn(dartScreen()->joyFBLine.Get()), 0, 0.5);
    ui.Release(kPress + ke::Vec2{0, -212});
    h.RunFrames(1);
    EXPECT_EQ(dartScreen(), nullptr) << "the release closes the screen";
    ASSERT_TRUE(RunUntil([this] { return flying() != nullptr; }, 1));
    const ke::Vec2 v = flying()->rig->velocity();
    EXPECT_NEAR(v.x, 0, 1e-3);
    EXPECT_NEAR(v.y, 15, 1e-3);
}

TEST_F(DartAim, ATapThrowsNothingAndTheScreenStaysOpen)
{
    Boot();
    StartDartAndAim(kStraight1);
    // Down, then a move past the threshold and the release in one frame: the drag begins and ends there.
    ui.Press(kPress);
    h.RunFrames(1);
    ui.Move(kPress + ke::Vec2{40, 0});
    ui.Release(kPress + ke::Vec2{40, 0});
    h.RunFrames(1);
    ASSERT_TRUE(CanThrow()) << "the screen closed on a tap";
    EXPECT_FALSE(dartScreen()->lineFollow);
    h.RunFrames(30);
    EXPECT_EQ(flying(), nullptr);
    EXPECT_EQ(heroFB()->FB_Timice, 1);
    // The screen still takes a real throw.
    ThrowAt(0);
    EXPECT_TRUE(RunUntil([this] { return flying() != nullptr; }, 1));
}

TEST_F(DartAim, DragsOutsidePlayAreIgnored)
{
    Boot();
    StartDartAndAim(kStraight1);
    // A state with no entry action: the screen stays as it is, only the state is not play.
    gm().SwitchToGameStatus(GameStatus::Guid);
    ThrowAt(0);
    h.RunFrames(30);
    EXPECT_EQ(flying(), nullptr);
    EXPECT_EQ(heroFB()->FB_Timice, 1);
    ASSERT_TRUE(CanThrow() || gm().gameStatus() == GameStatus::Guid);
    gm().SwitchToGameStatus(GameStatus::Play_FB);
    ThrowAt(0);
    EXPECT_TRUE(RunUntil([this] { return flying() != nullptr; }, 1)) << "back in play, the drag throws";
}

} // namespace klt
