// The small widgets: the guide, toasts, entrance effects, the coin flight, and that every screen
// template loads.
#include "data/stored.h"
#include "engine/assets/template.h"
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/guide_text.h"
#include "screens_fixture.h"
#include "ui/screens/fly_gold.h"
#include "ui/screens/ui_transition_effet.h"

namespace kst
{
namespace
{

using kest::GameStatus;

// Each test boots its own game through the fixture and drives it by simulated time. Timing checks
// therefore depend on how much has been run before them, and an extra Run placed ahead of a check
// can move it out of its window.
class WidgetsTest : public ScreensTest
{
protected:
    // Looks the guide up afresh on each call and gives null when none is open, so tests use it
    // both to reach the guide and to prove that it has closed.
    kest::UIGuid* guide() { return Screen<kest::UIGuid>(kest::ui_paths::UIGuid); }
};

TEST_F(WidgetsTest, EveryScreenTemplateLoads)
{
    Boot();
    const char* paths[] = {kest::ui_paths::UIHall_Real, kest::ui_paths::UIOver,
                           kest::ui_paths::UITask,      kest::kUITaskItemPath,
                           kest::kUITaskLevelItemPath,  kest::ui_paths::UIGuid,
                           kest::kUISimpleMsgPath,      "Assets/Glimmer/Resources/Game/UI/SimpleMsg.prefab",
                           kest::kUnlockEffectPath};
    // A non-fatal check, so one template that fails to load doesn't hide the others; the path is
    // printed to tell them apart.
    for (const char* p : paths) EXPECT_TRUE(gm().LoadGameObjectPath(p)) << p;
}

TEST_F(WidgetsTest, TheGuideShowsOncePerDeviceWithItsRedWords)
{
    Boot();
    StartLevel(1);
    ASSERT_TRUE(RunUntil([this] { return gm().gameStatus() == GameStatus::Play; }, 6));
    ASSERT_NE(guide(), nullptr);
    const kest::GuidItem& item = gm().tables.guidCfg.needGuidLevel[0];
    // The colour tags are part of the stored string, so this compares the raw markup, not the
    // words as drawn.
    EXPECT_EQ(guide()->guidTxt()->text, "Drag <color=#FF0000>back</color> and let go to fling the hero");
    EXPECT_EQ(guide()->guidImg()->sprite.path(), item.guidImg);
    Run(0.1);
    // The picture takes its sprite's size (the template's is smaller).
    EXPECT_NEAR(guide()->guidImg()->rectTransform()->sizeDelta().x, 600, 0.01);
    EXPECT_NEAR(guide()->guidImg()->rectTransform()->sizeDelta().y, 420, 0.01);
    // The shown mark is already stored while the guide is still open, before OK is clicked. The
    // replay below depends on it.
    EXPECT_TRUE(kest::GetStoredBool(item.key, false));
    ASSERT_TRUE(ui.Click("BtnOk"));
    Run(0.1);
    EXPECT_EQ(guide(), nullptr);
    // A replay of the level plays without it.
    gm().ResetGame();
    ASSERT_TRUE(RunUntil([this] { return gm().gameStatus() == GameStatus::Play; }, 6));
    // Runs on past the start of play, so that a guide opening a little late would still be caught.
    Run(0.5);
    EXPECT_EQ(guide(), nullptr);
}

TEST_F(WidgetsTest, ClosingTheGuideInPlayMakesTheHeldBackOfferButATeardownDoesNot)
{
    skipOffers = false;
    Boot();
    // Level 16 has a guide; the weapon offer is put there too.
    gm().tables.weaponCfg.FirstWeaponSolderIndex = 16;
    // Looks the offer up by path as the base screen type, so the test needs nothing of the offer's
    // own class.
    auto offerAsked = [this]
    { return Screen<ZevBasic::UI::UIBase>(kest::ui_paths::UIWeaponSolder) != nullptr; };
    StartLevel(16);
    ASSERT_TRUE(RunUntil([this] { return gm().gameStatus() == GameStatus::Play; }, 6));
    Run(0.3);
    ASSERT_NE(guide(), nullptr);
    EXPECT_FALSE(offerAsked()) << "the guide holds the offer back";
    ASSERT_TRUE(ui.Click("BtnOk"));
    // No frame is run after the click: closing the guide has to open the offer within the same
    // call.
    EXPECT_TRUE(offerAsked());

    // Once more with the guide open when the level is left for the hall: its close comes from the
    // teardown, which must not ask for the offer.
    gm().UIMgr->CloseByPath(kest::ui_paths::UIWeaponSolder);
    // Both marks left by the first round are cleared. With the guide's still set no guide would
    // open, and with the offer's still set its absence at the end would prove nothing about the
    // teardown.
    kest::SetStoredBool("Guid_Main_16", false);
    kest::SetStoredBool("isWeaponSolderShowedLv_16", false);
    gm().BackToRealHall(GameStatus::Over);
    StartLevel(16);
    ASSERT_TRUE(RunUntil([this] { return gm().gameStatus() == GameStatus::Play; }, 6));
    Run(0.3);
    ASSERT_NE(guide(), nullptr);
    gm().BackToRealHall(GameStatus::Over);
    // Checked without running a frame, so the return to the hall and the guide's close must both
    // be complete when BackToRealHall returns.
    EXPECT_EQ(gm().gameStatus(), GameStatus::Hall);
    EXPECT_EQ(guide(), nullptr);
    EXPECT_FALSE(offerAsked());
}

TEST_F(WidgetsTest, ADuplicateToastIsDroppedAndADifferentOneShowsBeside)
{
    Boot();
    Run(0.1);
    gm().Tip("Not Enough Gold");
    gm().Tip("Not Enough Gold");
    ASSERT_NE(toasts(), nullptr);
    EXPECT_EQ(toasts()->ShownCount("Not Enough Gold"), 1u);
    gm().Tip(kest::kAdNotReady);
    EXPECT_EQ(toasts()->ShownCount(kest::kAdNotReady), 1u);
    // Three tips were asked for but only two objects exist: the repeated text made none.
    EXPECT_EQ(toasts()->transform()->childCount(), 2);
    // This pointer is used again after the toast has gone. That works because a finished toast is
    // deactivated and pooled, not destroyed.
    ke::Transform* first = toasts()->simpleMsgDic["Not Enough Gold"].front()->transform();
    EXPECT_EQ(first->GetComponentInChildren<ke::Text>()->fontSize, 40);
    // At 0.25 s the toast is caught part of the way up, between 0 and 50; by 0.6 s in all it has
    // gone.
    Run(0.25);
    EXPECT_GT(first->localPosition().y, 0);
    EXPECT_LT(first->localPosition().y, 50);
    Run(0.35);
    EXPECT_EQ(toasts()->ShownCount("Not Enough Gold"), 0u);
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(toasts()->objectPools.Count(), 2u);
    // Gone, the same text shows again (from the pool).
    gm().Tip("Not Enough Gold");
    EXPECT_EQ(toasts()->ShownCount("Not Enough Gold"), 1u);
    // Two toasts were pooled and one was taken out again, leaving one; a newly made toast would
    // have left two.
    EXPECT_EQ(toasts()->objectPools.Count(), 1u);
}

TEST_F(WidgetsTest, ATipAfterEveryScreenWasClosedOpensTheToastScreenAgain)
{
    Boot();
    Run(0.1);
    gm().Tip("first");
    ASSERT_NE(toasts(), nullptr);
    gm().UIMgr->CloseAll(false);
    Run(0.1);
    EXPECT_EQ(toasts(), nullptr);
    gm().Tip("second");
    ASSERT_NE(toasts(), nullptr);
    EXPECT_EQ(toasts()->ShownCount("second"), 1u);
    // Active in the hierarchy also covers the parents, so a toast screen reopened under a hidden
    // parent would fail here.
    EXPECT_TRUE(toasts()->gameObject()->activeInHierarchy());
}

TEST_F(WidgetsTest, TheOverEntranceGrowsTheRibbonWithItsPanelThenFadesTheLastPictureIn)
{
    Boot();
    FinishScoredLevel(true, 4, 9);
    auto* effect = over()->GetComponent<kest::UITransitionEffet>();
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->LeftToMids.empty()) << "the ribbon slides in apart from its panel";
    auto* ribbon = ke::AsRect(over()->transform()->Find("Panel/Ribbon"));
    ASSERT_NE(ribbon, nullptr);
    auto* grow = ribbon->GetComponent<kest::UITransitionEffect>();
    ASSERT_NE(grow, nullptr);
    auto* rays = dynamic_cast<ke::Image*>(effect->LastImge.Get());
    ASSERT_NE(rays, nullptr);
    EXPECT_FLOAT_EQ(rays->color.a, 0);
    auto* panel = over()->transform()->Find("Panel")->gameObject()->GetComponent<kest::UITransitionEffect>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->effectFactor(), 0);
    EXPECT_FLOAT_EQ(grow->effectFactor(), 0);
    const ke::Vec2 rest = ribbon->anchoredPosition();
    // The position is compared on every frame, because a ribbon that slid away and came back would
    // pass a check made only at the end.
    for (int frame = 0; frame < 30; ++frame)
    {
        h.RunFrames(1);
        EXPECT_EQ(ribbon->anchoredPosition(), rest) << "frame " << frame << ": the ribbon left its panel";
    }
    Run(0.1);
    EXPECT_FLOAT_EQ(panel->effectFactor(), 1);
    EXPECT_FLOAT_EQ(grow->effectFactor(), 1);
    EXPECT_EQ(panel->transform()->localScale(), (ke::Vec3{1, 1, 1}));
    EXPECT_EQ(ribbon->localScale(), (ke::Vec3{1, 1, 1}));
    // The panel and ribbon are at full size while the last picture is still fully transparent,
    // which shows that its fade comes after their growth and not along with it.
    EXPECT_FLOAT_EQ(rays->color.a, 0);
    Run(1.7);
    EXPECT_FLOAT_EQ(rays->color.a, 1);
}

