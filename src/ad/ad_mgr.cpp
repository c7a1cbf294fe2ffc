/*
 * Creates a network's manager and runs its units from creation to unloading. Creat finds the
 * manager class by name and loads its configuration; CreatAD then pairs a free configuration entry
 * with a new unit and keeps it in adItems. OnUpdate drives that list each frame and drops units
 * marked `clear`, while Clear unloads all of them at once. Without a configuration the manager
 * still exists but creates no units.
 */
#include "ad/ad_mgr.h"

#include "ad/ad_classes.h"
#include "ad/m_synchronization_context.h"
#include "engine/assets/asset_loader.h"
#include "engine/core/game.h"
#include "framework/text_format.h"
#include "framework/xdebug.h"

namespace ZevBasic::AD
{

std::shared_ptr<ADMgr> ADMgr::Creat(ADMgrType type)
{
    std::shared_ptr<ADMgr> mgr =
        ADClasses::Global().CreateMgr(std::string("ZevBasic.AD.ADMgr_") + ADMgrTypeName(type));
    if (!mgr) return nullptr;
    // The type must be set before OnInit, because OnLoadCfg builds the asset's name from it.
    mgr->m_type = type;
    mgr->OnInit();
    return mgr;
}

void ADMgr::OnInit()
{
    // Units hold pointers into the old adconfig, so the list is emptied before a new one replaces
    // it.
    adItems.clear();
    OnLoadCfg();
}

void ADMgr::OnLoadCfg()
{
    ke::Game* game = ke::Game::Current();
    if (!game) return;
    std::string error;
    adconfig = LoadADConfigAsset(game->Service<ke::AssetLoader>(),
                                 std::string(ADMgrTypeName(m_type)) + "Config_Android", error);
    if (!adconfig)
        XDebug::LogError(XDebug::kADChannel, "ADMgr " + std::string(ADMgrTypeName(m_type)) + ": " + error);
}

AD::ADType ADMgr::GetADType(const std::string& id)
{
    if (!adconfig) return AD::ADType::None;
    if (!typeDicBuilt_)
    {
        typeDicBuilt_ = true;
        // Kinds are entered in rising order and later ones overwrite, so an id listed under two
        // kinds ends up with the higher-numbered one.
        for (int t = 0; t < kADTypeCount; ++t)
            for (ADConfig::ADStruct* s : adconfig->GetADInfo(AD::ADType(t)))
                TypeDic[s->adUnitId] = AD::ADType(t);
    }
    auto it = TypeDic.find(id);
    return it == TypeDic.end() ? AD::ADType::None : it->second;
}

std::shared_ptr<ADBase> ADMgr::CreatAD(AD::ADType type, const std::string& id)
{
    if (!adconfig) return nullptr;
    ADConfig::ADStruct* entry = nullptr;
    for (ADConfig::ADStruct* s : adconfig->GetADInfo(type))
        if (!s->used && (id.empty() || s->adUnitId == id))
        {
            entry = s;
            break;
        }
    if (!entry) return nullptr;
    std::shared_ptr<ADBase> unit = OnCreatAD(type);
    if (!unit) return nullptr;
    // The links to manager and entry are set before OnLoad, so the unit can already use them
    // there.
    unit->m_mgr = this;
    unit->m_cfg = entry;
    unit->OnLoad();
    adItems.push_back(unit);
    return unit;
}

std::shared_ptr<ADBase> ADMgr::OnCreatAD(AD::ADType type)
{
    auto cached = ADTypeCache.find(type);
    if (cached == ADTypeCache.end())
    {
        std::string name = Format(ADCLASSNAMEFORMAT, ADTypeBaseName(type), ADMgrTypeName(m_type));
        // The "none" marker is cached as well, so a kind without a class is looked up in the
        // registry only once per manager.
        cached = ADTypeCache.emplace(type, ADClasses::Global().HasUnit(name) ? name : "none").first;
    }
    if (cached->second == "none") return nullptr;
    std::shared_ptr<ADBase> unit = ADClasses::Global().CreateUnit(cached->second);
    if (unit) unit->Init(type);
    return unit;
}

void ADMgr::OnUpdate()
{
    if (MSynchronizationContext* ctx = MSynchronizationContext::Instance()) ctx->Update();
    for (size_t i = 0; i < adItems.size();)
    {
        // This copy keeps the unit alive through its own callbacks and past the erase below.
        std::shared_ptr<ADBase> unit = adItems[i];
        if (unit->clear)
        {
            unit->OnUnLoad();
            unit->m_mgr = nullptr;
            // The index stays put after an erase: with units A and B, removing A at 0 moves B to
            // 0, where the next pass finds it.
            adItems.erase(adItems.begin() + long(i));
            continue;
        }
        unit->OnUpdate();
        ++i;
    }
}

void ADMgr::Clear()
{
    // Unloaded at once (not on a next update that a dropped manager never gets): a banner goes away.
    std::vector<std::shared_ptr<ADBase>> items = std::move(adItems);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly. Looping over the
    // local `items` also keeps the loop valid if an unload touches adItems.
    adItems.clear();
    for (auto& unit : items)
    {
        unit->clear = true;
        unit->OnUnLoad();
        // Others may still share the unit, so its raw pointer is cut once unloading is done and
        // cannot outlive the manager.
        unit->m_mgr = nullptr;
    }
}

// The stage comes first here but last in the event's arguments.
void ADMgr::SendStatistic(int state, AD::ADType adtype, const std::string& id)
{
    OnStatistic.Invoke(m_type, adtype, id, state);
}

} // namespace ZevBasic::AD
