/*
 * Turns analytics requests into closures and runs them against the SDK once that is initialised.
 * Init and each resume go through Activate, which either reports activation or starts the SDK's
 * initialisation. Sends append to one pending list, which the initialisation callback, a later
 * send or Close drains.
 */
#include "analytics/facebook_analytics_mgr.h"

#include "sdk/analytics_sdk.h"

namespace IC::Analytics
{

using InformationCollection::CurrencyEnum;
using InformationCollection::ICDict;

void FacebookAnalyticsConfig::Fields(ke::StructFields<FacebookAnalyticsConfig>& f)
{
    // isEnabled is declared in the base class, so its member pointer has the base's type; the cast
    // gives it the type of this config.
    f.Add("isEnabled", static_cast<bool FacebookAnalyticsConfig::*>(&FacebookAnalyticsConfig::isEnabled));
}

FacebookAnalyticsMgr::FacebookAnalyticsMgr() : alive_(std::make_shared<bool>(true)) {}

FacebookAnalyticsMgr::~FacebookAnalyticsMgr() = default;

void FacebookAnalyticsMgr::Init(const InformationCollection::ICConfigBase&)
{
    sdk_ = ksdk::AnalyticsSdk::Current();
    Activate();
}

void FacebookAnalyticsMgr::OnApplicationPause(bool pauseStatus)
{
    if (!pauseStatus) Activate();
}

void FacebookAnalyticsMgr::Activate()
{
    if (!sdk_) return;
    if (sdk_->IsInitialized())
    {
        sdk_->ActivateApp();
        return;
    }
    // The callback holds a weak pointer, so a pending initialisation does not keep the flag alive;
    // it must test the flag before touching any member.
    std::weak_ptr<bool> alive = alive_;
    sdk_->Init(
        [this, alive]
        {
            if (alive.expired()) return;
            sdk_->ActivateApp();
            // What waited for the SDK goes now, not at some later send.
            RunDelayActions();
        });
}

void FacebookAnalyticsMgr::SendDetection(std::function<void()> action)
{
    // Queued even when the SDK is ready, so older pending actions run before this one.
    delayActions.push_back(std::move(action));
    if (sdk_ && sdk_->IsInitialized()) RunDelayActions();
}

void FacebookAnalyticsMgr::RunDelayActions()
{
    std::vector<std::function<void()>> actions;
    // Swapping first lets an action send again without changing the vector being looped over, and
    // no action runs twice.
    actions.swap(delayActions);
    for (auto& a : actions) a();
}

void FacebookAnalyticsMgr::SendEvent(const std::string& key)
{
    SendDetection([this, key] { sdk_->LogAppEvent(key, std::nullopt, {}); });
}

void FacebookAnalyticsMgr::SendEvent(const std::string& key, const std::string& value)
{
    SendDetection([this, key, value] { sdk_->LogAppEvent(key, std::nullopt, {{key, value}}); });
}

void FacebookAnalyticsMgr::SendEvent(const std::string& eventName, const ICDict& dict)
{
    SendDetection([this, eventName, dict] { sdk_->LogAppEvent(eventName, std::nullopt, dict); });
}

void FacebookAnalyticsMgr::BuyEvent(const std::string& commodityName, float price, CurrencyEnum currencyEnum)
{
    SendDetection(
        [this, commodityName, price, currencyEnum]
        {
            sdk_->LogPurchase(price, InformationCollection::CurrencyName(currencyEnum),
                              {{"mygame_packagename", commodityName}});
        });
}

void FacebookAnalyticsMgr::OnUpdate()
{
    if (sdk_) sdk_->Poll();
}

void FacebookAnalyticsMgr::Close()
{
    if (!sdk_) return;
    // Initialisation has to finish before the pending actions run, and they must run before the
    // SDK closes. If the callback has drained the list already, the next call finds it empty.
    if (!sdk_->IsInitialized()) sdk_->FinishInit();
    RunDelayActions();
    sdk_->Close();
    alive_.reset();
}

} // namespace IC::Analytics
