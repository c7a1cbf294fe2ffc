// The game's side of advertising over the stand-in networks: the rewarded videos of the over screen and
// the hall, the interstitial after levels, the banner, and what reaches analytics.
#include <httplib.h>

#include <chrono>
#include <thread>

#include "data/stored.h"
#include "data/stored_keys.h"
#include "engine/assets/registry.h"
#include "engine/ui/ui_query.h"
#include "framework/xdebug.h"
#include "game/game_start.h"
#include "interfaces/flow_screens.h"
#include "level_fixture.h"
#include "sdk/ad_stand_in.h"
#include "sdk/ad_stand_in_views.h"
#include "support/local_server.h"
#include "ui/screens/ui_hall_real.h"
#include "ui/screens/ui_over.h"
#include "ui/screens/ui_simple_msg.h"
#include "ui/screens/video_reward.h"

namespace kat
{
namespace
{

using kest::GameMode;
using kest::GameStatus;

/// The dart mode's logic for the unlock: it builds nothing.
class NoDartLevel : public kest::IGameLogic_FB
{
public:
    void CreatTask(kest::TaskStruct_FB&) override {}
    kest::ThrowLevelResult LevelResult() const override { return {}; }
    // There is no object to hand out, because CreatTask builds none.
    ke::GameObject* TaskMgrObject() const override { return nullptr; }
    void OnExit() override {}
};

// Writes each event as one line of text so that tests can compare strings. The parameters come
// from a std::map and so stand in key order: Mode=Main and Level=1 under RewardVideo_ShowSuccess
// give "RewardVideo_ShowSuccess Level=1 Mode=Main" whatever order they were added in.
class Statistics : public kest::IStatisticsManager
{
public:
    explicit Statistics(std::vector<std::string>* out) : out_(out) {}
    void SendEvent(const std::string& name, const std::map<std::string, std::string>& params) override
    {
        std::string line = name;
        for (auto& [k, v] : params) line += " " + k + "=" + v;
        out_->push_back(line);
    }
    // An event sent as plain text is kept unchanged. In these tests such lines go on with a colon
    // after the name, where those with parameters go on with a space.
    void SendEvent(const std::string& text) override { out_->push_back(text); }

private:
    // Not owned: the list belongs to the fixture, which reads it while the game adds to it.
    std::vector<std::string>* out_;
};

class GameAdsTest : public klt::LevelTest
{
protected:
    GameAdsTest() : klt::LevelTest(KEST_AD_GAME_ASSETS)
    {
        // The component registry is shared by the whole process, while this constructor runs for
        // each test, so the flag keeps the registration to a single time.
        static std::once_flag once;
        std::call_once(once, []
                       { ke::ComponentRegistry::Global().Register<NoDartLevel>(kest::kGameLogicName_FB); });
        net = &ksdk::InstallAdStandIn(h.game(), ksdk::kAdStandInScriptPath);
        // Both networks fill every request after half a second, which makes the loads predictable.
        // A test that wants a fault changes the script before it calls BootWith.
        for (ksdk::AdNetworkScript* n : {&net->script.admob, &net->script.audience})
        {
            n->fillRate = 1;
            n->latency = 0.5f;
        }
        // The factory is replaced before BootWith loads the scene, so the game picks up the
        // recording version when it creates its statistics.
        h.game().Service<kest::GameParts>().makeStatistics = [this](ke::Game&)
        { return std::make_unique<Statistics>(&stats); };
    }
    /// Boots with the ad rules fetched from `url` (none: the packed copy).
    void BootWith(const std::string& url = "", bool noAD = false, const std::string& caFile = "")
    {
        ke::GameObject* scene = kest::LoadGameScene();
        ASSERT_NE(scene, nullptr);
        auto* g = scene->GetComponentInChildren<kest::GameMain>(true);
        // These fields are set between loading the scene and running its first frame, so they are
        // already in place when the game starts.
        g->adConfigUrl = url;
        g->noAD = noAD;
        g->adCaFile = caFile;
        h.RunFrames(1);
        // Every guided level is marked as done, so the game treats the player as one who has
        // already been through the guides.
        for (kest::GuidItem& item : gm().tables.guidCfg.needGuidLevel) item.SetIsGuided(true);
    }
    /// Frames for `seconds`, each notice of the networks that is due delivered before the next frame.
    void Run(double seconds)
    {
        // The small subtraction keeps a rounding error from adding a frame: a quotient of
        // 6.0000001 would be rounded up to 7, and with it stays 6. A true fraction still rounds
        // up, so at least the time asked for is run.
        int frames = int(std::ceil(seconds / ke::Time::kFrameDelta - 1e-6));
        for (int i = 0; i < frames; ++i)
        {
            h.RunFrames(1);
            net->Flush();
        }
    }
    bool RunFor(const std::function<bool()>& done, double seconds)
    {
        // The condition is tested before each step, so one that already holds costs no frame, and
        // once more at the end, so success in the last step counts. A limit of 14 s allows 840
        // steps.
        for (int i = 0; i < int(seconds * 60) && !done(); ++i) Run(1.0 / 60);
        return done();
    }
    /// Frames paced on the wall clock until the rules' download has ended (at most 10 real seconds):
    /// the transfer takes real time however fast the frames run, and it must end before the game's
    /// first loads one second in, as it does for a player.
    bool RunUntilDownloaded()
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (gm().ADCenter->webquest && std::chrono::steady_clock::now() < end)
        {
            // With a pause of 5 ms a frame, the 60 frames of the first game second take at least
            // 300 ms of real time, which is what the transfer has before the first loads.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Run(1.0 / 60);
        }
        return !gm().ADCenter->webquest;
    }
    ke::GameObject* FullScreen() { return net->fullScreen(); }
    void WatchAndClose()
    {
        // Like the other assertions here, this one ends only the helper, not the test that called
        // it.
        ASSERT_NE(FullScreen(), nullptr) << "no advert is showing";
        ASSERT_TRUE(RunFor([this] { return ui.IsActive("ADStandIn_Close"); }, 30));
        ASSERT_TRUE(ui.Click("ADStandIn_Close"));
        // The click alone is not enough: these frames let the networks' notices of the close reach
        // the game through Flush.
        Run(0.2);
    }
    size_t Stat(const std::string& prefix) const
    {
        // rfind with position 0 matches only at the start of the line. The character after the
        // name matters: "GameInst_ShowChance " with its space leaves out the lines that read
        // "GameInst_ShowChance:Mode_Main".
        return size_t(std::count_if(stats.begin(), stats.end(),
                                    [&](const std::string& s) { return s.rfind(prefix, 0) == 0; }));
    }
    kest::UISimpleMsg* toasts()
    {
        // The result is null when no message screen is found, so callers assert it before they
        // read the count.
        return dynamic_cast<kest::UISimpleMsg*>(gm().UIMgr->GetUIByPath(kest::kUISimpleMsgPath));
    }
    /// Wins main level 1 and waits for the over screen's buttons.
    void WinLevel1()
    {
        StartAndPlay(1);
        // This one drag solves the level. The over screen is then given 14 s to appear, and 1.5 s
        // more before a test clicks on it.
        DragBy(-150, -120);
        ASSERT_TRUE(
            RunFor([this] { return gm().UIMgr->GetUIByPath(kest::ui_paths::UIOver) != nullptr; }, 14));
        Run(1.5);
    }

