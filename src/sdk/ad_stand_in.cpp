#include "sdk/ad_stand_in.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/app/script.h"
#include "engine/assets/asset_loader.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "sdk/ad_stand_in_views.h"

namespace ksdk
{

// [SECTION] Script

namespace
{

using json = nlohmann::json;

// Overwrites only the fields named in `j`, one at a time, so a failure can leave `s` half updated;
// both callers pass a scratch copy and keep it only on success. The returns use the comma
// operator: they set `error`, then yield false.
bool ReadNetwork(const json& j, AdNetworkScript& s, std::string& error)
{
    if (!j.is_object()) return error = "a network's script is not an object", false;
    for (auto& item : j.items())
    {
        // Named copies: clang 14 cannot capture structured bindings in the lambdas below.
        const std::string& key = item.key();
        const json& v = item.value();
        auto number = [&](float& out, float lo, float hi)
        {
            // The range is checked as a double, before narrowing to float, and both ends are
            // allowed. A fillRate of 1.5 fails with "fillRate must be a number from 0.000000 to
            // 1.000000".
            if (!v.is_number() || v.get<double>() < lo || v.get<double>() > hi)
                return error =
                           key + " must be a number from " + std::to_string(lo) + " to " + std::to_string(hi),
                       false;
            out = v.get<float>();
            return true;
        };
        auto flag = [&](bool& out)
        {
            if (!v.is_boolean()) return error = key + " must be true or false", false;
            out = v.get<bool>();
            return true;
        };
        auto text = [&](std::string& out)
        {
            if (!v.is_string()) return error = key + " must be a string", false;
            out = v.get<std::string>();
            return true;
        };
        // Only the branch of the matching key is evaluated, so a single reader runs per item; a
        // misspelt field is an error rather than being ignored.
        bool ok = key == "fillRate"              ? number(s.fillRate, 0, 1)
                  : key == "latency"             ? number(s.latency, 0, 3600)
                  : key == "noFillText"          ? text(s.noFillText)
                  : key == "showFails"           ? flag(s.showFails)
                  : key == "showFailText"        ? text(s.showFailText)
                  : key == "closeBeforeReward"   ? flag(s.closeBeforeReward)
                  : key == "videoSeconds"        ? number(s.videoSeconds, 0, 600)
                  : key == "interstitialSeconds" ? number(s.interstitialSeconds, 0, 600)
                  : key == "destroyedAfterClose" ? flag(s.destroyedAfterClose)
                                                 : (error = "unknown field " + key, false);
        if (!ok) return false;
    }
    return true;
}

} // namespace

// Fills a local script and copies it to `out` at the end, so `out` is untouched on failure. A
// network or field that the text leaves out keeps its default, and "{}" is valid.
bool ParseAdStandInScript(std::string_view text, AdStandInScript& out, std::string& error)
{
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which the next line tests.
    json j = json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return error = "not a JSON object", false;
    AdStandInScript s;
    for (auto& item : j.items())
    {
        // Named copies: clang 14 cannot capture structured bindings in the lambdas below.
        const std::string& key = item.key();
        const json& v = item.value();
        AdNetworkScript* n = key == "ADMOB" ? &s.admob : key == "AudienceNetwork" ? &s.audience : nullptr;
        if (!n) return error = "unknown network " + key, false;
        // Puts the network in front of the field's message, as in "ADMOB: unknown field foo".
        if (!ReadNetwork(v, *n, error)) return error = key + ": " + error, false;
    }
    out = s;
    return true;
}

// [SECTION] StandInAd

StandInAd::StandInAd(AdStandIn& device, const AdNetworkScript* script, std::string network, StandInKind kind,
                     std::string unitId)
    : device_(device), script_(script), network_(std::move(network)), kind_(kind), unitId_(std::move(unitId))
{
}

StandInAd::~StandInAd()
{
    CloseView();
}

void StandInAd::SetEvents(std::shared_ptr<const StandInEvents> events)
{
    events_ = std::move(events);
}

// Queues one notice for the listener set at this moment. A later SetEvents does not redirect it:
// the notice goes to the old listener if something still owns it, and is dropped otherwise.
void StandInAd::Tell(std::function<void(const StandInEvents&)> notice, float delay)
{
    if (destroyed_) return;
    // The worker sees the listener only through this weak copy: detaching on the main thread is safe.
    std::weak_ptr<const StandInEvents> events = events_;
    device_.Deliver(delay,
                    [events, notice = std::move(notice)]
                    {
                        // lock() keeps the listener alive for the length of the call, even if the
                        // main thread lets go of it meanwhile.
                        if (auto e = events.lock()) notice(*e);
                    });
}

void StandInAd::Load()
{
    if (destroyed_) return;
    device_.Record(network_ + " " + unitId_ + " load");
    // The roll is in [0, 1) and the comparison is strict, so a fillRate of 1 fills every load and
    // 0 fills none.
    const bool fill = device_.Roll() < script_->fillRate;
    if (!fill)
    {
        std::string text = script_->noFillText;
        Tell(
            [text](const StandInEvents& e)
            {
                if (e.loadFailed) e.loadFailed(text);
            },
            script_->latency);
        return;
    }
    // Counts filled loads only, starting at 1; a load without fill uses up no number.
    const int creative = ++creative_;
    // The answer is the main thread's to apply when it arrives; the fill is decided now.
    std::weak_ptr<StandInAd> self = weak_from_this();
    if (kind_ == StandInKind::Native)
    {
        auto ad = std::make_shared<StandInNativeAd>();
        ad->creative = creative;
        // Odd creatives get the first colour and even ones the second, so successive adverts can
        // be told apart: 1 and 3 match, 2 differs.
        ad->image1 = creative % 2 ? ke::Color::Hex(0x4FA3E0) : ke::Color::Hex(0x7BC86C);
        ad->image2 = ke::Color::Hex(0xF4C542);
        ad->mainText = "Stand-in-native-advert-#" + std::to_string(creative);
        loaded_ = true;
        Tell(
            [ad](const StandInEvents& e)
            {
                if (e.nativeLoaded) e.nativeLoaded(ad);
            },
            script_->latency);
        return;
    }
    // Set at the request, ahead of the notice, so a Show made during the latency already finds the
    // advert loaded.
    loaded_ = true;
    Tell(
        [](const StandInEvents& e)
        {
            if (e.loaded) e.loaded();
        },
        script_->latency);
}

// Each successful load pays for one show: loaded_ is cleared on every path past the destroyed
// check, including a scripted failure, so the owner must load again before the next show.
bool StandInAd::Show()
{
    if (destroyed_) return false;
    device_.Record(network_ + " " + unitId_ + " show");
    if (!loaded_ || script_->showFails)
    {
        // The text is picked before loaded_ is cleared; an advert that was not loaded reports "not
        // loaded" even when showFails is set.
        std::string text = loaded_ ? script_->showFailText : "not loaded";
        loaded_ = false;
        Tell(
            [text](const StandInEvents& e)
            {
                if (e.showFailed) e.showFailed(text);
            });
        return false;
    }
    if (kind_ == StandInKind::Banner)
    {
        // A banner keeps its view between shows, so a repeated Show refreshes the creative in the
        // same strip.
        if (!view_)
        {
            view_ = MakeBannerView(device_.game(), *this)->gameObject();
            device_.WatchBanners();
        }
        if (auto* b = view_ ? view_->GetComponent<StandInBanner>() : nullptr)
            ShowBanner(*b, network_, creative_);
        shownCreative_ = creative_;
        loaded_ = false;
        Tell(
            [](const StandInEvents& e)
            {
                if (e.shown) e.shown();
            });
        return true;
    }
    loaded_ = false;
    if (kind_ == StandInKind::Native) return true; // the game draws a native advert itself
    const bool rewarded = kind_ == StandInKind::Rewarded;
    CloseView();
    // Marks a reward as owed for this showing. OnCountdownDone or OnViewClosed clears it when
    // telling the reward, so one showing gives at most one; an interstitial sets it to false.
    rewardDue_ = rewarded;
    view_ = MakeFullScreenView(device_.game(), shared_from_this(),
                               rewarded ? script_->videoSeconds : script_->interstitialSeconds,
                               network_ + (rewarded ? " rewarded video" : " interstitial"));
    device_.SetFullScreen(view_.Get());
    Tell(
        [](const StandInEvents& e)
        {
            if (e.shown) e.shown();
        });
    return true;
}

void StandInAd::OnCountdownDone()
{
    // With closeBeforeReward the debt stays set, and OnViewClosed pays it after the close notice.
    if (!rewardDue_ || script_->closeBeforeReward) return;
    rewardDue_ = false;
    Tell(
        [](const StandInEvents& e)
        {
            if (e.rewarded) e.rewarded();
        });
}

// Tells closed, then a reward still owed, then destroyed if the script asks for it. All have no
// delay, and the sequence numbers from Deliver keep this order when their due times are equal.
void StandInAd::OnViewClosed()
{
    device_.Record(network_ + " " + unitId_ + " closed by the player");
    CloseView();
    Tell(
        [](const StandInEvents& e)
        {
            if (e.closed) e.closed();
        });
    if (rewardDue_)
    {
        // The reward notice comes late: after the close.
        rewardDue_ = false;
        Tell(
            [](const StandInEvents& e)
            {
                if (e.rewarded) e.rewarded();
            });
    }
    // This is only a notice: destroyed_ stays false and the object can still load and show until
    // Destroy is called.
    if (script_->destroyedAfterClose)
        Tell(
            [](const StandInEvents& e)
            {
                if (e.destroyed) e.destroyed();
            });
}

// Deactivates the strip but keeps the view, which the next Show reuses. Other kinds ignore the
// call.
void StandInAd::Hide()
{
    if (kind_ != StandInKind::Banner) return;
    if (ke::GameObject* v = view_.Get())
    {
        if (auto* b = v->GetComponent<StandInBanner>()) b->showing = false;
        v->SetActive(false);
    }
}

// Does nothing when there is no view, so the destructor, Show and Destroy can call it at any
// point.
void StandInAd::CloseView()
{
    if (ke::GameObject* v = view_.Get()) v->scene().Destroy(v);
    view_.Reset();
}

// A second call returns at once. Afterwards Load, Show and Tell do nothing, and dropping events_
// also silences notices still pending, unless the owner holds the listener elsewhere.
void StandInAd::Destroy()
{
    if (destroyed_) return;
    device_.Record(network_ + " " + unitId_ + " destroy");
    CloseView();
    destroyed_ = true;
    loaded_ = false;
    events_.reset();
}

// [SECTION] AdStandIn

AdStandIn::AdStandIn(ke::Game& game) : game_(game)
{
    // settleEachFrame is read on every frame, so it can be set after installation, as StartGame
    // does.
    hook_ = game.AddHook(ke::Phase::Input, [this] { settleEachFrame ? Flush() : OnFrame(); });
    worker_ = std::thread([this] { Run(); });
}

// The hooks capture `this`, so they go first. stop_ is set under the mutex so that the worker
// cannot miss it between testing its condition and going to sleep. Notices not yet run are
// discarded.
AdStandIn::~AdStandIn()
{
    game_.RemoveHook(hook_);
    if (layoutHook_) game_.RemoveHook(layoutHook_);
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

AdStandIn* AdStandIn::Current()
{
    ke::Game* g = ke::Game::Current();
    return g ? g->FindService<AdStandIn>() : nullptr;
}

AdNetworkScript& AdStandIn::Network(std::string_view name)
{
    return name == "AudienceNetwork" ? script.audience : script.admob;
}

double AdStandIn::Now() const
{
    return game_.time.realtimeSinceStartup();
}

void AdStandIn::Record(std::string line)
{
    calls_.push_back(std::move(line));
}

ke::GameObject* AdStandIn::fullScreen() const
{
    return fullScreen_.Get();
}

void AdStandIn::SetFullScreen(ke::GameObject* view)
{
    fullScreen_ = view;
}

void AdStandIn::WatchBanners()
{
    // Zero means no hook yet, so later banners do not add a second one.
    if (!layoutHook_) layoutHook_ = game_.AddHook(ke::Phase::Layout, [this] { PlaceBanners(game_); });
}

void AdStandIn::Deliver(float delay, std::function<void()> notice)
{
    // A load at second 10 with a latency of 0.5 is due at 10.5; the sequence number records the
    // order of requests.
    pending_.push_back({Now() + delay, seq_++, std::move(notice)});
}

// Hands over what is due by now and leaves the rest in pending_ for a later frame.
void AdStandIn::OnFrame()
{
    const double now = Now();
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();)
        if (it->due <= now)
        {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        }
        else
            ++it;
    if (due.empty()) return;
    // pending_ is in request order, not due order: an answer due at 10.5 may sit ahead of a close
    // notice due at 10.2, and the latter must run first. std::sort is not stable, so seq settles
    // ties.
    std::sort(due.begin(), due.end(),
              [](const Pending& a, const Pending& b)
              { return a.due != b.due ? a.due < b.due : a.seq < b.seq; });
    {
        std::lock_guard lock(mutex_);
        for (Pending& p : due) queue_.push_back(std::move(p.notice));
    }
    wake_.notify_one();
}

// Notices due later are not waited for. Calling this from inside a notice would deadlock, since
// busy_ stays true until that notice returns.
void AdStandIn::Flush()
{
    OnFrame();
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void AdStandIn::Run()
{
    std::unique_lock lock(mutex_);
    for (;;)
    {
        wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        std::function<void()> notice = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        // The notice runs unlocked, so the main thread can queue more meanwhile; busy_ tells Flush
        // that an empty queue does not yet mean finished work.
        lock.unlock();
        notice();
        // Destroys the captured data before busy_ is cleared, so Flush returns only after that is
        // gone too.
        notice = nullptr;
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
}

// [SECTION] Installing

AdStandIn& InstallAdStandIn(ke::Game& game, std::string_view resourcePath)
{
    AdStandIn& s = game.SetService(std::make_unique<AdStandIn>(game));
    std::string error;
    std::optional<std::string> text = game.Service<ke::AssetLoader>().ReadText(resourcePath, &error);
    if (!text)
        ke::LogWarning("ad networks: " + error + "; they answer as scripted by default");
    else if (!ParseAdStandInScript(*text, s.script, error))
        ke::LogWarning(std::string(resourcePath) + ": " + error +
                       "; the ad networks answer as scripted by default");
    return s;
}

void RegisterAdScriptSteps(ke::Game& game)
{
    game.Service<ke::ScriptCommands>().Register(
        "ad-network", 3, 3, "ad-network ADMOB|AudienceNetwork FIELD VALUE",
        [&game](const std::vector<std::string>& args, std::string& why)
        {
            AdStandIn* s = game.FindService<AdStandIn>();
            if (!s) return why = "no ad networks in this run", false;
            // Checked here because Network() would quietly take an unknown name for ADMOB.
            if (args[0] != "ADMOB" && args[0] != "AudienceNetwork")
                return why = "no network " + args[0], false;
            std::string value = args[2];
            bool isText = args[1] == "noFillText" || args[1] == "showFailText";
            // Builds a one-field object for ReadNetwork, which then applies the same checks as for
            // the file. Text values are quoted and escaped, others go in as typed: "fillRate 0"
            // becomes {"fillRate": 0}.
            std::string field = "{\"" + args[1] + "\": " + (isText ? json(value).dump() : value) + "}";
            json j = json::parse(field, nullptr, false);
            if (j.is_discarded()) return why = "bad value " + value, false;
            AdNetworkScript n = s->Network(args[0]);
            if (!ReadNetwork(j, n, why)) return false;
            // Assigned in place, so adverts pointing at this script follow the new values from
            // their next call.
            s->Network(args[0]) = n;
            return true;
        });
}

} // namespace ksdk
