// The ad kinds and the ad networks, with the names class lookup builds from.
#pragma once

#include <optional>
#include <string>

namespace ZevBasic::AD
{

/// Ad kinds.
enum class ADType : int
{
    None = 0,
    RewardedVideo = 1,
    InterstitialVideo = 2,
    Interstitial = 3,
    Native = 4,
    Banner = 5,
};
inline constexpr int kADTypeCount = 6;

/// Ad networks. Only ADMOB and AudienceNetwork have back ends.
enum class ADMgrType : int
{
    ADMOB = 0,
    AudienceNetwork = 1,
    Mintegral = 2,
    Union = 3,
    TopOn = 4,
    AD4399 = 5,
    IronSource = 6,
    EXTypeAD = 7,
    TencentAD = 8,
    JSAd = 9,
    Sunit = 10,
    Applove = 11,
};
inline constexpr int kADMgrTypeCount = 12;

/// The enumerator name ("ADMOB"); "" outside the enum.
const char* ADMgrTypeName(ADMgrType type);
/// The base class name of a kind's units ("ADRewardedVideo"); "" for None.
const char* ADTypeBaseName(ADType type);
/// The network of a configuration number, none outside 0..11.
std::optional<ADMgrType> ADMgrTypeFromInt(int value);

} // namespace ZevBasic::AD