    ksdk::AdStandIn* net = nullptr;
    std::vector<std::string> stats;
};

TEST_F(GameAdsTest, TripleGoldIsGrantedWhenTheWatchedVideoCloses)
{
    BootWith();
    WinLevel1();
    // Taken after the win, so the level's own coins are already in it. The video then adds 60
    // while the label reads +90: 30 were credited before, and 30 + 60 is three times 30.
    const int credited = gm().tables.userCfg.Gold();
    ASSERT_TRUE(gm().IsADLoaded(0));
    ASSERT_TRUE(ui.Click("BtnTriCoin"));
    ASSERT_NE(FullScreen(), nullptr) << "the placeholder video shows";
    EXPECT_EQ(ui.Text("AdMark"), "AD");
    Run(2);
    EXPECT_EQ(ui.Text("Countdown"), "3");
    EXPECT_EQ(gm().tables.userCfg.Gold(), credited) << "nothing before the video ends";
    WatchAndClose();
    Run(0.8);
    EXPECT_EQ(gm().tables.userCfg.Gold(), credited + 60);
    EXPECT_EQ(ui.Text("CoinTex"), "+90");
    EXPECT_EQ(Stat("RewardVideo_ShowChance:Mode_Main:Level_1"), 1u);
    EXPECT_EQ(Stat("RewardVideo_ShowSuccess Level=1 Mode=Main"), 1u);
    // Rule 0 loads again after its play.
    Run(1.5);
    EXPECT_TRUE(gm().IsADLoaded(0));
}

TEST_F(GameAdsTest, AVideoClosedBeforeItsRewardGrantsNothing)
{
    // The close button still appears and WatchAndClose works as usual. The missing reward, not the
    // closing, is what makes the play fail.
    net->script.admob.closeBeforeReward = true;
    BootWith();
    WinLevel1();
    const int credited = gm().tables.userCfg.Gold();
    ASSERT_TRUE(ui.Click("BtnTriCoin"));
    WatchAndClose();
    Run(1);
    EXPECT_EQ(gm().tables.userCfg.Gold(), credited);
    EXPECT_EQ(gm().rewardErroCode, "no play complete");
    EXPECT_EQ(Stat("RewardVideo_ShowFail Level=1 Mode=Main Reason=no play complete"), 1u);
}

TEST_F(GameAdsTest, WithNoFillTheButtonSaysTheAdIsNotReady)
{
    // Both networks are emptied, so no unit can fill whichever network it belongs to.
    net->script.admob.fillRate = net->script.audience.fillRate = 0;
    BootWith();
    WinLevel1();
    EXPECT_FALSE(gm().IsADLoaded(0));
    EXPECT_EQ(gm().rewardErroCode, "No Fill");
    // At least one is asked for rather than exactly one, since a failed load may be tried again
    // before this check.
    EXPECT_GE(Stat("RewardVideo_VideoLoadFail:Mode_Main:Level_1:Reason_No Fill"), 1u);
    const int credited = gm().tables.userCfg.Gold();
    ASSERT_TRUE(ui.Click("BtnTriCoin"));
    Run(0.1);
    ASSERT_NE(toasts(), nullptr);
    EXPECT_EQ(toasts()->ShownCount(kest::kAdNotReady), 1u);
    EXPECT_EQ(FullScreen(), nullptr);
    EXPECT_EQ(gm().tables.userCfg.Gold(), credited);
}

TEST_F(GameAdsTest, AVideoThatFailsToShowReloadsAtOnceAndTellsWhy)
{
    // The video loads normally and fails only when it is to be shown. The other network gets no
    // fill, so it cannot step in with a video that works.
    net->script.admob.showFails = true;
    net->script.audience.fillRate = 0;
    BootWith();
    Run(2);
    std::vector<std::string> heard;
    int token = gm().OnADPlayResult.AddListener([&](int id, const std::string& k)
                                                { heard.push_back(std::to_string(id) + " " + k); });
    // The count before the play is the base line, as the unit has already been loaded once by now.
    // One more call within 0.1 s, less than the latency of 0.5 s, is a reload made at once.
    const auto loads =
        std::count(net->calls().begin(), net->calls().end(), "ADMOB kest-admob-rewarded-0 load");
    gm().PlayAD(0);
    Run(0.1);
    EXPECT_EQ(heard, (std::vector<std::string>{"0 ShowFail"}));
    EXPECT_EQ(Stat("RewardVideo_ShowFail Level=1 Mode=Main Reason=ShowFail"), 1u);
    EXPECT_EQ(std::count(net->calls().begin(), net->calls().end(), "ADMOB kest-admob-rewarded-0 load"),
              loads + 1)
        << "reloaded at once";
    // The listener refers to the local list, which ends with this function, while the game lives
    // on in the fixture.
    gm().OnADPlayResult.RemoveListener(token);
}

TEST_F(GameAdsTest, APlayOfARuleNeverLoadedSaysSoAndStartsItsLoading)
{
    BootWith();
    // A missing key means that the rule was never asked to load, which differs from a key whose
    // value is false.
    ASSERT_FALSE(gm().isADLoad.contains(0)) << "the first load comes 1 s after start";
    gm().PlayAD(0);
    Run(0.1);
    ASSERT_NE(toasts(), nullptr);
    EXPECT_EQ(toasts()->ShownCount("AD is Not Ready"), 1u);
    EXPECT_TRUE(gm().isADLoad.contains(0));
    // Its answers come before the controller listens (1 s after start), so the 20 s reload tells it.
    Run(1.5);
    // About 1.6 s have passed since the load was asked for, well over the latency of 0.5 s, and
    // still the rule does not count as loaded, because its answer was missed.
    EXPECT_FALSE(gm().IsADLoaded(0));
    Run(20);
    EXPECT_TRUE(gm().IsADLoaded(0));
}

TEST_F(GameAdsTest, TheInterstitialComesAfterEveryFifthFinishedLevelAndRests)
{
    BootWith();
    Run(2);
    ASSERT_TRUE(gm().IsADLoaded(1));
    // The hook that follows a finished level is called directly, so no level has to be played.
    // Four calls bring the count to 4, one short of an advert.
    for (int level = 1; level <= 4; ++level) gm().After5TaskInsAD();
    EXPECT_EQ(gm().adInt(), 4);
    EXPECT_EQ(FullScreen(), nullptr);
    EXPECT_EQ(Stat("GameInst_ShowChance "), 0u);
    // The clock is moved past the rest between interstitials, so that only the count decides about
    // the next call.
    h.clock().Skip(20);
    gm().After5TaskInsAD();
    ASSERT_NE(FullScreen(), nullptr) << "the fifth finished level";
    EXPECT_EQ(Stat("GameInst_ShowChance Level=1 Mode=Main"), 1u);
    EXPECT_EQ(Stat("GameInst_ShowSuccess "), 0u) << "counted when shown, not when asked";
    WatchAndClose();
    EXPECT_EQ(Stat("GameInst_ShowSuccess Level=1 Mode=Main"), 1u);
    // The next level within insADDur + 1 real seconds gets none.
    Run(2);
    gm().After5TaskInsAD();
    EXPECT_EQ(FullScreen(), nullptr);
    EXPECT_EQ(Stat("GameInst_ShowChance "), 1u);
    EXPECT_EQ(Stat("GameInst_ShowChance:Mode_Main:Level_1"), 1u);
    // The count goes on while the advert rests: the fifth call showed one, the sixth did not. An
    // advert stays due at 5 or more, so the seventh call shows one as soon as the rest is over.
    EXPECT_EQ(gm().adInt(), 6);
    Run(20); // rule 1 is asked for again within 20 s
    gm().After5TaskInsAD();
    EXPECT_NE(FullScreen(), nullptr) << "more than 15 s after the last one";
    // The count stood at 7, so 20 more calls would make 27. It stops at 15 instead.
    for (int i = 0; i < 20; ++i) gm().After5TaskInsAD();
    EXPECT_EQ(gm().adInt(), 15) << "kept within 0..15";
}

TEST_F(GameAdsTest, WithAdsOffNothingIsShownAndNothingCounted)
{
    BootWith("", true);
    Run(3);
    EXPECT_TRUE(gm().IsADLoaded(2)) << "loaded all the same";
    EXPECT_TRUE(ke::FindAllByName(h.scene(), "ADStandIn_Banner").empty()) << "but no banner";
    // A minute's skip and eight calls would satisfy both the rest and the count, so the missing
    // advert can only come from noAD.
    h.clock().Skip(60);
    for (int i = 0; i < 8; ++i) gm().After5TaskInsAD();
    EXPECT_EQ(gm().adInt(), 0);
    EXPECT_EQ(FullScreen(), nullptr);
}

TEST_F(GameAdsTest, TheBannerShowsAtTheBottomOfTheHallOverNoButtonAndRefreshes)
{
    BootWith();
    Run(3);
    ASSERT_EQ(ke::FindAllByName(h.scene(), "Strip").size(), 1u) << "the banner is drawn";
    // The rectangle is the full-width strip, 131 high, where the banner lies. No button may be in
    // it, and the two hall buttons below must still have a point that a click can reach.
    EXPECT_EQ(ksdk::ButtonsUnder(h.game(), {0, 0, 1080, 131}), 0);
    ke::ClickPoint p;
    std::string why;
    for (const char* b : {"Page0/Start", "Page0/Task"})
        EXPECT_TRUE(ke::FindClickPoint(h.game(), b, true, p, why)) << why;
    const std::string shows = "A--D--S+0+5+kest-admob-banner-0+2";
    const size_t before = Stat(shows);
    // A period of 10 s fits twice into 21 s, with one second to spare for the frames and the load.
    Run(21);
    EXPECT_EQ(Stat(shows), before + 2) << "a fresh banner every 10 s";
    // In a level the HUD's low buttons make it step aside rather than cover them.
    StartAndPlay(1);
    Run(0.5);
    // Which branch runs depends on the HUD's layout. Either way the rule is checked: buttons under
    // the strip mean no banner, and none there means exactly one.
    if (ksdk::ButtonsUnder(h.game(), {0, 0, 1080, 131}) > 0)
        EXPECT_TRUE(ke::FindAllByName(h.scene(), "Strip").empty());
    else
        EXPECT_EQ(ke::FindAllByName(h.scene(), "Strip").size(), 1u);
}

TEST_F(GameAdsTest, TheHallUnlocksAModeByVideo)
{
    BootWith();
    Run(2);
    ASSERT_TRUE(gm().IsADLoaded(0));
    ASSERT_TRUE(ui.Click("Page1/Lock"));
    ASSERT_NE(FullScreen(), nullptr);
    // The default of 0 makes a mode that was never stored read as locked. The value is still 0
    // while the video shows, so the unlock comes from its end and not from the click.
    EXPECT_EQ(kest::GetStoredInt(kest::keys::ModeIsUnLock(GameMode::FBmode), 0), 0);
    WatchAndClose();
    Run(1);
    EXPECT_EQ(kest::GetStoredInt(kest::keys::ModeIsUnLock(GameMode::FBmode), 0), 1);
    EXPECT_FALSE(ui.IsActive("Page1/Lock"));
}

TEST_F(GameAdsTest, ADownloadedRuleOneSetsTheInterstitialsRest)
{
    kt::LocalServer server;
    std::string body = R"({"ADInfo":[{"Id":2,"ADMgrType":0,"ADId":"kest-admob-interstitial-0"}],
                           "RuleInfo":[{"Id":1,"Ads":[2],"PlayDur":30}]})";
    server.Get("/Config/22/2/ADRuleCfg_Android.json", [&body](const httplib::Request&, httplib::Response& res)
               { res.set_content(body, "application/json"); });
    server.Get("/no-rule-1/Config/22/2/ADRuleCfg_Android.json",
               [](const httplib::Request&, httplib::Response& res)
               { res.set_content(R"({"ADInfo":[],"RuleInfo":[]})", "application/json"); });
    ASSERT_TRUE(server.Start());
    // Only the server's base address is given; the route registered above is the path that the
    // game adds to it.
    BootWith(server.base());
    ASSERT_TRUE(RunUntilDownloaded());
    ASSERT_TRUE(gm().ADCenter->m_cfg.has_value());
    EXPECT_FLOAT_EQ(gm().insADDur, 30);
    // The gap is now 31 s.
    Run(2);
    // The stored count is set to 4 so that the next call is the fifth, and the 40 s skipped exceed
    // the gap of 31 s.
    kest::SetStoredInt(kest::keys::AdInt, 4);
    h.clock().Skip(40);
    gm().After5TaskInsAD();
    ASSERT_NE(FullScreen(), nullptr);
    WatchAndClose();
    Run(21); // the game asks for rule 1 again within 20 s
    ASSERT_TRUE(gm().IsADLoaded(1));
    // Since the close click 0.2 + 21 = 21.2 s have passed, which is short of 31. The 10 s skipped
    // and the 0.1 s run below bring it to 31.3 s, and the advert comes.
    gm().After5TaskInsAD();
    EXPECT_EQ(FullScreen(), nullptr) << "less than 31 s";
    h.clock().Skip(10);
    Run(0.1);
    gm().After5TaskInsAD();
    EXPECT_NE(FullScreen(), nullptr) << "31 s after the last";
    // A configuration without a rule 1 keeps the rest as it is.
    gm().ADCenter_OnDownCfgOver({});
    EXPECT_FLOAT_EQ(gm().insADDur, 30);
}

