/*
 * Checks the channel-based debug log and the placeholder formatting that goes with it. A message
 * is written when its channel mask shares a bit with the active mask of the current game; it is
 * then prefixed with the channel's name in brackets, or with NoName if that exact mask has none.
 * The tests read the records back from the harness log. Without a current game the calls do
 * nothing.
 */
#include <gtest/gtest.h>

#include "framework/xdebug.h"
#include "support/harness.h"

using ZevBasic::XDebug;

namespace
{

// Without explicit values YWDmode is 2, which the formatting case below expects, since enums print
// as their number.
enum class Mode
{
    Main,
    FBmode,
    YWDmode
};

} // namespace

TEST(XDebug, NothingIsWrittenUntilAChannelIsActive)
{
    kt::Harness h;
    EXPECT_EQ(XDebug::ActiveMask(), 0u);
    XDebug::Log(XDebug::kADChannel, "quiet");
    XDebug::LogError(XDebug::kControllerChannel, "quiet");
    // Even a mask with every bit set stays silent, because nothing overlaps an active mask of 0.
    XDebug::LogErrorFormat(0xFFFFFFFFu, "quiet {0}", 1);
    EXPECT_TRUE(h.log().records().empty());
}

TEST(XDebug, WritesChannelNameAndMessageForActiveChannelsOnly)
{
    kt::Harness h;
    XDebug::SetActiveMask(XDebug::kADChannel);
    XDebug::SetChannelName(XDebug::kADChannel, "AD");

    XDebug::Log(XDebug::kADChannel, "loaded");
    XDebug::LogWarning(XDebug::kADChannel | 0x1u, "slow"); // shares the AD bit
    XDebug::LogErrorFormat(XDebug::kADChannel, "unit {0} failed: {1}", 3, "timeout");
    XDebug::Log(XDebug::kControllerChannel, "not active");

    const auto& r = h.log().records();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].text, "[AD]loaded");
    EXPECT_EQ(r[0].level, ke::LogLevel::Info);
    EXPECT_EQ(r[0].channel, XDebug::kADChannel);
    EXPECT_EQ(r[1].text, "[NoName]slow"); // a mask of two bits has no single name
    EXPECT_EQ(r[1].level, ke::LogLevel::Warning);
    EXPECT_EQ(r[2].text, "[AD]unit 3 failed: timeout");
    EXPECT_EQ(r[2].level, ke::LogLevel::Error);
}

TEST(XDebug, UnnamedChannelPrintsNoName)
{
    kt::Harness h;
    XDebug::SetActiveMask(XDebug::kControllerChannel);
    XDebug::LogError(XDebug::kControllerChannel, "ad shown");
    ASSERT_EQ(h.log().records().size(), 1u);
    EXPECT_EQ(h.log().records()[0].text, "[NoName]ad shown");
}

TEST(XDebug, FormatPlaceholders)
{
    // Pairs a formatted result with the exact text wanted, including input that must pass through
    // unchanged, such as an index with no argument or an unclosed brace.
    struct Case
    {
        std::string got;
        const char* want;
    };
    const Case cases[] = {
        {ZevBasic::Format("{1}-{0}-{1}", "a", "b"), "b-a-b"},
        {ZevBasic::Format("{0} {1} {2}", true, false, 7), "True False 7"},
        {ZevBasic::Format("{0:F2}s", 1.5f), "1.50s"},
        {ZevBasic::Format("{0:F0}", 2.6), "3"},
        {ZevBasic::Format("{0:F}", 1), "1.00"},
        {ZevBasic::Format("{0:X4}", 12), "12"}, // other specifiers fall back to plain text
        {ZevBasic::Format("{{0}} is {0}", 5), "{0} is 5"},
        {ZevBasic::Format("{1} missing", 5), "{1} missing"},
        {ZevBasic::Format("open {0", 5), "open {0"},
        {ZevBasic::Format("{ 0}", 5), "{ 0}"},
        {ZevBasic::Format("mode {0}", Mode::YWDmode), "mode 2"},
        {ZevBasic::Format("{0}", 0.7f), "0.7"},
        {ZevBasic::Format("no args"), "no args"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(XDebug, WithoutAGameNothingHappens)
{
    // No harness: no current game on this thread.
    XDebug::SetActiveMask(1);
    XDebug::Log(1, "dropped");
    // The mask set above had no game to belong to, so it reads back as 0.
    EXPECT_EQ(XDebug::ActiveMask(), 0u);
    EXPECT_EQ(XDebug::ChannelName(1), "NoName");
}
