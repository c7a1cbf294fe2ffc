// The main-mode over screen over a scored level (no real level): gold, keys, stars, the dart-mode
// progress and its unlock, the video rewards and the buttons.
#include "data/stored.h"
#include "data/stored_keys.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "screens_fixture.h"

namespace kst
{
namespace
{

using kest::GameMode;
using kest::GameStatus;

// Ends a main-mode level with a made-up result and checks what the over screen shows, what it
// stores and where its buttons lead. A test seeds the stored values first, calls FinishScoredLevel
// with the outcome, the 0-based level and the furthest level, then runs simulated time and reads
// the screen. The waits matter because the screen fills in stages: gold is credited within 0.1 s,
// while the buttons and the dart-mode unlock come later. Tests that loop over cases with new seeds
// mostly close the screens and return to the hall, so that each round gets a fresh screen.
class OverTest : public ScreensTest
{
protected:
    void SetUp() override { Boot(); }
    int Gold() { return gm().tables.userCfg.Gold(); }
    // Reads the stored percentage, not the label, because the two differ while the text is still
    // rolling.
    int Percent() { return kest::GetStoredInt(kest::keys::UIOverPercent, 0); }
    bool DartUnlocked() { return kest::GetStoredInt(kest::keys::ModeIsUnLock(GameMode::FBmode), 0) == 1; }
    // In these tests groups 0 and 2 show after a loss, 1 after a win, and 3 and 4 with the offer
    // of the new mode. A group under an inactive parent counts as hidden.
    bool Group(int i) { return over()->activObjs[size_t(i)]->activeInHierarchy(); }
    bool ContinueShown() { return over()->btnContinue->gameObject()->activeInHierarchy(); }
    // Child 1 carries the bar's fill image. After an unlock children 0 and 1 are off and child 2
    // is on.
    ke::GameObject* ProgressChild(int i) { return over()->FBModePar->transform()->GetChild(i)->gameObject(); }
};

TEST_F(OverTest, AWinCreditsItsGoldOnceAndContinueAdvancesTheLevel)
{
    FinishScoredLevel(true, 4, 9);
    Run(0.1);
    // The gold is already stored before any button can be pressed, so it does not depend on how
    // the player leaves.
    EXPECT_EQ(Gold(), 30);
    EXPECT_EQ(ui.Text("Title"), "VICTORY!");
    EXPECT_EQ(ui.Text("LevelTex"), "LEVEL 5");
    EXPECT_EQ(ui.Text("CoinTex"), "+30");
    EXPECT_FALSE(ContinueShown());
    Run(1.2);
    EXPECT_TRUE(Group(1));
    EXPECT_FALSE(Group(0));
    EXPECT_FALSE(Group(2));
    ASSERT_TRUE(ContinueShown());
    EXPECT_EQ(table().taskStructs[4].startCount(), 1);
    ASSERT_TRUE(ui.Click("BtnContinue"));
    EXPECT_EQ(endEvents, std::vector<std::string>{"win"});
    EXPECT_EQ(table().CurrentTaskIndex(), 5);
    EXPECT_TRUE(table().taskStructs[4].isEnemyCounted());
    // Checked again after the press: continuing must not credit the 30 a second time.
    EXPECT_EQ(Gold(), 30);
    // The screen is gone only after some more time has run, so over() is not checked right after
    // the click.
    Run(0.1);
    EXPECT_EQ(over(), nullptr);
}

TEST_F(OverTest, ALossShowsReplayAndSkipAndReplayKeepsTheLevel)
{
    FinishScoredLevel(false, 4, 9);
    Run(1.5);
    EXPECT_EQ(ui.Text("Title"), "LOSE");
    EXPECT_FALSE(Active("Panel/CoinTex"));
    EXPECT_EQ(Gold(), 0);
    EXPECT_TRUE(Group(0));
    EXPECT_TRUE(Group(2));
    EXPECT_FALSE(Group(1));
    EXPECT_FALSE(ContinueShown());
    EXPECT_TRUE(Active("Panel/Sad"));
    EXPECT_FALSE(Active("Panel/Star"));
    ASSERT_TRUE(ui.Click("BtnReset"));
    EXPECT_EQ(endEvents, std::vector<std::string>{"lose"});
    // Index 4 stays current, so replay loads the same level, and the loss has earned it no stars.
    EXPECT_EQ(table().CurrentTaskIndex(), 4);
    EXPECT_EQ(table().taskStructs[4].startCount(), 0);
}

/// Switches the game to OverLoading from its Update, as the hero's wait does at the end of a level.
class OverInUpdate : public ke::Component
{
public:
    // Update runs every frame; without this flag the status would be switched again on each one.
    bool done = false;
    void Update() override
    {
        if (done) return;
        done = true;
        kest::GameMain::Ins()->SwitchToGameStatus(GameStatus::OverLoading);
    }
};

TEST_F(OverTest, TheFirstFrameOfTheOverScreenIsAlreadyFilled)
{
    // A won level 5: the template says "LEVEL 1" and shows the sad face, GO! and NEXT; the screen's
    // start-up writes the level, hides the loss decoration and the buttons until their turn.
    table().SetBiggestLevel(9);
    // The level is set up by hand here because the switch has to come from inside an Update, in
    // the same frame whose drawing is then inspected.
    table().SetCurrentTaskIndex(4);
    table().MarkPlayed(); // as its loading would
    auto* logic = h.scene().CreateObject("ScoredLevel")->AddComponent<ScoredLevel>();
    logic->result.PlayTimice = 0;
    gm().GameLogic = logic;
    gm().gameMode = GameMode::Main;
    gm().UIMgr->CloseByPath(kest::ui_paths::UIHall_Real);
    h.scene().CreateObject("Switch")->AddComponent<OverInUpdate>();
    ke::RenderSystem& rs = h.game().Service<ke::RenderSystem>();
    rs.SetFrameWanted(true);
    rs.SetRecording(true);
    for (int frame = 0; frame < 3; ++frame)
    {
        SCOPED_TRACE(frame);
        h.RunFrames(1);
        for (const ke::DrawRecord& r : rs.frame().records())
        {
            // Other screens and the scene draw into the same frame; only the over screen's records
            // matter here.
            if (r.path.find("UIOver(Clone)") == std::string::npos) continue;
            EXPECT_NE(r.sprite, "LEVEL 1") << r.path;
            EXPECT_EQ(r.path.find("Panel/Sad"), std::string::npos);
            EXPECT_EQ(r.path.find("Btn_Go"), std::string::npos);
            EXPECT_EQ(r.path.find("BtnContinue"), std::string::npos);
        }
    }
    ASSERT_NE(over(), nullptr);
    // The checks in the loop would also pass if the over screen drew nothing at all, so the last
    // frame must contain the right level text.
    bool levelShown = false;
    for (const ke::DrawRecord& r : rs.frame().records()) levelShown |= r.sprite == "LEVEL 5";
    EXPECT_TRUE(levelShown) << "the filled screen is drawn";
}

TEST_F(OverTest, ABetterResultKeepsTheBestStars)
{
    // The scored win is worth one star, as the first test shows, so a stored three must survive
    // it.
    table().taskStructs[4].SetStartCount(3);
    FinishScoredLevel(true, 4, 9);
    Run(0.1);
    EXPECT_EQ(table().taskStructs[4].startCount(), 3);
}

struct KeyCase
{
    bool won;
    int keys;
    int keysAfter;
    bool chest;
};

TEST_F(OverTest, ThreeKeysOrMoreOpenTheChestOnAWin)
{
    // A win with at least three keys spends exactly three: 4 leaves 1. Two keys are too few and
    // stay, and a loss keeps even three.
    const KeyCase cases[] = {
        {true, 3, 0, true}, {true, 4, 1, true}, {true, 2, 2, false}, {false, 3, 3, false}};
    for (const KeyCase& c : cases)
    {
        gm().tables.userCfg.SetKey(c.keys);
        FinishScoredLevel(c.won, 4, 9);
        Run(0.1);
        EXPECT_EQ(gm().tables.userCfg.Key(), c.keysAfter) << c.keys << (c.won ? " won" : " lost");
        EXPECT_EQ(over()->is9RewardShow, c.chest) << c.keys << (c.won ? " won" : " lost");
        gm().UIMgr->CloseAll(false);
        gm().SwitchToGameStatus(GameStatus::Hall);
        Run(0.1);
    }
}

struct ProgressCase
{
    int before;
    int stored; ///< right after the roll starts
    bool unlock;
};

TEST_F(OverTest, AWinOfTheFurthestLevelRaisesTheDartProgressAndUnlocksAtAHundred)
{
    // A win adds 5: 50 becomes 55 and 95 becomes 100. From 98 the sum would be 103 and is capped
    // at 100; a bar already at 100 stays there and still unlocks.
    const ProgressCase cases[] = {{50, 55, false}, {95, 100, true}, {98, 100, true}, {100, 100, true}};
    for (const ProgressCase& c : cases)
    {
        kest::SetStoredInt(kest::keys::UIOverPercent, c.before);
        // Locked again for each row, since an earlier row may have unlocked the mode and an open
        // mode shows no progress.
        kest::SetStoredInt(kest::keys::ModeIsUnLock(GameMode::FBmode), 0);
        // The finished level equals the furthest one, which is the condition for raising the
        // progress.
        FinishScoredLevel(true, 6, 6);
        Run(0.1);
        EXPECT_EQ(ui.Text("PercentText"), std::to_string(c.before) + "%");
        // The stored value takes its target at once (capped at 100); the text rolls to it.
        Run(0.35);
        EXPECT_EQ(Percent(), c.stored) << c.before;
        Run(0.8);
        if (!c.unlock)
        {
            // A fixed value is enough, as the row starting at 50 is the only one that does not
            // unlock.
            EXPECT_EQ(ui.Text("PercentText"), "55%");
            EXPECT_FLOAT_EQ(over()
                                ->FBModePar->transform()
                                ->GetChild(1)
                                ->gameObject()
                                ->GetComponent<ke::Image>()
                                ->fillAmount(),
                            0.55f);
            Run(1.1);
            EXPECT_TRUE(ContinueShown());
            EXPECT_FALSE(DartUnlocked());
        }
        else
        {
            EXPECT_TRUE(DartUnlocked()) << c.before;
            EXPECT_TRUE(Active("UIOver(Clone)/Effect_UIGuid_jiesuo(Clone)"));
            Run(1.3);
            // The progress starts over from 0 once the unlock has played out.
            EXPECT_EQ(Percent(), 0);
            EXPECT_EQ(ui.Text("UnlockText"), "WANT GO NEW MODE?");
            EXPECT_TRUE(ProgressChild(2)->activeSelf());
            EXPECT_FALSE(ProgressChild(0)->activeSelf());
            EXPECT_FALSE(ProgressChild(1)->activeSelf());
            EXPECT_FALSE(Active("Panel/PercentText"));
            EXPECT_TRUE(Group(3));
            EXPECT_TRUE(Group(4));
            EXPECT_FALSE(ContinueShown());
        }
        gm().UIMgr->CloseAll(false);
        gm().SwitchToGameStatus(GameStatus::Hall);
        Run(0.1);
    }
}

TEST_F(OverTest, GoGoesToTheNewModeAndLaterStaysInThisOne)
{
    kest::SetStoredInt(kest::keys::UIOverPercent, 95);
    FinishScoredLevel(true, 6, 6);
    Run(3.0);
    ASSERT_TRUE(ui.Click("Btn_Go"));
    EXPECT_EQ(endEvents, std::vector<std::string>{"mode 1"});
    // Going to the new mode still counts the win: the main mode moves on from index 6 to 7.
    EXPECT_EQ(table().CurrentTaskIndex(), 7);
    // Cleared so that the last check sees just the second level's event.
    endEvents.clear();
    FinishScoredLevel(true, 7, 7);
    Run(1.5);
    // The dart mode is open now: no more progress.
    EXPECT_TRUE(Active("Panel/NoMode"));
    EXPECT_EQ(ui.Text("UnlockText"), "COMING SOON");
    ASSERT_TRUE(ui.Click("BtnContinue"));
    EXPECT_EQ(endEvents, std::vector<std::string>{"win"});
}

TEST_F(OverTest, AModeWithoutLevelsShowsNoProgressNorGoAndStoresNothing)
{
    // The shipped build: the dart table has no rows, so the dart mode cannot be played.
    gm().tables.taskCfg_FB.taskStructs_FB.clear();
    ASSERT_FALSE(gm().IsModePlayable(GameMode::FBmode));
    // With a playable dart mode 95 and 100 would both unlock it, so these values show that the
    // missing levels alone prevent it.
    for (int before : {50, 95, 100})
    {
        SCOPED_TRACE(before);
        kest::SetStoredInt(kest::keys::UIOverPercent, before);
        FinishScoredLevel(true, 6, 6);
        // Longer than the whole roll and unlock take in the progress test, so a late unlock would
        // be caught.
        Run(3.0);
        EXPECT_FALSE(Active("Panel/FBModePar"));
        EXPECT_FALSE(Active("Panel/PercentText"));
        EXPECT_TRUE(Active("Panel/NoMode"));
        EXPECT_EQ(ui.Text("UnlockText"), "COMING SOON");
        EXPECT_FALSE(Group(3)) << "GO! into a mode that has no levels";
        EXPECT_FALSE(Group(4));
        EXPECT_TRUE(ContinueShown());
        EXPECT_EQ(Percent(), before);
        EXPECT_FALSE(DartUnlocked());
        gm().UIMgr->CloseAll(false);
        gm().SwitchToGameStatus(GameStatus::Hall);
        Run(0.1);
    }
    // A loss shows no progress either, and a skip by video adds none.
    gm().noAD = true;
    kest::SetStoredInt(kest::keys::UIOverPercent, 40);
    FinishScoredLevel(false, 4, 9);
    Run(1.5);
    EXPECT_FALSE(Active("Panel/FBModePar"));
    EXPECT_TRUE(Active("Panel/NoMode"));
    ASSERT_TRUE(ui.Click("BtnSkip"));
    EXPECT_EQ(Percent(), 40);
    EXPECT_FALSE(DartUnlocked());
}

TEST_F(OverTest, PastTheTwentiethLevelNoProgressShows)
{
    kest::SetStoredInt(kest::keys::UIOverPercent, 40);
    // Index 20 is level 21, the first past the limit. It is also the furthest level, so the limit
    // alone keeps the 40 from rising.
    FinishScoredLevel(true, 20, 20);
    Run(1.5);
    EXPECT_TRUE(Active("Panel/NoMode"));
    EXPECT_FALSE(Active("Panel/FBModePar"));
    EXPECT_EQ(ui.Text("UnlockText"), "COMING SOON");
    EXPECT_EQ(Percent(), 40);
    EXPECT_TRUE(ContinueShown());
}

TEST_F(OverTest, AnEarlierLevelShowsTheProgressWithoutRaisingIt)
{
    kest::SetStoredInt(kest::keys::UIOverPercent, 40);
    FinishScoredLevel(true, 3, 9);
    Run(1.5);
    EXPECT_EQ(ui.Text("PercentText"), "40%");
    EXPECT_EQ(Percent(), 40);
    EXPECT_TRUE(ContinueShown());
}

TEST_F(OverTest, TripleGoldWithAdsOffIsGrantedOnceAtOnce)
{
    gm().noAD = true;
    FinishScoredLevel(true, 4, 9);
    Run(1.2);
    ASSERT_TRUE(ui.Click("BtnTriCoin"));
    // The 30 for the win were credited earlier, so the button adds the missing 60 rather than
    // another 90.
    EXPECT_EQ(Gold(), 90);
    Run(0.6);
    EXPECT_EQ(ui.Text("CoinTex"), "+90");
    EXPECT_FALSE(Group(1));
    // A stray video result afterwards grants nothing more.
    gm().OnPlayResult(0, "");
    EXPECT_EQ(Gold(), 90);
}

TEST_F(OverTest, TripleGoldWithoutAVideoShowsTheToast)
{
    FinishScoredLevel(true, 4, 9);
    Run(1.2);
    ASSERT_TRUE(ui.Click("BtnTriCoin"));
    Run(0.1);
    EXPECT_EQ(Gold(), 30);
    ASSERT_NE(toasts(), nullptr);
    EXPECT_EQ(toasts()->ShownCount(kest::kAdNotReady), 1u);
    // The button stays, so the player can try again once a video is ready.
    EXPECT_TRUE(Group(1));
}

TEST_F(OverTest, AWatchedVideoGrantsOnlyOnItsSuccessfulResult)
{
    FinishScoredLevel(true, 4, 9);
    Run(1.2);
    gm().isADLoad[0] = true;
    ASSERT_TRUE(ui.Click("BtnTriCoin"));
    // Without an ad center the play fails with its reason: nothing is granted.
    EXPECT_EQ(Gold(), 30);
    // The failed play also cleared the loaded flag, which is why it is set again before the second
    // press.
    EXPECT_FALSE(gm().IsADLoaded(0));
    gm().isADLoad[0] = true;
    ASSERT_TRUE(ui.Click("BtnTriCoin"));
    // Neither a non-zero code nor a zero code with an error text grants the gold; it takes code 0
    // with an empty text, and then 30 becomes 90.
    gm().OnPlayResult(1, "");
    gm().OnPlayResult(0, "AdNoFill");
    EXPECT_EQ(Gold(), 30);
    gm().OnPlayResult(0, "");
    EXPECT_EQ(Gold(), 90);
}

TEST_F(OverTest, SkippingALostLevelByVideoGivesThreeStarsAndLoadsTheNext)
{
    gm().noAD = true;
    kest::SetStoredInt(kest::keys::UIOverPercent, 98);
    FinishScoredLevel(false, 6, 9); // level 7: no room follows it
    Run(1.5);
    ASSERT_TRUE(ui.Click("BtnSkip"));
    EXPECT_EQ(table().taskStructs[6].startCount(), 3);
    EXPECT_TRUE(table().taskStructs[6].isEnemyCounted());
    EXPECT_EQ(table().CurrentTaskIndex(), 7);
    // Capped at 100, so the next furthest win still unlocks.
    EXPECT_EQ(Percent(), 100);
    EXPECT_EQ(gm().gameStatus(), GameStatus::Loading);
    EXPECT_EQ(states.back(), GameStatus::Loading);
    // The skip ends in Loading but must still pass through Over, so the whole status history is
    // searched.
    EXPECT_NE(std::find(states.begin(), states.end(), GameStatus::Over), states.end());
}

TEST_F(OverTest, AShopIntervalOfZeroLetsOnlyTheFirstShopLevelQualify)
{
    gm().tables.weaponCfg.FirstShopIndex = 5;
    gm().tables.weaponCfg.ShopInteralIndex = 0;
    // Index 4 is level 5, the configured first shop. Level 10 would fit a repeat every five
    // levels, but an interval of zero means no repeats; level 4 comes before the first shop.
    const std::pair<int, bool> cases[] = {{4, true}, {9, false}, {3, false}};
    for (auto [index, shop] : cases)
    {
        FinishScoredLevel(true, index, 9);
        Run(0.1);
        EXPECT_EQ(over()->isWeaponShop, shop) << "level " << index + 1;
    }
}

} // namespace
} // namespace kst
