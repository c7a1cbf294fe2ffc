// The ad center over the two real back ends and the stand-in networks: which unit a rule plays, the
// rule's answers, reconfiguration, and the configuration's faults.
#include "ad/ad_mgr.h"
#include "ad/ad_outerwear.h"
#include "ad/ad_play_helper.h"
#include "ad/ad_rule.h"
#include "ad_fixture.h"
#include "engine/ui/ui_query.h"

namespace kat
{
namespace
{

using namespace ZevBasic::AD;

ADCenterConfig Config(const std::string& json)
{
    ADCenterConfig cfg;
    std::string error;
    EXPECT_TRUE(ParseADCenterConfig(json, cfg, error)) << error;
    return cfg;
}

class CenterTest : public AdTest
{
protected:
    void SetUp() override { WritePackedRules(kRules); }
    size_t Calls(const std::string& line) const
    {
        return size_t(std::count(net->calls().begin(), net->calls().end(), line));
    }
};

TEST_F(CenterTest, TheFirstUnitToLoadWinsWhateverItsPlace)
{
    net->script.audience.latency = 2;
    net->script.admob.latency = 0.5f;
    MakeCenter().LoadCfg(Config(R"({"ADInfo":[{"Id":3,"ADMgrType":1,"ADId":"an-rewarded"},
                                              {"Id":5,"ADMgrType":0,"ADId":"admob-rewarded"}],
                                    "RuleInfo":[{"Id":0,"Ads":[3,5],"PlayDur":0}]})"));
    center->Load(0);
    ASSERT_TRUE(RunUntil([this] { return !results.empty(); }, 3));
    EXPECT_EQ(results, (std::vector<std::string>{"load 0 "}));
    ASSERT_NE(center->GetRule(0)->cur, nullptr);
    EXPECT_EQ(center->GetRule(0)->cur->Id, 5);
    Run(2); // the slower unit's answer changes nothing
    EXPECT_EQ(results.size(), 1u);
    center->Play(0);
    EXPECT_EQ(Calls("ADMOB admob-rewarded show"), 1u);
    EXPECT_EQ(Calls("AudienceNetwork an-rewarded show"), 0u);
    WatchAndClose();
    EXPECT_EQ(LastResult(), "play 0 ");
}

TEST_F(CenterTest, WhenEveryUnitFailsTheLastErrorIsTheRulesAndPlayFindsNothing)
{
    net->script.admob.fillRate = net->script.audience.fillRate = 0;
    net->script.admob.latency = 1;
    net->script.audience.latency = 2;
    net->script.admob.noFillText = "admob: no fill";
    net->script.audience.noFillText = "an: no fill";
    MakeCenter().Load(0);
    ASSERT_TRUE(RunUntil([this] { return !results.empty(); }, 4));
    EXPECT_EQ(results, (std::vector<std::string>{"load 0 an: no fill"}));
    center->Play(0);
    EXPECT_EQ(LastResult(), "play 0 ADRule no load");
    EXPECT_EQ(FullScreen(), nullptr);
}

TEST_F(CenterTest, ARuleRestsForItsPlayDurAfterAPlay)
{
    MakeCenter().Load(1);
    ASSERT_TRUE(RunUntil([this] { return !results.empty(); }, 2));
    center->Play(1);
    WatchAndClose();
    EXPECT_EQ(LastResult(), "play 1 ");
    // The unit reloads itself; the rule is asked again at once.
    center->Load(1);
    Run(1.5);
    center->Play(1);
    EXPECT_EQ(LastResult(), "play 1 ADRule In CD");
    EXPECT_EQ(FullScreen(), nullptr);
    h.clock().Skip(14);
    center->Play(1);
    EXPECT_NE(FullScreen(), nullptr);
}

TEST_F(CenterTest, ASecondTapWhileTheVideoPlaysKeepsItsReward)
{
    MakeCenter().Load(0);
    ASSERT_TRUE(RunUntil([this] { return !results.empty(); }, 2));
    center->Play(0);
    ASSERT_NE(FullScreen(), nullptr);
    // A double tap: the screen asks again (failing) and the game reloads.
    center->Play(0);
    EXPECT_EQ(LastResult(), "play 0 ADRule no load");
    center->Load(0);
    EXPECT_TRUE(center->GetRule(0)->isPlaying);
    WatchAndClose();
    EXPECT_EQ(LastResult(), "play 0 ") << "the reward of the video watched";
}

TEST_F(CenterTest, ANewConfigurationKeepsTheUnitsItStillNamesAndDropsTheRest)
{
    MakeCenter().Load(0);
    center->Load(2);
    ASSERT_TRUE(RunUntil([this] { return results.size() == 2; }, 2));
    center->Play(2); // the banner shows
    Run(0.1);
    ASSERT_FALSE(ke::FindAllByName(h.scene(), "ADStandIn_Banner").empty());
    const size_t loads = Calls("ADMOB admob-rewarded load");
    // The same units under new Ids: still loaded, no new request.
    center->LoadCfg(Config(R"({"ADInfo":[{"Id":7,"ADMgrType":0,"ADId":"admob-rewarded"},
                                         {"Id":8,"ADMgrType":1,"ADId":"an-rewarded"}],
                               "RuleInfo":[{"Id":0,"Ads":[8,7],"PlayDur":0}]})"));
    Run(0.1);
    ASSERT_EQ(center->GetRule(0)->Ads.size(), 2u);
    EXPECT_TRUE(center->GetRule(0)->Ads[1]->CanPlay());
    EXPECT_EQ(center->GetRule(0)->Ads[1]->Id, 7);
    EXPECT_EQ(Calls("ADMOB admob-rewarded load"), loads);
    // The banner's unit is not named any more: it is unloaded and its view goes.
    EXPECT_EQ(Calls("ADMOB admob-banner destroy"), 1u);
    EXPECT_TRUE(ke::FindAllByName(h.scene(), "ADStandIn_Banner").empty());
    // Dropping a network clears its units and its manager.
    center->LoadCfg(Config(R"({"ADInfo":[{"Id":8,"ADMgrType":1,"ADId":"an-rewarded"}],
                               "RuleInfo":[{"Id":0,"Ads":[8],"PlayDur":0}]})"));
    EXPECT_EQ(center->admgrDic.size(), 1u);
    EXPECT_EQ(center->ADMgrs.size(), 1u);
    EXPECT_EQ(center->ados.size(), 1u);
    EXPECT_EQ(Calls("ADMOB admob-rewarded destroy"), 1u);
    EXPECT_EQ(center->GetRule(2), nullptr);
    center->Play(2);
    EXPECT_EQ(LastResult(), "play 2 no rule");
}

