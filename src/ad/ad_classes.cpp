/*
 * Looks up a factory by full class name in one of three maps and returns what it builds, or null
 * for an unknown name.
 */
#include "ad/ad_classes.h"

#include "ad/ad_base.h"
#include "ad/ad_config.h"
#include "ad/ad_mgr.h"

namespace ZevBasic::AD
{

ADClasses& ADClasses::Global()
{
    static ADClasses classes;
    return classes;
}

// The lock is still held while the factory runs, so a registered class's constructor must not call
// back into ADClasses: the mutex is not recursive.
template <class M>
static auto Make(std::mutex& mutex, const M& map, const std::string& name) -> decltype(map.begin()->second())
{
    std::lock_guard lock(mutex);
    auto it = map.find(name);
    if (it == map.end()) return nullptr;
    return it->second();
}

std::shared_ptr<ADMgr> ADClasses::CreateMgr(const std::string& name) const
{
    return Make(mutex_, mgrs_, name);
}

std::shared_ptr<ADBase> ADClasses::CreateUnit(const std::string& name) const
{
    return Make(mutex_, units_, name);
}

std::unique_ptr<ADConfig> ADClasses::CreateConfig(const std::string& name) const
{
    return Make(mutex_, configs_, name);
}

bool ADClasses::HasUnit(const std::string& name) const
{
    std::lock_guard lock(mutex_);
    return units_.contains(name);
}

} // namespace ZevBasic::AD