TEST_F(GameAdsTest, TheRulesComeOverHttpsFromAServerOfTheTrustedAuthority)
{
    kt::TestCertificates certs;
    ASSERT_TRUE(certs.ok);
    kt::LocalServer server(certs.goodCert, certs.keyFile);
    server.Get("/Config/22/2/ADRuleCfg_Android.json",
               [](const httplib::Request&, httplib::Response& res)
               {
                   res.set_content(R"({"ADInfo":[{"Id":2,"ADMgrType":0,"ADId":"kest-admob-interstitial-0"}],
                                       "RuleInfo":[{"Id":1,"Ads":[2],"PlayDur":25}]})",
                                   "application/json");
               });
    ASSERT_TRUE(server.Start());
    h.game().log.SetActiveMask(ZevBasic::XDebug::kADChannel);
    BootWith(server.base(), false, certs.caFile.string());
    ASSERT_TRUE(RunUntilDownloaded());
    ASSERT_TRUE(gm().ADCenter->m_cfg.has_value());
    // The value 25 is in the served rule 1 only, while the packed rules give 14, so it shows which
    // of the two was applied.
    EXPECT_FLOAT_EQ(gm().insADDur, 25);
    EXPECT_EQ(gm().ADCenter->GetRule(0), nullptr) << "the downloaded rules, not the packed ones";
}

TEST_F(GameAdsTest, AServerNobodyVouchedForIsRefusedAndThePackedRulesServe)
{
    kt::TestCertificates certs;
    ASSERT_TRUE(certs.ok);
    kt::LocalServer server(certs.goodCert, certs.keyFile);
    server.Get("/Config/22/2/ADRuleCfg_Android.json", [](const httplib::Request&, httplib::Response& res)
               { res.set_content("{}", "application/json"); });
    ASSERT_TRUE(server.Start());
    // The channel is switched on before the boot, so the message about the failed download is kept
    // for the check below.
    h.game().log.SetActiveMask(ZevBasic::XDebug::kADChannel);
    BootWith(server.base()); // the system's authorities: not the test one
    ASSERT_TRUE(RunUntilDownloaded());
    EXPECT_TRUE(h.log().Contains("ADCenter download " + server.base()));
    // The first load comes one second after the start, and it is what reads the packed copy, so
    // the rules are looked up only after 2 s.
    Run(2);
    EXPECT_NE(gm().ADCenter->GetRule(0), nullptr) << "the packed copy on the first load";
    EXPECT_FLOAT_EQ(gm().insADDur, 14);
}

} // namespace
} // namespace kat
