// ICMgr: the single outlet for analytics, one per game instance. It holds the back ends that the config
// assets enable and fans every request out to those its flag set selects (IcSdkEnum). A component on
// its own scene object "ICMgr": every frame it runs the back ends' OnUpdate, and when the game ends
// (the object is destroyed with the instance) it closes them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "analytics/ic_config_base.h"
#include "analytics/ic_mgr_base.h"
#include "engine/core/component.h"

namespace InformationCollection
{

class ICMgr : public ke::Component
{
public:
    /// Which operation a FunctionStruct asks for.
    enum class FunctionStructEnum : int
    {
        SendEvent_KEY = 0,
        SendEvent_KEY_VALUE = 1,
        SendEvent_DICT = 2,
        BuyEvent = 3,
    };

    /// One request being dispatched.
    struct FunctionStruct
    {
        FunctionStructEnum functionStructEnum = FunctionStructEnum::SendEvent_KEY;
        IcSdkEnum icSdkEnum = IcSdkEnum::All;
        std::string key;
        std::string value;
        std::string eventName;
        ICDict dict;
        std::string commodityName;
        float price = 0;
        CurrencyEnum currencyEnum = CurrencyEnum::USD;
    };

    /// The back ends, in the order their assets were read.
    std::vector<std::unique_ptr<ICMgrBase>> ICBases;

    /// The game instance's manager: made on the first call (a scene object "ICMgr" with this component,
    /// then Init). Null when no game runs on this thread.
    static ICMgr* Creat();
    /// The manager already made, or null.
    static ICMgr* Existing();

    /// Reads every config asset and creates and initialises the back end of each enabled one.
    void Init();

    void SendEvent(const std::string& key, IcSdkEnum icSdkEnum);
    void SendEvent(const std::string& key, const std::string& value, IcSdkEnum icSdkEnum);
    void SendEvent(const std::string& eventName, const ICDict& dict, IcSdkEnum icSdkEnum);
    void BuyEvent(const std::string& commodityName, float price, IcSdkEnum icSdkEnum,
                  CurrencyEnum currencyEnum);

    /// Closes every back end (once; also when the game ends).
    void Close();
    void OnApplicationPause(bool pause);

    void Update() override;
    void OnDestroy() override;

private:
    void FiltrationSdk(const FunctionStruct& f);

    std::vector<ke::AssetHandle<ICConfigAsset>> configs_; ///< kept for the back ends' life
    bool closed_ = false;
};

} // namespace InformationCollection
