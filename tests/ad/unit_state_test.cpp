// The unit state machine of every ad kind, driven step by step through each transition, with the
// time-outs, the reload after a close and the banner's refresh on the real-time clock.
#include <thread>

#include "ad/ad_kinds.h"
#include "ad/ad_mgr.h"
#include "ad/m_synchronization_context.h"
#include "ad_fixture.h"

namespace kat
{
namespace
{

using namespace ZevBasic::AD;

/// What a unit asked of its network and told its listeners.
struct Record
{
    int loadInner = 0;
    int playInner = 0;
    std::vector<std::string> loads;   ///< OnLoadOverCall errors ("" success)
    std::vector<std::string> results; ///< OnResult errors
    std::vector<int> stages;          ///< statistics
};

template <class Kind>
class Probe : public Kind
{
public:
    Record* rec = nullptr;
    void LoadInner() override { ++rec->loadInner; }
    void PlayInner() override { ++rec->playInner; }
};

class UnitStateTest : public AdTest
{
protected:
    template <class Kind>
    std::shared_ptr<Probe<Kind>> Make()
    {
        auto u = std::make_shared<Probe<Kind>>();
        u->rec = &rec;
        u->m_mgr = &mgr;
        u->m_cfg = &entry;
        u->OnLoad();
        u->OnLoadOverCall.AddListener([this](ADBase*, const std::string& e) { rec.loads.push_back(e); });
        u->OnResult.AddListener([this](const std::string& e) { rec.results.push_back(e); });
        return u;
    }
    /// Frames that drive the unit as its manager would.
    void Tick(ADBase& u, double seconds)
    {
        int frames = int(std::ceil(seconds / ke::Time::kFrameDelta - 1e-6));
        for (int i = 0; i < frames; ++i)
        {
            h.RunFrames(1);
            u.OnUpdate();
        }
    }
    void SetUp() override
    {
        entry.adUnitId = "unit-1";
        mgr.OnStatistic.AddListener([this](ADMgrType, ADType, const std::string&, int s)
                                    { rec.stages.push_back(s); });
    }

