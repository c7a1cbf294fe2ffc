#include "ad_fixture.h"

#include <unistd.h>

#include <fstream>

#include "ad/ad_classes.h"
#include "ad/m_synchronization_context.h"
#include "engine/app/app.h"
#include "engine/assets/asset_loader.h"
#include "framework/xdebug.h"

namespace fs = std::filesystem;

namespace kat
{

const char* kRules = R"({
  "ADInfo": [
    {"Id": 0, "ADMgrType": 0, "ADId": "admob-rewarded"},
    {"Id": 1, "ADMgrType": 1, "ADId": "an-rewarded"},
    {"Id": 2, "ADMgrType": 0, "ADId": "admob-interstitial"},
    {"Id": 3, "ADMgrType": 1, "ADId": "an-interstitial"},
    {"Id": 4, "ADMgrType": 0, "ADId": "admob-banner"}
  ],
  "RuleInfo": [
    {"Id": 0, "Ads": [0, 1], "PlayDur": 0},
    {"Id": 1, "Ads": [2, 3], "PlayDur": 14},
    {"Id": 2, "Ads": [4], "PlayDur": 0}
  ]
})";

void RecordingStatistics::SendEvent(const std::string& name, const std::map<std::string, std::string>& params)
{
    std::string line = name;
    for (auto& [k, v] : params) line += " " + k + "=" + v;
    lines.push_back(line);
}

void RecordingStatistics::SendEvent(const std::string& text)
{
    lines.push_back(text);
}

size_t RecordingStatistics::Count(const std::string& prefix) const
{
    return size_t(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

AdTest::AdTest()
{
    ke::RegisterEngineTypes();
    ZevBasic::AD::RegisterADTypes();
    // Process id and test name together keep tests running at the same time out of each other's
    // folder.
    root = fs::temp_directory_path() / ("kest_ad_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root);
    fs::copy(KEST_AD_TEST_ASSETS, root, fs::copy_options::recursive);
    h.game().SetService(std::make_unique<ke::AssetLoader>(std::vector<fs::path>{root}));
    net = &ksdk::InstallAdStandIn(h.game(), "Assets/none.json");
    // A fixed, quick script; tests change what they look at.
    net->script.admob.latency = 0.5f;
    net->script.audience.latency = 0.5f;
    net->script.audience.fillRate = 1;
    h.game().log.SetActiveMask(ZevBasic::XDebug::kADChannel);
    // As the game's start-up does: this thread is the main thread.
    ZevBasic::AD::MSynchronizationContext::Instance()->SetMainThread();
}

AdTest::~AdTest()
{
    center.reset();
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(root, ec);
}

void AdTest::WriteAsset(const std::string& path, const std::string& text)
{
    // The path must begin with Assets/, which is cut off by length: Assets/a/b.json is written to
    // a/b.json under the root.
    fs::path file = root / path.substr(std::string("Assets/").size());
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

void AdTest::WritePackedRules(const std::string& json)
{
    WriteAsset(std::string(ZevBasic::AD::kADResourceDir) + "ADRuleCfg_Android.json", json);
}

ZevBasic::AD::ADCenter& AdTest::MakeCenter(std::vector<std::string> urls, ke::HttpOptions http)
{
    center = std::make_unique<ZevBasic::AD::ADCenter>(std::move(urls), &stats, std::move(http));
    center->OnLoadResult.AddListener([this](int id, const std::string& e)
                                     { results.push_back("load " + std::to_string(id) + " " + e); });
    center->OnResult.AddListener([this](int id, const std::string& e)
                                 { results.push_back("play " + std::to_string(id) + " " + e); });
    return *center;
}

void AdTest::Frame()
{
    h.RunFrames(1);
    net->Flush();
    if (center) center->OnUpdate();
}

void AdTest::Run(double seconds)
{
    // The small subtraction absorbs rounding: a quotient of 3.0000000004 gives 3 frames, where a
    // plain ceiling would give 4.
    int frames = int(std::ceil(seconds / ke::Time::kFrameDelta - 1e-6));
    for (int i = 0; i < frames; ++i) Frame();
}

bool AdTest::RunUntil(const std::function<bool()>& done, double seconds)
{
    // The condition is asked before each frame and once more after the last, so one that already
    // holds costs no frame and one met by the final frame still counts.
    int frames = int(std::ceil(seconds / ke::Time::kFrameDelta));
    for (int i = 0; i < frames; ++i)
    {
        if (done()) return true;
        Frame();
    }
    return done();
}

void AdTest::WatchAndClose()
{
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_NE(FullScreen(), nullptr) << "no advert is showing";
    ASSERT_TRUE(RunUntil([this] { return ui.IsActive("ADStandIn_Close"); }, 30))
        << "the countdown never ended";
    ASSERT_TRUE(ui.Click("ADStandIn_Close"));
    Run(0.1);
}

bool AdTest::LoggedAD(const std::string& line) const
{
    for (const ke::LogRecord& r : const_cast<kt::Harness&>(h).log().records())
        if (r.channel == ZevBasic::XDebug::kADChannel && r.text.find(line) != std::string::npos) return true;
    return false;
}

} // namespace kat
