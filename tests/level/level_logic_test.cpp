// The main-mode level logic over the shipped levels: building, the timer, rebuilds, results, teardown.
#include <fstream>

#include "enemies/kest_enemy.h"
#include "engine/anim/animator.h"
#include "engine/assets/template.h"
#include "engine/physics/physics_world.h"
#include "framework/event_dispatch.h"
#include "framework/timer_manager.h"
#include "game/game_start.h"
#include "game/start_level.h"
#include "hero/kest_player.h"
#include "input/ui_mouse_ctrl.h"
#include "interfaces/flow_screens.h"
#include "interfaces/simple_msg.h"
#include "items/gold_item.h"
#include "level/parsystem_res.h"
#include "level_fixture.h"
#include "tasks/kest_task_mgr.h"
#include "ui/screens/ui_simple_msg.h"

namespace klt
{

using kest::GameStatus;

// Checks how the main-mode level logic builds a level from its table row, counts its time down,
// scores it, rebuilds it and tears it down. Booting comes first; then a level is started, and
// StartCountTime is called by hand where a test needs the timer that a launch would start. The
// table row, the remaining time and the attempts are shared state, so the tests change a row
// before the level is built from it. References to old objects show whether a teardown really
// removed them.
class LevelLogicTest : public LevelTest
{
};

TEST_F(LevelLogicTest, CreatTaskBuildsTheRowsLevelWithOneAttemptAndItsTime)
{
    Boot();
    StartLevel(2);
    kest::GameLogic* l = logic();
    // Levels count from 1 and rows from 0, so level 2 is taskStructs[1].
    EXPECT_EQ(l->taskCfg, &table().taskStructs[1]);
    EXPECT_EQ(l->PlayTimice, 1);
    EXPECT_EQ(l->TimeCount, table().taskStructs[1].countTime);
    EXPECT_FLOAT_EQ(table().curCountTime, float(l->TimeCount));
    EXPECT_FALSE(l->isCoinLevel);
    EXPECT_EQ(mgr()->kestEnemiList.size(), 2u);
    EXPECT_EQ(mgr()->enemyListCount_notBoss, 2);
    EXPECT_NE(hero(), nullptr);
    EXPECT_NE(l->FactoryMgr, nullptr);
}

TEST_F(LevelLogicTest, TimerOfTenSecondsCountsNineToZeroThenTheEnemiesFinishTheHero)
{
    Boot();
    // The row is changed before the start because the level takes its time from the row when it is
    // built.
    table().taskStructs[0].countTime = 10;
    StartAndPlay(1);
    std::vector<float> left;
    std::vector<int> ticks;
    // The listener writes to local vectors by reference, so it is removed under the same key,
    // this, before the test returns.
    logic()->AddTimeListener(this,
                             [&](int s)
                             {
                                 ticks.push_back(s);
                                 left.push_back(table().curCountTime);
                             });
    logic()->StartCountTime();
    EXPECT_EQ(logic()->PlayTimice, 0);
    // Ticks come once a second: after 9.5 s nine have passed, leaving 9 down to 1, and the tenth
    // is still to come.
    h.RunSeconds(9.5);
    EXPECT_EQ(left, (std::vector<float>{9, 8, 7, 6, 5, 4, 3, 2, 1}));
    kest::KestEnemy* enemy = mgr()->kestEnemiList.at(0).Get();
    ASSERT_NE(enemy, nullptr);
    EXPECT_NE(enemy->animator->currentStateName(), "Attack_Over");
    h.RunSeconds(1.0);
    ASSERT_EQ(left.size(), 10u);
    EXPECT_EQ(left.back(), 0);
    // The listener's argument counts seconds gone while curCountTime counts seconds left, so the
    // last tick pairs 10 with 0.
    EXPECT_EQ(ticks.back(), 10);
    h.RunFrames(1);
    EXPECT_EQ(enemy->animator->currentStateName(), "Attack_Over");
    logic()->RemoveTimeListener(this);
}

TEST_F(LevelLogicTest, AClearedTimeCountLetsTheTimeRunOutWithoutTheEnemies)
{
    Boot();
    table().taskStructs[0].countTime = 2;
    StartAndPlay(1);
    // Cleared after the level is built and before the timer starts. The time still runs out, but
    // the enemies do not begin their finishing attack.
    logic()->canTimeCount = false;
    logic()->StartCountTime();
    h.RunSeconds(3);
    EXPECT_LE(table().curCountTime, 0);
    EXPECT_NE(mgr()->kestEnemiList.at(0)->animator->currentStateName(), "Attack_Over");
}

TEST_F(LevelLogicTest, ReCreatTaskKeepsTheLoweredAttemptsAndRebuildsTheLevel)
{
    Boot();
    StartAndPlay(1);
    logic()->StartCountTime();
    ke::Ref<kest::KestTaskMgr> before(mgr());
    // A value unlike the row's time, so the check below can tell that the rebuild filled it up
    // again.
    table().curCountTime = 3;
    logic()->ReCreatTask();
    // The old level must be gone as soon as the call returns; no frame runs in between.
    EXPECT_FALSE(before);
    ASSERT_NE(mgr(), nullptr);
    // A fresh start gives 1 attempt. The rebuild keeps the 0 left by StartCountTime, so an attempt
    // already used is not handed back.
    EXPECT_EQ(logic()->PlayTimice, 0);
    EXPECT_FLOAT_EQ(table().curCountTime, float(table().taskStructs[0].countTime));
    EXPECT_EQ(mgr()->kestEnemiList.size(), 1u);
    EXPECT_EQ(mgr()->killNumInThisLevel, 0);
}

TEST_F(LevelLogicTest, LevelResultScoresAWinOneStarAndALossNone)
{
    Boot();
    StartAndPlay(1);
    logic()->StartCountTime(); // one launch
    // Taken while the enemy lives. The star count depends on the result passed in, so the same
    // level scores 0 here and 1 after the kill.
    kest::MainLevelResult lost = logic()->LevelResult();
    EXPECT_TRUE(lost.enemiesLeft);
    EXPECT_EQ(table().SetCurrentStarCount(lost), 0);
    // Level 1 has a single enemy, so this one kill leaves none.
    mgr()->kestEnemiList.at(0)->OnDead(true, kest::DieType::None, 0, 0);
    kest::MainLevelResult won = logic()->LevelResult();
    EXPECT_FALSE(won.enemiesLeft);
    EXPECT_EQ(table().SetCurrentStarCount(won), 1);
}

TEST_F(LevelLogicTest, OnExitRemovesTheLevelAndItsEffects)
{
    Boot();
    StartLevel(1);
    ke::Ref<ke::GameObject> level(logic()->TaskMgrObject());
    ke::Ref<kest::KestPlayer> p(hero());
    logic()->OnExit();
    // The removal is checked after one more frame, not straight after the call.
    h.RunFrames(1);
    EXPECT_FALSE(level);
    EXPECT_FALSE(p);
    EXPECT_EQ(logic()->FactoryMgr, nullptr);
    EXPECT_EQ(logic()->TaskMgrObject(), nullptr);
}

TEST_F(LevelLogicTest, ReplayThroughOverReloadsTheSameLevelAndKeepsNoTimer)
{
    Boot();
    StartAndPlay(3);
    logic()->StartCountTime();
    gm().ResetGame();
    EXPECT_EQ(gm().gameStatus(), GameStatus::Loading);
    EXPECT_EQ(logic()->taskCfg, &table().taskStructs[2]);
    // Unlike ReCreatTask, which keeps the lowered count, a replay through ResetGame starts with
    // its one attempt again.
    EXPECT_EQ(logic()->PlayTimice, 1);
    auto* timers = TimerCountDown::TimerManager::Instance();
    // Either no timer manager exists or its list is empty; a timer left over would go on counting
    // against the reloaded level.
    EXPECT_TRUE(!timers || timers->TimerList.empty());
}

TEST_F(LevelLogicTest, ALevelChosenInsideALevelTearsThatLevelDownFirst)
{
    Boot();
    StartAndPlay(1);
    ke::Ref<ke::GameObject> first(logic()->TaskMgrObject());
    ke::Ref<kest::KestPlayer> firstHero(hero());
    // Forgets the first start's states, so the list below holds just the change of level: Over,
    // then Loading.
    states.clear();
    std::string why;
    ASSERT_TRUE(kest::StartLevel(kest::GameMode::Main, 2, why)) << why;
    h.RunFrames(1);
    EXPECT_FALSE(first);
    EXPECT_EQ(logic()->taskCfg, &table().taskStructs[1]);
    EXPECT_EQ(states, (std::vector<GameStatus>{GameStatus::Over, GameStatus::Loading}));
    // Nothing of the first level lives on: the drag screen she aims with is the new hero's.
    ASSERT_TRUE(RunUntil([this] { return CanAim(); }, 5));
    auto* drag = dynamic_cast<kest::UIMouseCtrl*>(gm().UIMgr->GetUIByPath(kest::hero_paths::UIMouseCtrl));
    ASSERT_NE(drag, nullptr);
    // The drag screen has to be bound to the new hero, since the one it served before no longer
    // exists.
    EXPECT_FALSE(firstHero);
    EXPECT_EQ(drag->m_Player.Get(), hero());
}

TEST_F(LevelLogicTest, AnEffectGoesBackToThePoolAfterTwoSecondsOrIsDestroyedWithoutOne)
{
    Boot();
    StartLevel(1);
    auto& pool = logic()->FactoryMgr->ParsystemResFactory;
    ke::GameObject* fxObj = h.scene().CreateObject("Fx");
    auto* fx = fxObj->AddComponent<kest::ParsystemRes>();
    // The path is the key under which the pool files the effect, and the count below asks for the
    // same one.
    fx->ResPath = "Assets/Fx.prefab";
    h.RunSeconds(2.1);
    EXPECT_FALSE(fxObj->activeSelf()); // pooled
    EXPECT_EQ(pool.m_PoolManager->Count("Assets/Fx.prefab"), 1);

    logic()->OnExit(); // no pool any more
    ke::GameObject* loose = h.scene().CreateObject("Loose");
    // FactoryMgr is null after OnExit, so the effect has nowhere to return to and must remove
    // itself. The pool reference above is not used again from here on.
    ke::Ref<kest::ParsystemRes> looseFx(loose->AddComponent<kest::ParsystemRes>());
    h.RunSeconds(2.1);
    EXPECT_FALSE(looseFx);
}

// [SECTION] The end of the time: the enemies finish her, or the level is lost

/// The level table of tests/level/assets: 1 an elite whose dart rhythm (0.3 s) is shorter than half a
/// throw, its darts flying away from her; 2 an elite that cannot throw at all. Both give 2 s.
class TimeOutTest : public LevelTest
{
protected:
    TimeOutTest() : LevelTest(KEST_LEVEL_TEST_ASSETS) {}

