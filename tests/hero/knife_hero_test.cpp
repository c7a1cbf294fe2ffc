// The knife-mode hero over the knife fixture levels, thrown through the real knife screen: one knife
// into one field wins, a knife resting inside two fields chains both, a wasted last knife lets the
// guards kill her, the watchdog on a knife caught in a notch, the rest test's thresholds, the choice
// of the strike chain, a death in flight, and the rulings on a decided level.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/kest_enemy_guard_ywd.h"
#include "enemies/kest_enemy_ywd.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "hero/kest_player_ywd.h"
#include "hero/kest_player_ywd_ywd.h"
#include "knife_fixture.h"
#include "tasks/kest_task_mgr_ywd.h"

using namespace kest;

namespace klt
{

// Pulls (logical pixels, down and left of the drag's start) that the fixture levels were measured with.
constexpr float kOntoTheEnemy = -108;  // level kOne: the knife rests beside the enemy at x 2.5
constexpr float kIntoBothFields = -86; // level kChain: it rests left of the pair, in both fields
constexpr float kShort = -30;          // a short lob onto the floor near her, in no field
constexpr float kIntoTheNotch = -72;   // level kSlope: it drops into the steep notch at x 1

class KnifeHero : public KnifeTest
{
protected:
    int Count(GameStatus s) const { return int(std::count(states.begin(), states.end(), s)); }
    bool Landed()
    {
        KestPlayerYWD_YWD* k = knife();
        return k && k->isBoom;
    }
    bool Attacking(KestEnemyGuard_YWD* g)
    {
        return g && g->animator && g->animator->currentStateName() == "Attack_Over";
    }
    float HeroX() { return heroYWD()->transform()->position().x; }
};

TEST_F(KnifeHero, OneKnifeIntoOneFieldTeleportsHerStrikesInSlowMotionAndWins)
{
    Boot();
    StartKnifeAndAim(kOne);
    const int gold = gm().tables.userCfg.Gold();
    Pull(kOntoTheEnemy, kOntoTheEnemy);
    EXPECT_FALSE(CanThrow()) << "the release closes the knife screen";
    ASSERT_TRUE(RunUntil([this] { return knife() && knife()->thrown(); }, 1)) << "the knife never left";
    EXPECT_EQ(heroYWD()->YWD_Timice, 0);
    ASSERT_TRUE(RunUntil([this] { return Landed(); }, 4)) << "the knife never came to rest";
    const ke::Vec3 rest = knife()->transform()->position();
    const double landed = h.time().time;
    EXPECT_NEAR(HeroX(), -3, 0.01) << "she is still where she threw from";
    ASSERT_TRUE(RunUntil([this, rest] { return std::fabs(HeroX() - rest.x) < 0.01f; }, 1));
    EXPECT_NEAR(h.time().time - landed, KestPlayer_YWD::kArriveSeconds, 1.0 / 30);
    ASSERT_TRUE(RunUntil([this] { return mgrYWD()->LivingEnemyCount() == 0; }, 1)) << "no strike";
    EXPECT_NEAR(h.time().time - landed, KestPlayer_YWD::kChainSeconds, 1.0 / 30);
    // The finishing blow: slow motion and the over-camera.
    EXPECT_FLOAT_EQ(h.time().timeScale, KestPlayer_YWD::kFinishingTimeScale);
    ke::GameObject* overCam = gm().sceneReflection->GetObject("OverCam");
    ASSERT_NE(overCam, nullptr);
    EXPECT_TRUE(overCam->activeSelf());
    EXPECT_TRUE(mgrYWD()->isWon());
    EXPECT_EQ(mgrYWD()->killNumInThisLevel, 1);
    // Stored at once: one star (no knife left), the gold, the next level.
    EXPECT_EQ(tableYWD().CurrentTaskIndex_YWD(), 1);
    EXPECT_EQ(gm().tables.userCfg.Gold(), gold + gm().tables.userCfg.VictoryCoinNum);
    ASSERT_TRUE(RunUntil([this] { return h.time().timeScale == 1; }, 2));
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::OverLoading_YWD); }, 4));
    EXPECT_EQ(tableYWD().curStarCount_YWD, 1);
    EXPECT_EQ(knife(), nullptr) << "the knife goes 0.75 s after the landing";
}

