// The hero in flight through the real game: the strike rule, the slow finishing blow, the level end
// after the landing, leaving the screen, darts, wall hits and stars.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/physics/capsule_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/virtual_camera.h"
#include "engine/tween/tween.h"
#include "framework/audio/audio_const.h"
#include "framework/audio/audio_mgr.h"
#include "framework/event_const.h"
#include "framework/event_dispatch.h"
#include "hero/kest_skin.h"
#include "hero_fixture.h"
#include "tasks/kest_task_mgr.h"

using namespace kest;

namespace
{

constexpr ke::Vec2 kPress{540, 900};

class Flight : public kht::HeroTest
{
protected:
    /// Drags from the screen's middle by `pull` pixels and releases: the launch.
    void Launch(ke::Vec2 pull) { ui.Drag(kPress, kPress + pull, 0.25); }
    /// Runs single frames until `done` or `seconds` of frames; the frames it took, or -1.
    int FramesUntil(const std::function<bool()>& done, double seconds)
    {
        for (int i = 0; i < int(seconds * 60); ++i)
        {
            if (done()) return i;
            h.RunFrames(1);
        }
        return done() ? int(seconds * 60) : -1;
    }
    /// The game passed through `s` since the level started.
    bool Reached(GameStatus s) { return std::find(states.begin(), states.end(), s) != states.end(); }
};

TEST_F(Flight, OneStrikePerStepInListOrder)
{
    Play(kht::kTwo);
    KestEnemy* first = enemy(0);
    KestEnemy* second = enemy(1);
    ASSERT_TRUE(first && second);
    Launch({0, -20}); // a hop: both enemies are in reach at once
    ASSERT_GE(FramesUntil([&] { return first->status != EnemyStatus::None; }, 1), 0);
    EXPECT_EQ(second->status, EnemyStatus::None);
    EXPECT_EQ(hero()->State(), PlayerStatus::Attack);
    EXPECT_FALSE(hero()->diedThisAttempt());
}

TEST_F(Flight, AnEnemyThatIsNotIdleIsNeverATarget)
{
    Play(kht::kTwo);
    KestEnemy* first = enemy(0);
    KestEnemy* second = enemy(1);
    first->status = EnemyStatus::Attacked;
    Launch({0, -20});
    ASSERT_GE(FramesUntil([&] { return second->status != EnemyStatus::None; }, 1), 0);
    EXPECT_EQ(first->status, EnemyStatus::Attacked);
    h.RunSeconds(1);
    EXPECT_EQ(first->status, EnemyStatus::Attacked);
}

TEST_F(Flight, TheFinishingBlowRunsSlowThenTheLevelEndsAfterTheLanding)
{
    Play(kht::kLast);
    std::vector<bool> levelOver;
    EventDispatchSync::EventDispatch::RegisterReceiver<bool>(
        EventDispatchSync::EventConst::LevelOver, this, [&](const bool& mine) { levelOver.push_back(mine); });
    KestPlayer* p = hero();
    KestEnemy* last = enemy(0);
    Launch({0, -20});
    ASSERT_GE(FramesUntil([&] { return last->status != EnemyStatus::None; }, 1), 0);
    const double struck = h.time().time;
    EXPECT_FLOAT_EQ(timeScale(), 0.2f);
    EXPECT_FALSE(logic()->canTimeCount);
    EXPECT_EQ(levelOver, std::vector<bool>{true});
    EXPECT_TRUE(p->isPlayerKill);
    ke::GameObject* over = gm().sceneReflection->GetObject("OverCam");
    ASSERT_TRUE(over->activeSelf());
    auto* cam = over->GetComponent<ke::VirtualCamera>();
    EXPECT_EQ(cam->follow.Get(), p->transform());
    EXPECT_FLOAT_EQ(cam->orthographicSize, 6);
    // 0.1 s of game time to the resume, 0.1 s more to normal speed: one real second at 0.2. She is
    // on the ground at once; 3 s after the landing the level is over, won with one star.
    double normal = -1, landed = -1;
    ASSERT_GE(FramesUntil(
                  [&]
                  {
                      if (normal < 0 && timeScale() == 1) normal = h.time().time;
                      if (landed < 0 && !p->endBool) landed = h.time().time;
                      return normal >= 0 && landed >= 0;
                  },
                  4),
              0);
    EXPECT_NEAR(normal - struck, 0.2, 0.025);    // within the frame the strike fell in
    EXPECT_EQ(p->State(), PlayerStatus::Attack); // she stays in the strike
    ASSERT_GE(FramesUntil([&] { return Reached(GameStatus::OverLoading); }, 5), 0);
    EXPECT_NEAR(h.time().time - landed, 3.0, 0.05);
    EXPECT_EQ(table().curStarCount, 1);
}

TEST_F(Flight, LeavingTheScreenKillsHerOnceAndLosesTheLevel)
{
    Play(kht::kFar);
    KestPlayer* p = hero();
    Launch({300, -300}); // up-left at full power: out over the left edge
    ASSERT_GE(FramesUntil([&] { return p->isOutScreenDie; }, 3), 0);
    EXPECT_EQ(p->State(), PlayerStatus::Dead);
    EXPECT_LE(p->transform()->position().x, p->screenDLX + 0.5f);
    ASSERT_TRUE(p->uiTimeCount);
    EXPECT_FALSE(p->uiTimeCount->gameObject()->activeSelf()) << "the countdown ring goes with her death";
    EXPECT_FALSE(p->Die(1)); // no second death in this attempt
    EXPECT_FALSE(p->Die(0));
    const double died = h.time().time;
    ASSERT_GE(FramesUntil([&] { return Reached(GameStatus::OverLoading); }, 3), 0);
    EXPECT_NEAR(h.time().time - died, 1.5, 0.05);
    EXPECT_EQ(Pulses(ksdk::HapticTypes::MoreLightImpact), 1);
    EXPECT_EQ(table().curStarCount, 0);
}

TEST_F(Flight, ScreenBoundsAreTheMainCameraView)
{
    Play(kht::kFar);
    Launch({0, -20});
    KestPlayer* p = hero();
    EXPECT_NEAR(p->screenDLX, -5, 1e-3);
    EXPECT_NEAR(p->screenURX, 5, 1e-3);
    EXPECT_NEAR(p->screenURY - p->screenDLY, 10.0f * 1920 / 1080, 1e-2);
}

TEST_F(Flight, ScreenBoundsStayTheViewOfTheStillCameraAfterAStrike)
{
    Play(kht::kTwo);
    KestPlayer* p = hero();
    Launch({0, -20}); // a hop: the first strike kicks the camera, the flight goes on to the second
    ASSERT_GE(FramesUntil([&] { return p->State() == PlayerStatus::Attack; }, 1), 0);
    ASSERT_GE(FramesUntil([&] { return p->State() == PlayerStatus::Throwing; }, 1), 0);
    EXPECT_NEAR(p->screenDLX, -5, 1e-3);
    EXPECT_NEAR(p->screenURX, 5, 1e-3);
    EXPECT_NEAR(p->screenURY - p->screenDLY, 10.0f * 1920 / 1080, 1e-2);
    EXPECT_NEAR(p->screenDLY, -10.0f * 1920 / 1080 / 2, 1e-2);
}

TEST_F(Flight, NoStrikeThroughAWallAndTheDashNeverEndsInTerrain)
{
    Play(kht::kBoxed);
    KestPlayer* p = hero();
    KestEnemy* boxed = enemy(0);
    ASSERT_TRUE(boxed);
    float closest = 1e9f;
    Launch({-60, -60}); // up and right into the box's wall: the enemy comes within her reach
    for (int i = 0; i < 120; ++i)
    {
        h.RunFrames(1);
        closest = std::min(closest, ke::Distance(p->transform()->position(), boxed->AimPoint()));
        EXPECT_LT(p->transform()->position().x, 0.4f) << "she is inside the box at frame " << i;
    }
    EXPECT_LT(closest, 1.1f) << "the test shot should bring the enemy within reach";
    EXPECT_EQ(boxed->status, EnemyStatus::None) << "struck through the wall";
}

TEST_F(Flight, ADartKillsHerWhileSheAims)
{
    Play(kht::kDart);
    KestPlayer* p = hero();
    ke::Ref<KestPlayer> first(p);
    ASSERT_GE(FramesUntil([&] { return p->State() == PlayerStatus::Dead; }, 4), 0);
    EXPECT_EQ(logic()->PlayTimice, 1); // no launch yet: the level is rebuilt
    h.RunSeconds(1.6);
    EXPECT_FALSE(first);
    ASSERT_NE(hero(), nullptr);
    EXPECT_FALSE(Reached(GameStatus::OverLoading));
}

TEST_F(Flight, ADartSparesHerWhileSheStrikes)
{
    Play(kht::kDart);
    KestPlayer* p = hero();
    // Held in the strike until the dart has passed.
    for (int i = 0; i < 4 * 60; ++i)
    {
        if (p->State() != PlayerStatus::Attack) p->stateMachine->GoState(PlayerStatus::Attack);
        h.RunFrames(1);
    }
    EXPECT_NE(p->State(), PlayerStatus::Dead);
    EXPECT_FALSE(p->diedThisAttempt());
}

TEST_F(Flight, AHardLandingSoundsAndBuzzes)
{
    Play(kht::kFar);
    Launch({-150, -150}); // up-right, down onto the ground
    h.RunSeconds(2);
    EXPECT_GE(Pulses(ksdk::HapticTypes::LightImpact), 1);
    EXPECT_TRUE(gm().AudioMgr->HasClip(ZevBasic::Common::AudioConst::TouchWall));
}

TEST_F(Flight, TheProbeSizesTheColliderAndSheFacesHerMotion)
{
    Play(kht::kFar);
    KestPlayer* p = hero();
    EXPECT_EQ(p->m_collider2D->size(), p->groundCollider);
    Launch({-120, -250}); // high to the right
    ASSERT_GE(FramesUntil([&] { return !p->isGround(); }, 2), 0);
    EXPECT_EQ(p->m_collider2D->size(), p->flyCollider);
    EXPECT_FALSE(p->skin->animator->GetBool("IsGround"));
    EXPECT_EQ(p->transform()->localScale().x, -1); // moving right
    ASSERT_GE(FramesUntil([&] { return p->isGround(); }, 3), 0);
    EXPECT_EQ(p->m_collider2D->size(), p->groundCollider);
}

TEST_F(Flight, AHeroWhoNeverLandsIsStoppedThreeSecondsAfterTheLevelOver)
{
    Play(kht::kLast);
    KestPlayer* p = hero();
    Launch({0, -20});
    ASSERT_GE(FramesUntil([&] { return p->endBool; }, 1), 0);
    const double over = h.time().time;
    // Held high over the ground (a probe of more than 1.5 finds her airborne) until she is stopped.
    auto hold = [&]
    {
        ke::tween::Kill(p->transform());
        p->m_Rigidbody2D->SetBodyType(ke::RigidbodyType2D::Kinematic);
        p->m_Rigidbody2D->SetVelocity({0, 0});
        p->transform()->SetPosition({-1, 4, 0});
    };
    hold();
    double stopped = -1;
    ASSERT_GE(FramesUntil(
                  [&]
                  {
                      if (p->endBool)
                          hold();
                      else if (stopped < 0)
                          stopped = h.time().time;
                      return stopped >= 0;
                  },
                  20),
              0);
    EXPECT_NEAR(stopped - over, 3.0, 0.05);
    EXPECT_FALSE(p->isGround());
    ASSERT_GE(FramesUntil([&] { return Reached(GameStatus::OverLoading); }, 5), 0);
    EXPECT_NEAR(h.time().time - stopped, 3.0, 0.05);
}

} // namespace
