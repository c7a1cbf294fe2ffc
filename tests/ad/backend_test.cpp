// The two networks' back ends over the stand-in SDKs: rewards and the order of the close and reward
// notices, show failures, the native advert and the banners' views.
#include "ad/ad_outerwear.h"
#include "ad/ad_rule.h"
#include "ad/admob_backend.h"
#include "ad/audience_network_backend.h"
#include "ad_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_query.h"
#include "sdk/ad_stand_in_views.h"

namespace kat
{
namespace
{

using namespace ZevBasic::AD;

/// One rule 0 over the single unit `adId` of network `type`.
ADCenterConfig OneUnit(int type, const std::string& adId)
{
    ADCenterConfig cfg;
    cfg.ADInfo.push_back({0, type, adId});
    cfg.RuleInfo.push_back({0, {0}, 0});
    return cfg;
}

class BackendTest : public AdTest
{
protected:
    /// Loads rule 0 over the unit and plays it.
    void LoadAndPlay(int type, const std::string& adId)
    {
        MakeCenter().LoadCfg(OneUnit(type, adId));
        center->Load(0);
        ASSERT_TRUE(RunUntil([this] { return !results.empty(); }, 3));
        ASSERT_EQ(LastResult(), "load 0 ");
        center->Play(0);
        Run(0.1);
    }
    ksdk::AdNetworkScript& Script(int type) { return type == 0 ? net->script.admob : net->script.audience; }
};

TEST_F(BackendTest, ARewardedVideoPaysOnlyWhenTheRewardNoticeCameBeforeTheClose)
{
    struct Case
    {
        int network;
        const char* adId;
        bool closeBeforeReward;
        const char* result;
    };
    const Case cases[] = {
        {0, "admob-rewarded", false, "play 0 "},
        {0, "admob-rewarded", true, "play 0 no play complete"},
        {1, "an-rewarded", false, "play 0 "},
        {1, "an-rewarded", true, "play 0 no play complete"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.adId) + (c.closeBeforeReward ? ", closed before the reward" : ""));
        results.clear();
        Script(c.network).closeBeforeReward = c.closeBeforeReward;
        Script(c.network).destroyedAfterClose = true; // a second close notice changes nothing
        LoadAndPlay(c.network, c.adId);
        ASSERT_NE(FullScreen(), nullptr);
        ASSERT_EQ(ui.Text("AdMark"), "AD");
        WatchAndClose();
        Run(0.2);
        EXPECT_EQ(FullScreen(), nullptr);
        EXPECT_EQ(
            std::count_if(results.begin(), results.end(), [](auto& r) { return r.rfind("play", 0) == 0; }),
            1);
        EXPECT_EQ(LastResult(), c.result);
        center.reset();
    }
}

TEST_F(BackendTest, AShowFailureIsReportedWithTheNetworksTextOrShowFail)
{
    net->script.admob.showFails = true;
    net->script.admob.showFailText = "";
    LoadAndPlay(0, "admob-rewarded");
    EXPECT_EQ(LastResult(), "play 0 ShowFail");
    EXPECT_EQ(FullScreen(), nullptr);
    // Audience Network tells nothing when it cannot show: the back end reports it.
    results.clear();
    net->script.audience.showFails = true;
    LoadAndPlay(1, "an-interstitial");
    EXPECT_EQ(LastResult(), "play 0 ShowFail");
    EXPECT_FALSE(center->GetRule(0)->isPlaying) << "the rule can play again";
}

TEST_F(BackendTest, TheNativeAdvertShowsWhatItsLastLoadDelivered)
{
    ke::GameObject* parent = h.scene().CreateObject("NativeParent");
    MakeCenter().LoadCfg(OneUnit(0, "admob-native"));
    center->Data_Transform = parent->transform();
    center->Load(0);
    ASSERT_TRUE(RunUntil([this] { return !results.empty(); }, 3));
    auto* unit = dynamic_cast<ADNative_ADMOB*>(center->GetRule(0)->Ads[0]->ADPlayer.get());
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->templateId, "t-1");
    ASSERT_NE(unit->nativeAd, nullptr);
    const int delivered = unit->nativeAd->creative();
    center->Play(0);
    ADMOBlNativeWindow* w = unit->window.Get();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->gameObject()->activeInHierarchy());
    EXPECT_EQ(w->transform()->parent(), parent->transform());
    ASSERT_NE(w->m_ad, nullptr);
    EXPECT_EQ(w->m_ad->creative(), delivered);
    EXPECT_EQ(w->txt_des->text, "Stand\nin\nnative\nadvert\n#" + std::to_string(delivered));
    EXPECT_NE(std::find(net->calls().begin(), net->calls().end(),
                        "ADMOB native impression #" + std::to_string(delivered)),
              net->calls().end());
    // Refreshed like a banner: the next frame asks for a fresh one, which the next play shows.
    Run(1);
    EXPECT_GT(unit->nativeAd->creative(), delivered);
    EXPECT_EQ(w->m_ad->creative(), unit->nativeAd->creative());
    center->Close(0);
    EXPECT_FALSE(w->gameObject()->activeSelf());
    EXPECT_EQ(w->transform()->parent(), nullptr);
}

