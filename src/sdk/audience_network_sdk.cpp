#include "sdk/audience_network_sdk.h"

#include <stdexcept>

namespace ksdk::audience
{

namespace
{

constexpr const char* kNetwork = "AudienceNetwork";

AdStandIn& Device()
{
    AdStandIn* d = AdStandIn::Current();
    if (!d) throw std::logic_error("the Audience Network stand-in needs AdStandIn in this game");
    return *d;
}

} // namespace

void Initialize()
{
    Device().Record(std::string(kNetwork) + " initialize");
}

AdObject::AdObject(StandInKind kind, const std::string& placementId)
{
    AdStandIn& d = Device();
    ad_ = std::make_shared<StandInAd>(d, &d.script.audience, kNetwork, kind, placementId);
}

AdObject::~AdObject()
{
    // Called explicitly because ad_ is shared: dropping this pointer alone would not stop an
    // advert that is still held elsewhere.
    ad_->Destroy();
}

void AdObject::Register(ke::GameObject* node)
{
    node_ = node;
}

void AdObject::SetEvents(std::shared_ptr<const AdEvents> events)
{
    if (!events)
    {
        ad_->SetEvents(nullptr);
        return;
    }
    auto e = std::make_shared<StandInEvents>();
    // Each lambda holds the shared pointer, keeping the caller's events alive as long as the
    // wrapper, and skips a notification whose function is empty.
    e->loaded = [events]
    {
        if (events->didLoad) events->didLoad();
    };
    e->loadFailed = [events](const std::string& m)
    {
        if (events->didFail) events->didFail(m);
    };
    e->shown = [events]
    {
        if (events->impression) events->impression();
    };
    e->rewarded = [events]
    {
        if (events->completed) events->completed();
    };
    e->closed = [events]
    {
        if (events->didClose) events->didClose();
    };
    e->destroyed = [events]
    {
        if (events->activityDestroyed) events->activityDestroyed();
    };
    ad_->SetEvents(std::move(e));
}

void AdObject::Dispose()
{
    ad_->Destroy();
}

AdView::AdView(const std::string& placementId, AdSize) : AdObject(StandInKind::Banner, placementId)
{
    ad_->bannerHeight = 131;
}

bool AdView::Show(AdPosition position)
{
    // Set before Show so that the banner's place is known when it appears.
    ad_->top = position == AdPosition::Top;
    return ad_->Show();
}

} // namespace ksdk::audience
