// The dart HUD of a dart fixture level: its Init sizes the row of darts to the level's and hides the
// rest, used darts show empty from the left, the caption goes two seconds later as her first aim comes,
// and the kill bar counts against the dart span.
#include <gtest/gtest.h>

#include "dart_fixture.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "hero/kest_player_fb.h"
#include "tasks/kest_task_mgr_fb.h"
#include "ui/hud/ui_hall_fb.h"

using namespace kest;

namespace klt
{

class DartHud : public DartTest
{
protected:
    ke::Transform* icons() { return hudFB()->TimicePar->transform(); }
    bool Empty(int i)
    {
        auto* img = icons()->GetChild(i)->gameObject()->GetComponent<ke::Image>();
        return img->sprite.get() == hudFB()->FBSpriteEmpty.get();
    }
    /// The kill bar's text: `kills` of the goal of level `number`'s count span.
    std::string Bar(int kills, int number)
    {
        CountRewardsItem* span = gm().tables.countRewardCfg.GetCurrentCountRewardsItem_FB(number);
        return std::to_string(kills) + "/" + (span ? std::to_string(span->enemyNumber) : "?");
    }
};

TEST_F(DartHud, InitShowsTheLevelsDartsAndTheIntroEndsInHerFirstAim)
{
    Boot();
    StartDart(kTwo); // three darts
    ASSERT_NE(hudFB(), nullptr);
    EXPECT_FLOAT_EQ(ke::AsRect(icons())->rect().w, 300);
    for (int i = 0; i < icons()->childCount(); ++i)
        EXPECT_EQ(icons()->GetChild(i)->gameObject()->activeSelf(), i < 3);
    EXPECT_EQ(ui.Text("Caption"), "LEVEL 4");
    EXPECT_EQ(ui.Text("CountBar/Text"), Bar(0, kTwo));
    h.RunSeconds(UIHall_FB::kIntroSeconds - 0.1);
    EXPECT_TRUE(ui.IsActive("Caption"));
    EXPECT_EQ(gm().gameStatus(), GameStatus::Loading_FB);
    h.RunSeconds(0.2);
    EXPECT_FALSE(ui.IsActive("Caption"));
    EXPECT_EQ(gm().gameStatus(), GameStatus::Play_FB);
    EXPECT_TRUE(CanThrow());
}

TEST_F(DartHud, UsedDartsShowEmptyFromTheLeftAndNeverFillAgain)
{
    Boot();
    StartDart(kTwo);
    UIHall_FB* hud = hudFB();
    hud->timiceMax = 5;
    hud->RefreshTimiceShow(3);
    EXPECT_TRUE(Empty(0));
    EXPECT_TRUE(Empty(1));
    EXPECT_FALSE(Empty(2));
    hud->RefreshTimiceShow(5);
    EXPECT_TRUE(Empty(0)) << "an icon never fills again";
    hud->RefreshTimiceShow(0);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Empty(i));
}

TEST_F(DartHud, TheKillBarCountsEveryDartKillWhileItIsOpen)
{
    Boot();
    StartDartAndAim(kTwo);
    ThrowAt(0);
    ASSERT_TRUE(RunUntil([this] { return ui.Text("CountBar/Text") == Bar(1, kTwo); }, 2));
    // A HUD that is not showing is left alone: the kill is counted, the bar is not touched.
    ke::Ref<UIHall_FB> hud(hudFB());
    ASSERT_TRUE(AwaitAim(7));
    hud->gameObject()->SetActive(false);
    ThrowAt(36); // the enemy on the shelf
    ASSERT_TRUE(RunUntil([this] { return mgrFB()->killNumInThisLevel == 2; }, 2));
    hud->gameObject()->SetActive(true);
    EXPECT_EQ(ui.Text("CountBar/Text"), Bar(1, kTwo));
}

} // namespace klt
