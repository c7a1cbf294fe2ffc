// The Audience Network's SDK as the game's back end calls it, over the stand-in networks
// (ad_stand_in.h). Requests are made on the main thread; every notification arrives on the network's
// own thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/object.h"
#include "sdk/ad_stand_in.h"

namespace ke
{
class GameObject;
}

namespace ksdk::audience
{

/// Starts the SDK (recorded).
void Initialize();

/// The notifications of an advert (each on the network's thread).
struct AdEvents
{
    std::function<void()> didLoad;
    std::function<void(const std::string& error)> didFail;
    std::function<void()> impression;
    std::function<void()> didClose;
    std::function<void()> activityDestroyed;
    std::function<void()> completed;
};

enum class AdPosition
{
    Top,
    Bottom,
};

/// The banner size: 50 units high (131 logical pixels on a portrait phone).
enum class AdSize
{
    BANNER_HEIGHT_50,
};

/// Base of the network's advert objects.
class AdObject
{
public:
    /// The scene node that anchors the advert's callbacks.
    void Register(ke::GameObject* node);
    void SetEvents(std::shared_ptr<const AdEvents> events);
    /// Stops every notification and removes what the advert shows.
    void Dispose();
    void LoadAd() { ad_->Load(); }
    const StandInAd& standIn() const { return *ad_; }

protected:
    AdObject(StandInKind kind, const std::string& placementId);
    ~AdObject();
    std::shared_ptr<StandInAd> ad_;
    ke::Ref<ke::GameObject> node_;
};

class RewardedVideoAd : public AdObject
{
public:
    explicit RewardedVideoAd(const std::string& placementId) : AdObject(StandInKind::Rewarded, placementId) {}
    /// False when there is nothing to show (the network tells nothing then).
    bool Show() { return ad_->Show(); }
};

class InterstitialAd : public AdObject
{
public:
    explicit InterstitialAd(const std::string& placementId) : AdObject(StandInKind::Interstitial, placementId)
    {
    }
    /// False when there is nothing to show (the network tells nothing then).
    bool Show() { return ad_->Show(); }
};

class AdView : public AdObject
{
public:
    AdView(const std::string& placementId, AdSize size);
    bool Show(AdPosition position);
};

} // namespace ksdk::audience
