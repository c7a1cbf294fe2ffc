/*
 * Joins GameConst's fixed numbers with a host or the build's version string into the ad-rule
 * address and version label.
 */
#include "game/game_const.h"

#include "framework/text_format.h"

#ifndef KEST_VERSION
#define KEST_VERSION "0.0.0"
#endif

namespace kest
{

// Trailing slashes go because the template starts with one: "host//" gives
// "host/Config/22/2/ADRuleCfg_Android.json".
std::vector<std::string> GameConst::ADCfgUrl(std::string_view host)
{
    while (!host.empty() && host.back() == '/') host.remove_suffix(1);
    return {std::string(host) + ZevBasic::Format(kADCfgUrlTemplate, GameKind, Platfrom, "Android")};
}

const char* ApplicationVersion()
{
    return KEST_VERSION;
}

std::string VersionText()
{
    return "V" + std::string(ApplicationVersion()) + "_K" + std::to_string(GameConst::GameKind) + "_P" +
           std::to_string(GameConst::Platfrom);
}

} // namespace kest
