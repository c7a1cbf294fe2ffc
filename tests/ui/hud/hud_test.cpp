// The main-mode HUD and the flight countdown over the shipped level 1.
#include "data/count_reward_cfg.h"
#include "enemies/kest_enemy.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "framework/event_dispatch.h"
#include "hero/kest_player.h"
#include "interfaces/flow_screens.h"
#include "items/kest_player_key.h"
#include "level_fixture.h"
#include "tasks/kest_task_mgr.h"
#include "ui/hud/ui_hall.h"
#include "ui/hud/ui_time_count.h"

namespace klt
{

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;

// The helpers read the HUD through its live objects, so a test can change the tables, trigger a
// refresh and read what is shown. The kill bar's parts are found by their child names, "Text" and
// "Slider".
class HudTest : public LevelTest
{
protected:
    ke::GameObject* Bar() { return hud()->countSlider.Get(); }
    std::string BarText()
    {
        return Bar()->transform()->Find("Text")->gameObject()->GetComponent<ke::Text>()->text;
    }
    float BarFill()
    {
        return Bar()->transform()->Find("Slider")->gameObject()->GetComponent<ke::Image>()->fillAmount();
    }
    // Gives a reference into the live table, so edits through it reach the next refresh. It throws
    // once CountRewards is empty.
    kest::CountRewardsItem& Span() { return gm().tables.countRewardCfg.CountRewards.at(0); }
};

// The skin template is removed before Boot, and the gold is set before the level starts, so the
// HUD meets both as it opens.
TEST_F(HudTest, StartsWithTheCaptionGoldTimeAndBarAndHidesTheSkinButtonWithoutItsScreen)
{
    std::filesystem::remove(root / "KestGame/Resources/Game/UI/UISkin.prefab");
    Boot();
    gm().tables.userCfg.SetGold(120);
    StartLevel(2);
    // Gives the caption's entry time to finish before its position is read.
    h.RunFrames(70);
    EXPECT_EQ(hud()->clickTexL->text, "LEVEL 2");
    EXPECT_NEAR(hud()->clickTexL->transform()->position().x, 0, 1e-3) << "the caption slid in";
    EXPECT_EQ(hud()->goldTex->text, "120");
    // Levels count from 1 and taskStructs from 0, so level 2 is entry 1.
    EXPECT_EQ(hud()->timeTex->text, std::to_string(table().taskStructs[1].countTime));
    EXPECT_EQ(BarText(), "0/16");
    EXPECT_FALSE(ui.IsActive("BtnSkin"));
    EXPECT_FALSE(hud()->warningObj->activeSelf());
}

// Walks one bar through four states: 4 of 10 fills it to 0.4, a goal of 0 hides it, a restored
// goal brings it back, and a level with no span hides it again.
TEST_F(HudTest, TheKillBarShowsTheSpansKillsAgainstItsGoalOrHidesWithoutOne)
{
    Boot();
    StartLevel(1);
    Span().enemyNumber = 10;
    Span().SetKilledNumberNow(4);
    hud()->RefreshCountSlider(0);
    EXPECT_EQ(BarText(), "4/10");
    EXPECT_FLOAT_EQ(BarFill(), 0.4f);
    Span().enemyNumber = 0; // no division by zero: no bar
    hud()->RefreshCountSlider(1);
    EXPECT_FALSE(Bar()->activeSelf());
    Span().enemyNumber = 10;
    hud()->RefreshCountSlider(1);
    EXPECT_TRUE(Bar()->activeSelf());
    // Span() must not be called from here on, as its entry is gone.
    gm().tables.countRewardCfg.CountRewards.clear(); // no span for the level
    hud()->RefreshCountSlider(0);
    EXPECT_FALSE(Bar()->activeSelf());
}

// The kill is reported straight to the enemy after the HUD has closed. It must still count for the
// level, without needing the HUD.
TEST_F(HudTest, AClosedHudIsNotRefreshedByKills)
{
    Boot();
    StartAndPlay(1);
    // Taken while the HUD is open; the reference reads false once the screen is destroyed, which
    // the last check uses.
    ke::Ref<kest::UIHall> closed(hud());
    gm().UIMgr->CloseByPath(kest::ui_paths::UIHall);
    mgr()->kestEnemiList.at(0)->OnDead(true, kest::DieType::None, 0, 0);
    EXPECT_EQ(mgr()->killNumInThisLevel, 1);
    EXPECT_FALSE(closed);
}

TEST_F(HudTest, GoldRollsToTheNewTotal)
{
    Boot();
    gm().tables.userCfg.SetGold(120);
    StartLevel(1);
    // Lets the HUD run with 120 before the total changes, so there is an old number to roll from.
    h.RunFrames(2);
    gm().tables.userCfg.SetGold(170);
    h.RunFrames(15);
    // After 15 frames the number must lie strictly between 120 and 170: neither still waiting nor
    // already jumped to the end.
    int mid = std::stoi(hud()->goldTex->text);
    EXPECT_GT(mid, 120);
    EXPECT_LT(mid, 170);
    h.RunSeconds(0.5);
    EXPECT_EQ(hud()->goldTex->text, "170");
}

// Follows the buttons through a level: the task button shows until the first drag, the replay
// button shows from then until the level ends.
TEST_F(HudTest, HeroEntryStartsPlayAndTheFirstDragHidesTheChoices)
{
    Boot();
    StartAndPlay(1);
    EXPECT_FALSE(logic()->isFirstOpenThisTask);
    EXPECT_FALSE(ui.IsActive("ReadyHint"));
    EXPECT_TRUE(ui.IsActive("BtnTask"));
    DragBy(-150, -120);
    EXPECT_FALSE(ui.IsActive("BtnTask"));
    EXPECT_FALSE(hud()->timerObj->activeSelf());
    EXPECT_TRUE(ui.IsActive("BtnReset"));
    // The end is announced by the event alone, with no win or loss played out, so this checks the
    // HUD's own listener.
    EventDispatch::Dispatch<bool>(EventConst::EndLevel, false);
    EXPECT_FALSE(ui.IsActive("BtnReset"));
}

TEST_F(HudTest, TheTimerTextAndRingsFollowTheTimeLeft)
{
    Boot();
    StartAndPlay(1);
    DragBy(-40, -60); // a hop back onto her ledge: no finishing blow slows the time
    // The extra tenth puts the check safely past the first whole second, when the text has dropped
    // by exactly one.
    h.RunSeconds(1.1);
    EXPECT_EQ(hud()->timeTex->text, std::to_string(table().taskStructs[0].countTime - 1));
    auto* ring = dynamic_cast<kest::UITimeCount*>(hero()->uiTimeCount.Get());
    ASSERT_NE(ring, nullptr) << "the flight opened the countdown ring";
    h.RunSeconds(0.6);
    // The cast makes this a float division: 15 seconds left of 20 would give 0.75. The time left
    // is read from the table, so the fill is checked against the value the level itself counts
    // down.
    float want = table().curCountTime / float(table().taskStructs[0].countTime);
    EXPECT_NEAR(hud()->imageLoding->fillAmount(), want, 1e-4);
}

// Replay ends the running level once and goes back to Loading, so the level has to be started
// again before the home button can be tried from play.
TEST_F(HudTest, ReplayAndHomeButtons)
{
    Boot();
    StartAndPlay(1);
    ASSERT_TRUE(ui.Click("BtnReset"));
    EXPECT_TRUE(std::count(states.begin(), states.end(), kest::GameStatus::Over) == 1);
    EXPECT_EQ(gm().gameStatus(), kest::GameStatus::Loading);
    StartAndPlay(1);
    ASSERT_TRUE(ui.Click("BtnBack"));
    EXPECT_EQ(gm().gameStatus(), kest::GameStatus::Hall);
}

// Null when she has no countdown open, or when the screen she holds is of another type.
kest::UITimeCount* Ring(kest::KestPlayer* hero)
{
    return dynamic_cast<kest::UITimeCount*>(hero->uiTimeCount.Get());
}

TEST_F(HudTest, TheRingThatFollowsHerShowsTheSecondsLeftAndTurnsRedAtTheEnd)
{
    Boot();
    StartAndPlay(1);
    const int total = table().taskStructs[0].countTime;
    // Keeps the reading after one second, total - 1, at 4 or more, so it cannot be mistaken for
    // the 3 set further down.
    ASSERT_GT(total, 4);
    DragBy(-40, -60); // a hop back onto her ledge: she waits with the enemy left
    kest::UITimeCount* ring = Ring(hero());
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(ring->secondsText.Get(), nullptr) << "the ring has no number";
    EXPECT_EQ(ring->secondsText->text, std::to_string(total));
    auto* edge = ring->secondsText->GetComponent<ke::Outline>();
    ASSERT_NE(edge, nullptr);
    // A copy, taken before the last seconds, so the final check can show that the colour really
    // changed and was not red from the start.
    const ke::Color calm = edge->effectColor;
    h.RunSeconds(1.1);
    EXPECT_EQ(ring->secondsText->text, std::to_string(total - 1));
    EXPECT_TRUE(ring->secondsText->gameObject()->activeInHierarchy());
    // The last seconds: danger red.
    table().curCountTime = 3;
    // Called directly so that the test need not wait out the countdown. The table's time is set to
    // the same 3 first, so both sources agree.
    ring->OnUpdateTimer(3);
    EXPECT_EQ(ring->secondsText->text, "3");
    EXPECT_EQ(edge->effectColor, ke::Color::Hex(0xE63946));
    EXPECT_EQ(ring->imageLoding->color.r, ke::Color::Hex(0xE63946).r);
    EXPECT_NE(calm, edge->effectColor);
}

// The pulse needs both a landing and living enemies: it is off before the throw and in the air,
// and starts within three seconds of the hop.
TEST_F(HudTest, ReplayPulsesOnceSheHasLandedWithEnemiesLeft)
{
    Boot();
    StartAndPlay(1);
    EXPECT_FALSE(hud()->replayPulsing());
    DragBy(-40, -60);
    h.RunSeconds(0.1);
    EXPECT_FALSE(hud()->replayPulsing()) << "pulsing while she is in the air";
    ASSERT_TRUE(RunUntil([&] { return hud()->replayPulsing(); }, 3)) << "she landed and nothing hurries";
    EXPECT_EQ(hero()->State(), kest::PlayerStatus::Throwing);
    EXPECT_GT(mgr()->LivingEnemyCount(), 0);
    ke::Transform* replay = h.scene().Find("BtnReset")->transform();
    // The scale rises and falls, so a single reading could catch it near 1. The largest over 40
    // frames is kept instead.
    float biggest = 1;
    for (int i = 0; i < 40; ++i)
    {
        h.RunFrames(1);
        biggest = std::max(biggest, replay->localScale().x);
    }
    EXPECT_GT(biggest, 1.08f) << "the replay button does not pulse";
    ASSERT_TRUE(ui.Click("BtnReset")) << "a pulsing replay still takes the click";
}

// A release with no pull still puts her in the Throwing state, although she does not move. The
// replay hint has to come then too.
TEST_F(HudTest, ReplayPulsesAfterAReleaseWithoutAPull)
{
    Boot();
    StartAndPlay(1);
    const ke::Vec3 before = hero()->transform()->position();
    // Out and back to where the drag began: no pull, no power.
    ui.Press({540, 900});
    h.RunFrames(1);
    for (int i = 1; i <= 6; ++i)
    {
        // Six steps of 10 pixels take the pointer from 540 to 600, far enough to be a real drag
        // and not a tap.
        ui.Move({540.0f + 10.0f * float(i), 900});
        h.RunFrames(1);
    }
    // Back at the press point, so the distance between press and release is zero.
    ui.Move({540, 900});
    h.RunFrames(1);
    ui.Release({540, 900});
    h.RunFrames(1);
    EXPECT_EQ(hero()->State(), kest::PlayerStatus::Throwing) << "the release did not launch her";
    ASSERT_TRUE(RunUntil([&] { return hud()->replayPulsing(); }, 2));
    EXPECT_NEAR(hero()->transform()->position().x, before.x, 0.05f) << "that was a pull";
}

TEST_F(HudTest, AWinningShotDoesNotPulseReplay)
{
    Boot();
    StartAndPlay(1);
    DragBy(-150, -120); // across the pit onto the enemy
    // RunUntil gives false when its time runs out, so this demands four full seconds without a
    // pulse.
    EXPECT_FALSE(RunUntil([&] { return hud()->replayPulsing(); }, 4));
}

// Follows a key from the count to the HUD: the count rises first, the slot stays empty while the
// display waits, and AddKey on the display fills the slot and starts the pop.
TEST_F(HudTest, TheKeysShowInTheHudAndTheNewOnePops)
{
    Boot();
    gm().tables.userCfg.SetKey(1);
    StartAndPlay(3);
    ke::GameObject* row = hud()->keysRow.Get();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->activeInHierarchy()) << "a key is held: the row shows";
    auto slot = [&](int i) { return row->transform()->GetChild(i)->gameObject()->GetComponent<ke::Image>(); };
    EXPECT_EQ(slot(0)->sprite.get(), hud()->keyOnSP.get());
    EXPECT_EQ(slot(1)->sprite.get(), hud()->keyOffSP.get());
    // Inside the screen, whatever she does: the row is the HUD's.
    ke::Vec3 corners[4];
    // The row is measured by its corners through the UI camera, which gives screen pixels to
    // compare with the 1080 by 1920 screen.
    ke::AsRect(row->transform())->GetWorldCorners(corners);
    ke::Camera* uiCam = gm().sceneReflection->Get<ke::Camera>("UICam");
    ASSERT_NE(uiCam, nullptr);
    for (const ke::Vec3& c : corners)
    {
        ke::Vec3 p = uiCam->WorldToScreenPoint(c);
        EXPECT_GE(p.x, 0);
        EXPECT_LE(p.x, 1080);
        EXPECT_LE(p.y, 1920);
    }
    // The last enemy drops the key (the count rises at once) and the display waits under her for it.
    gm().tables.userCfg.SetKey(2);
    auto* display = gm().CreateGameObjectPath<kest::KestPlayerKey>(kest::hero_paths::PlayerKey,
                                                                   hero()->transform(), 0.067f, 1.059f, 0.0f);
    ASSERT_NE(display, nullptr);
    h.RunFrames(1);
    EXPECT_EQ(slot(1)->sprite.get(), hud()->keyOffSP.get()) << "shown before it reached her";
    EXPECT_TRUE(display->GetComponentsInChildren<ke::SpriteRenderer>(true).empty()) << "drawn over her head";
    // Watches the display from before AddKey, since it is expected to be gone by the end of the
    // pop.
    ke::Ref<kest::KestPlayerKey> ref(display);
    display->AddKey();
    EXPECT_EQ(slot(1)->sprite.get(), hud()->keyOnSP.get());
    h.RunSeconds(0.3);
    // Read twice: above 1.2 at 0.3 seconds, and back to exactly 1 at 0.7. A slot left enlarged
    // would fail the second reading.
    EXPECT_GT(slot(1)->transform()->localScale().x, 1.2f) << "the new key pops";
    h.RunSeconds(0.4);
    EXPECT_FLOAT_EQ(slot(1)->transform()->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(slot(0)->transform()->localScale().x, 1.0f);
    EXPECT_FALSE(ref) << "the display stays under her";
}

TEST_F(HudTest, TheKeyRowShowsEmptyInALevelWithAKeyToFind)
{
    Boot();
    gm().tables.userCfg.SetKey(0);
    // Set before the level starts, so the row has a reason to show although no key is held. All
    // three slots must then be empty.
    table().taskStructs[1].hasKey = true;
    StartAndPlay(2);
    EXPECT_TRUE(hud()->keysRow->activeInHierarchy());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(
            hud()->keysRow->transform()->GetChild(i)->gameObject()->GetComponent<ke::Image>()->sprite.get(),
            hud()->keyOffSP.get());
}

TEST_F(HudTest, TheKeyRowHidesInALevelWithoutAKeyWhenNoneIsHeld)
{
    Boot();
    gm().tables.userCfg.SetKey(0);
    StartAndPlay(1);
    EXPECT_FALSE(hud()->keysRow->activeInHierarchy());
    // A count pushed past three fills the three slots and pops nothing.
    gm().tables.userCfg.SetKey(4);
    // With 4 keys the slots 0 to 2 are filled and there is no fourth slot to pop.
    hud()->AddKey(4);
    EXPECT_TRUE(hud()->keysRow->activeInHierarchy());
    for (int i = 0; i < 3; ++i)
    {
        auto* img = hud()->keysRow->transform()->GetChild(i)->gameObject()->GetComponent<ke::Image>();
        EXPECT_EQ(img->sprite.get(), hud()->keyOnSP.get());
    }
    // The moment at which a popping slot is above 1.2 in the key test, so a scale of 1 here means
    // that no pop is running.
    h.RunSeconds(0.3);
    EXPECT_FLOAT_EQ(hud()->keysRow->transform()->GetChild(2)->localScale().x, 1.0f);
}

// The resting place is read right after the start and compared on each of 60 frames, so a slide
// would fail on the way and not just at its end. Only scale and alpha may change, and both must
// reach 1.
TEST_F(HudTest, TheCaptionGrowsInWhereItRests)
{
    Boot();
    StartLevel(2);
    ke::Transform* caption = hud()->clickTexL->transform();
    const float x = caption->position().x;
    for (int i = 0; i < 60; ++i)
    {
        h.RunFrames(1);
        EXPECT_NEAR(caption->position().x, x, 1e-3) << "the caption slides (under the home button)";
    }
    EXPECT_NEAR(caption->localScale().x, 1, 1e-3);
    EXPECT_NEAR(hud()->clickTexL->color.a, 1, 1e-3);
}

// The flight ring rests just above her head, whatever the canvas scale (a taller or wider screen).
class RingTest : public HudTest, public ::testing::WithParamInterface<ke::Vec2>
{
};

TEST_P(RingTest, TheFlightRingRestsAboveHerHead)
{
    // Set before Boot, so the screens are laid out for this size from the start.
    h.game().Service<ke::UiSystem>().SetScreenSize(GetParam());
    Boot();
    StartAndPlay(1);
    DragBy(-40, -60);
    h.RunSeconds(0.3);
    auto* ring = dynamic_cast<kest::UITimeCount*>(hero()->uiTimeCount.Get());
    ASSERT_NE(ring, nullptr);
    ke::Camera* world = ke::Camera::main();
    ke::Camera* uiCam = gm().sceneReflection->Get<ke::Camera>("UICam");
    ASSERT_NE(uiCam, nullptr);
    ke::Vec3 corners[4];
    ring->moveRectTran->GetWorldCorners(corners);
    // Corner 0 is the lower left and corner 2 the upper right, so their midpoint gives the ring's
    // centre.
    float ringBottom = uiCam->WorldToScreenPoint(corners[0]).y;
    float ringX = uiCam->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f).x;
    auto* body = hero()->GetComponent<ke::Collider2D>();
    ke::Vec3 top = hero()->transform()->position();
    // Her position supplies x, and the top of her collider stands for the top of her head.
    top.y = body->bounds().max.y;
    // The ring goes through the UI camera and her head through the world camera. Both end up in
    // screen pixels, where they can be compared.
    ke::Vec3 head = world->WorldToScreenPoint(top);
    EXPECT_GT(ringBottom, head.y) << "the ring covers her";
    // Together these two allow a gap above 0 and below 60 pixels at each screen size.
    EXPECT_LT(ringBottom - head.y, 60) << "the ring floats away from her";
    EXPECT_NEAR(ringX, head.x, 2);
}

// The sizes are the base screen, a taller one and a wider one. The generator names the cases by
// size, as 1080x2400, because gtest allows no spaces or punctuation in a test name.
INSTANTIATE_TEST_SUITE_P(Screens, RingTest,
                         ::testing::Values(ke::Vec2{1080, 1920}, ke::Vec2{1080, 2400}, ke::Vec2{1440, 1920}),
                         [](const auto& p)
                         { return std::to_string(int(p.param.x)) + "x" + std::to_string(int(p.param.y)); });

} // namespace klt
