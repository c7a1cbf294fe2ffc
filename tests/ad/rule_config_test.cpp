// The rule configuration's reader: what it accepts, and that anything else leaves no half-read rules.
#include <gtest/gtest.h>

#include "ad/ad_center_config.h"

namespace
{

using ZevBasic::AD::ADCenterConfig;
using ZevBasic::AD::ParseADCenterConfig;

// Two units and two rules, one of them with an empty Ads list. The ids in Ads name units by their
// Id, here 3 and 5, not by their place in ADInfo.
const std::string kGood =
    R"({"ADInfo":[{"Id":3,"ADMgrType":1,"ADId":"u3"},{"Id":5,"ADMgrType":0,"ADId":"u5"}],
                             "RuleInfo":[{"Id":0,"Ads":[3,5],"PlayDur":2.5},{"Id":1,"Ads":[],"PlayDur":30}]})";

TEST(RuleConfig, AGoodConfigurationReadsWhole)
{
    ADCenterConfig cfg;
    std::string error;
    ASSERT_TRUE(ParseADCenterConfig(kGood, cfg, error)) << error;
    ASSERT_EQ(cfg.ADInfo.size(), 2u);
    EXPECT_EQ(cfg.ADInfo[0].Id, 3);
    EXPECT_EQ(cfg.ADInfo[0].ADMgrType, 1);
    EXPECT_EQ(cfg.ADInfo[1].ADId, "u5");
    ASSERT_EQ(cfg.RuleInfo.size(), 2u);
    EXPECT_EQ(cfg.RuleInfo[0].Ads, (std::vector<int32_t>{3, 5}));
    EXPECT_FLOAT_EQ(cfg.RuleInfo[0].PlayDur, 2.5f);
    EXPECT_TRUE(cfg.RuleInfo[1].Ads.empty());
    // A byte-order mark and keys the reader does not know are fine.
    ADCenterConfig bom;
    EXPECT_TRUE(ParseADCenterConfig("\xEF\xBB\xBF" + kGood, bom, error)) << error;
    EXPECT_EQ(bom.RuleInfo.size(), 2u);
    // Empty lists are a valid configuration too; it is the absence of a list that gets refused.
    EXPECT_TRUE(ParseADCenterConfig(R"({"ADInfo":[],"RuleInfo":[],"Version":7})", bom, error)) << error;
}

TEST(RuleConfig, AnythingElseIsRefusedAndLeavesTheOldConfiguration)
{
    const std::string unit = R"({"Id":0,"ADMgrType":0,"ADId":"u"})";
    const std::string rule = R"({"Id":0,"Ads":[0],"PlayDur":1})";
    // The given unit stands beside a valid rule, and withRule does the reverse, so a refusal can
    // only come from the one piece that was put in.
    auto withUnit = [&](const std::string& u)
    { return R"({"ADInfo":[)" + u + R"(],"RuleInfo":[)" + rule + "]}"; };
    auto withRule = [&](const std::string& r)
    { return R"({"ADInfo":[)" + unit + R"(],"RuleInfo":[)" + r + "]}"; };
    // The large ids guard against silent narrowing: 4294967296 is 2^32 and would become 0, an id
    // that looks valid, if it were cut to 32 bits. 1e999 is beyond the range of a double. The text
    // cut short loses its last three characters, which leaves the last rule open.
    const std::pair<std::string, std::string> bad[] = {
        {"", "empty"},
        {"null", "null"},
        {"[]", "an array"},
        {"[" + kGood + "]", "the configuration in an array"},
        {"<html><body>Not here</body></html>", "HTML"},
        {"{\"ADInfo\":[]}", "no RuleInfo"},
        {"{\"ADInfo\":{},\"RuleInfo\":[]}", "ADInfo an object"},
        {"{\"ADInfo\":[],\"RuleInfo\":\"x\"}", "RuleInfo a string"},
        {kGood.substr(0, kGood.size() - 3), "cut short"},
        {withUnit(R"({"Id":-1,"ADMgrType":0,"ADId":"u"})"), "a negative unit id"},
        {withUnit(R"({"Id":1.5,"ADMgrType":0,"ADId":"u"})"), "a fractional unit id"},
        {withUnit(R"({"Id":"1","ADMgrType":0,"ADId":"u"})"), "a unit id as text"},
        {withUnit(R"({"Id":4294967296,"ADMgrType":0,"ADId":"u"})"), "a unit id past 32 bits"},
        {withUnit(R"({"Id":18446744073709551615,"ADMgrType":0,"ADId":"u"})"), "a unit id past 64 bits"},
        {withUnit(R"({"Id":0,"ADMgrType":12,"ADId":"u"})"), "an unknown network"},
        {withUnit(R"({"Id":0,"ADMgrType":-1,"ADId":"u"})"), "a negative network"},
        {withUnit(R"({"Id":0,"ADMgrType":0,"ADId":""})"), "an empty ADId"},
        {withUnit(R"({"Id":0,"ADMgrType":0,"ADId":")" + std::string(257, 'a') + "\"}"), "a 257-byte ADId"},
        {withUnit(R"({"Id":0,"ADMgrType":0,"ADId":7})"), "a numeric ADId"},
        {withUnit(R"({"Id":0,"ADMgrType":0})"), "no ADId"},
        {withUnit(R"({"Id":0,"ADMgrType":0,"ADId":"\xC3\x28"})"), "invalid UTF-8 in ADId"},
        {withUnit("3"), "a unit that is a number"},
        {withRule(R"({"Id":0,"Ads":[0],"PlayDur":-1})"), "a negative PlayDur"},
        {withRule(R"({"Id":0,"Ads":[0],"PlayDur":1e999})"), "an infinite PlayDur"},
        {withRule(R"({"Id":0,"Ads":[0],"PlayDur":"1"})"), "PlayDur as text"},
        {withRule(R"({"Id":0,"Ads":[0]})"), "no PlayDur"},
        {withRule(R"({"Id":0,"Ads":0,"PlayDur":1})"), "Ads a number"},
        {withRule(R"({"Id":0,"Ads":[0.5],"PlayDur":1})"), "a fractional unit in Ads"},
        {withRule(R"({"Id":0,"Ads":[-2],"PlayDur":1})"), "a negative unit in Ads"},
        {withRule(R"({"Id":0,"Ads":[null],"PlayDur":1})"), "null in Ads"},
        {withRule(R"({"Id":-3,"Ads":[0],"PlayDur":1})"), "a negative rule id"},
        {"\xFF\xFE{}", "UTF-16 bytes"},
    };
    // Each round fills cfg with the good configuration first, so that a reader which wrote into it
    // before finding the fault would be noticed. The texts from withUnit and withRule hold one
    // unit and one rule, so taking over either list would change a size from 2 to 1.
    for (const auto& [text, what] : bad)
    {
        ADCenterConfig cfg;
        std::string ignored;
        ASSERT_TRUE(ParseADCenterConfig(kGood, cfg, ignored));
        // A fresh string for each text, so a message found in it comes from this refusal and not
        // from an earlier one.
        std::string error;
        EXPECT_FALSE(ParseADCenterConfig(text, cfg, error)) << what;
        EXPECT_FALSE(error.empty()) << what;
        EXPECT_EQ(cfg.ADInfo.size(), 2u) << what << ": the old configuration stays whole";
        EXPECT_EQ(cfg.RuleInfo.size(), 2u) << what;
    }
}

} // namespace
