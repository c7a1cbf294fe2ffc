// The unit kinds: rewarded video, interstitial, interstitial video, banner and native, with what each
// adds to the state machine of ADBase.
#pragma once

#include <limits>

#include "ad/ad_base.h"
#include "engine/core/object.h"

namespace ke
{
class Transform;
}

namespace ZevBasic::AD
{

class ADRewardedVideo : public ADBase
{
public:
    bool complete = false; ///< the network reported the reward
    /// Only while playing: the close, then the result ("no play complete" without the reward).
    void OnClose() override;
    void PlayResult(bool isComplete) { complete = isComplete; }
};

class ADInterstitial : public ADBase
{
public:
    bool complete = false; ///< not read
    /// Only while playing (a close and a destroyed notification give one result).
    void OnClose() override;
    void PlayResult(bool isComplete) { complete = isComplete; }
};

class ADInterstitialVideo : public ADBase
{
public:
    void OnClose() override;
};

/// A banner shows while it is playing and loads a fresh one every `minSwithDur` real seconds.
class ADBanner : public ADBase
{
public:
    double minSwithDur = 10;
    double swithTimer = 0; ///< real time of the next refresh (the largest value: none due)

    void OnShow() override;
    void OnUpdate() override;
    void OnLoadOver(const std::string& error) override;
    void OnClose() override;
    /// Shows the fresh banner.
    virtual void RefreshAD() { Play(); }
    void Close() { OnClose(); }
};

/// A native advert, refreshed like a banner, shown under `windowParent`.
class ADNative : public ADBase
{
public:
    double minSwithDur = 10;
    ke::Ref<ke::Transform> windowParent;
    double swithTimer = 0;

    void OnShow() override;
    void OnUpdate() override;
    void OnLoadOver(const std::string& error) override;
    void OnClose() override;
    virtual void RefreshAD() { Play(); }
    void Close() { OnClose(); }
};

inline constexpr double kNoSwitch = std::numeric_limits<double>::max();

} // namespace ZevBasic::AD
