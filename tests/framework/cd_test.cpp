/*
 * Runs cooldowns through CDMgr by stepping the harness clock and compares the keys reported to
 * OnCDOver with the expected order. The manager lives in the harness's scene, so a harness must
 * exist before the instance is asked for. A running cooldown sits in cdDic and leaves it on expiry
 * or cancellation, after which queries read zero. Several tests change cooldowns from inside the
 * callback, while the manager is still handling expired ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/cd_mgr.h"
#include "support/harness.h"

using ZevBasic::Common::CDMgr;

namespace
{

struct Fixture
{
    kt::Harness h;
    CDMgr* mgr = CDMgr::Instance();
    std::vector<std::string> over;
    Fixture()
    {
        // The callback holds this fixture's address, so the fixture must stay where it was built.
        mgr->OnCDOver = [this](const std::string& k) { over.push_back(k); };
    }
};

} // namespace

TEST(CDMgr, CooldownsRunInRealTime)
{
    Fixture f;
    f.h.time().timeScale = 0.2f;
    f.mgr->SetCD("skill", 1.0f, 0);
    EXPECT_TRUE(f.mgr->HaveCD("skill"));
    // With scaled time, half a second would use up only 0.1 of the cooldown and leave 0.9.
    f.h.RunSeconds(0.5);
    EXPECT_NEAR(f.mgr->LeftTime("skill"), 0.5f, 0.02f);
    EXPECT_NEAR(f.mgr->Percent("skill"), 0.5f, 0.02f);
    f.h.RunSeconds(0.45);
    EXPECT_TRUE(f.over.empty());
    f.h.RunSeconds(0.1);
    EXPECT_EQ(f.over, (std::vector<std::string>{"skill"}));
    EXPECT_FALSE(f.mgr->HaveCD("skill"));
    EXPECT_FALSE(f.mgr->cdDic.contains("skill"));
    EXPECT_EQ(f.mgr->LeftTime("skill"), 0.f);
}

TEST(CDMgr, ZeroTimeCancelsAtOnce)
{
    Fixture f;
    f.mgr->SetCD("skill", 3.0f);
    f.mgr->SetCD("skill", 0, 0);
    EXPECT_EQ(f.over, (std::vector<std::string>{"skill"}));
    EXPECT_FALSE(f.mgr->cdDic.contains("skill"));
    // Cancelling a key that has no cooldown reports nothing.
    f.mgr->SetCD("nothing", 0, 0);
    EXPECT_EQ(f.over.size(), 1u);
    f.h.RunSeconds(4);
    EXPECT_EQ(f.over.size(), 1u);
}

TEST(CDMgr, UnknownKeysReadAsNoCooldown)
{
    Fixture f;
    EXPECT_EQ(f.mgr->LeftTime("x"), 0.f);
    EXPECT_EQ(f.mgr->Percent("x"), 0.f);
    EXPECT_FALSE(f.mgr->HaveCD("x"));
}

TEST(CDMgr, RestartedInsideItsOwnOverCallbackSurvives)
{
    Fixture f;
    int restarts = 0;
    f.mgr->OnCDOver = [&](const std::string& k)
    {
        f.over.push_back(k);
        // Only the first expiry restarts the key, so the second one ends it. The new entry must
        // not be removed by the cleanup of the old one.
        if (restarts++ == 0) f.mgr->SetCD(k, 1.0f);
    };
    f.mgr->SetCD("shot", 0.5f);
    f.h.RunSeconds(0.55);
    ASSERT_EQ(f.over.size(), 1u);
    EXPECT_TRUE(f.mgr->HaveCD("shot"));
    f.h.RunSeconds(1.05);
    EXPECT_EQ(f.over.size(), 2u);
    EXPECT_FALSE(f.mgr->cdDic.contains("shot"));
}

TEST(CDMgr, CallbacksMaySetAndCancelOtherCooldowns)
{
    Fixture f;
    f.mgr->OnCDOver = [&](const std::string& k)
    {
        f.over.push_back(k);
        if (k == "a")
        {
            f.mgr->SetCD("b", 0); // due in the same frame: cancelled, so reported once
            f.mgr->SetCD("c", 0.5f);
        }
    };
    f.mgr->SetCD("a", 0.5f);
    f.mgr->SetCD("b", 0.5f);
    f.h.RunSeconds(0.55);
    // A second report of b would make this a, b, b. The cooldown c began at about 0.5 s, so it is
    // still running here and ends before 1.1 s.
    EXPECT_EQ(f.over, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(f.mgr->HaveCD("c"));
    f.h.RunSeconds(0.55);
    EXPECT_EQ(f.over, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(f.mgr->cdDic.empty());
}

TEST(CDMgr, StaticFormsWorkOnTheSingleInstance)
{
    kt::Harness h;
    EXPECT_FALSE(CDMgr::HaveCDStatic("k")); // makes the instance
    ASSERT_NE(h.scene().Find("CDMgr"), nullptr);
    CDMgr::SetCDStatic("k", 2.0f);
    EXPECT_TRUE(CDMgr::HaveCDStatic("k"));
    EXPECT_NEAR(CDMgr::LeftTimeStatic("k"), 2.0f, 1e-4f);
    EXPECT_NEAR(CDMgr::PercentStatic("k"), 1.0f, 1e-4f);
    EXPECT_EQ(CDMgr::Instance(), h.scene().Find("CDMgr")->GetComponent<CDMgr>());
}
