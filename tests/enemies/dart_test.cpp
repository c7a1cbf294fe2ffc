// The dart rhythm and the darts: sentry darts to a fixed point, homing darts at the hero from
// "Attack_Over", the strike rule (an attacking hero is immune; only the first dart kills; a dead hero
// is never killed again) and darts that outlive their thrower or target.
#include "data/user_cfg.h"
#include "enemies/fb_create.h"
#include "enemies/kest_fei_biao.h"
#include "enemy_fixture.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "framework/event_const.h"
#include "framework/event_dispatch.h"

using namespace kest;
using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;
using ket::EnemyTest;

namespace
{

// Collects the darts that are still alive. Objects already marked for destruction are left out,
// because the scene can still return them. The pointers are good until more frames run; after that
// a `Ref` is needed.
std::vector<KestFeiBiao*> Darts(ke::Scene& scene)
{
    std::vector<KestFeiBiao*> out;
    for (KestFeiBiao* d : scene.FindObjectsOfType<KestFeiBiao>())
        if (!d->gameObject()->destroying()) out.push_back(d);
    return out;
}

} // namespace

namespace ket
{

class DartTest : public EnemyTest
{
protected:
    void SetUp() override
    {
        // Counts hits for the whole test, with the address of the counter as the receiver's
        // identity. The event value is ignored.
        EventDispatch::RegisterReceiver<bool>(EventConst::FBHit, &fbHits, [this](const bool&) { ++fbHits; });
    }
    /// Runs until a dart exists (at most `seconds`); the first one, or null.
    KestFeiBiao* WaitDart(double seconds)
    {
        // The time is counted in frames at 60 a second, so 0.5 allows 30 frames. The check comes
        // before each frame, so a dart that already exists is returned without moving time on.
        for (int i = 0; i < int(seconds * 60); ++i)
        {
            if (auto d = Darts(h.scene()); !d.empty()) return d[0];
            h.RunFrames(1);
        }
        return nullptr;
    }
    ke::Transform* EliteWeapon(KestEnemy* e)
    {
        return e->animator->transform()->GetChild(FBCreate::kEliteWeapon);
    }
    int fbHits = 0;
};

} // namespace ket

using ket::DartTest;

TEST_F(DartTest, EliteThrowsASentryDartAtItsPointOnRhythm)
{
    ASSERT_TRUE(LoadLevel(ket::kElite));
    KestEnemy* e = enemy();
    ASSERT_TRUE(e && e->IsElite());
    hero()->transform()->SetPosition({3, 5, 0}); // out of the dart's way
    // Without gravity she stays at height 5 and can't fall into the dart's path while the test
    // runs.
    hero()->m_Rigidbody2D->SetGravityScale(0);
    // Together with the 0.1 s that follow, this brackets the first throw: nothing at 0.45 s, and
    // the throw state by 0.55 s.
    Run(0.45);
    EXPECT_TRUE(Darts(h.scene()).empty());
    Run(0.1);
    EXPECT_EQ(e->animator->currentStateName(), "Attack_Normal") << "first throw after FB_TimerLater";
    KestFeiBiao* fb = WaitDart(0.5);
    ASSERT_NE(fb, nullptr) << "thrown halfway through the state";
    EXPECT_EQ(fb->gameObject()->name(), "FB_JY(Clone)");
    EXPECT_FALSE(fb->isOverFB);
    EXPECT_EQ(fb->FBShooter.Get(), e);
    EXPECT_FLOAT_EQ(fb->targetPoint.x, 4);
    for (auto& c : fb->colliFBs) EXPECT_TRUE(c && c->enabled() && c->isTrigger());
    EXPECT_FLOAT_EQ(fb->transform()->localScale().x, 1) << "the elite faces left";
    EXPECT_FALSE(EliteWeapon(e)->gameObject()->GetComponent<ke::SpriteRenderer>()->enabled())
        << "weapon left the hand";
    // The raw pointer may dangle once the dart is destroyed. The `Ref` turns false instead, which
    // is what the checks after the next frames rely on.
    ke::Ref<KestFeiBiao> dart(fb);
    ke::Vec3 from = fb->transform()->position();
    // 30 frames are half a second, so the dart should have covered half of `EnemyFBSpeed`.
    h.RunFrames(30);
    ASSERT_TRUE(dart);
    float travelled = ke::Distance(from, dart->transform()->position());
    EXPECT_NEAR(travelled, gm().tables.userCfg.EnemyFBSpeed * 0.5f, 0.1f);
    Run(1.0);
    EXPECT_FALSE(dart) << "a sentry dart vanishes at its point";
    EXPECT_TRUE(EliteWeapon(e)->gameObject()->GetComponent<ke::SpriteRenderer>()->enabled())
        << "the weapon is back 1 s after the throw ends";
    KestFeiBiao* second = WaitDart(1.2);
    ASSERT_NE(second, nullptr) << "the next throw FB_TimerCD later";
    EXPECT_EQ(fbHits, 0);
}

