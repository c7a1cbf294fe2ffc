// ADCenterConfig: the ad rule configuration — every ad unit the game may use and the rules it plays by
// id — and its strict JSON reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ZevBasic::AD
{

struct ADCenterConfig
{
    struct ADStruct
    {
        int32_t Id = 0;        ///< the unit's number inside this configuration
        int32_t ADMgrType = 0; ///< the network (an ADMgrType value)
        std::string ADId;      ///< the network's ad unit or placement id
    };
    struct RuleStruct
    {
        int32_t Id = 0;           ///< the rule id the game uses
        std::vector<int32_t> Ads; ///< unit Ids in the order the rule tries them
        float PlayDur = 0;        ///< seconds between two plays
    };

    std::vector<ADStruct> ADInfo;
    std::vector<RuleStruct> RuleInfo;

    void SetValue(const ADCenterConfig& other)
    {
        ADInfo = other.ADInfo;
        RuleInfo = other.RuleInfo;
    }
};

/// Longest ad unit id accepted.
inline constexpr size_t kMaxADIdLength = 256;

/// Reads UTF-8 JSON bytes (a leading byte-order mark is allowed) into `out`, all or nothing: an object
/// with the arrays "ADInfo" (objects with integer Id >= 0, integer ADMgrType 0..11, non-empty string
/// ADId of at most kMaxADIdLength bytes) and "RuleInfo" (objects with integer Id >= 0, an array Ads of
/// integers >= 0 and a finite number PlayDur >= 0); other keys are ignored. False with the reason in
/// `error`, and `out` untouched.
bool ParseADCenterConfig(std::string_view bytes, ADCenterConfig& out, std::string& error);

} // namespace ZevBasic::AD