TEST_F(BackendTest, AnAudienceBannerClosedByTheGameDisposesItsViewAndTheNextPlayShowsANewOne)
{
    LoadAndPlay(1, "an-banner");
    auto views = [this] { return ke::FindAllByName(h.scene(), "ADStandIn_Banner"); };
    // Its first refresh replaces the view at once (this network's banner is a new view per load).
    Run(1);
    ASSERT_EQ(views().size(), 1u);
    ke::Ref<ke::GameObject> first = views()[0];
    auto* b = first->GetComponent<ksdk::StandInBanner>();
    EXPECT_TRUE(b->top) << "its configuration puts it at the top";
    EXPECT_FLOAT_EQ(b->height, 131);
    center->Close(0);
    Run(0.1);
    EXPECT_TRUE(views().empty());
    // The unit reloaded itself 0.5 s after the close; played again it shows a new view.
    Run(1.5);
    ASSERT_TRUE(center->GetRule(0)->Ads[0]->CanPlay());
    center->GetRule(0)->Ads[0]->Play();
    Run(0.1);
    ASSERT_EQ(views().size(), 1u);
    EXPECT_FALSE(first) << "the closed view is gone for good";
}

TEST_F(BackendTest, ABannerStepsAsideWhereItWouldCoverAButton)
{
    LoadAndPlay(0, "admob-banner");
    ASSERT_EQ(ke::FindAllByName(h.scene(), "Strip").size(), 1u) << "shown at the bottom";
    // A screen with a button in the banner's strip.
    ke::GameObject* canvas = h.scene().CreateObject("Screen");
    canvas->AddComponent<ke::RectTransform>();
    canvas->AddComponent<ke::Canvas>();
    ke::GameObject* btn = h.scene().CreateObject("LowButton", canvas->transform());
    auto* rt = btn->AddComponent<ke::RectTransform>();
    rt->SetAnchors({0.5f, 0}, {0.5f, 0});
    rt->SetSizeDelta({200, 100});
    rt->SetAnchoredPosition({0, 100});
    btn->AddComponent<ke::Image>();
    btn->AddComponent<ke::Button>();
    Run(0.1);
    EXPECT_TRUE(ke::FindAllByName(h.scene(), "Strip").empty()) << "not drawn over the button";
    EXPECT_EQ(ksdk::ButtonsUnder(h.game(), {0, 0, 1080, 131}), 1);
    ke::ClickPoint p;
    std::string why;
    EXPECT_TRUE(ke::FindClickPoint(h.game(), "LowButton", false, p, why)) << why;
    rt->SetAnchoredPosition({0, 400});
    Run(0.1);
    EXPECT_EQ(ke::FindAllByName(h.scene(), "Strip").size(), 1u) << "back once the button is clear";
}

} // namespace
} // namespace kat
