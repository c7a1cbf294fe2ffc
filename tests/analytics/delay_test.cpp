// Events sent before the analytics SDK is initialised wait in the Facebook back end and are delivered in
// order: when initialisation completes, and at quit.
#include "analytics/facebook_analytics_mgr.h"
#include "analytics_fixture.h"

namespace kat
{

using InformationCollection::IcSdkEnum;

class DelayTest : public AnalyticsTest
{
protected:
    IC::Analytics::FacebookAnalyticsMgr& facebook()
    {
        return dynamic_cast<IC::Analytics::FacebookAnalyticsMgr&>(*mgr().ICBases.at(0));
    }
};

TEST_F(DelayTest, EventsBeforeInitialisationAreDeliveredInOrderAsSoonAsItCompletes)
{
    Start({kFacebookOn});
    // The manager made the back end, which asked the SDK to initialise; nothing has completed yet.
    for (const char* e : {"A", "B", "C"}) mgr().SendEvent(e, {{"n", e}}, IcSdkEnum::FacebookAnalytics);
    EXPECT_FALSE(sdk().IsInitialized());
    EXPECT_EQ(facebook().delayActions.size(), 3u);
    EXPECT_TRUE(sdk().memoryLines().empty());

    Ready(); // the frame that sees initialisation complete delivers them, with no send after it
    EXPECT_TRUE(facebook().delayActions.empty());
    EXPECT_EQ(Events(), (std::vector<std::string>{"A n=A", "B n=B", "C n=C"}));
    mgr().SendEvent("D", {{"n", "D"}}, IcSdkEnum::FacebookAnalytics);
    EXPECT_EQ(Events(), (std::vector<std::string>{"A n=A", "B n=B", "C n=C", "D n=D"}));
    auto records = Parse({sdk().memoryLines().begin(), sdk().memoryLines().end()});
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records[0].type, "activate") << "the activation comes first";
}

TEST_F(DelayTest, TheSdkItselfRefusesRecordsBeforeItIsInitialised)
{
    Start({kFacebookOff});
    ksdk::AnalyticsSdk& s = sdk();
    s.Init({});
    EXPECT_FALSE(s.LogAppEvent("Early", std::nullopt, {}));
    EXPECT_FALSE(s.LogAppEvent("Early2", std::nullopt, {}));
    EXPECT_EQ(h.log().Count("before the analytics SDK was initialised is dropped"), 1u);
    s.FinishInit();
    EXPECT_TRUE(s.LogAppEvent("Late", std::nullopt, {}));
    EXPECT_EQ(Events(), std::vector<std::string>{"Late"});
}

TEST(DelayAtQuit, EventsStillWaitingWhenTheGameEndsAreInTheFileInOrder)
{
    RegisterAnalyticsTestTypes();
    ScratchDir dir("DelayAtQuit");
    const auto settings = ksdk::AnalyticsSettings::InFolder((dir.path() / "data").string());
    {
        struct Quick : AnalyticsTest
        {
            using AnalyticsTest::mgr;
            using AnalyticsTest::sdk;
            using AnalyticsTest::Start;
            void TestBody() override {}
        } game;
        game.Start({kFacebookOn}, settings);
        for (const char* e : {"A", "B", "C"})
            game.mgr().SendEvent(e, {{"n", e}}, IcSdkEnum::FacebookAnalytics);
        EXPECT_FALSE(game.sdk().IsInitialized());
        // No frame runs: the game ends here, and the manager closes with it.
    }
    std::vector<std::string> got;
    for (const auto& r : ReadRecords(dir.path() / "data" / "events.jsonl")) got.push_back(Describe(r));
    EXPECT_EQ(got, (std::vector<std::string>{"ActivateApp", "A n=A", "B n=B", "C n=C"}));
}

} // namespace kat