TEST_F(KnifeHero, AKnifeRestingInsideTwoFieldsChainsBothNearestFirst)
{
    Boot();
    StartKnifeAndAim(kChain);
    Pull(kIntoBothFields, kIntoBothFields);
    ASSERT_TRUE(RunUntil([this] { return Landed(); }, 4));
    // Both fields take her in on her arrival, before the chain.
    ASSERT_TRUE(RunUntil([this] { return heroYWD()->attackingList.size() >= 2; }, 0.6));
    KestEnemy_YWD* nearer = enemy(1);
    KestEnemy_YWD* farther = enemy(0);
    ASSERT_TRUE(nearer && farther);
    EXPECT_FALSE(nearer->EnemyCanMove);
    ASSERT_TRUE(RunUntil([nearer] { return nearer->isDead; }, 1));
    EXPECT_FALSE(farther->isDead) << "one strike at a time";
    EXPECT_EQ(h.time().timeScale, 1.0f) << "not the finishing blow";
    ASSERT_TRUE(RunUntil([farther] { return farther->isDead; }, 0.5)) << "the chain stopped";
    EXPECT_FLOAT_EQ(h.time().timeScale, KestPlayer_YWD::kFinishingTimeScale);
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::OverLoading_YWD); }, 5));
    EXPECT_EQ(tableYWD().curStarCount_YWD, 1);
    EXPECT_EQ(mgrYWD()->killNumInThisLevel, 2);
    // Her dashes end above the floor: she comes down onto it.
    EXPECT_NEAR(heroYWD()->transform()->position().y, -2.8f, 0.1f);
}

TEST_F(KnifeHero, AWastedLastKnifeLetsTheGuardsKillHerAndTheLevelIsLost)
{
    Boot();
    StartKnifeAndAim(kGuarded);
    KestEnemyGuard_YWD* g = guard(0);
    ASSERT_NE(g, nullptr);
    Pull(kShort, kShort);
    ASSERT_TRUE(RunUntil([this] { return Landed(); }, 4));
    ASSERT_TRUE(RunUntil([this, g] { return Attacking(g); }, 2)) << "the guard never attacked";
    EXPECT_TRUE(heroYWD()->attackingList.empty());
    EXPECT_EQ(mgrYWD()->LivingEnemyCount(), 1);
    // The guard turned to her (she is to its right: it faces right).
    EXPECT_LT(g->transform()->localScale().x, 0);
    ASSERT_TRUE(RunUntil([this] { return heroYWD()->isDead(); }, 4)) << "the guard's dart never reached her";
    const double died = h.time().time;
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::OverLoading_YWD); }, 3));
    EXPECT_NEAR(h.time().time - died, 1.5, 1.0 / 30);
    EXPECT_EQ(tableYWD().curStarCount_YWD, 0);
    EXPECT_EQ(tableYWD().CurrentTaskIndex_YWD(), int(kGuarded) - 1) << "a loss stores nothing";
    EXPECT_EQ(Count(GameStatus::OverLoading_YWD), 1);
}

TEST_F(KnifeHero, WithoutGuardsAWastedLastKnifeLosesTheLevelAtOnce)
{
    Boot();
    StartKnifeAndAim(kBare);
    Pull(kShort, kShort);
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::OverLoading_YWD); }, 5)) << "the level hung";
    EXPECT_FALSE(heroYWD()->isDead());
    EXPECT_EQ(tableYWD().curStarCount_YWD, 0);
}

TEST_F(KnifeHero, TheWatchdogRemovesAKnifeCaughtInANotchAndTheGuardsAttack)
{
    Boot();
    StartKnifeAndAim(kSlope);
    Pull(kIntoTheNotch, kIntoTheNotch);
    ASSERT_TRUE(RunUntil([this] { return knife() && knife()->thrown(); }, 1));
    const double thrown = h.time().time;
    ke::Ref<KestPlayerYWD_YWD> k(knife());
    ASSERT_TRUE(RunUntil([k] { return !k; }, KestPlayerYWD_YWD::kWatchSeconds + 1)) << "no watchdog";
    EXPECT_NEAR(h.time().time - thrown, KestPlayerYWD_YWD::kWatchSeconds, 0.1);
    EXPECT_NEAR(HeroX(), -2, 0.01) << "a knife that never rested sends her nowhere";
    ASSERT_TRUE(RunUntil([this] { return Attacking(guard(0)); }, 1));
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::OverLoading_YWD); }, 6));
}

// The rest test on a knife placed by hand (no gravity, no ground drag): speed at most 0.5 with the
// ground at most 0.3 below its centre.
TEST_F(KnifeHero, TheKnifeRestsOnlyWhenSlowAndCloseAboveTheGround)
{
    struct Case
    {
        float height, speed;
        bool rests;
    } cases[] = {{0.2f, 0.0f, true}, {0.29f, 0.45f, true}, {0.32f, 0.0f, false}, {0.2f, 0.6f, false}};
    Boot();
    StartKnifeAndAim(kOne);
    KestPlayerYWD_YWD* held = knife();
    ASSERT_NE(held, nullptr);
    held->OnDes();
    h.RunFrames(1);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "height " << c.height << ", speed " << c.speed);
        auto* go = gm().CreateGameObjectPath("Assets/KestGame/Resources/Game/Weapon_YWD/PlayerYWD_YWD.prefab",
                                             mgrYWD()->transform());
        ASSERT_NE(go, nullptr);
        auto* k = go->GetComponent<KestPlayerYWD_YWD>();
        k->thrower = heroYWD();
        k->groundDrag = 0;
        k->Init();
        go->transform()->SetPosition({-1, -3.5f + c.height, 0});
        k->AddVelocity({c.speed, 0});
        k->rig->SetGravityScale(0);
        ke::Ref<KestPlayerYWD_YWD> ref(k);
        h.RunFrames(6);
        ASSERT_TRUE(ref);
        EXPECT_EQ(ref->isBoom, c.rests);
        ref->OnDes();
        h.RunFrames(1);
    }
}

