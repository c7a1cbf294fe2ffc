// The AdMob back end: its manager and one unit class per kind it serves, and the native advert's
// window. They only translate between the units of ad_kinds.h and the network's SDK (sdk/admob_sdk.h).
#pragma once

#include <memory>

#include "ad/ad_kinds.h"
#include "ad/ad_mgr.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "sdk/admob_sdk.h"

namespace ke
{
class Button;
class Image;
class Text;
} // namespace ke

namespace ZevBasic::AD
{

class ADMgr_ADMOB : public ADMgr
{
public:
    /// The base initialisation, then the SDK with the configuration's AppID.
    void OnInit() override;
};

class ADRewardedVideo_ADMOB : public ADRewardedVideo
{
public:
    std::shared_ptr<ksdk::admob::RewardedAd> rewardedAd;
    void LoadInner() override;
    void PlayInner() override;
};

class ADInterstitial_ADMOB : public ADInterstitial
{
public:
    std::shared_ptr<ksdk::admob::InterstitialAd> interstitial;
    void LoadInner() override;
    void PlayInner() override;
    void OnUnLoad() override;
};

class ADBanner_ADMOB : public ADBanner
{
public:
    std::shared_ptr<ksdk::admob::BannerView> bannerView;
    bool istop = false;
    void OnLoadBefore() override;
    void LoadInner() override;
    void PlayInner() override;
    void OnUnLoad() override;
    /// The unit's close and result, then the view hides.
    void OnClose() override;
};

class ADMOBlNativeWindow;

class ADNative_ADMOB : public ADNative
{
public:
    std::shared_ptr<ksdk::admob::AdLoader> adLoader;
    std::shared_ptr<ksdk::admob::NativeTemplateAd> nativeAd; ///< what the last load delivered
    std::string templateId;
    ke::Ref<ADMOBlNativeWindow> window;
    void OnLoadBefore() override;
    void LoadInner() override;
    void PlayInner() override;
    void OnUnLoad() override;
    /// The unit's close and result, then the window leaves its parent and goes inactive.
    void OnClose() override;
};

/// The native advert's view ("ADMOBlNativeWindow"): a main image, an icon, a text and a button.
class ADMOBlNativeWindow : public ke::Component
{
public:
    ke::Ref<ke::Button> btn_click;
    ke::Ref<ke::Image> img_main;
    ke::Ref<ke::Image> img_icon;
    ke::Ref<ke::Text> txt_des;
    std::shared_ptr<ksdk::admob::NativeTemplateAd> m_ad;

    void Awake() override;
    /// Shows `data`: its images, its text with each "-" as a line break; records the impression.
    void SetData(std::shared_ptr<ksdk::admob::NativeTemplateAd> data);
    /// Reports a click on "Image1".
    void OnClick();
};

/// The native window's template.
inline constexpr const char* kADMOBlNativeWindowPath = "Assets/KestGame/Resources/ADMOBlNativeWindow.prefab";

} // namespace ZevBasic::AD
