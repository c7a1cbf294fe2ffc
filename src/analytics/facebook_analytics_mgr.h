// FacebookAnalyticsMgr: the build's analytics back end (flag FacebookAnalytics), which logs app events
// and purchases through the analytics SDK (ksdk::AnalyticsSdk). Every send is wrapped into an action;
// actions wait in delayActions until the SDK is initialised, then run in order — when initialisation
// completes, at the first send after it, and at Close, so none is lost at quit.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "analytics/ic_config_base.h"
#include "analytics/ic_mgr_base.h"
#include "engine/assets/fields.h"

namespace ksdk
{
class AnalyticsSdk;
}

namespace IC::Analytics
{

/// Enables FacebookAnalyticsMgr.
class FacebookAnalyticsConfig : public InformationCollection::ICConfigBase
{
public:
    std::string IcMgrPath() const override { return "IC.Analytics.FacebookAnalyticsMgr"; }
    static void Fields(ke::StructFields<FacebookAnalyticsConfig>& f);
};

class FacebookAnalyticsMgr : public InformationCollection::ICMgrBase
{
public:
    /// Pending actions, oldest first.
    std::vector<std::function<void()>> delayActions;

    FacebookAnalyticsMgr();
    ~FacebookAnalyticsMgr() override;

    InformationCollection::IcSdkEnum GetIcSdkEnum() const override
    {
        return InformationCollection::IcSdkEnum::FacebookAnalytics;
    }
    /// Reports the app's activation, initialising the SDK first when it is not.
    void Init(const InformationCollection::ICConfigBase& config) override;
    void SendEvent(const std::string& key) override;
    void SendEvent(const std::string& key, const std::string& value) override;
    void SendEvent(const std::string& eventName, const InformationCollection::ICDict& dict) override;
    /// A purchase of `price` in the currency's name, with "mygame_packagename" -> `commodityName`.
    void BuyEvent(const std::string& commodityName, float price,
                  InformationCollection::CurrencyEnum currencyEnum) override;
    /// Lets the SDK complete its initialisation and report its faults.
    void OnUpdate() override;
    /// Runs what is still pending (waiting for the SDK's initialisation if need be) and closes the SDK.
    void Close() override;
    /// On resuming, the same as Init.
    void OnApplicationPause(bool pauseStatus) override;

private:
    void Activate();
    void SendDetection(std::function<void()> action);
    void RunDelayActions();

    ksdk::AnalyticsSdk* sdk_ = nullptr; ///< the game instance's; it outlives the scene
    std::shared_ptr<bool> alive_;       ///< lets the SDK's callback find this back end gone
};

} // namespace IC::Analytics
