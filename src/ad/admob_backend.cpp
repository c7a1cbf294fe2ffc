/*
 * Connects the ad units to the AdMob SDK. A unit creates its SDK object, attaches events and
 * starts the load; the SDK's answers go through Notice with the MainThread post and end in unit
 * methods such as OnLoadOver, OnShow and OnClose. The rewarded video and the interstitial make a
 * new SDK object for each load, while the banner and the native unit prepare theirs in
 * OnLoadBefore, which must therefore run before LoadInner. The native unit also owns a window that
 * displays the delivered ad.
 */
#include "ad/admob_backend.h"

#include <algorithm>

#include "ad/network_notice.h"
#include "engine/assets/asset_loader.h"
#include "engine/assets/template.h"
#include "engine/core/game.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/xdebug.h"
#include "sdk/ad_stand_in.h"

namespace ZevBasic::AD
{

namespace am = ksdk::admob;

// [SECTION] Manager

void ADMgr_ADMOB::OnInit()
{
    ADMgr::OnInit();
    if (!ksdk::AdStandIn::Current())
    {
        XDebug::LogError(XDebug::kADChannel, "ADMgr_ADMOB: this device has no ad networks");
        // The configuration is dropped and the SDK is not initialised when there is no network to
        // talk to.
        adconfig.reset();
        return;
    }
    auto* cfg = dynamic_cast<ADMOBConfig*>(adconfig.get());
    // A missing configuration, or one of another class, starts the SDK with an empty AppID.
    am::Initialize(cfg ? cfg->AppID : std::string());
}

// Full-screen notifications shared by the rewarded video and the interstitial.
template <class U, class A>
static std::shared_ptr<am::AdEvents>
FullScreenEvents(const ADBase::MainPost& post, std::shared_ptr<A> U::*current, const std::shared_ptr<A>& ad)
{
    // The unit's member is passed as a pointer to member, so one builder serves both classes
    // although their ads have different types and names.
    auto e = std::make_shared<am::AdEvents>();
    e->loaded = Notice<>(post, current, ad, [](U& u) { u.OnLoadOver(""); });
    e->failedToLoad =
        Notice<std::string>(post, current, ad, [](U& u, const std::string& m) { u.OnLoadOver(m); });
    e->opening = Notice<>(post, current, ad, [](U& u) { u.OnShow(); });
    e->failedToShow =
        Notice<std::string>(post, current, ad, [](U& u, const std::string&) { u.OnShowFail(""); });
    e->closed = Notice<>(post, current, ad, [](U& u) { u.OnClose(); });
    return e;
}

template <class A>
static void Drop(std::shared_ptr<A>& ad)
{
    if (!ad) return;
    // Events come off before Destroy, so tearing the ad down cannot report to the unit. The
    // parameter is a reference: the unit's own member ends up null, and a second Drop does
    // nothing.
    ad->SetEvents(nullptr);
    ad->Destroy();
    ad.reset();
}

// [SECTION] Rewarded video

void ADRewardedVideo_ADMOB::LoadInner()
{
    // The previous ad goes first, so the unit holds one ad at a time and a reload starts from a
    // fresh object.
    Drop(rewardedAd);
    rewardedAd = std::make_shared<am::RewardedAd>(Id());
    auto e = FullScreenEvents(MainThread(), &ADRewardedVideo_ADMOB::rewardedAd, rewardedAd);
    // The reward is an event of its own beside closed: it sets the play result to true, and the
    // closing still arrives through OnClose.
    e->earnedReward = Notice<>(MainThread(), &ADRewardedVideo_ADMOB::rewardedAd, rewardedAd,
                               [](ADRewardedVideo_ADMOB& u) { u.PlayResult(true); });
    rewardedAd->SetEvents(e);
    // Events are attached before the load starts, so even an immediate answer is heard.
    rewardedAd->LoadAd(am::AdRequest{});
}

void ADRewardedVideo_ADMOB::PlayInner()
{
    if (rewardedAd) rewardedAd->Show();
}

// [SECTION] Interstitial

void ADInterstitial_ADMOB::LoadInner()
{
    Drop(interstitial);
    interstitial = std::make_shared<am::InterstitialAd>(Id());
    interstitial->SetEvents(
        FullScreenEvents(MainThread(), &ADInterstitial_ADMOB::interstitial, interstitial));
    interstitial->LoadAd(am::AdRequest{});
}

void ADInterstitial_ADMOB::PlayInner()
{
    if (interstitial) interstitial->Show();
}

void ADInterstitial_ADMOB::OnUnLoad()
{
    ADBase::OnUnLoad();
    // Leaves interstitial null, so a PlayInner after this does nothing.
    Drop(interstitial);
}

// [SECTION] Banner

void ADBanner_ADMOB::OnLoadBefore()
{
    // With no configuration, or one of another type, istop keeps its value, which is false at
    // first and puts the banner at the bottom.
    if (auto* s = dynamic_cast<ADMOBConfig::BannerStruct*>(m_cfg)) istop = s->isTop;
    bannerView = std::make_shared<am::BannerView>(Id(), am::AdSize::AdaptiveFullWidth(),
                                                  istop ? am::AdPosition::Top : am::AdPosition::Bottom);
    // Hidden from the start, so that loading does not put the banner on screen; PlayInner shows
    // it.
    bannerView->Hide();
    auto post = MainThread();
    auto e = std::make_shared<am::AdEvents>();
    using U = ADBanner_ADMOB;
    e->loaded = Notice<>(post, &U::bannerView, bannerView, [](U& u) { u.OnLoadOver(""); });
    e->failedToLoad = Notice<std::string>(post, &U::bannerView, bannerView,
                                          [](U& u, const std::string& m) { u.OnLoadOver(m); });
    e->opening = Notice<>(post, &U::bannerView, bannerView, [](U& u) { u.OnShow(); });
    e->closed = Notice<>(post, &U::bannerView, bannerView, [](U& u) { u.OnClose(); });
    bannerView->SetEvents(e);
}

void ADBanner_ADMOB::LoadInner()
{
    // Loads into the view OnLoadBefore made, so its position and events carry over from one load
    // to the next.
    if (bannerView) bannerView->LoadAd(am::AdRequest{});
}

void ADBanner_ADMOB::PlayInner()
{
    if (bannerView) bannerView->Show();
}

void ADBanner_ADMOB::OnUnLoad()
{
    ADBase::OnUnLoad();
    Drop(bannerView);
}

void ADBanner_ADMOB::OnClose()
{
    ADBanner::OnClose();
    // The view is hidden but kept, so it can be loaded and shown again without another
    // OnLoadBefore.
    if (bannerView) bannerView->Hide();
}

// [SECTION] Native

void ADNative_ADMOB::OnLoadBefore()
{
    if (auto* s = dynamic_cast<ADMOBConfig::NativeStruct*>(m_cfg)) templateId = s->templateId;
    ke::Game* game = ke::Game::Current();
    auto t = game->Service<ke::AssetLoader>().Load<ke::Template>(kADMOBlNativeWindowPath);
    if (ke::GameObject* go = t ? ke::Instantiate(t) : nullptr)
    {
        // The window stays inactive until PlayInner attaches it and fills it.
        go->SetActive(false);
        window = go->GetComponent<ADMOBlNativeWindow>();
        // An instance without the component could not be reached through window later, so it is
        // removed from the scene at once.
        if (!window) game->scene.Destroy(go);
    }
    adLoader = std::make_shared<am::AdLoader>(Id(), templateId);
    auto post = MainThread();
    auto e = std::make_shared<am::NativeEvents>();
    using U = ADNative_ADMOB;
    e->loaded =
        Notice<std::shared_ptr<am::NativeTemplateAd>>(post, &U::adLoader, adLoader,
                                                      [](U& u, std::shared_ptr<am::NativeTemplateAd> ad)
                                                      {
                                                          // Stored before OnLoadOver, because a listener may
                                                          // play at once and PlayInner reads nativeAd.
                                                          u.nativeAd = std::move(ad);
                                                          u.OnLoadOver("");
                                                      });
    e->failedToLoad = Notice<std::string>(post, &U::adLoader, adLoader,
                                          [](U& u, const std::string& m) { u.OnLoadOver(m); });
    adLoader->SetEvents(e);
}

void ADNative_ADMOB::LoadInner()
{
    if (adLoader) adLoader->LoadAd(am::AdRequest{});
}

void ADNative_ADMOB::PlayInner()
{
    ADMOBlNativeWindow* w = window.Get();
    if (!w) return;
    ke::Transform* t = w->transform();
    t->SetParent(windowParent.Get(), false);
    // Scale and position are local, so they are set after the parent: the window sits at its
    // parent's origin in normal size.
    t->SetLocalScale({1, 1, 1});
    t->SetLocalPosition({0, 0, 0});
    w->gameObject()->SetActive(true);
    w->SetData(nativeAd);
}

void ADNative_ADMOB::OnUnLoad()
{
    ADBase::OnUnLoad();
    // The loader is silenced before it is let go, so a late answer does not reach an unloaded
    // unit.
    if (adLoader) adLoader->SetEvents(nullptr);
    adLoader.reset();
    if (ADMOBlNativeWindow* w = window.Get()) w->scene().Destroy(w->gameObject());
    window.Reset();
}

void ADNative_ADMOB::OnClose()
{
    ADNative::OnClose();
    if (ADMOBlNativeWindow* w = window.Get())
    {
        // Kept rather than destroyed, because only OnLoadBefore creates a window and the next
        // PlayInner attaches this one again.
        w->transform()->SetParent(nullptr, false);
        w->gameObject()->SetActive(false);
    }
}

// [SECTION] Native window

void ADMOBlNativeWindow::Awake()
{
    if (ke::Button* b = btn_click.Get()) b->onClick.AddListener([this] { OnClick(); });
}

void ADMOBlNativeWindow::SetData(std::shared_ptr<am::NativeTemplateAd> data)
{
    m_ad = std::move(data);
    // Without an ad the views keep their last content, and OnClick does nothing because m_ad is
    // null.
    if (!m_ad) return;
    m_ad->RecordImpression();
    // Each reference is checked on its own, so a window may lack any of these views.
    if (ke::Image* i = img_main.Get()) i->color = m_ad->GetImage("Image1");
    if (ke::Image* i = img_icon.Get()) i->color = m_ad->GetImage("Image2");
    if (ke::Text* t = txt_des.Get())
    {
        std::string text = m_ad->GetText("MainText");
        // "Big sale-Today only" becomes two lines. Every hyphen is replaced, also one inside a
        // word.
        std::replace(text.begin(), text.end(), '-', '\n');
        t->text = text;
    }
}

void ADMOBlNativeWindow::OnClick()
{
    if (m_ad) m_ad->PerformClick("Image1");
}

} // namespace ZevBasic::AD
