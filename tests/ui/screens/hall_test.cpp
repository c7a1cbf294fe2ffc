// The main hall: first launch, the mode strip's swipes and locks, the settings switches.
#include "data/stored.h"
#include "data/stored_keys.h"
#include "engine/render/text.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "framework/audio/audio_mgr.h"
#include "framework/event_dispatch.h"
#include "screens_fixture.h"

namespace kst
{
namespace
{

using kest::GameMode;
using kest::GameStatus;

class HallTest : public ScreensTest
{
protected:
    float ContentX() { return hall()->content->anchoredPosition().x; }
    /// A horizontal swipe across the strip by `dx` logical pixels.
    void Swipe(float dx)
    {
        ke::Vec2 from{540 - dx / 2, 300};
        ui.Drag(from, {from.x + dx, from.y}, 0.25);
        Run(0.4);
    }
};

TEST_F(HallTest, FirstLaunchStoresTheMainFlagAndShowsTheClassicPage)
{
    EXPECT_EQ(kest::GetStoredInt(kest::keys::ModeIsUnLock(GameMode::Main), -1), -1);
    std::filesystem::remove(root / "KestGame/Resources/Game/UI/UISkin.prefab");
    Boot();
    Run(0.2);
    ASSERT_NE(hall(), nullptr);
    EXPECT_EQ(kest::GetStoredInt(kest::keys::ModeIsUnLock(GameMode::Main), 0), 1);
    EXPECT_EQ(ui.Text("ModeText"), "CLASSIC");
    EXPECT_FLOAT_EQ(ContentX(), 0);
    EXPECT_EQ(gm().gameMode, GameMode::Main);
    // The skin button shows the main mode's pictures, and stays hidden while there is no skin screen.
    EXPECT_EQ(hall()->skin->image()->sprite.get(), hall()->skinSp_Main.get());
    EXPECT_FALSE(Active("UIHall_Real(Clone)/Skin"));
    // The locked modes show their locks; the dart mode (playable here) offers its video, the knife
    // mode (no logic in this build) says it is coming.
    EXPECT_TRUE(Active("Page1/Lock/Video"));
    EXPECT_FALSE(Active("Page1/Lock/Soon"));
    EXPECT_TRUE(Active("Page2/Lock/Soon"));
    EXPECT_EQ(ui.Text("CoinText"), "0");
}

struct SwipeCase
{
    GameMode from;
    float dx;
    GameMode to;
};

TEST_F(HallTest, SwipesSnapToTheNeighbourPageAndReachEveryPage)
{
    const SwipeCase cases[] = {
        {GameMode::Main, -400, GameMode::FBmode},     // to the left: the next page
        {GameMode::FBmode, -400, GameMode::YWDmode},  // the knife page is reachable
        {GameMode::YWDmode, -400, GameMode::YWDmode}, // past the last page: stays
        {GameMode::YWDmode, 400, GameMode::FBmode},   // to the right: the page before
        {GameMode::Main, 400, GameMode::Main},        // before the first page: stays
    };
    Boot();
    Run(2.5); // the unlock check has given the strip back
    for (const SwipeCase& c : cases)
    {
        hall()->ContentMoveTo(c.from, 0.01f);
        Run(0.1);
        Swipe(c.dx);
        EXPECT_EQ(gm().gameMode, c.to) << "from " << int(c.from) << " by " << c.dx;
        EXPECT_NEAR(ContentX(), -630.0f * float(c.to), 0.5f);
        EXPECT_EQ(ui.Text("ModeText"), kest::ModeCaption(c.to));
    }
}

TEST_F(HallTest, SwipesAreIgnoredWhileTheUnlockCheckHoldsTheStrip)
{
    Boot();
    // At start the check holds the strip: swipes are off and the scroll view does not move.
    EXPECT_FALSE(hall()->ModeScroll()->horizontal);
    Swipe(-400);
    EXPECT_EQ(gm().gameMode, GameMode::Main);
    Run(2.5);
    EXPECT_TRUE(hall()->ModeScroll()->horizontal);
    // The event alone turns the snapping off too.
    EventDispatchSync::EventDispatch::Dispatch<bool>(EventDispatchSync::EventConst::UIHallRealScroll, false);
    Swipe(-400);
    EXPECT_EQ(gm().gameMode, GameMode::Main);
    EventDispatchSync::EventDispatch::Dispatch<bool>(EventDispatchSync::EventConst::UIHallRealScroll, true);
    Swipe(-400);
    EXPECT_EQ(gm().gameMode, GameMode::FBmode);
}

TEST_F(HallTest, MusicSwitchMutesAndRestoresBothChannels)
{
    Boot();
    Run(0.2);
    auto* audio = gm().AudioMgr.Get();
    ASSERT_NE(audio, nullptr);
    // The switches take touches only while the panel is out.
    EXPECT_FALSE(hall()->musicBtn->interactable());
    ASSERT_TRUE(ui.Click("Set"));
    Run(0.3);
    ASSERT_TRUE(hall()->musicBtn->interactable());
    ASSERT_TRUE(ui.Click("MusicBtn"));
    EXPECT_FALSE(gm().tables.userCfg.IsMusic());
    EXPECT_EQ(audio->GetVoice(ZevBasic::Common::AudioType::back), 0);
    EXPECT_EQ(audio->GetVoice(ZevBasic::Common::AudioType::effect), 0);
    EXPECT_EQ(hall()->musicBtn->image()->sprite.get(), hall()->musicOff.get());
    ASSERT_TRUE(ui.Click("MusicBtn"));
    EXPECT_TRUE(gm().tables.userCfg.IsMusic());
    EXPECT_EQ(audio->GetVoice(ZevBasic::Common::AudioType::back), 1);
    EXPECT_EQ(audio->GetVoice(ZevBasic::Common::AudioType::effect), 1);
    ASSERT_TRUE(ui.Click("ShakeBtn"));
    EXPECT_FALSE(gm().tables.userCfg.IsHaptic());
    EXPECT_EQ(hall()->shakeBtn->image()->sprite.get(), hall()->shakeOff.get());
    // The panel slides back; its switches stop taking touches.
    ASSERT_TRUE(ui.Click("Set"));
    EXPECT_FALSE(hall()->musicBtn->interactable());
}

const std::string kHall = "Scene/Canvas/Main/WindowUI/UIHall_Real(Clone)";

/// The screen rectangle of the object at `path`.
ke::Rect ScreenRect(kt::Harness& h, const std::string& path)
{
    ke::GameObject* go = h.scene().Find(path);
    if (!go)
    {
        ADD_FAILURE() << "no " << path;
        return {};
    }
    ke::UiSystem& ui = h.game().Service<ke::UiSystem>();
    return ui.ElementToScreen(go->transform()).ApplyRect(ke::AsRect(go->transform())->rect());
}

bool Overlap(const ke::Rect& a, const ke::Rect& b)
{
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST_F(HallTest, TheSettingsPanelOpensClearOfTheLogoWithLabelledSwitches)
{
    Boot();
    Run(0.2);
    ASSERT_TRUE(ui.Click("Set"));
    Run(0.4);
    const std::string panel = kHall + "/SetMask/SetBG";
    const ke::Rect shown = ScreenRect(h, panel);
    for (const std::string& logo : {kHall + "/Logo/Title", kHall + "/Logo/Scarf", kHall + "/Logo/Tagline",
                                    kHall + "/Gold", kHall + "/Set"})
        EXPECT_FALSE(Overlap(shown, ScreenRect(h, logo))) << "the settings panel covers " << logo;
    // All of it shows: inside its mask and on the screen.
    const ke::Rect mask = ScreenRect(h, kHall + "/SetMask");
    EXPECT_GE(shown.y, mask.y - 0.5f);
    EXPECT_LE(shown.y + shown.h, mask.y + mask.h + 0.5f);
    EXPECT_LE(mask.y + mask.h, 1920);
    EXPECT_EQ(ui.Text("MusicBtn/Label"), "MUSIC");
    EXPECT_EQ(ui.Text("ShakeBtn/Label"), "VIBRATION");
    // Closed, it is out of sight above its mask.
    ASSERT_TRUE(ui.Click("Set"));
    Run(0.4);
    EXPECT_FALSE(Overlap(ScreenRect(h, panel), mask));
}

TEST_F(HallTest, TitlesAndButtonsNameTheDisplayTypeface)
{
    Boot();
    Run(0.2);
    auto face = [&](const std::string& name)
    {
        ke::GameObject* go = h.scene().Find(name);
        return go ? go->GetComponent<ke::Text>()->fontStyle : ke::FontFace::Regular;
    };
    EXPECT_EQ(face(kHall + "/Logo/Title"), ke::FontFace::Display);
    EXPECT_EQ(face(kHall + "/ModeText"), ke::FontFace::Display);
    EXPECT_EQ(face(kHall + "/Scroll/Viewport/Content/Page0/Start/Label"), ke::FontFace::Display);
    EXPECT_EQ(face(kHall + "/Swipe/Hint"), ke::FontFace::Bold) << "small hints stay in DejaVu";
    EXPECT_TRUE(h.game().Service<ke::TextService>().displayAvailable());
}

TEST_F(HallTest, AStoredMusicSwitchIsAppliedWhenTheHallOpens)
{
    kest::SetStoredBool(kest::keys::IsMusic, false);
    Boot();
    Run(0.1);
    EXPECT_EQ(gm().AudioMgr->GetVoice(ZevBasic::Common::AudioType::back), 0);
    EXPECT_EQ(hall()->musicBtn->image()->sprite.get(), hall()->musicOff.get());
}

TEST_F(HallTest, TheDartLockWithoutAVideoShowsTheToastAndStaysLocked)
{
    Boot();
    Run(2.5);
    ASSERT_FALSE(gm().noAD) << "the shipped scene has adverts on";
    hall()->ContentMoveTo(GameMode::FBmode, 0.01f);
    Run(0.1);
    ASSERT_TRUE(ui.Click("Page1/Lock"));
    Run(0.1);
    ASSERT_NE(toasts(), nullptr);
    EXPECT_EQ(toasts()->ShownCount(kest::kAdNotReady), 1u);
    Run(1.0);
    EXPECT_EQ(kest::GetStoredInt(kest::keys::ModeIsUnLock(GameMode::FBmode), 0), 0);
    EXPECT_TRUE(Active("Page1/Lock"));
}

TEST_F(HallTest, UnlockingTheDartModeByVideoSlidesThereThenDropsTheLock)
{
    Boot();
    Run(2.5);
    gm().noAD = true; // the reward comes at once
    ASSERT_TRUE(ui.Click("Page1/Lock"));
    // The strip slides to page 1 over 0.8 s; the lock goes when it has arrived.
    Run(0.4);
    EXPECT_GT(ContentX(), -630.0f);
    EXPECT_LT(ContentX(), 0.0f);
    EXPECT_TRUE(Active("Page1/Lock"));
    EXPECT_EQ(hall()->skin->image()->sprite.get(), hall()->skinSp_Main.get()) << "not before the lock goes";
    Run(0.5);
    EXPECT_FLOAT_EQ(ContentX(), -630.0f);
    EXPECT_FALSE(Active("Page1/Lock"));
    EXPECT_EQ(kest::GetStoredInt(kest::keys::ModeIsUnLock(GameMode::FBmode), 0), 1);
    EXPECT_EQ(gm().gameMode, GameMode::FBmode);
    EXPECT_EQ(ui.Text("ModeText"), "SHURIKEN");
    EXPECT_EQ(hall()->skin->image()->sprite.get(), hall()->skinSp_FB.get());
    EXPECT_EQ(hall()->whichBtn, 0);
}

TEST_F(HallTest, AnUnlockIsKeptWhenTheHallClosesDuringTheSlide)
{
    Boot();
    Run(2.5);
    gm().noAD = true;
    ASSERT_TRUE(ui.Click("Page1/Lock"));
    Run(0.2);
    hall()->Close();
    Run(1.0);
    EXPECT_EQ(kest::GetStoredInt(kest::keys::ModeIsUnLock(GameMode::FBmode), 0), 1);
}

TEST_F(HallTest, AWatchedVideoUnlocksOnlyOnASuccessfulRewardedResult)
{
    Boot();
    Run(2.5);
    gm().isADLoad[0] = true; // as if the ad center had loaded the video
    ASSERT_TRUE(ui.Click("Page1/Lock"));
    // The play request fails without an ad center: nothing is granted.
    Run(1.0);
    EXPECT_EQ(kest::GetStoredInt(kest::keys::ModeIsUnLock(GameMode::FBmode), 0), 0);
    hall()->whichBtn = 1;
    gm().OnPlayResult(1, ""); // an interstitial
    gm().OnPlayResult(0, "AdNoFill");
    Run(1.0);
    EXPECT_EQ(kest::GetStoredInt(kest::keys::ModeIsUnLock(GameMode::FBmode), 0), 0);
    gm().OnPlayResult(0, "");
    Run(1.0);
    EXPECT_EQ(kest::GetStoredInt(kest::keys::ModeIsUnLock(GameMode::FBmode), 0), 1);
}

TEST_F(HallTest, TheKnifePageSaysComingSoonAndStaysLocked)
{
    Boot();
    Run(2.5);
    gm().noAD = true;
    hall()->ContentMoveTo(GameMode::YWDmode, 0.01f);
    Run(0.1);
    ASSERT_TRUE(ui.Click("Page2/Lock"));
    Run(0.1);
    ASSERT_NE(toasts(), nullptr);
    EXPECT_EQ(toasts()->ShownCount("COMING SOON"), 1u);
    Run(1.0);
    EXPECT_EQ(toasts()->ShownCount("COMING SOON"), 0u) << "the toast is gone after its rise";
    EXPECT_EQ(kest::GetStoredInt(kest::keys::ModeIsUnLock(GameMode::YWDmode), 0), 0);
    EXPECT_TRUE(Active("Page2/Lock"));
}

TEST_F(HallTest, TheDartUnlockWonDuringTheRunIsPresentedOnceWhenTheHallOpens)
{
    kest::SetStoredInt(kest::keys::BiggestLevel, 20);
    Boot();
    Run(2.5);
    EXPECT_EQ(gm().gameMode, GameMode::Main) << "no presentation at launch";
    // The over screen unlocked the dart mode; the road comes back to the hall.
    kest::SetStoredInt(kest::keys::ModeIsUnLock(GameMode::FBmode), 1);
    FinishScoredLevel(true, 20, 20);
    gm().UIMgr->CloseAll(false);
    gm().SwitchToGameStatus(GameStatus::Hall);
    Run(0.2);
    ASSERT_NE(hall(), nullptr);
    EXPECT_FALSE(hall()->ModeScroll()->horizontal) << "the strip is held during the presentation";
    Run(0.5); // the presentation starts 0.5 s after the hall opens and slides for 0.8 s
    EXPECT_EQ(gm().gameMode, GameMode::FBmode);
    Run(1.0);
    EXPECT_FLOAT_EQ(ContentX(), -630.0f);
    EXPECT_FALSE(Active("Page1/Lock"));
    Run(1.0);
    EXPECT_TRUE(hall()->ModeScroll()->horizontal);
    // A later visit does not present it again.
    hall()->ContentMoveTo(GameMode::Main, 0.01f);
    hall()->Close();
    gm().SwitchToGameStatus(GameStatus::None);
    gm().SwitchToGameStatus(GameStatus::Hall);
    Run(2.5);
    EXPECT_EQ(gm().gameMode, GameMode::Main);
}

TEST_F(HallTest, StartButtonLoadsTheLevelAndClosesTheHall)
{
    Boot();
    Run(0.2);
    ASSERT_TRUE(ui.Click("Page0/Start"));
    EXPECT_EQ(gm().gameStatus(), GameStatus::Loading);
    Run(0.1);
    EXPECT_EQ(hall(), nullptr);
    EXPECT_NE(logic(), nullptr);
}

TEST_F(HallTest, AModeThatCannotLoadKeepsTheHallOpen)
{
    // The dart stand-in is registered, but an empty table would make the mode unenterable; the
    // knife mode has no levels in this overlay. Entering it through the controller comes back to this hall.
    kest::SetStoredInt(kest::keys::ModeIsUnLock(GameMode::YWDmode), 1);
    Boot();
    Run(0.2);
    gm().gameMode = GameMode::YWDmode;
    hall()->GameStart();
    EXPECT_EQ(gm().gameStatus(), GameStatus::Hall);
    Run(0.1);
    EXPECT_NE(hall(), nullptr);
}

TEST_F(HallTest, TheChapterOfTheCurrentLevelDressesTheHall)
{
    kest::SetStoredInt(kest::keys::CurrentTaskIndex, 20); // level 21: the second chapter
    Boot();
    Run(0.1);
    const kest::ChapterItem& second = gm().tables.chapterCfg.Chapters[1];
    ASSERT_NE(hall()->bgImg->sprite.get(), nullptr);
    EXPECT_EQ(hall()->bgImg->sprite.path(), second.bg);
}

} // namespace
} // namespace kst
