// Registration of the analytics types: the ICMgr component, the config types and the back ends.
#pragma once

namespace kest
{

/// Registers "ICMgr" (component), "FacebookAnalyticsConfig" (config asset type) and
/// "IC.Analytics.FacebookAnalyticsMgr" (back end). Once per process, before instances start.
void RegisterAnalyticsTypes();

} // namespace kest
