// The AdMob network's SDK as the game's back end calls it, over the stand-in networks (ad_stand_in.h).
// Requests are made on the main thread; every notification arrives on the network's own thread.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "sdk/ad_stand_in.h"

namespace ksdk::admob
{

/// Starts the SDK for the application `appId` (recorded).
void Initialize(const std::string& appId);

/// An ad request (the game sends the default, empty one).
struct AdRequest
{
};

enum class AdPosition
{
    Top,
    Bottom,
};

/// A banner size. The adaptive full-width banner of a portrait phone is 50 units high: 131 logical
/// pixels of the 1080-wide screen.
struct AdSize
{
    float height = 131;
    static AdSize AdaptiveFullWidth() { return {131}; }
};

/// The notifications of a full-screen advert or a banner (each on the network's thread).
struct AdEvents
{
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    std::function<void(const std::string& message)> failedToShow;
    std::function<void()> earnedReward;
    std::function<void()> closed;
    std::function<void()> leavingApplication;
};

/// Base of the network's advert objects: one stand-in advert and its listener.
class AdObject
{
public:
    /// Who hears this advert; null detaches (a notice already on its way may still arrive).
    void SetEvents(std::shared_ptr<const AdEvents> events);
    /// Stops every notification and removes what the advert shows.
    void Destroy();
    const StandInAd& standIn() const { return *ad_; }

protected:
    AdObject(StandInKind kind, const std::string& unitId);
    ~AdObject();
    std::shared_ptr<StandInAd> ad_;
};

class RewardedAd : public AdObject
{
public:
    explicit RewardedAd(const std::string& adUnitId) : AdObject(StandInKind::Rewarded, adUnitId) {}
    void LoadAd(const AdRequest&) { ad_->Load(); }
    void Show() { ad_->Show(); }
};

class InterstitialAd : public AdObject
{
public:
    explicit InterstitialAd(const std::string& adUnitId) : AdObject(StandInKind::Interstitial, adUnitId) {}
    void LoadAd(const AdRequest&) { ad_->Load(); }
    void Show() { ad_->Show(); }
};

/// A banner view: made once, loaded again for each fresh banner, shown and hidden.
class BannerView : public AdObject
{
public:
    BannerView(const std::string& adUnitId, AdSize size, AdPosition position);
    void LoadAd(const AdRequest&) { ad_->Load(); }
    void Show() { ad_->Show(); }
    void Hide() { ad_->Hide(); }
};

/// A custom-template native advert with named image and text assets.
class NativeTemplateAd
{
public:
    explicit NativeTemplateAd(std::shared_ptr<const StandInNativeAd> ad) : ad_(std::move(ad)) {}
    /// The colour of image asset `name` ("Image1", "Image2"); white for another name.
    ke::Color GetImage(const std::string& name) const;
    /// Text asset `name` ("MainText"); "" for another.
    std::string GetText(const std::string& name) const;
    void RecordImpression() const;
    void PerformClick(const std::string& assetName) const;
    int creative() const { return ad_->creative; }

private:
    std::shared_ptr<const StandInNativeAd> ad_;
};

struct NativeEvents
{
    std::function<void(std::shared_ptr<NativeTemplateAd>)> loaded;
    std::function<void(const std::string& message)> failedToLoad;
};

/// Loads custom-template native adverts of one template for a unit.
class AdLoader
{
public:
    AdLoader(const std::string& adUnitId, const std::string& templateId);
    ~AdLoader();
    void SetEvents(std::shared_ptr<const NativeEvents> events);
    void LoadAd(const AdRequest&) { ad_->Load(); }
    const std::string& templateId() const { return templateId_; }

private:
    std::shared_ptr<StandInAd> ad_;
    std::string templateId_;
};

} // namespace ksdk::admob
