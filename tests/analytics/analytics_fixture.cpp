/*
 * Lets analytics tests run the real install path and read back what was sent as short text lines.
 * Config assets go into a scratch folder, the game's loader and installer turn them into back
 * ends, and results come out two ways: recording back ends append each request to the game's
 * BackendCalls service, while SDK records, from memory or a file, pass through Parse and Describe.
 * Start comes before Ready, because it installs the SDK that Ready waits for.
 */
#include "analytics_fixture.h"

#include <unistd.h>

#include <fstream>
#include <mutex>

#include "analytics/analytics_install.h"
#include "analytics/ic_types.h"
#include "engine/assets/asset_loader.h"
#include "main/register_types.h"

namespace kat
{

namespace fs = std::filesystem;
using namespace InformationCollection;

void RecordingConfig::Fields(ke::StructFields<RecordingConfig>& f)
{
    // isEnabled is inherited, so its member pointer has the base's type; the cast makes it a
    // member of RecordingConfig, which this field table describes.
    f.Add("isEnabled", static_cast<bool RecordingConfig::*>(&RecordingConfig::isEnabled))
        .Add("flag", &RecordingConfig::flag)
        .Add("path", &RecordingConfig::path);
}

void RecordingIcMgr::Add(const std::string& line)
{
    // All recording back ends share one list, so the flag in front tells them apart: flag 2 and
    // key "X" give "2 key X".
    ke::Game::Current()->Service<BackendCalls>().lines.push_back(std::to_string(flag_) + " " + line);
}

void RecordingIcMgr::Init(const ICConfigBase& config)
{
    // Set before Add, or the line would read "0 init". A config of another type makes the
    // reference cast throw std::bad_cast.
    flag_ = dynamic_cast<const RecordingConfig&>(config).flag;
    Add("init");
}

void RecordingIcMgr::SendEvent(const std::string& key)
{
    Add("key " + key);
}

void RecordingIcMgr::SendEvent(const std::string& key, const std::string& value)
{
    Add("value " + key + "=" + value);
}

void RecordingIcMgr::SendEvent(const std::string& eventName, const ICDict& dict)
{
    std::string line = "dict " + eventName;
    for (const auto& [k, v] : dict) line += " " + k + "=" + v;
    Add(line);
}

void RecordingIcMgr::BuyEvent(const std::string& commodityName, float price, CurrencyEnum c)
{
    // std::to_string prints six decimals, so a price of 1.5 is recorded as "1.500000".
    Add("buy " + commodityName + " " + std::to_string(price) + " " + CurrencyName(c));
}

void RecordingIcMgr::Close()
{
    Add("close");
}

void RegisterAnalyticsTestTypes()
{
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       kest::RegisterAllTypes();
                       ICTypes::Global().RegisterConfig<RecordingConfig>("RecordingConfig");
                       ICTypes::Global().RegisterBackend<RecordingIcMgr>("kat.RecordingIcMgr");
                   });
}

ConfigFile Recording(const std::string& file, int flag, const std::string& path)
{
    // Flag and path are pasted in unescaped, so path must hold no quote or backslash.
    return {file, R"({"type": "RecordingConfig", "isEnabled": true, "flag": )" + std::to_string(flag) +
                      R"(, "path": ")" + path + "\"}"};
}

std::vector<ksdk::AnalyticsRecord> Parse(const std::vector<std::string>& lines)
{
    std::vector<ksdk::AnalyticsRecord> out;
    for (const std::string& line : lines)
    {
        ksdk::AnalyticsRecord r;
        std::string why;
        // A bad line fails the test but its record is still added, keeping one record per line.
        EXPECT_TRUE(ksdk::ParseRecordLine(line, r, why)) << why << ": " << line;
        out.push_back(r);
    }
    return out;
}

std::vector<ksdk::AnalyticsRecord> ReadRecords(const fs::path& file)
{
    // A missing file yields an empty list, not a failure, so callers check the size or contents.
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return Parse(lines);
}

std::string Describe(const ksdk::AnalyticsRecord& r)
{
    std::string s = r.event;
    for (const auto& [k, v] : r.params) s += " " + k + "=" + v;
    if (r.value) s += " value=" + std::to_string(*r.value);
    if (r.currency) s += " currency=" + *r.currency;
    return s;
}

ScratchDir::ScratchDir(const std::string& name)
    : path_(fs::path(::testing::TempDir()) / ("kest_analytics_" + std::to_string(::getpid()) + "_" + name))
{
    // The process id keeps parallel test processes apart; clearing first drops leftovers of an
    // earlier run that had the same id.
    fs::remove_all(path_);
    fs::create_directories(path_);
}

ScratchDir::~ScratchDir()
{
    // The error_code overload reports failure without throwing; a filesystem error leaving a
    // destructor would end the process.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

// Needs a running test, as current_test_info() is null outside one. dir is declared before h, so
// the game is torn down while its folder still exists.
AnalyticsTest::AnalyticsTest() : dir(::testing::UnitTest::GetInstance()->current_test_info()->name())
{
    RegisterAnalyticsTestTypes();
}

void AnalyticsTest::Start(const std::vector<ConfigFile>& configs, const ksdk::AnalyticsSettings& settings)
{
    const fs::path folder = dir.path() / "assets" / "KestGame" / kConfigFolder;
    fs::create_directories(folder);
    // The temporary stream closes at the end of the statement, so each file is complete on disk
    // before the loader is created.
    for (const auto& [name, text] : configs) std::ofstream(folder / name) << text;
    h.game().SetService(std::make_unique<ke::AssetLoader>(std::vector<fs::path>{dir.path() / "assets"}));
    kest::InstallAnalytics(h.game(), settings);
    ASSERT_NE(ICMgr::Creat(), nullptr);
}

void AnalyticsTest::Ready()
{
    sdk().WaitUntilReady();
    h.RunFrames(1);
    ASSERT_TRUE(sdk().IsInitialized());
}

std::vector<std::string> AnalyticsTest::Events()
{
    std::vector<std::string> out;
    for (const ksdk::AnalyticsRecord& r : Parse({sdk().memoryLines().begin(), sdk().memoryLines().end()}))
        if (r.type != "activate") out.push_back(Describe(r));
    return out;
}

} // namespace kat
