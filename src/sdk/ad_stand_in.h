// AdStandIn: the ad networks as this desktop has them — a stand-in for the phone's ad SDKs, scripted by
// a local configuration (fill rate, latency, failure texts, show failures, the order of the close and
// reward notices). It shows real placeholder adverts in the window: a full-screen canvas over the game
// with "AD", a countdown and a close button the player clicks; banners at the top or bottom.
//
// Like a phone's SDK it answers on its own thread: every notification of a StandInAd runs on the
// stand-in's worker thread, a latency after the request (counted on the game's real-time clock). The
// requests themselves and the views are the main thread's.
//
// A game instance has ad networks only when the program (or a test) installs the stand-in
// (InstallAdStandIn); the two networks' faces are admob_sdk.h and audience_network_sdk.h.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/random.h"

namespace ke
{
class Game;
class GameObject;
} // namespace ke

namespace ksdk
{

/// How one stand-in network answers.
struct AdNetworkScript
{
    float fillRate = 1;                 ///< share of loads that fill (0..1)
    float latency = 0.5f;               ///< real seconds from a load to its answer
    std::string noFillText = "No Fill"; ///< the load failure's text
    bool showFails = false;             ///< every show fails
    std::string showFailText;           ///< its text ("" for none)
    bool closeBeforeReward = false;     ///< the close notice comes before the reward's
    float videoSeconds = 5;             ///< a rewarded video's countdown
    float interstitialSeconds = 3;      ///< an interstitial's countdown
    bool destroyedAfterClose = false;   ///< a "destroyed" notice follows each full-screen close
};

struct AdStandInScript
{
    AdNetworkScript admob;
    AdNetworkScript audience;
};

/// Reads a script: {"ADMOB": {...}, "AudienceNetwork": {...}} with the fields of AdNetworkScript.
bool ParseAdStandInScript(std::string_view json, AdStandInScript& out, std::string& error);

enum class StandInKind
{
    Rewarded,
    Interstitial,
    Banner,
    Native,
};

/// A native advert's assets.
struct StandInNativeAd
{
    int creative = 0;
    ke::Color image1;     ///< "Image1", the main picture
    ke::Color image2;     ///< "Image2", the icon
    std::string mainText; ///< "MainText"
};

/// What a stand-in advert tells its owner. Each runs on the worker thread.
struct StandInEvents
{
    std::function<void()> loaded;
    std::function<void(std::shared_ptr<const StandInNativeAd>)> nativeLoaded;
    std::function<void(const std::string&)> loadFailed;
    std::function<void()> shown;
    std::function<void(const std::string&)> showFailed;
    std::function<void()> rewarded;
    std::function<void()> closed;
    std::function<void()> destroyed;
};

class AdStandIn;

/// One advert object of a stand-in network (main thread).
class StandInAd : public std::enable_shared_from_this<StandInAd>
{
public:
    StandInAd(AdStandIn& device, const AdNetworkScript* script, std::string network, StandInKind kind,
              std::string unitId);
    ~StandInAd();

    /// Who hears the notices; null stops them (one already on its way may still arrive).
    void SetEvents(std::shared_ptr<const StandInEvents> events);
    /// Asks for an advert; the answer comes `latency` later.
    void Load();
    /// Shows the loaded advert: full screen, or the banner's strip. False (and a showFailed notice) when
    /// it cannot.
    bool Show();
    /// Hides a banner.
    void Hide();
    /// Removes the view; nothing more is told.
    void Destroy();

    StandInKind kind() const { return kind_; }
    const std::string& unitId() const { return unitId_; }
    const std::string& network() const { return network_; }
    bool loaded() const { return loaded_; }
    /// The creative last loaded (a counter per advert object).
    int creative() const { return creative_; }
    /// Banners: at the top, and the strip's height in logical pixels.
    bool top = false;
    float bannerHeight = 131;

    /// The player closed the full-screen view (its close button).
    void OnViewClosed();
    /// The countdown of the full-screen view ran out.
    void OnCountdownDone();

private:
    void Tell(std::function<void(const StandInEvents&)> notice, float delay = 0);
    void CloseView();

    AdStandIn& device_;
    const AdNetworkScript* script_;
    std::string network_;
    StandInKind kind_;
    std::string unitId_;
    std::shared_ptr<const StandInEvents> events_;
    bool loaded_ = false;
    bool destroyed_ = false;
    int creative_ = 0;
    int shownCreative_ = 0;
    bool rewardDue_ = false;
    ke::Ref<ke::GameObject> view_;
};

/// The device's ad side: the script, the worker thread, the views. A service of the game instance.
class AdStandIn
{
public:
    explicit AdStandIn(ke::Game& game);
    ~AdStandIn();
    AdStandIn(const AdStandIn&) = delete;
    AdStandIn& operator=(const AdStandIn&) = delete;

    /// The stand-in of the game on this thread; null when none is installed.
    static AdStandIn* Current();

    AdStandInScript script;
    /// The script of a network by its name ("ADMOB", "AudienceNetwork"); the first for another name.
    AdNetworkScript& Network(std::string_view name);

    /// Runs `notice` on the worker thread once `delay` real seconds have passed (main thread).
    void Deliver(float delay, std::function<void()> notice);
    /// Waits until every notice that is due has run on the worker thread (main thread; for tests).
    void Flush();
    /// Each frame waits for the notices due by it (Flush) instead of only handing them over: a
    /// headless run, whose frames outrun the clock, then plays the same on a busy machine.
    bool settleEachFrame = false;
    std::thread::id workerThreadId() const { return worker_.get_id(); }

    /// A roll in [0, 1) of the stand-in's own random source (the game's stays untouched).
    float Roll() { return random_.Value(); }
    double Now() const;
    ke::Game& game() { return game_; }
    /// Every advert object's calls, "<network> <unit> <what>", in order (for tests and the log).
    const std::vector<std::string>& calls() const { return calls_; }
    void Record(std::string line);

    /// The full-screen view showing, if any.
    ke::GameObject* fullScreen() const;
    void SetFullScreen(ke::GameObject* view);
    /// Places the banners every frame from now on, after the UI has laid itself out (called when the
    /// first banner view is made, so the UI's own layout pass exists and runs first).
    void WatchBanners();

private:
    struct Pending
    {
        double due;
        uint64_t seq;
        std::function<void()> notice;
    };
    void OnFrame();
    void Run();

    ke::Game& game_;
    ke::Random random_{0xAD};
    std::vector<Pending> pending_;
    uint64_t seq_ = 0;
    int hook_ = 0;
    int layoutHook_ = 0;
    std::vector<std::string> calls_;
    ke::Ref<ke::GameObject> fullScreen_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> queue_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread worker_;
};

/// Installs the stand-in networks in `game` with the script at `resourcePath` (the defaults when it is
/// missing, with a warning). Returns the stand-in.
AdStandIn& InstallAdStandIn(ke::Game& game, std::string_view resourcePath);

/// The shipped script's resource path.
inline constexpr const char* kAdStandInScriptPath = "Assets/KestGame/Resources/ADNetworkStandIn.json";

/// Teaches `game`'s scripts `ad-network NAME KEY VALUE`, which changes a field of a network's script
/// (e.g. "ad-network ADMOB fillRate 0").
void RegisterAdScriptSteps(ke::Game& game);

} // namespace ksdk