TEST_F(DartTest, SentryDartKillsTheHeroUnlessSheIsAttacking)
{
    for (bool attacking : {true, false})
    {
        SCOPED_TRACE(attacking);
        ASSERT_TRUE(LoadLevel(ket::kElite));
        // The counter is shared by both rounds, so a hit in one must not be counted in the other.
        fbHits = 0;
        KestPlayer* p = hero();
        ASSERT_NE(p, nullptr);
        // Without gravity or speed she stays exactly where the test puts her, on the dart's line.
        p->m_Rigidbody2D->SetGravityScale(0);
        p->m_Rigidbody2D->SetVelocity({0, 0});
        KestFeiBiao* fb = WaitDart(1.5);
        ASSERT_NE(fb, nullptr);
        // She is put 2 units ahead of the dart at the same height, so it has to pass through her
        // on its way to the point at x = 4.
        p->transform()->SetPosition({fb->transform()->position().x + 2.0f, fb->transform()->position().y, 0});
        ke::Ref<KestFeiBiao> dart(fb);
        for (int i = 0; i < 40; ++i)
        {
            // The status is set again before every frame, so that nothing in her own update can
            // end the attack before the dart reaches her.
            if (attacking) p->playerStatus = PlayerStatus::Attack;
            h.RunFrames(1);
        }
        if (attacking)
        {
            EXPECT_EQ(fbHits, 0);
            EXPECT_NE(p->State(), PlayerStatus::Dead);
            ASSERT_TRUE(dart) << "it passes through and flies on";
            EXPECT_GT(dart->transform()->position().x, p->transform()->position().x);
        }
        else
        {
            EXPECT_EQ(fbHits, 1);
            EXPECT_EQ(p->State(), PlayerStatus::Dead);
            EXPECT_FALSE(dart) << "stuck to her and gone";
        }
        // Going back to the hall ends this level, so the second round loads it afresh with a
        // living hero and no dart in flight.
        gm().SwitchToGameStatus(GameStatus::Hall);
    }
}

TEST_F(DartTest, SentryDartOfADestroyedThrowerFliesOnToItsPoint)
{
    ASSERT_TRUE(LoadLevel(ket::kElite));
    hero()->transform()->SetPosition({3, 5, 0});
    hero()->m_Rigidbody2D->SetGravityScale(0);
    KestFeiBiao* fb = WaitDart(1.5);
    ASSERT_NE(fb, nullptr);
    ke::Ref<KestFeiBiao> dart(fb);
    // The dart is already in the air when its thrower goes. Its reference to the thrower empties,
    // but the target point is held by the dart itself.
    h.scene().Destroy(enemy()->gameObject());
    h.RunFrames(20);
    ASSERT_TRUE(dart);
    EXPECT_FALSE(dart->FBShooter);
    // The elite's target point. The distance is measured twice, 5 frames apart, to prove that the
    // dart is still moving towards it and does not just exist.
    float before = ke::Distance(dart->transform()->position(), {4, -0.5f, 0});
    h.RunFrames(5);
    ASSERT_TRUE(dart);
    EXPECT_LT(ke::Distance(dart->transform()->position(), {4, -0.5f, 0}), before);
    Run(1.5);
    EXPECT_FALSE(dart);
}

