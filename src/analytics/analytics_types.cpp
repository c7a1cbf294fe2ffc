/*
 * Fills the process-wide registries with the analytics component, config type and back end, and
 * repeated calls change nothing.
 */
#include "analytics/analytics_types.h"

#include <mutex>

#include "analytics/facebook_analytics_mgr.h"
#include "analytics/ic_mgr.h"
#include "analytics/ic_types.h"
#include "engine/assets/registry.h"

namespace kest
{

void RegisterAnalyticsTypes()
{
    static std::once_flag once;
    std::call_once(
        once,
        []
        {
            ke::ComponentRegistry::Global().Register<InformationCollection::ICMgr>("ICMgr");
            auto& types = InformationCollection::ICTypes::Global();
            types.RegisterConfig<IC::Analytics::FacebookAnalyticsConfig>("FacebookAnalyticsConfig");
            // This name must match what FacebookAnalyticsConfig::IcMgrPath returns, since
            // ICMgr::Init looks the back end up by it.
            types.RegisterBackend<IC::Analytics::FacebookAnalyticsMgr>("IC.Analytics.FacebookAnalyticsMgr");
        });
}

} // namespace kest
