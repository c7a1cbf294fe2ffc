/*
 * Turns the ad enums into names and a configuration number into a network.
 */
#include "ad/ad_types.h"

namespace ZevBasic::AD
{

const char* ADMgrTypeName(ADMgrType type)
{
    // Indexed by the enum's value, so the order must follow ADMgrType; a new network needs its
    // name at the same position.
    static const char* names[kADMgrTypeCount] = {
        "ADMOB",      "AudienceNetwork", "Mintegral", "Union", "TopOn", "AD4399",
        "IronSource", "EXTypeAD",        "TencentAD", "JSAd",  "Sunit", "Applove"};
    int i = int(type);
    return i >= 0 && i < kADMgrTypeCount ? names[i] : "";
}

const char* ADTypeBaseName(ADType type)
{
    switch (type)
    {
    case ADType::RewardedVideo:
        return "ADRewardedVideo";
    case ADType::InterstitialVideo:
        return "ADInterstitialVideo";
    case ADType::Interstitial:
        return "ADInterstitial";
    case ADType::Native:
        return "ADNative";
    case ADType::Banner:
        return "ADBanner";
    default:
        return "";
    }
}

std::optional<ADMgrType> ADMgrTypeFromInt(int value)
{
    // 11 gives Applove; 12 and -1 give no network.
    if (value < 0 || value >= kADMgrTypeCount) return std::nullopt;
    return ADMgrType(value);
}

} // namespace ZevBasic::AD