TEST_F(DartTest, TimeOutMakesEnemiesThrowHomingDartsThatKillHerOnce)
{
    ASSERT_TRUE(LoadLevel(ket::kKey));
    KestPlayer* p = hero();
    ASSERT_NE(p, nullptr);
    std::vector<float> left;
    // The callback notes the remaining time at each tick, so the list shows both how many ticks
    // came and what they said.
    logic()->AddTimeListener(&left, [&](int) { left.push_back(gm().tables.taskCfg.curCountTime); });
    logic()->StartCountTime();
    // Stopping halfway between two ticks leaves room for rounding: nine ticks have come and the
    // one that reaches 0 has not.
    Run(9.5);
    EXPECT_EQ(left, (std::vector<float>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    for (size_t i = 0; i < 2; ++i) EXPECT_NE(enemy(i)->animator->currentStateName(), "Attack_Over");
    // That makes 10.1 s in all, just past the tenth tick. The time is out and both enemies have to
    // be in the throw state.
    Run(0.6);
    ASSERT_EQ(left.size(), 10u);
    EXPECT_EQ(left.back(), 0);
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(enemy(i)->animator->currentStateName(), "Attack_Over");
    auto darts = Darts(h.scene());
    // The darts appear some way into the throw state and need not come in the same frame, so up to
    // 30 frames are allowed for both.
    for (int i = 0; i < 30 && darts.size() < 2; ++i)
    {
        h.RunFrames(1);
        darts = Darts(h.scene());
    }
    ASSERT_EQ(darts.size(), 2u) << "every enemy throws";
    for (KestFeiBiao* d : darts) EXPECT_TRUE(d->isOverFB);
    Run(2.0);
    EXPECT_EQ(fbHits, 1) << "only the first dart kills";
    EXPECT_EQ(p->State(), PlayerStatus::Dead);
    EXPECT_TRUE(Darts(h.scene()).empty()) << "both stuck to her and vanished";
}

TEST_F(DartTest, HomingDartNeverKillsADeadHeroAndClosesWhenItsTargetGoes)
{
    ASSERT_TRUE(LoadLevel(ket::kKey));
    KestPlayer* p = hero();
    Run(1.0); // her machine comes with her appearance
    ASSERT_TRUE(p->Die(1));
    // Playing the state by hand is enough to get a homing dart, so this test needs no countdown.
    enemy(0)->animator->Play("Attack_Over");
    KestFeiBiao* fb = WaitDart(1.0);
    ASSERT_NE(fb, nullptr);
    Run(2.0);
    EXPECT_EQ(fbHits, 0) << "she was already dead";

    // The other enemy throws this time. The two seconds before gave the first dart time to go, so
    // the next one found should be the new one.
    enemy(1)->animator->Play("Attack_Over");
    fb = WaitDart(1.0);
    ASSERT_NE(fb, nullptr);
    ke::Ref<KestFeiBiao> dart(fb);
    h.RunFrames(2);
    ASSERT_TRUE(dart && dart->target);
    // The dart chases this object, so with it gone there is nothing left to steer by. It has to
    // remove itself within two frames.
    h.scene().Destroy(dart->target->gameObject());
    h.RunFrames(2);
    EXPECT_FALSE(dart);
}

TEST_F(DartTest, ThrowStateLeftEarlyThrowsNothingAndAPointlessSentryDartStays)
{
    ASSERT_TRUE(LoadLevel(ket::kKey));
    KestEnemy* e = enemy(0);
    // A target point of (0, 0) means that none is set, and without one the enemy does not start
    // throwing by itself.
    ASSERT_TRUE(e->FB_TargetPoint.x == 0 && e->FB_TargetPoint.y == 0)
        << "an ordinary enemy never throws alone";
    // Far longer than the elite needs for its first throw, which comes after about half a second.
    Run(3.0);
    EXPECT_TRUE(Darts(h.scene()).empty());
    e->animator->Play("Attack_Normal");
    // The state is left after 0.2 s. Since the dart leaves the hand halfway through the state, no
    // throw may follow later either.
    Run(0.2);
    e->animator->Play("Idle");
    Run(1.0);
    EXPECT_TRUE(Darts(h.scene()).empty()) << "left before half its length";
    // The same state again, now left to run. It gives a sentry dart even for an ordinary enemy,
    // because the state decides the kind of dart.
    e->animator->Play("Attack_Normal");
    KestFeiBiao* fb = WaitDart(1.0);
    ASSERT_NE(fb, nullptr);
    EXPECT_FALSE(fb->isOverFB);
    EXPECT_EQ(fb->gameObject()->name(), "FB(Clone)");
    // The position is noted at once, so that any drift over the next 1.5 s shows up.
    ke::Ref<KestFeiBiao> dart(fb);
    ke::Vec3 at = fb->transform()->position();
    Run(1.5);
    ASSERT_TRUE(dart);
    EXPECT_NEAR(ke::Distance(dart->transform()->position(), at), 0, 1e-4f) << "no point to fly to";
    EXPECT_EQ(Darts(h.scene()).size(), 1u) << "one dart per state run";
    EXPECT_TRUE(e->fbSprite->activeSelf()) << "the held dart is back 1 s after the state";
}
