/*
 * Turns an ad configuration into network managers, unit wrappers and rules, and routes load, play
 * and close calls to a rule by its id. The configuration comes from a list of URLs tried in turn;
 * if a rule is asked for before one has arrived, a local asset file is applied instead. OnUpdate
 * must run regularly, as it drives the managers and the download. LoadCfg keeps the managers and
 * units a new configuration still names, drops the others and builds the rules anew, and the
 * rules' results come back out through the centre's own events.
 */
#include "ad/ad_center.h"

#include "ad/ad_base.h"
#include "ad/ad_config.h"
#include "ad/ad_mgr.h"
#include "ad/ad_outerwear.h"
#include "ad/ad_rule.h"
#include "ad/m_synchronization_context.h"
#include "engine/assets/asset_loader.h"
#include "engine/core/game.h"
#include "framework/text_format.h"
#include "framework/xdebug.h"
#include "interfaces/game_parts.h"
#include "sdk/analytics_url.h"

namespace ZevBasic::AD
{

static void LogAD(const std::string& message)
{
    XDebug::LogError(XDebug::kADChannel, message);
}

ADCenter::ADCenter(std::vector<std::string> urls, kest::IStatisticsManager* statistics, ke::HttpOptions http)
    : cfgurls(std::move(urls)), http_(std::move(http))
{
    if (MSynchronizationContext* ctx = MSynchronizationContext::Instance()) ctx->SetMainThread();
    DownloadConfig();
    icmgr = statistics;
}

ADCenter::~ADCenter()
{
    // The rules share the wrappers, so they go first, then the wrappers, and the managers are
    // cleared last.
    webquest.reset();
    rules.clear();
    ados.clear();
    for (auto& m : ADMgrs) m->Clear();
}

// [SECTION] Download

void ADCenter::DownloadConfig()
{
    webquest.reset();
    if (curcurindex < 0 || size_t(curcurindex) >= cfgurls.size()) return;
    // The index moves on before the request starts, so a failure leads to the next URL. With two
    // URLs it stands at 2 after the second, and the check above then ends the attempts.
    downloadUrl_ = cfgurls[size_t(curcurindex++)];
    webquest = ke::HttpRequest::Get(downloadUrl_, http_, RealNow());
}

void ADCenter::OnUpdate()
{
    // Works on a copy because a callback from a manager may lead to LoadCfg, which adds to and
    // erases from ADMgrs; the shared pointers also keep a removed manager alive until the loop
    // ends.
    std::vector<std::shared_ptr<ADMgr>> mgrs = ADMgrs;
    for (auto& m : mgrs) m->OnUpdate();
    if (!webquest) return;
    webquest->Poll(RealNow());
    if (!webquest->isDone()) return;
    // Moved out first, so webquest is free for the next request that DownloadConfig may start
    // below.
    std::unique_ptr<ke::HttpRequest> done = std::move(webquest);
    if (done->error().empty())
        OnDownOver(done->body());
    else
    {
        LogAD("ADCenter download " + ksdk::RedactUrl(done->url()) + " failed: " + done->error());
        DownloadConfig();
    }
}

void ADCenter::OnDownOver(const std::string& data)
{
    ADCenterConfig cfg;
    std::string error;
    if (!ParseADCenterConfig(data, cfg, error))
    {
        // A body that is not a configuration is a failed download like any other.
        LogAD("ADCenter download " + downloadUrl_ + " is no configuration: " + error);
        DownloadConfig();
        return;
    }
    LoadCfg(cfg);
    // Raised once the rules are in place, so a listener can already load or play by rule id.
    OnDownCfgOver.Invoke(cfg);
}

void ADCenter::InitLocalConfig()
{
    // LoadCfg sets m_cfg for either source, so the local file never replaces a download, while a
    // later download does replace the local file.
    if (m_cfg) return;
    ADCenterConfig cfg;
    ke::Game* game = ke::Game::Current();
    std::string path = std::string(kADResourceDir) + localpath + ".json";
    std::optional<std::string> text = game ? game->Service<ke::AssetLoader>().ReadText(path) : std::nullopt;
    if (!text)
        LogAD("InitLocalConfig NO File:" + localpath);
    else if (std::string error; !ParseADCenterConfig(*text, cfg, error))
    {
        LogAD("InitLocalConfig " + localpath + ": " + error);
        cfg = {};
    }
    // Runs even when the file is absent or unreadable. The empty configuration still sets m_cfg,
    // so the file is not tried again on each call and requests are answered with "no rule".
    LoadCfg(cfg);
}

// [SECTION] Applying a configuration

bool ADCenter::ApplyUnit(const ADCenterConfig::ADStruct& info,
                         std::map<int32_t, std::shared_ptr<ADOuterwear>>& byId)
{
    auto entry = admgrDic.find(info.ADMgrType);
    if (entry == admgrDic.end())
    {
        std::optional<ADMgrType> type = ADMgrTypeFromInt(info.ADMgrType);
        std::shared_ptr<ADMgr> mgr = type ? ADMgr::Creat(*type) : nullptr;
        // The one case that returns false and so ends the caller's loop. Trouble with a single
        // unit is logged and returns true, and the list goes on.
        if (!mgr) return false;
        mgr->OnStatistic.AddListener([this](ADMgrType n, AD::ADType t, const std::string& id, int stage)
                                     { OnStatisticData(n, t, id, stage); });
        entry = admgrDic.emplace(info.ADMgrType, ADMgrStateStruct{mgr, false}).first;
        ADMgrs.push_back(mgr);
    }
    // Marks the manager as used by this configuration, which spares it in the sweep in LoadCfg.
    entry->second.state = true;
    std::shared_ptr<ADMgr> mgr = entry->second.mgr;

    std::shared_ptr<ADOuterwear> wrapper;
    for (auto& w : ados)
        if (w->ADId() == info.ADId) wrapper = w;
    if (wrapper)
        wrapper->Id = info.Id; // the unit survives the new configuration with its load state
    else
    {
        AD::ADType type = mgr->GetADType(info.ADId);
        wrapper = MakeOuterwear(type);
        if (!wrapper)
        {
            LogAD("NO AD:" + info.ADId);
            return true;
        }
        std::shared_ptr<ADBase> unit = mgr->CreatAD(type, info.ADId);
        if (!unit)
        {
            LogAD("AD be used:" + info.ADId);
            return true;
        }
        wrapper->Id = info.Id;
        wrapper->adcenter = this;
        wrapper->admgr = mgr;
        wrapper->Init(unit);
        ados.push_back(wrapper);
    }
    // The first unit with an id keeps it: if two units carry 7, a rule listing 7 gets the earlier
    // one.
    if (byId.contains(wrapper->Id))
        LogAD("adIDic contain:" + std::to_string(wrapper->Id));
    else
        byId[wrapper->Id] = wrapper;
    return true;
}

void ADCenter::LoadCfg(const ADCenterConfig& cfg)
{
    m_cfg = cfg;
    std::map<int32_t, std::shared_ptr<ADOuterwear>> byId;
    // Mark and sweep: wrappers and managers start out as unused, ApplyUnit marks those still
    // named, and what stays unmarked is removed below.
    for (auto& w : ados) w->Id = -1;
    for (auto& [type, entry] : admgrDic) entry.state = false;

    for (const ADCenterConfig::ADStruct& info : cfg.ADInfo)
        if (!ApplyUnit(info, byId)) break; // a network without a manager ends the list

    // Units listed after the point where the loop stopped were never marked, so existing ones
    // among them go too.
    std::erase_if(ados,
                  [](const std::shared_ptr<ADOuterwear>& w)
                  {
                      if (w->Id != -1) return false;
                      w->OnUnload();
                      return true;
                  });
    for (auto it = admgrDic.begin(); it != admgrDic.end();)
    {
        if (it->second.state)
        {
            ++it;
            continue;
        }
        // Comes after the sweep of the wrappers, so units are unloaded before their manager is
        // cleared.
        it->second.mgr->Clear();
        std::erase(ADMgrs, it->second.mgr);
        it = admgrDic.erase(it);
    }

    for (auto& r : rules) r->Clear();
    rules.clear();
    for (const ADCenterConfig::RuleStruct& rs : cfg.RuleInfo)
    {
        std::vector<std::shared_ptr<ADOuterwear>> ads;
        // Ids without a unit are skipped: Ads {1, 9} with no unit 9 gives a rule over unit 1
        // alone. If none is left the rule is not made, and a Load for it reports "no rule".
        for (int32_t id : rs.Ads)
            if (auto it = byId.find(id); it != byId.end()) ads.push_back(it->second);
        if (ads.empty()) continue;
        auto rule = std::make_unique<ADRule>(this, rs.Id, std::move(ads), rs.PlayDur);
        // The listeners are attached before Init, so a result raised during it is passed on.
        rule->OnLoadResult.AddListener([this](int id, const std::string& e) { OnLoadResult.Invoke(id, e); });
        rule->OnPlayResult.AddListener([this](int id, const std::string& e) { OnResult.Invoke(id, e); });
        rule->Init();
        rules.push_back(std::move(rule));
    }
}

// [SECTION] Rules

ADRule* ADCenter::GetRule(int id) const
{
    for (auto& r : rules)
        if (r->Id == id) return r.get();
    return nullptr;
}

void ADCenter::Load(int ruleid)
{
    InitLocalConfig();
    if (ADRule* r = GetRule(ruleid))
        r->Load();
    else
        OnLoadResult.Invoke(ruleid, "no rule");
}

void ADCenter::Play(int ruleid)
{
    InitLocalConfig();
    if (ADRule* r = GetRule(ruleid))
        r->Play();
    else
        OnResult.Invoke(ruleid, "no rule");
}

void ADCenter::Close(int ruleid)
{
    InitLocalConfig();
    if (ADRule* r = GetRule(ruleid)) r->Close();
}

void ADCenter::Clear()
{
    // Unloads the units only; managers, rules and m_cfg stay, so InitLocalConfig will not build
    // the units again.
    for (auto& w : ados) w->OnUnload();
    ados.clear();
}

void ADCenter::OnApplicationPause(bool isPaused)
{
    for (auto& w : ados)
        if (w->admgr) w->admgr->OnApplicationPause(isPaused);
}

void ADCenter::OnStatisticData(ADMgrType network, AD::ADType type, const std::string& id, int stage)
{
    if (!icmgr) return;
    // Network 1, type 2, id x and stage 3 give the event A--D--S+1+2+x+3.
    icmgr->SendEvent(Format("A--D--S+{0}+{1}+{2}+{3}", int(network), int(type), id, stage));
}

} // namespace ZevBasic::AD
