// The Audience Network back end: its manager and unit classes, translating between the units of
// ad_kinds.h and the network's SDK (sdk/audience_network_sdk.h).
#pragma once

#include <memory>

#include "ad/ad_kinds.h"
#include "ad/ad_mgr.h"
#include "engine/core/object.h"
#include "sdk/audience_network_sdk.h"

namespace ke
{
class GameObject;
}

namespace ZevBasic::AD
{

class ADMgr_AudienceNetwork : public ADMgr
{
public:
    void OnInit() override;
};

class ADRewardedVideo_AudienceNetwork : public ADRewardedVideo
{
public:
    std::shared_ptr<ksdk::audience::RewardedVideoAd> rewardedVideoAd;
    ke::Ref<ke::GameObject> tmp_go; ///< anchors the network's callbacks
    void OnLoadBefore() override;
    void LoadInner() override;
    void PlayInner() override;
    void OnUnLoad() override;
};

class ADInterstitial_AudienceNetwork : public ADInterstitial
{
public:
    std::shared_ptr<ksdk::audience::InterstitialAd> interstitial;
    ke::Ref<ke::GameObject> tmp_go;
    void OnLoadBefore() override;
    void LoadInner() override;
    void PlayInner() override;
    void OnUnLoad() override;
};

class ADBanner_AudienceNetwork : public ADBanner
{
public:
    std::shared_ptr<ksdk::audience::AdView> bannerView;
    bool istop = false;
    ke::Ref<ke::GameObject> tmp_go;
    void OnLoadBefore() override;
    void LoadInner() override;
    void PlayInner() override;
    void OnUnLoad() override;
    /// The unit's close and result, then the view is disposed and forgotten.
    void OnClose() override;
};

} // namespace ZevBasic::AD
