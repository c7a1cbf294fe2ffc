// The information-collection manager: which back ends a flag set reaches, which config assets make a
// back end, and what the Facebook back end records for each form of send.
#include "analytics/facebook_analytics_mgr.h"
#include "analytics_fixture.h"

namespace kat
{

using InformationCollection::CurrencyEnum;
using InformationCollection::IcSdkEnum;

class ICMgrTest : public AnalyticsTest
{
};

TEST_F(ICMgrTest, EachFlagSetReachesExactlyTheBackEndsItNames)
{
    // The Facebook back end (4) and a recording one (2).
    Start({kFacebookOn, Recording("Other.json", 2)});
    Ready();
    ASSERT_EQ(mgr().ICBases.size(), 2u);
    struct Case
    {
        int flags;
        bool facebook, recording;
    };
    const Case cases[] = {{0, true, true},  {1, false, false}, {2, false, true},
                          {4, true, false}, {6, true, true},   {8, false, false}};
    for (const Case& c : cases)
    {
        const size_t events = Events().size(), recorded = calls().size();
        mgr().SendEvent("E" + std::to_string(c.flags), {{"k", "v"}}, IcSdkEnum(c.flags));
        EXPECT_EQ(Events().size() - events, c.facebook ? 1u : 0u) << "flags " << c.flags;
        EXPECT_EQ(calls().size() - recorded, c.recording ? 1u : 0u) << "flags " << c.flags;
    }
    EXPECT_EQ(Events(), (std::vector<std::string>{"E0 k=v", "E4 k=v", "E6 k=v"}));
}

TEST_F(ICMgrTest, WithOnlyTheFacebookBackEndFlagOneReachesNothingAndFlagZeroReachesIt)
{
    Start({kFacebookOn});
    Ready();
    mgr().SendEvent("Hume", {{"Mode", "Main"}}, IcSdkEnum::Hume);
    mgr().SendEvent("A--D--S+1+2+unit+0", IcSdkEnum::Hume);
    EXPECT_TRUE(Events().empty());
    mgr().SendEvent("All", {{"Mode", "Main"}}, IcSdkEnum::All);
    EXPECT_EQ(Events(), std::vector<std::string>{"All Mode=Main"});
}

TEST_F(ICMgrTest, ADisabledAssetMakesNoBackEndAndSendsGoNowhereWithoutError)
{
    Start({kFacebookOff, {"Rec.json", R"({"type": "RecordingConfig", "isEnabled": false})"}});
    h.RunFrames(2);
    EXPECT_TRUE(mgr().ICBases.empty());
    mgr().SendEvent("GameStart", {{"Mode", "Main"}, {"Level", "1"}}, IcSdkEnum::All);
    mgr().SendEvent("key", "value", IcSdkEnum::All);
    mgr().BuyEvent("pack", 1.0f, IcSdkEnum::All, CurrencyEnum::USD);
    h.RunFrames(1);
    EXPECT_TRUE(calls().empty());
    EXPECT_FALSE(sdk().IsInitialized()) << "no back end started the SDK";
    EXPECT_TRUE(sdk().memoryLines().empty());
    for (const ke::LogRecord& r : h.log().records()) EXPECT_NE(r.level, ke::LogLevel::Error) << r.text;
}

TEST_F(ICMgrTest, BackEndsAreFoundByTheirFullOrPlainNameAndTheRestAreLoggedAndSkipped)
{
    Start({Recording("a_full.json", 2),
           Recording("b_plain.json", 8, "RecordingIcMgr"),
           Recording("c_other_namespace.json", 16, "Somewhere.Else.RecordingIcMgr"),
           Recording("d_unknown.json", 32, "kat.NoSuchMgr"),
           {"e_bad.json", R"({"type": "RecordingConfig", "isEnabled": true, "colour": 3})"},
           {"f_untyped.json", R"({"isEnabled": true})"}});
    EXPECT_EQ(calls(), (std::vector<std::string>{"2 init", "8 init", "16 init"}));
    EXPECT_TRUE(h.log().Contains("d_unknown.json: no analytics back end is named \"kat.NoSuchMgr\""));
    EXPECT_TRUE(h.log().Contains("e_bad.json: /colour: unknown field \"colour\""));
    EXPECT_TRUE(h.log().Contains("f_untyped.json: /: an analytics config needs a \"type\""));
}

TEST_F(ICMgrTest, EachFormOfSendBecomesOneFacebookRecord)
{
    Start({kFacebookOn, Recording("Other.json", 2)});
    Ready();
    mgr().SendEvent("Launch", IcSdkEnum::All);
    mgr().SendEvent("Gold", "120", IcSdkEnum::All);
    mgr().SendEvent("Click_Buy", {{"WeaponID", "w3"}, {"Coin", "500"}}, IcSdkEnum::All);
    mgr().BuyEvent("kest.gold.pack", 1.5f, IcSdkEnum::All, CurrencyEnum::EUR);
    EXPECT_EQ(Events(), (std::vector<std::string>{"Launch", "Gold Gold=120", "Click_Buy Coin=500 WeaponID=w3",
                                                  "Purchase mygame_packagename=kest.gold.pack value=1.500000 "
                                                  "currency=EUR"}));
    EXPECT_EQ(calls(), (std::vector<std::string>{"2 init", "2 key Launch", "2 value Gold=120",
                                                 "2 dict Click_Buy Coin=500 WeaponID=w3",
                                                 "2 buy kest.gold.pack 1.500000 EUR"}));
    // One session, numbered from the activation on, with the player's id.
    auto records = Parse({sdk().memoryLines().begin(), sdk().memoryLines().end()});
    ASSERT_EQ(records.size(), 5u);
    EXPECT_EQ(records[0].type, "activate");
    EXPECT_EQ(records[4].type, "purchase");
    for (size_t i = 0; i < records.size(); ++i)
    {
        EXPECT_EQ(records[i].seq, i + 1);
        EXPECT_EQ(records[i].session, sdk().sessionId());
        EXPECT_EQ(records[i].player, sdk().playerId());
        EXPECT_EQ(records[i].time.size(), std::string("2024-05-01T12:00:00.125Z").size());
    }
}

TEST_F(ICMgrTest, TheGameEndingClosesEveryBackEndOnce)
{
    Start({kFacebookOn, Recording("Other.json", 2)});
    Ready();
    mgr().Close();
    mgr().Close();
    EXPECT_EQ(calls(), (std::vector<std::string>{"2 init", "2 close"}));
    // Closed, the SDK takes nothing more; the game goes on.
    mgr().SendEvent("Late", {{"k", "v"}}, IcSdkEnum::All);
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(h.log().Count("after the analytics SDK was closed"), 1u);
    h.RunFrames(1);
}

} // namespace kat