TEST_F(CenterTest, FaultsOfTheConfigurationAreLoggedAndSkipped)
{
    MakeCenter().LoadCfg(Config(R"({"ADInfo":[{"Id":0,"ADMgrType":0,"ADId":"admob-rewarded"},
                                              {"Id":1,"ADMgrType":0,"ADId":"nobody-knows-me"},
                                              {"Id":0,"ADMgrType":1,"ADId":"an-rewarded"},
                                              {"Id":2,"ADMgrType":3,"ADId":"union-unit"},
                                              {"Id":3,"ADMgrType":0,"ADId":"admob-interstitial"}],
                                    "RuleInfo":[{"Id":0,"Ads":[0,1],"PlayDur":0},
                                                {"Id":1,"Ads":[3],"PlayDur":0}]})"));
    EXPECT_TRUE(LoggedAD("NO AD:nobody-knows-me"));
    EXPECT_TRUE(LoggedAD("adIDic contain:0"));
    // A network without a manager ends the list: unit 3 is never made, so rule 1 has no unit.
    EXPECT_EQ(center->ados.size(), 2u);
    EXPECT_EQ(center->GetRule(1), nullptr);
    ASSERT_NE(center->GetRule(0), nullptr);
    ASSERT_EQ(center->GetRule(0)->Ads.size(), 1u);
    EXPECT_EQ(center->GetRule(0)->Ads[0]->ADId(), "admob-rewarded") << "the first of a duplicate Id stays";
    center->Load(5);
    EXPECT_EQ(LastResult(), "load 5 no rule");
}

TEST_F(CenterTest, WithoutAPackedCopyEveryRequestSaysNoRule)
{
    std::filesystem::remove(root / "KestGame/Resources/ADRuleCfg_Android.json");
    MakeCenter().Load(0);
    center->Play(1);
    EXPECT_EQ(results, (std::vector<std::string>{"load 0 no rule", "play 1 no rule"}));
    EXPECT_TRUE(LoggedAD("InitLocalConfig NO File:ADRuleCfg_Android"));
    // A packed copy that is no configuration gives the empty one too.
    WritePackedRules("{\"ADInfo\": [");
    results.clear();
    MakeCenter().Load(0);
    EXPECT_EQ(results, (std::vector<std::string>{"load 0 no rule"}));
    EXPECT_TRUE(center->m_cfg.has_value());
    EXPECT_TRUE(center->m_cfg->RuleInfo.empty());
}

