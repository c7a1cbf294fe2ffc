#include <gtest/gtest.h>

#include "main/cli.h"

TEST(CommandLine, ParsesValuesAndRejectsBadOnesInOneLine)
{
    kest::CommandLine cl;
    std::string err;
    // Both value forms are mixed: "--frames 600" takes the next argument, while "--seed=42"
    // carries its value itself. The mask 0x80000000 has the top bit of 32 set, so it would
    // overflow a signed 32-bit parse.
    ASSERT_TRUE(kest::ParseCommandLine({"--headless", "--frames", "600", "--seed=42", "--log-mask",
                                        "0x80000000", "--data-dir", "/tmp/k", "--seconds", "1.5"},
                                       cl, err))
        << err;
    EXPECT_TRUE(cl.app.headless);
    EXPECT_EQ(cl.app.frames, 600);
    EXPECT_EQ(cl.app.seed, 42u);
    EXPECT_EQ(cl.app.logMask, 0x80000000u);
    EXPECT_EQ(cl.app.dataDir, "/tmp/k");
    EXPECT_DOUBLE_EQ(cl.app.seconds, 1.5);

    // Covers an unknown option, a missing value, text or a fraction where a number is due, a
    // negative count, a value given to a flag and an empty path.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},       {"--frames"},         {"--frames", "ten"}, {"--frames", "-3"}, {"--seconds", "x"},
        {"--seed", "1.5"}, {"--log-mask", "zz"}, {"--headless=1"},    {"--data-dir", ""},
    };
    for (auto& args : bad)
    {
        // A new error string each round keeps an earlier message from satisfying the check for a
        // non-empty one.
        kest::CommandLine c;
        std::string e;
        EXPECT_FALSE(kest::ParseCommandLine(args, c, e)) << args[0];
        EXPECT_FALSE(e.empty());
        EXPECT_EQ(e.find('\n'), std::string::npos);
    }
}

TEST(CommandLine, NoAdIsAFlag)
{
    kest::CommandLine off, on, bad;
    std::string err;
    ASSERT_TRUE(kest::ParseCommandLine({}, off, err));
    EXPECT_FALSE(off.noAD);
    ASSERT_TRUE(kest::ParseCommandLine({"--no-ad"}, on, err)) << err;
    EXPECT_TRUE(on.noAD);
    // A flag takes no value, so even "=1" is an error and is not read as "on".
    EXPECT_FALSE(kest::ParseCommandLine({"--no-ad=1"}, bad, err));
}

TEST(CommandLine, ScreenshotAndDumpOptions)
{
    kest::CommandLine cl;
    std::string err;
    ASSERT_TRUE(kest::ParseCommandLine({"--headless", "--screenshot", "out.png", "--screenshot-every", "0.5",
                                        "shots", "--dump-draw=draw.json"},
                                       cl, err))
        << err;
    EXPECT_EQ(cl.capture.screenshotPath, "out.png");
    EXPECT_DOUBLE_EQ(cl.capture.everySeconds, 0.5);
    EXPECT_EQ(cl.capture.everyDir, "shots");
    EXPECT_EQ(cl.capture.dumpPath, "draw.json");
    EXPECT_EQ(cl.capture.width, 540); // the default size
    kest::CommandLine sized;
    ASSERT_TRUE(kest::ParseCommandLine({"--screenshot-size", "1080x1920"}, sized, err)) << err;
    EXPECT_EQ(sized.capture.width, 1080);
    EXPECT_EQ(sized.capture.height, 1920);
    EXPECT_EQ(sized.app.screenshotWidth, 1080);
    EXPECT_EQ(sized.app.screenshotHeight, 1920);

    const std::vector<std::vector<std::string>> bad = {
        {"--screenshot"},
        {"--screenshot-every", "1"},
        {"--screenshot-every", "0", "dir"},
        {"--screenshot-every", "x", "dir"},
        {"--screenshot-every=1"},
        {"--dump-draw", ""},
        {"--screenshot-size", "1080"},
        {"--screenshot-size", "x1920"},
        {"--screenshot-size", "1080x"},
        {"--screenshot-size", "15x960"},
        {"--screenshot-size", "540x4097"},
        {"--screenshot-size", "1080x1920x2"},
        {"--screenshot-size", "-540x960"},
    };
    for (auto& args : bad)
    {
        kest::CommandLine c;
        std::string e;
        EXPECT_FALSE(kest::ParseCommandLine(args, c, e)) << args[0];
        EXPECT_FALSE(e.empty());
        EXPECT_EQ(e.find('\n'), std::string::npos) << e;
    }
}

