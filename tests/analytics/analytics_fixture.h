// Analytics tests: a headless game over a scratch folder of config assets, the real SDK stand-in (in
// memory unless a test gives files), and a recording back end that a config asset can enable with any
// flag, so a test sees which back ends a request reached.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "analytics/ic_config_base.h"
#include "analytics/ic_mgr.h"
#include "analytics/ic_mgr_base.h"
#include "engine/assets/fields.h"
#include "sdk/analytics_line.h"
#include "sdk/analytics_sdk.h"
#include "support/harness.h"

namespace kat
{

/// What the recording back ends were asked, in order ("2 dict Name k=v"), a service of the game.
struct BackendCalls
{
    std::vector<std::string> lines;
};

/// Enables a RecordingIcMgr with `flag`; `path` is the class name it names.
class RecordingConfig : public InformationCollection::ICConfigBase
{
public:
    int flag = 2;
    std::string path = "kat.RecordingIcMgr";
    std::string IcMgrPath() const override { return path; }
    static void Fields(ke::StructFields<RecordingConfig>& f);
};

class RecordingIcMgr : public InformationCollection::ICMgrBase
{
public:
    InformationCollection::IcSdkEnum GetIcSdkEnum() const override
    {
        return InformationCollection::IcSdkEnum(flag_);
    }
    void Init(const InformationCollection::ICConfigBase& config) override;
    void SendEvent(const std::string& key) override;
    void SendEvent(const std::string& key, const std::string& value) override;
    void SendEvent(const std::string& eventName, const InformationCollection::ICDict& dict) override;
    void BuyEvent(const std::string& commodityName, float price,
                  InformationCollection::CurrencyEnum c) override;
    void Close() override;

private:
    void Add(const std::string& line);
    int flag_ = 0;
};

/// The game's types and the recording ones (once per process).
void RegisterAnalyticsTestTypes();

/// A config asset file: its name and JSON text.
using ConfigFile = std::pair<std::string, std::string>;
inline const ConfigFile kFacebookOn{"FacebookAnalyticsConfig.json",
                                    R"({"type": "FacebookAnalyticsConfig", "isEnabled": true})"};
inline const ConfigFile kFacebookOff{"FacebookAnalyticsConfig.json",
                                     R"({"type": "FacebookAnalyticsConfig", "isEnabled": false})"};
/// A recording back end with `flag` (and `path` as the class it names).
ConfigFile Recording(const std::string& file, int flag, const std::string& path = "kat.RecordingIcMgr");

/// Records parsed from JSON lines (a failure for a line that does not parse).
std::vector<ksdk::AnalyticsRecord> Parse(const std::vector<std::string>& lines);
std::vector<ksdk::AnalyticsRecord> ReadRecords(const std::filesystem::path& file);
/// "event" then "k=v" pairs: "GameStart Level=1 Mode=Main".
std::string Describe(const ksdk::AnalyticsRecord& r);

/// A scratch folder removed with the test.
class ScratchDir
{
public:
    explicit ScratchDir(const std::string& name);
    ~ScratchDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class AnalyticsTest : public ::testing::Test
{
protected:
    AnalyticsTest();

    /// Writes the config assets, installs the SDK (with `settings`) and makes the manager, whose back
    /// ends start initialising. No frame runs.
    void Start(const std::vector<ConfigFile>& configs, const ksdk::AnalyticsSettings& settings = {});
    /// Lets the SDK finish initialising: waits for its writer, then one frame (the manager's update).
    void Ready();

    InformationCollection::ICMgr& mgr() { return *InformationCollection::ICMgr::Existing(); }
    ksdk::AnalyticsSdk& sdk() { return *ksdk::AnalyticsSdk::Current(); }
    /// The SDK's records in memory, as "event k=v …" (activation left out).
    std::vector<std::string> Events();
    std::vector<std::string>& calls() { return h.game().Service<BackendCalls>().lines; }

    ScratchDir dir;
    kt::Harness h;
};

} // namespace kat
