#include <gtest/gtest.h>

#include "main/cli.h"

TEST(CommandLine, ParsesValuesAndRejectsBadOnesInOneLine)
{
    kest::CommandLine cl;
    std::string err;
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

    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},       {"--frames"},         {"--frames", "ten"}, {"--frames", "-3"}, {"--seconds", "x"},
        {"--seed", "1.5"}, {"--log-mask", "zz"}, {"--headless=1"},    {"--data-dir", ""},
    };
    for (auto& args : bad)
    {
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

    const std::vector<std::vector<std::string>> bad = {
        {"--screenshot"},
        {"--screenshot-every", "1"},
        {"--screenshot-every", "0", "dir"},
        {"--screenshot-every", "x", "dir"},
        {"--screenshot-every=1"},
        {"--dump-draw", ""},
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
                                               {"--ad-ca-file", ""}})
    {
        kest::CommandLine c;
        std::string e;
        EXPECT_FALSE(kest::ParseCommandLine(args, c, e)) << args.back();
        EXPECT_EQ(e.find('\n'), std::string::npos);
    }
}
