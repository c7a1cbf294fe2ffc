// ADMgr: one ad network's manager — it owns the network's units, finds their classes by name, reads the
// network's configuration asset and drives the units every frame.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ad/ad_base.h"
#include "ad/ad_config.h"
#include "ad/ad_types.h"
#include "engine/ui/ui_event.h"

namespace ZevBasic::AD
{

class ADMgr
{
public:
    /// Class names of units: "ZevBasic.AD.{kind}_{network}".
    static constexpr const char* ADCLASSNAMEFORMAT = "ZevBasic.AD.{0}_{1}";

    virtual ~ADMgr() = default;

    /// (network, kind, ad unit id, stage): 0 load started, 1 loaded, 2 play started, 3 played.
    ke::UiEvent<ADMgrType, AD::ADType, const std::string&, int> OnStatistic;
    ADMgrType m_type = ADMgrType::ADMOB;
    std::vector<std::shared_ptr<ADBase>> adItems;
    std::unique_ptr<ADConfig> adconfig;
    std::map<std::string, AD::ADType> TypeDic;     ///< ad unit id -> kind, built on first use
    std::map<AD::ADType, std::string> ADTypeCache; ///< kind -> unit class name, or "none"

    /// The manager of `type` ("ZevBasic.AD.ADMgr_" + its name), initialised; null when no such class.
    static std::shared_ptr<ADMgr> Creat(ADMgrType type);

    virtual void OnInit();
    /// Unloads every unit and forgets them.
    virtual void Clear();
    virtual void OnApplicationPause(bool /*isPaused*/) {}

    /// Reads "<network>Config_Android" into adconfig (none when missing or no ADConfig).
    void OnLoadCfg();
    /// The kind of ad unit `id` in the configuration; None when unknown.
    AD::ADType GetADType(const std::string& id);
    /// A unit of `type` for the first free entry with ad unit id `id` (any free one for ""); null when
    /// there is no entry or no unit class.
    std::shared_ptr<ADBase> CreatAD(AD::ADType type, const std::string& id);
    std::shared_ptr<ADBase> OnCreatAD(AD::ADType type);
    /// Runs posted network results, then unloads units marked `clear` and updates the others.
    void OnUpdate();
    void SendStatistic(int state, AD::ADType adtype, const std::string& id);

private:
    bool typeDicBuilt_ = false;
};

} // namespace ZevBasic::AD
