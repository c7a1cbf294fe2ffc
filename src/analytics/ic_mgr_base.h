// ICMgrBase: one analytics back end, created by ICMgr from a config asset.
#pragma once

#include <map>
#include <string>

#include "analytics/ic_sdk_enum.h"

namespace InformationCollection
{

class ICConfigBase;

using ICDict = std::map<std::string, std::string>;

class ICMgrBase
{
public:
    virtual ~ICMgrBase() = default;
    /// The back end's flag.
    virtual IcSdkEnum GetIcSdkEnum() const = 0;
    /// Once, with the asset that enabled it (alive as long as the back end).
    virtual void Init(const ICConfigBase& config) = 0;
    /// An event named `key` with no parameters.
    virtual void SendEvent(const std::string& key) = 0;
    /// An event named `key` with the one parameter `key` -> `value`.
    virtual void SendEvent(const std::string& key, const std::string& value) = 0;
    /// An event with parameters.
    virtual void SendEvent(const std::string& eventName, const ICDict& dict) = 0;
    /// A purchase of `price` in `currencyEnum`.
    virtual void BuyEvent(const std::string& /*commodityName*/, float /*price*/,
                          CurrencyEnum /*currencyEnum*/)
    {
    }
    /// Every frame.
    virtual void OnUpdate() {}
    /// When the application quits.
    virtual void Close() {}
    virtual void OnApplicationPause(bool /*pauseStatus*/) {}
};

} // namespace InformationCollection