TEST_F(KnifeHero, ADeathInFlightRemovesTheKnifeAndNoTeleportFollows)
{
    Boot();
    StartKnifeAndAim(kOne);
    Pull(kOntoTheEnemy, kOntoTheEnemy);
    ASSERT_TRUE(RunUntil([this] { return knife() && knife()->thrown(); }, 1));
    h.RunFrames(10);
    heroYWD()->OnDead(); // a guard's dart arrives
    heroYWD()->OnDead(); // and a second one
    EXPECT_EQ(knife(), nullptr);
    EXPECT_EQ(heroYWD()->YWD_Timice, 0);
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::OverLoading_YWD); }, 3));
    EXPECT_NEAR(HeroX(), -3, 0.01);
    EXPECT_EQ(mgrYWD()->LivingEnemyCount(), 1);
    EXPECT_EQ(Count(GameStatus::OverLoading_YWD), 1);
    EXPECT_EQ(tableYWD().curStarCount_YWD, 0);
}

TEST_F(KnifeHero, ADecidedLevelStaysDecided)
{
    Boot();
    StartKnifeAndAim(kOne);
    Pull(kOntoTheEnemy, kOntoTheEnemy);
    ASSERT_TRUE(RunUntil([this] { return mgrYWD()->isWon(); }, 5));
    heroYWD()->YWD_Timice = 2;
    heroYWD()->YWDReload();
    EXPECT_EQ(knifeScreen(), nullptr) << "a reload after a win does nothing";
    heroYWD()->YWD_Timice = 0;
    heroYWD()->OnDead();
    EXPECT_FALSE(heroYWD()->isDead()) << "nothing kills her after the win";
    ASSERT_TRUE(RunUntil([this] { return Reached(GameStatus::OverLoading_YWD); }, 6));
    EXPECT_EQ(Count(GameStatus::OverLoading_YWD), 1);
    EXPECT_EQ(tableYWD().curStarCount_YWD, 1);
}

TEST_F(KnifeHero, TheHudsReplayAfterAWinReplaysTheLevelInPlay)
{
    Boot();
    StartKnifeAndAim(kOne);
    Pull(kOntoTheEnemy, kOntoTheEnemy);
    ASSERT_TRUE(RunUntil([this] { return mgrYWD()->isWon(); }, 5));
    EXPECT_EQ(tableYWD().CurrentTaskIndex_YWD(), 1) << "the win moved the current level on";
    states.clear();
    ASSERT_TRUE(ui.Click("BtnReset"));
    EXPECT_FLOAT_EQ(h.time().timeScale, 1) << "the replay ends the slow motion";
    ASSERT_TRUE(Reached(GameStatus::Loading_YWD));
    EXPECT_EQ(tableYWD().PlayedTaskIndex_YWD(), 0) << "the level in play again, not the next one";
    EXPECT_TRUE(AwaitAim(6));
}

// The strike chain's choice, on lists laid out by hand on the two-enemy level (enemy 0 at x 2.5,
// enemy 1 at x 1.5, each reaching 1.7): the scan keeps the last of the nearest and drops every
// candidate it passed over on the way; the absent and the dead are skipped.
TEST_F(KnifeHero, TheChainStrikesTheLastOfTheNearestAndDropsTheCandidatesItReplaced)
{
    struct Case
    {
        const char* name;
        float heroX;
        std::vector<int> list; // enemy numbers, -1 for an entry whose enemy is gone
        bool dead0, dead1;     // after the chain
    } cases[] = {
        {"a tie goes to the later entry", 2.0f, {1, 0}, true, false},
        {"the tie the other way round", 2.0f, {0, 1}, false, true},
        {"decreasing distance: only the nearest", 1.3f, {0, 1}, false, true},
        {"increasing distance: both, nearest first", 1.3f, {1, 0}, true, true},
        {"out of reach: nobody", -0.4f, {1}, false, false},
        {"a gone entry and a duplicate", 1.3f, {-1, 1, 1}, false, true},
    };
    Boot();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        StartKnifeAndAim(kChain);
        KestPlayer_YWD* hero = heroYWD();
        hero->transform()->SetPosition({c.heroX, -2.8f, 0});
        h.RunFrames(3); // the fields take her in
        hero->attackingList.clear();
        KestEnemy_YWD* e[2] = {enemy(0), enemy(1)};
        ASSERT_TRUE(e[0] && e[1]);
        for (int i : c.list) hero->attackingList.emplace_back(i < 0 ? nullptr : e[i]);
        ke::Ref<KestEnemy_YWD> r0(e[0]), r1(e[1]);
        hero->CheckAttackingList();
        h.RunSeconds(1);
        EXPECT_EQ(r0 && r0->isDead, c.dead0);
        EXPECT_EQ(r1 && r1->isDead, c.dead1);
    }
}

} // namespace klt
