/*
 * Fills the ad-rule address template and builds the version label from the same game and platform
 * numbers; without KEST_VERSION from the build, the version reads 0.0.0.
 */
#include "game/game_const.h"

#include "framework/text_format.h"

#ifndef KEST_VERSION
#define KEST_VERSION "0.0.0"
#endif

namespace kest
{

std::vector<std::string> GameConst::ADCfgUrl()
{
    return {ZevBasic::Format(kADCfgUrlTemplate, GameKind, Platfrom, "Android")};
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
