/*
 * Adds the framework's component types to the process-wide registry, keyed by the names that
 * templates use.
 */
#include "framework/framework_types.h"

#include <mutex>

#include "engine/assets/registry.h"
#include "framework/cd_mgr.h"
#include "framework/res_mono_base.h"
#include "framework/timer_manager.h"

namespace ZevBasic
{

void RegisterFrameworkTypes()
{
    // call_once blocks concurrent callers until the first one finishes, so the types are
    // registered for whoever returns.
    static std::once_flag once;
    std::call_once(
        once,
        []
        {
            ke::ComponentRegistry& r = ke::ComponentRegistry::Global();
            r.Register<TimerCountDown::TimerManager>("TimerManager");
            r.Register<Common::CDMgr>("CDMgr");
            r.Register<Common::ResMonoBase>("ResMonoBase").Field("ResPath", &Common::ResMonoBase::ResPath);
        });
}

} // namespace ZevBasic
