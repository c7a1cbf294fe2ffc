// AdTest: a headless game instance with the stand-in ad networks and a scratch asset folder holding
// the networks' configurations (tests/ad/assets), for the ad center, its rules, the units and the back
// ends without the game controller. The test drives the center once per frame, as the controller does.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ad/ad_center.h"
#include "ad/ad_config.h"
#include "interfaces/game_parts.h"
#include "sdk/ad_stand_in.h"
#include "support/harness.h"
#include "support/ui_driver.h"

namespace kat
{

/// Statistics as the analytics back end would receive them.
class RecordingStatistics : public kest::IStatisticsManager
{
public:
    void SendEvent(const std::string& name, const std::map<std::string, std::string>& params) override;
    void SendEvent(const std::string& text) override;
    std::vector<std::string> lines;
    size_t Count(const std::string& prefix) const;
};

class AdTest : public ::testing::Test
{
protected:
    AdTest();
    ~AdTest() override;

    /// Writes `text` at the resource path `path` of the scratch folder.
    void WriteAsset(const std::string& path, const std::string& text);
    /// Writes the packed rules (the resource ADRuleCfg_Android).
    void WritePackedRules(const std::string& json);
    /// Makes the center over `urls` (statistics to `stats`).
    ZevBasic::AD::ADCenter& MakeCenter(std::vector<std::string> urls = {}, ke::HttpOptions http = {});

    /// One frame: the game's step, every notice that is due delivered by the networks' thread, then
    /// the center's update (which runs what the notices posted).
    void Frame();
    /// Frames for `seconds` of real time.
    void Run(double seconds);
    /// Frames until `done` or `seconds` (real time) passed; true when it held.
    bool RunUntil(const std::function<bool()>& done, double seconds);

    /// Load and play results of the center, as "load 0 " + error / "play 0 " + error.
    std::vector<std::string> results;
    std::string LastResult() const { return results.empty() ? "" : results.back(); }

    /// The full-screen advert showing, if any.
    ke::GameObject* FullScreen() const { return net->fullScreen(); }
    /// Waits out the advert's countdown and clicks its close button as a player would.
    void WatchAndClose();
    /// Whether `line` was logged on the advertising layer's error channel.
    bool LoggedAD(const std::string& line) const;

    std::filesystem::path root;
    kt::Harness h;
    kt::UiDriver ui{h};
    ksdk::AdStandIn* net = nullptr;
    RecordingStatistics stats;
    std::unique_ptr<ZevBasic::AD::ADCenter> center;
};

/// Loads and plays of rules 0 (two rewarded units), 1 (interstitials) and 2 (banner) over both
/// networks, as the packed copy in tests/ad/assets has them.
extern const char* kRules;

} // namespace kat
