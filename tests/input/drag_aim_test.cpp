// Drag aiming through the real drag screen: power from the pull, the slingshot direction and facing,
// the preview dots, the release (launch, level timer, screen closed) and what is ignored.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "framework/event_const.h"
#include "framework/event_dispatch.h"
#include "hero_fixture.h"
#include "input/ui_mouse_ctrl.h"
#include "level/game_logic.h"

using namespace kest;

namespace
{

constexpr ke::Vec2 kPress{540, 900};
/// Where the drag begins: past the 10 px threshold from the press, straight down.
constexpr ke::Vec2 kBegin{540, 880};

class DragAim : public kht::HeroTest
{
protected:
    UIMouseCtrl* screen()
    {
        return dynamic_cast<UIMouseCtrl*>(gm().UIMgr->GetUIByPath(hero_paths::UIMouseCtrl));
    }
    /// Presses and crosses the drag threshold at kBegin, the drag's start point.
    void Begin()
    {
        ui.Press(kPress);
        h.RunFrames(1);
        ui.Move(kBegin);
        h.RunFrames(1);
    }
    /// Moves the held pointer to `pull` from the drag's start point (one drag event).
    void PullTo(ke::Vec2 pull)
    {
        ui.Move(kBegin + pull);
        h.RunFrames(1);
    }
    /// Begin, then pull by `pull` in a few steps.
    void PullBy(ke::Vec2 pull)
    {
        Begin();
        Pull(kBegin, kBegin + pull, 0.2);
    }
};

TEST_F(DragAim, PowerIsThePullTimesMouseOffsetCappedAtDistanceMax)
{
    Play(kht::kFar);
    const UserCfg& u = gm().tables.userCfg;
    ASSERT_FLOAT_EQ(hero()->DistanceMax(), u.DistanceMax);
    struct Case
    {
        float pixels;
        float power;
    } cases[] = {{100, u.MouseOffset}, {200, 2 * u.MouseOffset}, {600, u.DistanceMax}};
    Begin();
    for (const Case& c : cases)
    {
        PullTo({0, -c.pixels});
        ASSERT_NE(screen(), nullptr);
        EXPECT_NEAR(screen()->offsetMousPos.Length(), c.pixels * 0.01f, 1e-4) << c.pixels << " px";
        EXPECT_NEAR(screen()->power, c.power, 1e-4) << c.pixels << " px";
    }
}

TEST_F(DragAim, TheLaunchGoesAgainstThePullAndSheFacesIt)
{
    Play(kht::kFar);
    struct Case
    {
        ke::Vec2 pull;
        ke::Vec3 aim;
        float scaleX;
    } cases[] = {
        {{80, -80}, {-0.70710677f, 0.70710677f, 0}, 1},  // down-right: up-left, faces left
        {{-80, -80}, {0.70710677f, 0.70710677f, 0}, -1}, // down-left: up-right, faces right
        {{0, -100}, {0, 1, 0}, 1},                       // straight down: straight up
    };
    Begin();
    for (const Case& c : cases)
    {
        PullTo(c.pull);
        const ke::Vec3 aim = screen()->Aim();
        EXPECT_NEAR(aim.x, c.aim.x, 1e-4);
        EXPECT_NEAR(aim.y, c.aim.y, 1e-4);
        EXPECT_EQ(hero()->transform()->localScale().x, c.scaleX);
    }
}

TEST_F(DragAim, ANegativeDirectLaunchesAlongThePull)
{
    Play(kht::kFar);
    screen()->direct = -3;
    PullBy({50, -100});
    const ke::Vec3 aim = screen()->Aim();
    EXPECT_NEAR(aim.x, 0.4472136f, 1e-4);
    EXPECT_NEAR(aim.y, -0.8944272f, 1e-4);
    EXPECT_EQ(hero()->transform()->localScale().x, -1); // faces the way she will go: right
}

TEST_F(DragAim, PreviewDotsFollowTheBallisticFormula)
{
    Play(kht::kFar);
    KestPlayer* p = hero();
    const UserCfg& u = gm().tables.userCfg;
    ASSERT_EQ(int(p->linePoints.size()), u.segmentCount);
    PullBy({120, -150});
    const float power = screen()->power;
    const ke::Vec3 aim = screen()->Aim();
    const ke::Vec3 s = p->transform()->position();
    const ke::Vec2 g = ke::Physics2D()->gravity();
    const float c = std::clamp(1 - power / u.DistanceMax, 0.0f, 1.0f);
    EXPECT_EQ(p->linePoints[0]->transform()->position(), kParkedDot);
    for (int i = 1; i < u.segmentCount; ++i)
    {
        const float t = 0.02f * float(i) * u.segmentDistance;
        const ke::Vec3 dot = p->linePoints[size_t(i)]->transform()->position();
        EXPECT_NEAR(dot.x, s.x + aim.x * p->throwSpeed * power * t + 0.5f * g.x * t * t, 1e-4) << i;
        EXPECT_NEAR(dot.y, s.y + aim.y * p->throwSpeed * power * t + 0.5f * g.y * t * t, 1e-4) << i;
        EXPECT_FLOAT_EQ(dot.z, -1);
        EXPECT_NEAR(p->linePoints[size_t(i)]->transform()->localScale().x,
                    (float(u.segmentCount) - 0.5f * float(i)) * u.segmentScaleMutiply, 1e-5);
    }
    for (auto& dot : p->linePoints)
    {
        const ke::Color col = dot->GetComponent<ke::SpriteRenderer>()->color;
        EXPECT_FLOAT_EQ(col.r, 1);
        EXPECT_NEAR(col.g, c, 1e-5);
        EXPECT_NEAR(col.b, c, 1e-5);
    }
}

TEST_F(DragAim, FullPowerTurnsTheDotsRedAndNoPowerKeepsThemWhiteOnTheHero)
{
    Play(kht::kFar);
    KestPlayer* p = hero();
    PullBy({0, -900});
    auto colour = [&](size_t i) { return p->linePoints[i]->GetComponent<ke::SpriteRenderer>()->color; };
    EXPECT_FLOAT_EQ(colour(3).g, 0);
    EXPECT_FLOAT_EQ(colour(3).b, 0);
    ui.Move(kBegin); // back to the drag's start: no pull
    h.RunFrames(1);
    EXPECT_FLOAT_EQ(screen()->power, 0);
    EXPECT_FLOAT_EQ(colour(3).g, 1);
    const ke::Vec3 s = p->transform()->position();
    const ke::Vec3 d1 = p->linePoints[1]->transform()->position();
    EXPECT_NEAR(d1.x, s.x, 1e-5); // only gravity moves the dots at zero power
}

TEST_F(DragAim, TheReleaseLaunchesStartsTheTimerAndClosesTheScreen)
{
    Play(kht::kFar);
    int mouseDowns = 0;
    EventDispatchSync::EventDispatch::RegisterReceiver<bool>(EventDispatchSync::EventConst::MouseDown, this,
                                                             [&](const bool&) { ++mouseDowns; });
    GameLogic* l = logic();
    ASSERT_EQ(l->PlayTimice, 1);
    EXPECT_EQ(l->timer, nullptr);
    PullBy({60, -100});
    EXPECT_EQ(mouseDowns, 1);
    const float power = screen()->power;
    const ke::Vec3 aim = screen()->Aim();
    ke::Transform* joy = gm().sceneReflection->GetObject("joyPoint")->transform();
    EXPECT_LT(joy->position().y, 100); // under the finger while dragging
    Release(kBegin + ke::Vec2{60, -100});
    KestPlayer* p = hero();
    EXPECT_EQ(p->State(), PlayerStatus::Throwing);
    EXPECT_EQ(l->PlayTimice, 0);
    ASSERT_NE(l->timer, nullptr);
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(joy->position(), kParkedJoyPoint);
    for (auto& dot : p->linePoints) EXPECT_EQ(dot->transform()->position(), kParkedDot);
    // Launched along the aim at throwSpeed x power (gravity has acted for at most one step since).
    const ke::Vec2 v = p->m_Rigidbody2D->velocity();
    EXPECT_NEAR(v.x, aim.x * p->throwSpeed * power, 1e-3);
    EXPECT_NEAR(v.y, aim.y * p->throwSpeed * power, 0.25);
    EXPECT_FALSE(p->m_Rigidbody2D->isKinematic());
    const float left = table().curCountTime;
    h.RunSeconds(1.05);
    EXPECT_FLOAT_EQ(table().curCountTime, left - 1);
}

TEST_F(DragAim, AReleaseWhereTheDragBeganLaunchesWithZeroVelocity)
{
    Play(kht::kFar);
    PullBy({0, -150});
    ui.Move(kBegin);
    h.RunFrames(1);
    Release(kBegin);
    KestPlayer* p = hero();
    EXPECT_EQ(p->State(), PlayerStatus::Throwing);
    const ke::Vec2 v = p->m_Rigidbody2D->velocity();
    EXPECT_FALSE(std::isnan(v.x) || std::isnan(v.y));
    EXPECT_FLOAT_EQ(v.x, 0);
    EXPECT_FALSE(std::isnan(p->transform()->position().x));
}

TEST_F(DragAim, DragsOutsideThePlayStateAreIgnored)
{
    Play(kht::kFar);
    gm().SwitchToGameStatus(GameStatus::Guid);
    PullBy({0, -200});
    EXPECT_FLOAT_EQ(screen()->power, 0);
    Release(kBegin + ke::Vec2{0, -200});
    EXPECT_EQ(hero()->State(), PlayerStatus::Throw);
    EXPECT_NE(screen(), nullptr);
}

} // namespace