TEST_F(CenterTest, StatisticsGoToAnalyticsAsOneKeyPerStage)
{
    MakeCenter().Load(0);
    ASSERT_TRUE(RunUntil([this] { return !results.empty(); }, 2));
    center->Play(0);
    WatchAndClose();
    Run(1);
    for (int stage = 0; stage <= 3; ++stage)
        EXPECT_EQ(stats.Count("A--D--S+0+1+admob-rewarded+" + std::to_string(stage)),
                  stage == 0 || stage == 1 ? 2u : 1u)
            << stage << " (the unit reloads itself after the close)";
}

TEST_F(CenterTest, ALateAnswerOfAReplacedAdIsIgnored)
{
    net->script.audience.latency = 5000; // the other unit stays out of it
    net->script.admob.latency = 700;     // a fill that comes after the load was given up
    MakeCenter().Load(0);
    Run(0.2);
    h.clock().Skip(600);
    Run(0.1);
    auto& admob = *center->GetRule(0)->Ads[0];
    ASSERT_EQ(admob.ADPlayer->loadstate, LoadStateTypt::NoFile) << "abandoned after 600 s";
    // The next load makes a new ad object, which does not fill.
    net->script.admob.fillRate = 0;
    net->script.admob.latency = 30;
    center->Load(0);
    h.clock().Skip(200); // both answers are due: the replaced ad's fill, the new one's failure
    Run(0.1);
    EXPECT_FALSE(admob.CanPlay()) << "the fill came for an ad that is no longer current";
    EXPECT_TRUE(results.empty()) << "the rule waits for its other unit";
}

TEST_F(CenterTest, EveryNetworkNoticeArrivesOnTheNetworksThread)
{
    auto ad = std::make_shared<ksdk::StandInAd>(*net, &net->script.admob, "ADMOB",
                                                ksdk::StandInKind::Rewarded, "x");
    std::mutex m;
    std::vector<std::pair<std::string, std::thread::id>> seen;
    auto note = [&](const char* what)
    {
        std::lock_guard lock(m);
        seen.push_back({what, std::this_thread::get_id()});
    };
    auto e = std::make_shared<ksdk::StandInEvents>();
    e->loaded = [&] { note("loaded"); };
    e->shown = [&] { note("shown"); };
    e->rewarded = [&] { note("rewarded"); };
    e->closed = [&] { note("closed"); };
    ad->SetEvents(e);
    ad->Load();
    Run(1);
    ad->Show();
    WatchAndClose();
    std::lock_guard lock(m);
    ASSERT_EQ(seen.size(), 4u);
    const char* order[] = {"loaded", "shown", "rewarded", "closed"};
    for (size_t i = 0; i < seen.size(); ++i)
    {
        EXPECT_EQ(seen[i].first, order[i]);
        EXPECT_EQ(seen[i].second, net->workerThreadId());
        EXPECT_NE(seen[i].second, std::this_thread::get_id());
    }
}

TEST_F(CenterTest, APlayHelperPlaysItsRulesOneAfterAnother)
{
    MakeCenter();
    ADPlayHelper helper(center.get(), {0, 1});
    std::vector<std::string> told;
    helper.OnLoad = [&](const std::string& e) { told.push_back("load " + e); };
    helper.OnPlay = [&](const std::string& e) { told.push_back("play " + e); };
    helper.Load();
    ASSERT_TRUE(RunUntil([&] { return !told.empty(); }, 2));
    EXPECT_EQ(told, (std::vector<std::string>{"load "}));
    Run(1);
    helper.Play();
    WatchAndClose(); // the rewarded video, then at once the interstitial
    EXPECT_EQ(told.size(), 1u);
    WatchAndClose();
    EXPECT_EQ(told, (std::vector<std::string>{"load ", "play "}));
    // The chain is over: later results are not the helper's.
    center->Play(0);
    EXPECT_EQ(told.size(), 2u);

    // A first rule that cannot play ends the chain with its error: rule 1 rests 14 s after its play.
    Run(1);
    ADPlayHelper second(center.get(), {1, 0});
    second.OnLoad = [&](const std::string& e) { told.push_back("second load " + e); };
    second.OnPlay = [&](const std::string& e) { told.push_back("second " + e); };
    second.Load();
    ASSERT_TRUE(RunUntil([&] { return told.back() == "second load "; }, 2));
    second.Play();
    EXPECT_EQ(told.back(), "second ADRule In CD");
    EXPECT_EQ(FullScreen(), nullptr);
    // A first rule that does not load releases the helper: its play is not heard.
    ADPlayHelper third(center.get(), {7, 0});
    third.OnLoad = [&](const std::string& e) { told.push_back("third load " + e); };
    third.OnPlay = [&](const std::string& e) { told.push_back("third " + e); };
    third.Load();
    EXPECT_EQ(told.back(), "third load no rule");
    third.Play();
    EXPECT_EQ(told.back(), "third load no rule");
}

} // namespace
} // namespace kat
