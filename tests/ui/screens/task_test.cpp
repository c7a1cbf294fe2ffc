// The level list: chapter cards, the focus on the current chapter, level states, swipes and choosing a
// level from the hall and from inside a live level.
#include "data/stored.h"
#include "data/stored_keys.h"
#include "engine/core/scene.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "screens_fixture.h"

namespace kst
{
namespace
{

using kest::GameMode;
using kest::GameStatus;
using kest::TaskStatus;

class TaskListTest : public ScreensTest
{
protected:
    /// Boots with the main mode at 0-based `current`, having reached `biggest`, and opens the list
    /// from the hall's level-list button.
    void OpenFromHall(int current, int biggest)
    {
        kest::SetStoredInt(kest::keys::BiggestLevel, biggest);
        kest::SetStoredInt(kest::keys::CurrentTaskIndex, current);
        Boot();
        Run(2.5);
        ASSERT_TRUE(ui.ClickPath("Page0/Task"));
        Run(0.2);
        ASSERT_NE(task(), nullptr);
    }
    ke::Transform* Card(int i) { return task()->content->GetChild(i); }
    kest::UITaskLevelItem* Level(int number)
    {
        ke::GameObject* go = h.scene().Find("Level_" + std::to_string(number));
        return go ? go->GetComponent<kest::UITaskLevelItem>() : nullptr;
    }
    /// Which of the level's three buttons shows.
    TaskStatus Shown(int number)
    {
        kest::UITaskLevelItem* item = Level(number);
        if (item->current->activeSelf()) return TaskStatus::Current;
        if (item->locked->activeSelf()) return TaskStatus::Lock;
        return TaskStatus::Unlock;
    }
    void Swipe(float dx)
    {
        ke::Vec2 from{540 - dx / 2, 700};
        ui.Drag(from, {from.x + dx, from.y}, 0.25);
        Run(0.4);
    }
};

TEST_F(TaskListTest, OpensOnTheCardOfTheCurrentLevelWithItMarked)
{
    OpenFromHall(16, 16); // level 17 of chapters 1-15 and 16-30
    ASSERT_EQ(task()->CardCount(), 2);
    EXPECT_EQ(task()->curChapIndex, 1);
    EXPECT_EQ(gm().tables.chapterCfg.CurrentChapterIndex(), 1);
    EXPECT_FLOAT_EQ(task()->content->anchoredPosition().x, -689.5f);
    EXPECT_EQ(Card(1)->localScale(), (ke::Vec3{1, 1, 1}));
    EXPECT_EQ(Card(0)->localScale(), (ke::Vec3{1, 0.9f, 1}));
    EXPECT_EQ(ui.Text("Chapter_2/Caption/FrameText"), "CHAPTER 2");
    EXPECT_EQ(Card(0)->Find("Panel")->childCount(), 15);
    EXPECT_EQ(Card(1)->Find("Panel")->childCount(), 15);
    EXPECT_EQ(Shown(17), TaskStatus::Current);
    for (int n : {1, 15, 16}) EXPECT_EQ(Shown(n), TaskStatus::Unlock) << n;
    for (int n : {18, 30}) EXPECT_EQ(Shown(n), TaskStatus::Lock) << n;
    EXPECT_EQ(ui.Text("Level_17/Main/Current/Num"), "17");
    EXPECT_FALSE(ui.IsActive("Level_17/FB"));
}

TEST_F(TaskListTest, FinishedLevelsShowTheirStars)
{
    kest::SetStoredInt("Lv_01", 3); // best stars of levels 1 and 2; level 3 has none stored
    kest::SetStoredInt("Lv_02", 1);
    OpenFromHall(3, 3);
    ASSERT_EQ(table().taskStructs[0].startCount(), 3) << "the stars key changed";
    for (int star = 0; star < 3; ++star)
    {
        const std::string s = std::to_string(star);
        EXPECT_TRUE(ui.IsActive("Level_1/Main/Unlock/Stars/Star" + s + "/on")) << star;
        EXPECT_EQ(ui.IsActive("Level_2/Main/Unlock/Stars/Star" + s + "/on"), star < 1) << star;
        EXPECT_FALSE(ui.IsActive("Level_3/Main/Unlock/Stars/Star" + s + "/on")) << star;
    }
    EXPECT_TRUE(ui.IsActive("Level_3/Main/Unlock/Stars")) << "a reached level shows its (empty) stars";
    // The current level, not finished yet, and the locked ones show none.
    EXPECT_FALSE(ui.IsActive("Level_4/Main/Current/Stars"));
    EXPECT_FALSE(ui.IsActive("Level_5/Main/Locked/Stars"));
}

TEST_F(TaskListTest, TheChapterCaptionIsLegibleAndTheHallDoesNotReadThrough)
{
    OpenFromHall(0, 0);
    ke::GameObject* caption =
        h.scene().Find("Chapter_1")->transform()->Find("Caption/FrameText")->gameObject();
    auto* text = caption->GetComponent<ke::Text>();
    auto* outline = caption->GetComponent<ke::Outline>();
    ASSERT_NE(outline, nullptr);
    // The chapter's text colour fills it; the outline stays dark whatever the chapter says.
    EXPECT_EQ(text->color, gm().tables.chapterCfg.Chapters.at(0).textColor);
    EXPECT_EQ(outline->effectColor, ke::Color::Hex(0x1E1B2E));
    const ke::Image* scrim = task()->transform()->Find("Scrim")->gameObject()->GetComponent<ke::Image>();
    EXPECT_GE(scrim->color.a, 0.95f) << "the hall's title reads through the list's backdrop";
}

TEST_F(TaskListTest, SwipesMoveTheFocusOneCardAndStopAtTheEnds)
{
    OpenFromHall(0, 0);
    EXPECT_EQ(task()->curChapIndex, 0);
    Swipe(400); // to the right on the first card: stays
    EXPECT_EQ(task()->curChapIndex, 0);
    Swipe(-400);
    EXPECT_EQ(task()->curChapIndex, 1);
    EXPECT_NEAR(task()->content->anchoredPosition().x, -689.5f, 0.5f);
    EXPECT_EQ(Card(1)->localScale(), (ke::Vec3{1, 1, 1}));
    EXPECT_NEAR(Card(0)->localScale().y, 0.9f, 1e-4f);
    Swipe(-400); // past the last card: stays
    EXPECT_EQ(task()->curChapIndex, 1);
    Swipe(400);
    EXPECT_EQ(task()->curChapIndex, 0);
}

TEST_F(TaskListTest, ALockedLevelTakesNoTouch)
{
    OpenFromHall(2, 10);
    // Level 11 sits one cell right of level 10 (cells of 170 and gaps of 28 canvas pixels).
    ke::Vec2 p = ui.ClickPointOf("Level_10/Main/Unlock") + ke::Vec2{198, 0};
    auto press = [&]
    {
        ui.Press(p);
        h.RunFrames(1);
        ui.Release(p);
        h.RunFrames(2);
    };
    // Reached, the press there starts level 11.
    press();
    EXPECT_EQ(gm().gameStatus(), GameStatus::Loading);
    EXPECT_EQ(table().CurrentTaskIndex(), 10);
    // Not reached, the same press does nothing.
    gm().BackToRealHall(GameStatus::Over);
    table().SetBiggestLevel(9);
    table().SetCurrentTaskIndex(2);
    Run(2.5);
    ASSERT_TRUE(ui.ClickPath("Page0/Task"));
    Run(0.2);
    EXPECT_EQ(Shown(11), TaskStatus::Lock);
    press();
    EXPECT_EQ(gm().gameStatus(), GameStatus::Hall);
    EXPECT_EQ(table().CurrentTaskIndex(), 2);
    EXPECT_NE(task(), nullptr);
}

TEST_F(TaskListTest, ChoosingAnEarlierLevelKeepsTheFurthestAndStartsIt)
{
    OpenFromHall(9, 9); // reached level 10
    ASSERT_TRUE(ui.ClickPath("Level_3/Main/Unlock"));
    EXPECT_EQ(table().CurrentTaskIndex(), 2);
    EXPECT_EQ(table().BiggestLevel(), 9);
    EXPECT_EQ(gm().gameStatus(), GameStatus::Loading);
    EXPECT_EQ(logic()->taskCfg, &table().taskStructs[2]);
    EXPECT_EQ(table().GetTaskStatus(2), kest::kTaskCurrent);
    for (int i : {0, 1, 3, 9}) EXPECT_EQ(table().GetTaskStatus(i), kest::kTaskOpen) << i;
    EXPECT_EQ(table().GetTaskStatus(10), kest::kTaskLocked);
    Run(0.1);
    EXPECT_EQ(task(), nullptr);
    EXPECT_EQ(hall(), nullptr);
}

TEST_F(TaskListTest, TheCloseButtonReturnsToTheHall)
{
    OpenFromHall(0, 0);
    ASSERT_TRUE(ui.Click("Close"));
    Run(0.1);
    EXPECT_EQ(task(), nullptr);
    EXPECT_NE(hall(), nullptr);
    EXPECT_EQ(gm().gameStatus(), GameStatus::Hall);
}

TEST_F(TaskListTest, ALevelChosenInsideALiveLevelReplacesThatLevel)
{
    kest::SetStoredInt(kest::keys::BiggestLevel, 5);
    kest::SetStoredBool("Guid_Main_1", true);
    Boot();
    StartAndPlay(1);
    kest::GameLogic* before = logic();
    kest::KestPlayer* heroBefore = hero();
    ASSERT_TRUE(ui.Click("BtnTask"));
    Run(0.2);
    ASSERT_NE(task(), nullptr);
    states.clear();
    ASSERT_TRUE(ui.ClickPath("Level_4/Main/Unlock"));
    // The live level went down through its over state, and the chosen one loads.
    EXPECT_EQ(states, (std::vector<GameStatus>{GameStatus::Over, GameStatus::Loading}));
    EXPECT_EQ(table().CurrentTaskIndex(), 3);
    ASSERT_NE(logic(), nullptr);
    EXPECT_NE(logic(), before);
    EXPECT_EQ(logic()->taskCfg, &table().taskStructs[3]);
    EXPECT_NE(hero(), heroBefore);
    EXPECT_EQ(h.time().timeScale, 1);
    Run(0.1);
    EXPECT_EQ(task(), nullptr);
    // The new level plays.
    ASSERT_TRUE(RunUntil([this] { return gm().gameStatus() == GameStatus::Play && CanAim(); }, 6));
}

TEST_F(TaskListTest, TheDartListGroupsLevelsBySixteenWithStars)
{
    kest::SetStoredInt(kest::keys::ModeIsUnLock(GameMode::FBmode), 1);
    kest::SetStoredInt(kest::keys::BiggestLevel_FB, 1);
    kest::SetStoredInt(kest::keys::CurrentTaskIndex_FB, 1);
    kest::SetStoredInt("FB_01", 2);
    Boot();
    Run(2.5);
    gm().gameMode = GameMode::FBmode;
    ASSERT_NE(gm().CreateUIByPath(kest::ui_paths::UITask), nullptr);
    Run(0.2);
    ASSERT_EQ(task()->CardCount(), 1);
    EXPECT_EQ(task()->fbChapterCount, 1);
    EXPECT_EQ(Card(0)->Find("Panel")->childCount(), 3);
    // Stars of the levels up to the furthest, out of three per level.
    EXPECT_EQ(ui.Text("Chapter_1/Caption/FrameText"), "2/9");
    EXPECT_TRUE(ui.IsActive("Chapter_1/Caption/Star"));
    EXPECT_EQ(Shown(1), TaskStatus::Unlock);
    EXPECT_EQ(Shown(2), TaskStatus::Current);
    EXPECT_EQ(Shown(3), TaskStatus::Lock);
    EXPECT_TRUE(ui.IsActive("Level_1/FB/Unlock/Stars/Star1/on"));
    EXPECT_FALSE(ui.IsActive("Level_1/FB/Unlock/Stars/Star2/on"));
    EXPECT_FALSE(ui.IsActive("Level_1/Main"));
}

TEST_F(TaskListTest, FortyDartLevelsMakeThreeCardsAndTheLastTakesTheLastChaptersArt)
{
    kest::SetStoredInt(kest::keys::ModeIsUnLock(GameMode::FBmode), 1);
    Boot();
    Run(2.5);
    auto& rows = gm().tables.taskCfg_FB.taskStructs_FB;
    while (rows.size() < 40)
    {
        rows.push_back(rows.front());
        rows.back().key = "FB_x" + std::to_string(rows.size());
    }
    gm().tables.chapterCfg.Chapters[1].taskBG_FB = gm().tables.chapterCfg.Chapters[1].taskBG;
    gm().gameMode = GameMode::FBmode;
    ASSERT_NE(gm().CreateUIByPath(kest::ui_paths::UITask), nullptr);
    Run(0.2);
    ASSERT_EQ(task()->CardCount(), 3);
    EXPECT_EQ(Card(0)->Find("Panel")->childCount(), 16);
    EXPECT_EQ(Card(1)->Find("Panel")->childCount(), 16);
    EXPECT_EQ(Card(2)->Find("Panel")->childCount(), 8);
    // Two chapter rows for three cards: the third card dresses in the last row's art.
    const std::string& art = gm().tables.chapterCfg.Chapters[1].taskBG_FB;
    EXPECT_EQ(Card(2)->gameObject()->GetComponent<ke::Image>()->sprite.path(), art);
    EXPECT_EQ(Card(1)->gameObject()->GetComponent<ke::Image>()->sprite.path(), art);
}

} // namespace
} // namespace kst
