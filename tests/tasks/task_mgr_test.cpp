// The main-mode task manager over a level of three designer-placed enemies (tests/tasks/assets).
#include "data/chapter_cfg.h"
#include "enemies/kest_enemy.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/storage/prefs.h"
#include "engine/ui/text.h"
#include "framework/event_dispatch.h"
#include "hero/kest_player.h"
#include "level_fixture.h"
#include "tasks/kest_task_mgr.h"
#include "ui/hud/ui_hall.h"

namespace klt
{

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;

class TaskMgrTest : public LevelTest
{
protected:
    TaskMgrTest() : LevelTest(KEST_TASK_TEST_ASSETS) {}
    // Tests call this after the level has started, so events holds only what their own kills send,
    // in the order sent.
    void Watch()
    {
        EventDispatch::RegisterReceiver<bool>(EventConst::CloseAllWeapon, &events,
                                              [this](const bool&) { events.push_back("CloseAllWeapon"); });
        EventDispatch::RegisterReceiver<bool>(EventConst::LevelOver, &events,
                                              [this](const bool& k)
                                              { events.push_back(k ? "LevelOver kill" : "LevelOver"); });
    }
    std::vector<std::string> events;
};

TEST_F(TaskMgrTest, PlacedEnemiesBecomeStandardOnesAtTheirPlacesAndFacings)
{
    Boot();
    StartLevel(1);
    auto& list = mgr()->kestEnemiList;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(mgr()->enemyListCount_notBoss, 3);
    // Expected x, facing and patrol flag for each enemy, in list order.
    struct Want
    {
        float x, scaleX;
        bool patrols;
    } want[] = {{-1, 1, false}, {1.5f, -1, true}, {4, 1, false}}; // a scale of 0.8 keeps its sign only
    for (size_t i = 0; i < 3; ++i)
    {
        kest::KestEnemy* e = list[i].Get();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->gameObject()->name(), "Enemy(Clone)") << "a fresh standard enemy";
        EXPECT_EQ(e->transform()->parent(), mgr()->transform());
        EXPECT_NEAR(e->transform()->position().x, want[i].x, 1e-4);
        EXPECT_FLOAT_EQ(e->transform()->localScale().x, want[i].scaleX);
        EXPECT_EQ(e->EnemyCanMove, want[i].patrols);
    }
    // The list holds only the new enemies; counting the children shows that the placed ones have
    // left the hierarchy too.
    EXPECT_EQ(mgr()->GetComponentsInChildren<kest::KestEnemy>().size(), 3u) << "the placed ones are gone";
    EXPECT_EQ(hud()->countSlider->transform()->Find("Text")->gameObject()->GetComponent<ke::Text>()->text,
              "0/16");
}

TEST_F(TaskMgrTest, TheChaptersArtDressesTheEnemiesAndNoChapterKeepsTheTemplatesArt)
{
    Boot();
    StartLevel(1);
    kest::KestEnemy* dressed = mgr()->kestEnemiList[0].Get();
    const kest::ChapterItem& c = gm().tables.chapterCfg.Chapters[0];
    EXPECT_EQ(dressed->spriteRenderer->sprite.path(), c.enemy_Img_Dead);

    // The table is emptied only after a normal start, so the reset has to build the level with a
    // lookup that fails. It must still give all three enemies.
    gm().tables.chapterCfg.Chapters.clear();
    gm().ResetGame();
    ASSERT_NE(mgr(), nullptr);
    EXPECT_TRUE(h.log().Contains("chapter")) << "the failed lookup is logged";
    EXPECT_EQ(mgr()->kestEnemiList.size(), 3u);
}

TEST_F(TaskMgrTest, TheLastKillClosesTheDartsThenEndsTheLevelOnce)
{
    Boot();
    StartAndPlay(1);
    Watch();
    // A dead enemy leaves the list at once, so index 0 is a living one on each pass. The check at
    // the top runs before the first, second and third kill, which shows that the first two send
    // nothing.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_TRUE(events.empty());
        mgr()->kestEnemiList.at(0)->OnDead(true, kest::DieType::None, 0, 0);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"CloseAllWeapon", "LevelOver kill"}));
}

TEST_F(TaskMgrTest, TheLastKillWhileTheHeroIsDeadSendsNoLevelOver)
{
    Boot();
    StartAndPlay(1);
    Watch();
    // Set before any kill, so the hero is already dead when the last enemy falls. The darts are
    // not closed either: events stays entirely empty.
    hero()->playerStatus = kest::PlayerStatus::Dead;
    // Ends only because OnDead takes the enemy off the list; a different kind of death from the
    // previous test's is used here.
    while (!mgr()->kestEnemiList.empty())
        mgr()->kestEnemiList.front()->OnDead(false, kest::DieType::boom, 1, 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(TaskMgrTest, KillsMoveTheBarOnlyOnALevelNotYetCounted)
{
    Boot();
    StartAndPlay(1);
    // Looks the text up afresh on each call, so it still reads the right object after ResetGame.
    auto bar = [this]
    { return hud()->countSlider->transform()->Find("Text")->gameObject()->GetComponent<ke::Text>()->text; };
    mgr()->kestEnemiList.at(0)->OnDead(true, kest::DieType::None, 0, 0);
    EXPECT_EQ(mgr()->killNumInThisLevel, 1);
    EXPECT_EQ(bar(), "1/16");

    // The flag sits in the level's table row and outlasts the reset. The same kill that gave 1 and
    // "1/16" now leaves the counter at 0 and the bar at "0/16".
    table().taskStructs[0].SetIsEnemyCounted(true);
    gm().ResetGame();
    StartAndPlay(1);
    mgr()->kestEnemiList.at(0)->OnDead(true, kest::DieType::None, 0, 0);
    EXPECT_EQ(mgr()->killNumInThisLevel, 0);
    EXPECT_EQ(bar(), "0/16");
}

TEST_F(TaskMgrTest, ACorpseIsRemovedThreeSecondsAfterItsDeath)
{
    Boot();
    StartAndPlay(1);
    // A Ref turns false once its object is destroyed, where a raw pointer would dangle.
    ke::Ref<kest::KestEnemy> e(mgr()->kestEnemiList.at(0).Get());
    e->OnDead(true, kest::DieType::None, 0, 0);
    EXPECT_EQ(mgr()->kestEnemiList.size(), 2u);
    // At 60 frames a second this is 174 frames, and the next run adds 12, so the removal due at
    // frame 180 falls between the two checks.
    h.RunSeconds(2.9);
    EXPECT_TRUE(e);
    h.RunSeconds(0.2);
    EXPECT_FALSE(e);
}

TEST_F(TaskMgrTest, TheStoredFlagsFollowTheRowsKey)
{
    Boot();
    StartLevel(1);
    EXPECT_FALSE(mgr()->isWeaponKeys());
    mgr()->SetIsWeaponKeys(true);
    mgr()->SetIsWeaponSolderShowed(true);
    EXPECT_TRUE(mgr()->isWeaponKeys());
    EXPECT_TRUE(mgr()->isWeaponSolderShowed());
    // Reads the stored value directly: the key is the flag's name followed by the row's key,
    // "Task_01", and true is kept as 1.
    EXPECT_EQ(h.game().Service<ke::Prefs>().GetInt("isWeaponKeysTask_01", 0), 1);
}

} // namespace klt