TEST_F(WidgetsTest, TheListHeaderSlidesInFromTheLeft)
{
    Boot();
    Run(2.5);
    ASSERT_TRUE(ui.ClickPath("Page0/Task"));
    auto* effect = task()->GetComponent<kest::UITransitionEffet>();
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->LeftToMids.size(), 1u);
    ke::RectTransform* header = effect->LeftToMids[0].Get();
    // Read right after the click, before any further time is run: the header must already be
    // placed off to the left, or it would be seen jumping there.
    EXPECT_LT(header->anchoredPosition().x, -500);
    Run(0.45);
    EXPECT_FLOAT_EQ(header->anchoredPosition().x, 0);
}

TEST_F(WidgetsTest, AFlightOfFiveCoinsEndsInOrderOverFourFifthsOfASecond)
{
    Boot();
    ke::GameObject* go = h.scene().CreateObject("FlyGold");
    auto* fly = go->AddComponent<kest::FlyGold>();
    fly->m_Camera = ke::Camera::main();
    ASSERT_EQ(kest::FlyGold::Ins(), fly);
    // Play is static and reaches the component through Ins(), so the component has to be added
    // first.
    kest::FlyGold::Play({540, 960}, {900, 1800}, 5, kest::FlyGold::ItemType::jin_gold, true);
    ASSERT_EQ(fly->items.size(), 5u);
    std::vector<double> ends;
    size_t flying = 5;
    // The cap of 200 frames keeps the test from hanging if a coin never lands. The last is due at
    // about 1.8 s, near frame 108 at 60 frames a second.
    for (int f = 0; f < 200 && ends.size() < 5; ++f)
    {
        h.RunFrames(1);
        // Records one end time for each coin that has left the list. Two coins gone in the same
        // frame get equal times, which the strict order check below rejects.
        for (; flying > fly->items.size(); --flying) ends.push_back(h.time().time);
    }
    ASSERT_EQ(ends.size(), 5u);
    for (size_t i = 1; i < ends.size(); ++i) EXPECT_GT(ends[i], ends[i - 1]) << i;
    // Five ends have four gaps between them, so 0.8 s means 0.2 s a gap on average; the tolerance
    // is one and a half frames.
    EXPECT_NEAR(ends.back() - ends.front(), 0.8, 1.5 / 60);
    // This is the clock's own reading, not the time since Play, so time run before the flight
    // would shift it.
    EXPECT_NEAR(ends.front(), 1.0, 2.5 / 60);
    kest::FlyGold::ClearPool();
}

TEST_F(WidgetsTest, AFlightOfAnUnknownCoinLogsAndFliesNothing)
{
    Boot();
    ke::GameObject* go = h.scene().CreateObject("FlyGold");
    auto* fly = go->AddComponent<kest::FlyGold>();
    // Replaces the whole path list with one entry that names no template, so the coin can't be
    // created.
    fly->path = {"Game/NoSuchCoin"};
    kest::FlyGold::Play({540, 960}, {900, 1800}, 3, kest::FlyGold::ItemType::jin_gold, false);
    EXPECT_TRUE(fly->items.empty());
    EXPECT_TRUE(h.log().Contains("FlyGold no type:jin_gold"));
    EXPECT_TRUE(h.log().Contains("No FlyGold:jin_gold"));
}

} // namespace
} // namespace kst
