// ADCenter: the game's single entry point to advertising. It fetches the ad rule configuration, falls
// back to the packed copy, turns the configuration into network managers, units and rules, and lets
// the game load, play and close adverts by rule id.
//
// Everything runs on the main thread from OnUpdate(); the download is polled there and never blocks.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ad/ad_center_config.h"
#include "ad/ad_types.h"
#include "engine/core/object.h"
#include "engine/net/http_request.h"
#include "engine/ui/ui_event.h"

namespace ke
{
class Transform;
}

namespace kest
{
class IStatisticsManager;
}

namespace ZevBasic::AD
{

class ADMgr;
class ADOuterwear;
class ADRule;

class ADCenter
{
public:
    struct ADMgrStateStruct
    {
        std::shared_ptr<ADMgr> mgr;
        bool state = false; ///< still named by the configuration being applied
    };

    /// Stores the URLs, starts the first download. `icmgr` receives the ad statistics (may be null);
    /// `http` sets the download's limits and trust.
    ADCenter(std::vector<std::string> urls, kest::IStatisticsManager* icmgr, ke::HttpOptions http = {});
    ~ADCenter();
    ADCenter(const ADCenter&) = delete;
    ADCenter& operator=(const ADCenter&) = delete;

    ke::UiEvent<int, const std::string&> OnResult;     ///< a play of a rule ended (error "" = success)
    ke::UiEvent<int, const std::string&> OnLoadResult; ///< a load of a rule ended
    std::vector<std::shared_ptr<ADMgr>> ADMgrs;
    std::map<int, ADMgrStateStruct> admgrDic; ///< by ADMgrType value
    ke::Ref<ke::Transform> Data_Transform;    ///< where native adverts are shown
    std::vector<std::shared_ptr<ADOuterwear>> ados;
    std::vector<std::unique_ptr<ADRule>> rules;
    std::optional<ADCenterConfig> m_cfg;
    std::vector<std::string> cfgurls;
    std::string localpath = "ADRuleCfg_Android";
    int curcurindex = 0;
    std::unique_ptr<ke::HttpRequest> webquest;
    ke::UiEvent<const ADCenterConfig&> OnDownCfgOver; ///< after a downloaded configuration is applied
    kest::IStatisticsManager* icmgr = nullptr;

    /// Every frame: the managers, then the download.
    void OnUpdate();
    void Load(int ruleid);
    void Play(int ruleid);
    void Close(int ruleid);
    /// Unloads every unit and forgets them.
    void Clear();
    void OnApplicationPause(bool isPaused);
    ADRule* GetRule(int id) const;

    void DownloadConfig();
    void OnDownOver(const std::string& data);
    /// Applies the packed configuration unless one is in force.
    void InitLocalConfig();
    void LoadCfg(const ADCenterConfig& cfg);
    void OnStatisticData(ADMgrType network, AD::ADType type, const std::string& id, int stage);

private:
    bool ApplyUnit(const ADCenterConfig::ADStruct& info,
                   std::map<int32_t, std::shared_ptr<ADOuterwear>>& byId);
    ke::HttpOptions http_;
    std::string downloadUrl_; ///< the URL of the last download started
};

} // namespace ZevBasic::AD