    /// Starts `level`, starts its timer as her launch does, and runs until the level leaves Play or
    /// `seconds` have passed; true when it left Play.
    bool TimesOut(int level, double seconds)
    {
        Boot();
        StartAndPlay(level);
        logic()->StartCountTime();
        return RunUntil([&] { return gm().gameStatus() != GameStatus::Play; }, seconds);
    }
};

TEST_F(TimeOutTest, TheFinishingAttackLandsThoughTheDartRhythmIsFasterThanAThrow)
{
    // 2 s of level time plus 4 s in which the finishing attack has to land.
    ASSERT_TRUE(TimesOut(1, 2 + 4)) << "the level hangs in Play after its time ran out";
    EXPECT_EQ(hero()->playerStatus, kest::PlayerStatus::Dead);
    EXPECT_EQ(gm().gameStatus(), GameStatus::OverLoading);
}

TEST_F(TimeOutTest, ALevelNoEnemyCanFinishIsLostTenSecondsAfterItsTime)
{
    // The limit falls at 2 + 10 = 12 s. At 11.5 s the level must still be in play, and the next
    // wait, up to 12.5 s, must see it end.
    EXPECT_FALSE(TimesOut(2, 2 + 9.5));
    ASSERT_TRUE(RunUntil([&] { return gm().gameStatus() != GameStatus::Play; }, 1.0));
    EXPECT_EQ(gm().gameStatus(), GameStatus::OverLoading);
    EXPECT_EQ(table().curStarCount, 0);
    EXPECT_TRUE(h.log().Contains("still in play 10 s after its time ran out"));
}

// [SECTION] A level whose template does not load

/// The shipped assets with level 1's template cut short half-way.
class BrokenLevelTest : public LevelTest
{
protected:
    // Damages the template before Boot runs. The inner block closes the reading stream before the
    // same file is opened for writing, and the text is held in memory because opening with trunc
    // empties the file.
    explicit BrokenLevelTest(bool windowed) : LevelTest({}, kt::HarnessOptions{1, windowed})
    {
        const std::filesystem::path file = root / "KestGame/Resources/Game/Task/Task_01.prefab";
        std::string text;
        {
            std::ifstream in(file);
            text.assign(std::istreambuf_iterator<char>(in), {});
        }
        std::ofstream(file, std::ios::trunc) << text.substr(0, text.size() / 2);
    }
    void StartBrokenLevel()
    {
        Boot();
        std::string why;
        // The start itself is accepted; the broken template shows in how the game stands after the
        // two frames below.
        ASSERT_TRUE(kest::StartLevel(kest::GameMode::Main, 1, why)) << why;
        h.RunFrames(2);
    }
};

// TEST_F builds its fixture without arguments, so this class and the next one each fix the
// windowed flag for the shared base.
class BrokenLevelHeadless : public BrokenLevelTest
{
protected:
    BrokenLevelHeadless() : BrokenLevelTest(false) {}
};

class BrokenLevelInAWindow : public BrokenLevelTest
{
protected:
    BrokenLevelInAWindow() : BrokenLevelTest(true) {}
};

TEST_F(BrokenLevelHeadless, EndsTheRunWithExitCodeTwoNamingTheFile)
{
    StartBrokenLevel();
    // Without a window the run must ask to end, with code 2. In a window the same failure must
    // leave the request empty.
    EXPECT_EQ(h.game().exitRequest(), std::optional<int>(2));
    EXPECT_TRUE(h.log().Contains("Task_01.prefab"));
}

TEST_F(BrokenLevelInAWindow, TakesThePlayerBackToTheHallWithAToast)
{
    StartBrokenLevel();
    EXPECT_FALSE(h.game().exitRequest());
    EXPECT_EQ(gm().gameStatus(), GameStatus::Hall);
    EXPECT_NE(gm().UIMgr->GetUIByPath(kest::ui_paths::UIHall_Real), nullptr);
    EXPECT_EQ(gm().UIMgr->GetUIByPath(kest::ui_paths::UIHall), nullptr) << "the level's HUD is gone";
    auto* toast = dynamic_cast<kest::UISimpleMsg*>(gm().UIMgr->GetUIByPath(kest::kUISimpleMsgPath));
    ASSERT_NE(toast, nullptr);
    // The message must be shown exactly once, though the load failure is followed by further
    // frames and a change of screen.
    EXPECT_EQ(toast->ShownCount(kest::kLevelNotLoaded), 1u);
}

// [SECTION] Without a game controller

TEST_F(LevelLogicTest, ALevelMadeWithNoGameRunningDoesNothingAndSaysWhy)
{
    // No scene: no controller. The level's actors say so once each and stay still.
    ASSERT_TRUE(ke::Physics2D()->LoadLayers(kest::kLayersPath));
    ke::GameObject* level = ke::InstantiatePath("Assets/KestGame/Resources/Game/Task/Task_06.prefab");
    ASSERT_NE(level, nullptr);
    // Long enough for a complaint made on each frame to pile up; the count of 1 below shows that
    // it is not repeated.
    h.RunFrames(120);
    EXPECT_TRUE(h.log().Contains("KestPlayer on Player: no game controller runs"));
    EXPECT_TRUE(h.log().Contains("KestEnemy on Enemy"));
    EXPECT_EQ(h.log().Count("KestPlayer on Player: no game controller runs"), 1u);
}

} // namespace klt
