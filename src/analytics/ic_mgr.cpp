/*
 * Creates the enabled analytics back ends and passes every request on to the ones it addresses.
 * Creat makes the manager on first use and runs Init, which loads the configs and builds the back
 * ends. Each public send packs its arguments into a FunctionStruct, and FiltrationSdk unpacks it
 * for each matching back end. Frame updates, pauses and closing go to all back ends without
 * filtering.
 */
#include "analytics/ic_mgr.h"

#include "analytics/ic_types.h"
#include "engine/core/game.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "framework/instance_slot.h"

namespace InformationCollection
{

using Slot = ZevBasic::Common::InstanceSlot<ke::Ref<ICMgr>>;

ICMgr* ICMgr::Creat()
{
    Slot* slot = Slot::Current();
    if (!slot) return nullptr;
    if (ICMgr* existing = slot->instance.Get()) return existing;
    ICMgr* made = ke::Game::Current()->scene.CreateObject("ICMgr")->AddComponent<ICMgr>();
    // Stored before Init, so a call to Creat or Existing made during Init gets this manager and
    // does not build a second one.
    slot->instance = made;
    made->Init();
    return made;
}

ICMgr* ICMgr::Existing()
{
    Slot* slot = Slot::Current();
    return slot ? slot->instance.Get() : nullptr;
}

void ICMgr::Init()
{
    // Back ends go first, because they were initialised with references into the assets that
    // configs_ keeps alive.
    ICBases.clear();
    configs_.clear();
    ke::AssetLoader& assets = ke::Game::Current()->Service<ke::AssetLoader>();
    for (const std::string& path : ConfigPaths(assets))
    {
        ke::AssetHandle<ICConfigAsset> asset = assets.Load<ICConfigAsset>(path); // a bad one is logged
        // A failed load or a disabled config skips just this asset; the others are still tried.
        if (!asset || !asset->config->isEnabled) continue;
        const ICConfigBase& config = *asset->config;
        std::unique_ptr<ICMgrBase> backend = ICTypes::Global().CreateBackend(config.IcMgrPath());
        if (!backend)
        {
            ke::LogError(
                ke::Str("ICMgr: ", path, ": no analytics back end is named \"", config.IcMgrPath(), "\""));
            continue;
        }
        // The local handle ends with this iteration, so this copy keeps the config alive for the
        // back end that receives a reference to it.
        configs_.push_back(asset);
        ICBases.push_back(std::move(backend));
        ICBases.back()->Init(config);
    }
}

void ICMgr::SendEvent(const std::string& key, IcSdkEnum icSdkEnum)
{
    // Only the fields that this kind of request reads are filled; the rest keep their defaults.
    FunctionStruct f;
    f.functionStructEnum = FunctionStructEnum::SendEvent_KEY;
    f.icSdkEnum = icSdkEnum;
    f.key = key;
    FiltrationSdk(f);
}

void ICMgr::SendEvent(const std::string& key, const std::string& value, IcSdkEnum icSdkEnum)
{
    FunctionStruct f;
    f.functionStructEnum = FunctionStructEnum::SendEvent_KEY_VALUE;
    f.icSdkEnum = icSdkEnum;
    f.key = key;
    f.value = value;
    FiltrationSdk(f);
}

void ICMgr::SendEvent(const std::string& eventName, const ICDict& dict, IcSdkEnum icSdkEnum)
{
    FunctionStruct f;
    f.functionStructEnum = FunctionStructEnum::SendEvent_DICT;
    f.icSdkEnum = icSdkEnum;
    f.eventName = eventName;
    f.dict = dict;
    FiltrationSdk(f);
}

void ICMgr::BuyEvent(const std::string& commodityName, float price, IcSdkEnum icSdkEnum,
                     CurrencyEnum currencyEnum)
{
    FunctionStruct f;
    f.functionStructEnum = FunctionStructEnum::BuyEvent;
    f.icSdkEnum = icSdkEnum;
    f.commodityName = commodityName;
    f.price = price;
    f.currencyEnum = currencyEnum;
    FiltrationSdk(f);
}

void ICMgr::FiltrationSdk(const FunctionStruct& f)
{
    for (const std::unique_ptr<ICMgrBase>& b : ICBases)
    {
        // A set of 5 (Hume and FacebookAnalytics) reaches the back end with flag 4, as 5 & 4 is 4.
        // A set of 1 does not reach it, and 0 reaches all.
        if (!Reaches(f.icSdkEnum, b->GetIcSdkEnum())) continue;
        switch (f.functionStructEnum)
        {
        case FunctionStructEnum::SendEvent_KEY:
            b->SendEvent(f.key);
            break;
        case FunctionStructEnum::SendEvent_KEY_VALUE:
            b->SendEvent(f.key, f.value);
            break;
        case FunctionStructEnum::SendEvent_DICT:
            b->SendEvent(f.eventName, f.dict);
            break;
        case FunctionStructEnum::BuyEvent:
            b->BuyEvent(f.commodityName, f.price, f.currencyEnum);
            break;
        }
    }
}

void ICMgr::Close()
{
    // An explicit Close may be followed by the one from OnDestroy; the flag is set before the
    // loop, so the second call does nothing.
    if (closed_) return;
    closed_ = true;
    for (const std::unique_ptr<ICMgrBase>& b : ICBases) b->Close();
}

void ICMgr::OnApplicationPause(bool pause)
{
    for (const std::unique_ptr<ICMgrBase>& b : ICBases) b->OnApplicationPause(pause);
}

void ICMgr::Update()
{
    for (const std::unique_ptr<ICMgrBase>& b : ICBases) b->OnUpdate();
}

void ICMgr::OnDestroy()
{
    // The instance ends: on the phone, the application quits.
    Close();
}

} // namespace InformationCollection