    ADMgr mgr;
    ADConfig::ADStruct entry;
    Record rec;
};

struct Step
{
    const char* action;
    LoadStateTypt load;
    PlayStateTypt play;
    int loadInner, playInner;
    const char* lastLoad;   ///< the last OnLoadOverCall error, "-" for none yet
    const char* lastResult; ///< the last result, "-" for none yet
};

constexpr auto NoFile = LoadStateTypt::NoFile;
constexpr auto Loading = LoadStateTypt::Loading;
constexpr auto LoadOver = LoadStateTypt::LoadOver;
constexpr auto NoPlay = PlayStateTypt::NoPlay;
constexpr auto Playing = PlayStateTypt::Playing;

TEST_F(UnitStateTest, ARewardedVideoThroughEveryTransition)
{
    auto u = Make<ADRewardedVideo>();
    const Step steps[] = {
        {"Play", NoFile, NoPlay, 0, 0, "-", "-"},             // nothing loaded: nothing happens
        {"Load", Loading, NoPlay, 1, 0, "-", "-"},            // the network is asked
        {"Load", Loading, NoPlay, 1, 0, "-", "-"},            // a load running: nothing more
        {"Play", Loading, NoPlay, 1, 0, "-", "-"},            // loading: nothing happens
        {"LoadedFail", NoFile, NoPlay, 1, 0, "No Fill", "-"}, // the failure is told
        {"Load", Loading, NoPlay, 2, 0, "No Fill", "-"},      // a new request
        {"Loaded", LoadOver, NoPlay, 2, 0, "", "-"},          // an ad is ready
        {"Load", LoadOver, NoPlay, 2, 0, "", "-"},            // told again at once, no request
        {"Play", NoFile, Playing, 2, 1, "", "-"},             // shown
        {"Play", NoFile, Playing, 2, 1, "", "-"},             // nothing to show twice
        {"Loaded", LoadOver, Playing, 2, 1, "", "-"},         // a load ending during the play is not told
        {"Close", LoadOver, NoPlay, 2, 1, "", "no play complete"}, // closed before the reward
        {"Close", LoadOver, NoPlay, 2, 1, "", "no play complete"}, // a second close says nothing
        {"Play", NoFile, Playing, 2, 2, "", "no play complete"},
        {"Reward", NoFile, Playing, 2, 2, "", "no play complete"},
        {"Close", NoFile, NoPlay, 2, 2, "", ""}, // the reward came first: success
        {"Wait0.4", NoFile, NoPlay, 2, 2, "", ""},
        {"Wait0.2", Loading, NoPlay, 3, 2, "", ""}, // it reloads itself 0.5 s after the close
        {"Loaded", LoadOver, NoPlay, 3, 2, "", ""},
        {"Play", NoFile, Playing, 3, 3, "", ""},
        {"ShowFail", NoFile, NoPlay, 3, 3, "", "ShowFail"}, // no text from the network
        {"Load", Loading, NoPlay, 4, 3, "", "ShowFail"},
        {"Loaded", LoadOver, NoPlay, 4, 3, "", "ShowFail"},
        {"Play", NoFile, Playing, 4, 4, "", "ShowFail"},
        {"ShowFailText", NoFile, NoPlay, 4, 4, "", "the screen is off"},
    };
    for (const Step& s : steps)
    {
        std::string a = s.action;
        if (a == "Load") u->Load();
        if (a == "Play") u->Play();
        if (a == "Loaded") u->OnLoadOver("");
        if (a == "LoadedFail") u->OnLoadOver("No Fill");
        if (a == "Close") u->OnClose();
        if (a == "Reward") u->PlayResult(true);
        if (a == "ShowFail") u->OnShowFail("");
        if (a == "ShowFailText") u->OnShowFail("the screen is off");
        if (a.rfind("Wait", 0) == 0) Tick(*u, std::stod(a.substr(4)));
        SCOPED_TRACE(std::string("after ") + s.action);
        ASSERT_EQ(u->loadstate, s.load);
        ASSERT_EQ(u->playstate, s.play);
        ASSERT_EQ(rec.loadInner, s.loadInner);
        ASSERT_EQ(rec.playInner, s.playInner);
        ASSERT_EQ(rec.loads.empty() ? "-" : rec.loads.back(), std::string(s.lastLoad));
        ASSERT_EQ(rec.results.empty() ? "-" : rec.results.back(), std::string(s.lastResult));
    }
    // Statistics: a start per request, a success per good load, a start per play, an end per good play.
    EXPECT_EQ(std::count(rec.stages.begin(), rec.stages.end(), 0), 4);
    EXPECT_EQ(std::count(rec.stages.begin(), rec.stages.end(), 1), 4);
    EXPECT_EQ(std::count(rec.stages.begin(), rec.stages.end(), 2), 4);
    EXPECT_EQ(std::count(rec.stages.begin(), rec.stages.end(), 3), 1);
}

TEST_F(UnitStateTest, ALoadNobodyAnswersIsDroppedAfter600RealSecondsWithoutACallback)
{
    auto u = Make<ADInterstitial>();
    u->Load();
    h.clock().Skip(599.9);
    Tick(*u, 0.05);
    EXPECT_EQ(u->loadstate, LoadStateTypt::Loading);
    h.clock().Skip(0.2);
    Tick(*u, 0.05);
    EXPECT_EQ(u->loadstate, LoadStateTypt::NoFile);
    EXPECT_TRUE(rec.loads.empty());
    u->Load();
    EXPECT_EQ(rec.loadInner, 2) << "the next Load asks again";
}

TEST_F(UnitStateTest, AnInterstitialClosedAndThenDestroyedGivesOneResult)
{
    auto u = Make<ADInterstitial>();
    u->Load();
    u->OnLoadOver("");
    u->Play();
    u->OnClose();
    u->OnClose(); // the network's "destroyed" after its "closed"
    EXPECT_EQ(rec.results, (std::vector<std::string>{""}));
    auto v = Make<ADInterstitialVideo>();
    v->OnClose(); // never played
    EXPECT_EQ(rec.results.size(), 1u);
}

TEST_F(UnitStateTest, APlayingBannerRefreshesEveryTenRealSecondsAndAFailedRefreshStops)
{
    h.time().timeScale = 0.2f; // the refresh counts in real seconds, not game seconds
    auto b = Make<ADBanner>();
    b->Load();
    b->OnLoadOver("");
    b->Play();
    EXPECT_EQ(rec.playInner, 1);
    // The first frame after showing asks for a fresh one.
    Tick(*b, 1.0 / 60);
    EXPECT_EQ(rec.loadInner, 2);
    EXPECT_EQ(b->swithTimer, kNoSwitch);
    b->OnShow();
    EXPECT_EQ(rec.results, (std::vector<std::string>{""})) << "a shown banner reports while it plays";
    b->OnLoadOver("");
    EXPECT_EQ(rec.playInner, 2) << "the fresh banner is shown";
    EXPECT_TRUE(b->IsPlaying());
    Tick(*b, 9.9);
    EXPECT_EQ(rec.loadInner, 2);
    Tick(*b, 0.2);
    EXPECT_EQ(rec.loadInner, 3);
    b->OnLoadOver("No Fill");
    EXPECT_TRUE(b->IsPlaying()) << "the old banner stays";
    EXPECT_EQ(b->swithTimer, kNoSwitch);
    Tick(*b, 60);
    EXPECT_EQ(rec.loadInner, 3) << "no refresh until a load succeeds";
    EXPECT_EQ(rec.loads.size(), 1u) << "only the load before the play is told";
    b->Close();
    EXPECT_FALSE(b->IsPlaying());
    EXPECT_EQ(rec.results.size(), 2u);
}

TEST_F(UnitStateTest, ACallbackPostedFromAnotherThreadRunsAtTheNextManagerUpdate)
{
    MSynchronizationContext& ctx = *MSynchronizationContext::Instance();
    ctx.SetMainThread();
    std::vector<std::thread::id> ran;
    std::thread worker([&] { ctx.Post([&] { ran.push_back(std::this_thread::get_id()); }); });
    worker.join();
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(ctx.pending(), 1u);
    ADMgr m;
    m.OnUpdate();
    ASSERT_EQ(ran.size(), 1u);
    EXPECT_EQ(ran[0], std::this_thread::get_id());
    // On the main thread a post runs at once.
    ctx.Post([&] { ran.push_back(std::this_thread::get_id()); });
    EXPECT_EQ(ran.size(), 2u);
}

} // namespace
} // namespace kat
