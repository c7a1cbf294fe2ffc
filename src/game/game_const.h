// GameConst: the game's fixed identifiers; PlatformID; the version label's text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kest
{

enum class PlatformID : int
{
    Google = 1,
    AppStore = 2,
    TapTap = 3,
};

struct GameConst
{
    /// The game's number in the maker's catalogue (ad-rule address, version label).
    static constexpr int GameKind = 22;
    /// The platform number (ad-rule address, version label).
    static constexpr int Platfrom = 2;
    /// The ad-rule path on the configuration server: {0} the game, {1} the platform, {2} the system.
    static constexpr const char* kADCfgUrlTemplate = "/Config/{0}/{1}/ADRuleCfg_{2}.json";

    /// The ad-rule addresses on the server `host` ("https://host[:port]", the setting), the path
    /// formatted with GameKind, Platfrom and "Android". With no host, the path alone.
    static std::vector<std::string> ADCfgUrl(std::string_view host = "");
};

/// The application's version ("0.1.0").
const char* ApplicationVersion();
/// "V" + version + "_K" + GameKind + "_P" + Platfrom, e.g. "V0.1.0_K22_P2".
std::string VersionText();

} // namespace kest
