#include "sdk/admob_sdk.h"

#include <stdexcept>

#include "engine/core/log.h"

namespace ksdk::admob
{

namespace
{

constexpr const char* kNetwork = "ADMOB";

// Throws when no AdStandIn exists, so Initialize and the making of any advert or loader fail at
// once.
AdStandIn& Device()
{
    AdStandIn* d = AdStandIn::Current();
    // The back end makes advert objects only in a game that has the networks.
    if (!d) throw std::logic_error("the AdMob stand-in needs AdStandIn in this game");
    return *d;
}

std::shared_ptr<StandInAd> Make(StandInKind kind, const std::string& unitId)
{
    AdStandIn& d = Device();
    // The advert receives the address of the script's AdMob part, not a copy of it.
    return std::make_shared<StandInAd>(d, &d.script.admob, kNetwork, kind, unitId);
}

} // namespace

void Initialize(const std::string& appId)
{
    Device().Record(std::string(kNetwork) + " initialize " + appId);
}

AdObject::AdObject(StandInKind kind, const std::string& unitId) : ad_(Make(kind, unitId)) {}

// Destroyed explicitly, because letting go of this pointer would not end an advert that someone
// else still holds.
AdObject::~AdObject()
{
    ad_->Destroy();
}

void AdObject::SetEvents(std::shared_ptr<const AdEvents> events)
{
    if (!events)
    {
        ad_->SetEvents(nullptr);
        return;
    }
    // Each wrapper captures the shared `events`, which keeps the callbacks alive as long as a
    // wrapper exists. The checks inside matter because calling an empty std::function throws.
    auto e = std::make_shared<StandInEvents>();
    e->loaded = [events]
    {
        if (events->loaded) events->loaded();
    };
    e->loadFailed = [events](const std::string& m)
    {
        if (events->failedToLoad) events->failedToLoad(m);
    };
    e->shown = [events]
    {
        if (events->opening) events->opening();
    };
    e->showFailed = [events](const std::string& m)
    {
        if (events->failedToShow) events->failedToShow(m);
    };
    e->rewarded = [events]
    {
        if (events->earnedReward) events->earnedReward();
    };
    e->closed = [events]
    {
        if (events->closed) events->closed();
    };
    ad_->SetEvents(std::move(e));
}

void AdObject::Destroy()
{
    ad_->Destroy();
}

// Position and height are set before any load can be requested; MakeBannerView copies both when it
// builds the strip.
BannerView::BannerView(const std::string& adUnitId, AdSize size, AdPosition position)
    : AdObject(StandInKind::Banner, adUnitId)
{
    ad_->top = position == AdPosition::Top;
    ad_->bannerHeight = size.height;
}

ke::Color NativeTemplateAd::GetImage(const std::string& name) const
{
    return name == "Image1" ? ad_->image1 : name == "Image2" ? ad_->image2 : ke::Color::White();
}

std::string NativeTemplateAd::GetText(const std::string& name) const
{
    return name == "MainText" ? ad_->mainText : std::string();
}

// Unlike Device, this tolerates a missing AdStandIn: the impression is then not recorded.
void NativeTemplateAd::RecordImpression() const
{
    if (AdStandIn* d = AdStandIn::Current())
        d->Record(std::string(kNetwork) + " native impression #" + std::to_string(ad_->creative));
}

void NativeTemplateAd::PerformClick(const std::string& assetName) const
{
    if (AdStandIn* d = AdStandIn::Current())
        d->Record(std::string(kNetwork) + " native click " + assetName + " #" +
                  std::to_string(ad_->creative));
}

AdLoader::AdLoader(const std::string& adUnitId, const std::string& templateId)
    : ad_(Make(StandInKind::Native, adUnitId)), templateId_(templateId)
{
}

AdLoader::~AdLoader()
{
    ad_->Destroy();
}

void AdLoader::SetEvents(std::shared_ptr<const NativeEvents> events)
{
    if (!events)
    {
        ad_->SetEvents(nullptr);
        return;
    }
    auto e = std::make_shared<StandInEvents>();
    e->nativeLoaded = [events](std::shared_ptr<const StandInNativeAd> ad)
    {
        // The new object shares ownership of the native advert's data, so the receiver may keep it
        // after the loader is gone.
        if (events->loaded) events->loaded(std::make_shared<NativeTemplateAd>(std::move(ad)));
    };
    e->loadFailed = [events](const std::string& m)
    {
        if (events->failedToLoad) events->failedToLoad(m);
    };
    ad_->SetEvents(std::move(e));
}

} // namespace ksdk::admob