// Numbers beyond what a run can count are refused, not turned into "no limit" or "no wait".
TEST(CommandLine, ValuesOutOfRangeAreOneLineErrors)
{
    struct Case
    {
        std::vector<std::string> args;
        std::string error;
    };
    const std::string seconds = "--seconds needs a number of seconds from 0 to 10000000, got ";
    const std::string every = "--screenshot-every needs a number of seconds above 0, up to 10000000, got ";
    const Case cases[] = {
        {{"--seconds", "1e300"}, seconds + "'1e300'"},
        {{"--seconds", "1e400"}, seconds + "'1e400'"},
        {{"--seconds", "inf"}, seconds + "'inf'"},
        {{"--seconds", "nan"}, seconds + "'nan'"},
        {{"--seconds", "-0.5"}, seconds + "'-0.5'"},
        {{"--seconds", "10000001"}, seconds + "'10000001'"},
        {{"--frames", "5", "--seconds=infinity"}, seconds + "'infinity'"},
        {{"--screenshot-every", "inf", "shots"}, every + "'inf'"},
        {{"--screenshot-every", "1e300", "shots"}, every + "'1e300'"},
        {{"--screenshot-every", "nan", "shots"}, every + "'nan'"},
        {{"--frames", "9223372036854775808"},
         "--frames needs a whole number of frames, got '9223372036854775808'"},
        {{"--level", "2147483648"}, "--level needs a level number >= 1, got '2147483648'"},
        {{"--seed", "-1"}, "--seed needs a whole number, got '-1'"},
        {{"--log-mask", "0x100000000"}, "--log-mask needs a hexadecimal mask, got '0x100000000'"},
    };
    for (const Case& c : cases)
    {
        kest::CommandLine cl;
        std::string e;
        EXPECT_FALSE(kest::ParseCommandLine(c.args, cl, e)) << c.args.back();
        EXPECT_EQ(e, c.error);
    }
    kest::CommandLine edge;
    std::string err;
    ASSERT_TRUE(
        kest::ParseCommandLine({"--seconds", "10000000", "--screenshot-every", "1e-3", "shots"}, edge, err))
        << err;
    EXPECT_EQ(edge.app.seconds, 1e7);
    EXPECT_EQ(edge.capture.everySeconds, 1e-3);
}

TEST(CommandLine, TheAnalyticsCollectorIsHttpsOrOnThisMachineAndItsSecretsAreNotEchoed)
{
    kest::CommandLine ok;
    std::string err;
    ASSERT_TRUE(kest::ParseCommandLine({"--analytics-url", "http://127.0.0.1:8123/events"}, ok, err)) << err;
    EXPECT_EQ(ok.analyticsUrl, "http://127.0.0.1:8123/events");
    ASSERT_TRUE(kest::ParseCommandLine({"--analytics-url=https://collector.example.com/e"}, ok, err)) << err;
    EXPECT_EQ(ok.analyticsUrl, "https://collector.example.com/e");
    for (const char* bad :
         {"http://collector.example.com/e", "http://kest:hunter2@example.com/e?key=abc", ""})
    {
        kest::CommandLine c;
        std::string e;
        EXPECT_FALSE(kest::ParseCommandLine({"--analytics-url", bad}, c, e)) << bad;
        EXPECT_NE(e.find("--analytics-url"), std::string::npos) << e;
        EXPECT_EQ(e.find('\n'), std::string::npos);
        EXPECT_EQ(e.find("hunter2"), std::string::npos) << e;
        EXPECT_EQ(e.find("abc"), std::string::npos) << e;
    }
}

TEST(CommandLine, AdRuleServerAndTrust)
{
    kest::CommandLine none, cl;
    std::string err;
    ASSERT_TRUE(kest::ParseCommandLine({}, none, err));
    EXPECT_EQ(none.adConfigUrl, "") << "no server: the packed rules serve";
    ASSERT_TRUE(
        kest::ParseCommandLine({"--ad-config-url", "https://127.0.0.1:8443", "--ad-ca-file=ca.pem"}, cl, err))
        << err;
    EXPECT_EQ(cl.adConfigUrl, "https://127.0.0.1:8443");
    EXPECT_EQ(cl.adCaFile, "ca.pem");
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--ad-config-url"},
                                               {"--ad-config-url", "ftp://x"},
                                               {"--ad-config-url", "rules.example"},
                                               {"--ad-config-url", "ftp://kest:hunter2@rules.example/?k=abc"},
                                               {"--ad-ca-file", ""}})
    {
        kest::CommandLine c;
        std::string e;
        EXPECT_FALSE(kest::ParseCommandLine(args, c, e)) << args.back();
        EXPECT_EQ(e.find('\n'), std::string::npos);
        EXPECT_EQ(e.find("hunter2"), std::string::npos) << e;
    }
}
