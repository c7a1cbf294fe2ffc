/*
 * Connects the ad units to the Audience Network SDK. OnLoadBefore creates a scene node, and
 * LoadInner replaces the SDK object, registers it on that node, attaches events and starts the
 * load, so the two must run in this order. The SDK's answers go through Notice with the MainThread
 * post to the unit's load, show and close methods. OnUnLoad takes down both the node and the SDK
 * object.
 */
#include "ad/audience_network_backend.h"

#include "ad/network_notice.h"
#include "engine/core/game.h"
#include "framework/xdebug.h"
#include "sdk/ad_stand_in.h"

namespace ZevBasic::AD
{

namespace an = ksdk::audience;

void ADMgr_AudienceNetwork::OnInit()
{
    ADMgr::OnInit();
    if (!ksdk::AdStandIn::Current())
    {
        XDebug::LogError(XDebug::kADChannel, "ADMgr_AudienceNetwork: this device has no ad networks");
        // Without ad networks the configuration is dropped and the SDK is not initialised.
        adconfig.reset();
        return;
    }
    an::Initialize();
}

namespace
{

ke::GameObject* AnchorNode(const std::string& name)
{
    // Needs a running game, whose scene receives the node. The unit that asked for it has to
    // remove it with DestroyNode.
    return ke::Game::Current()->scene.CreateObject(name);
}

void DestroyNode(ke::Ref<ke::GameObject>& node)
{
    // The node may already be gone, in which case only the reference is cleared.
    if (ke::GameObject* g = node.Get()) g->scene().Destroy(g);
    node.Reset();
}

template <class A>
void Dispose(std::shared_ptr<A>& ad)
{
    if (!ad) return;
    // Silenced before it is disposed, so the teardown cannot call back into the unit; the caller's
    // pointer is null afterwards.
    ad->SetEvents(nullptr);
    ad->Dispose();
    ad.reset();
}

template <class U, class A>
std::shared_ptr<an::AdEvents> Events(const ADBase::MainPost& post, std::shared_ptr<A> U::*current,
                                     const std::shared_ptr<A>& ad)
{
    auto e = std::make_shared<an::AdEvents>();
    e->didLoad = Notice<>(post, current, ad, [](U& u) { u.OnLoadOver(""); });
    e->didFail = Notice<std::string>(post, current, ad, [](U& u, const std::string& m) { u.OnLoadOver(m); });
    e->impression = Notice<>(post, current, ad, [](U& u) { u.OnShow(); });
    e->didClose = Notice<>(post, current, ad, [](U& u) { u.OnClose(); });
    // Also treated as a close, so a play ends when its activity is destroyed even if no didClose
    // came.
    e->activityDestroyed = Notice<>(post, current, ad, [](U& u) { u.OnClose(); });
    return e;
}

} // namespace

// [SECTION] Rewarded video

void ADRewardedVideo_AudienceNetwork::OnLoadBefore()
{
    tmp_go = AnchorNode("ADRewardedVideo_AudienceNetwork:" + Id());
}

void ADRewardedVideo_AudienceNetwork::LoadInner()
{
    // Only the ad is replaced on a reload; the node from OnLoadBefore serves every load until
    // OnUnLoad.
    Dispose(rewardedVideoAd);
    rewardedVideoAd = std::make_shared<an::RewardedVideoAd>(Id());
    rewardedVideoAd->Register(tmp_go.Get());
    using U = ADRewardedVideo_AudienceNetwork;
    auto e = Events(MainThread(), &U::rewardedVideoAd, rewardedVideoAd);
    // Added to the shared set before SetEvents: watching to the end sets the result to true, while
    // the close is reported separately.
    e->completed =
        Notice<>(MainThread(), &U::rewardedVideoAd, rewardedVideoAd, [](U& u) { u.PlayResult(true); });
    rewardedVideoAd->SetEvents(e);
    rewardedVideoAd->LoadAd();
}

void ADRewardedVideo_AudienceNetwork::PlayInner()
{
    // The network tells nothing when it has nothing to show: that is a show failure.
    if (!rewardedVideoAd || !rewardedVideoAd->Show()) OnShowFail("");
}

void ADRewardedVideo_AudienceNetwork::OnUnLoad()
{
    ADBase::OnUnLoad();
    DestroyNode(tmp_go);
    Dispose(rewardedVideoAd);
}

// [SECTION] Interstitial

void ADInterstitial_AudienceNetwork::OnLoadBefore()
{
    tmp_go = AnchorNode("ADInterstitial_AudienceNetwork:" + Id());
}

void ADInterstitial_AudienceNetwork::LoadInner()
{
    Dispose(interstitial);
    interstitial = std::make_shared<an::InterstitialAd>(Id());
    interstitial->Register(tmp_go.Get());
    interstitial->SetEvents(
        Events(MainThread(), &ADInterstitial_AudienceNetwork::interstitial, interstitial));
    interstitial->LoadAd();
}

void ADInterstitial_AudienceNetwork::PlayInner()
{
    // As with the rewarded video, a refused show must be reported here. The null test comes first,
    // so Show runs only on an existing ad.
    if (!interstitial || !interstitial->Show()) OnShowFail("");
}

void ADInterstitial_AudienceNetwork::OnUnLoad()
{
    ADBase::OnUnLoad();
    DestroyNode(tmp_go);
    Dispose(interstitial);
}

// [SECTION] Banner

void ADBanner_AudienceNetwork::OnLoadBefore()
{
    // A configuration of another type leaves istop unchanged, and its initial false means the
    // bottom.
    if (auto* s = dynamic_cast<AudienceNetworkConfig::BannerStruct*>(m_cfg)) istop = s->isTop;
    tmp_go = AnchorNode("ADBanner_AudienceNetwork:" + Id());
}

void ADBanner_AudienceNetwork::LoadInner()
{
    Dispose(bannerView);
    bannerView = std::make_shared<an::AdView>(Id(), an::AdSize::BANNER_HEIGHT_50);
    bannerView->Register(tmp_go.Get());
    using U = ADBanner_AudienceNetwork;
    auto post = MainThread();
    // The banner builds its own set without didClose and activityDestroyed, so no SDK event closes
    // it.
    auto e = std::make_shared<an::AdEvents>();
    e->didLoad = Notice<>(post, &U::bannerView, bannerView, [](U& u) { u.OnLoadOver(""); });
    e->didFail = Notice<std::string>(post, &U::bannerView, bannerView,
                                     [](U& u, const std::string& m) { u.OnLoadOver(m); });
    e->impression = Notice<>(post, &U::bannerView, bannerView, [](U& u) { u.OnShow(); });
    bannerView->SetEvents(e);
    bannerView->LoadAd();
}

void ADBanner_AudienceNetwork::PlayInner()
{
    // The position is handed over at each show and is not fixed when the view is created.
    if (bannerView) bannerView->Show(istop ? an::AdPosition::Top : an::AdPosition::Bottom);
}

void ADBanner_AudienceNetwork::OnUnLoad()
{
    ADBase::OnUnLoad();
    DestroyNode(tmp_go);
    Dispose(bannerView);
}

void ADBanner_AudienceNetwork::OnClose()
{
    ADBanner::OnClose();
    // The base close runs while the view still exists. After this PlayInner does nothing until
    // LoadInner makes another view, which registers on the node that is still there.
    Dispose(bannerView);
}

} // namespace ZevBasic::AD
