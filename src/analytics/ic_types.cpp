/*
 * Maps names to factories for analytics configs and back ends, with one mutex guarding both maps.
 */
#include "analytics/ic_types.h"

namespace InformationCollection
{

namespace
{

std::string PlainName(const std::string& name)
{
    // "IC.Analytics.FacebookAnalyticsMgr" gives "FacebookAnalyticsMgr"; a name without a dot is
    // returned whole.
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

} // namespace

ICTypes& ICTypes::Global()
{
    static ICTypes types;
    return types;
}

void ICTypes::AddConfig(const std::string& name, ConfigFn fn)
{
    std::lock_guard lk(m_);
    // Registering a name again replaces its earlier factory.
    configs_[name] = std::move(fn);
}

void ICTypes::AddBackend(const std::string& name, BackendFn fn)
{
    std::lock_guard lk(m_);
    backends_[name] = std::move(fn);
}

std::unique_ptr<ICConfigBase> ICTypes::ParseConfig(const std::string& type, const ke::Json& j,
                                                   ke::ParseContext& c) const
{
    ConfigFn fn;
    {
        std::lock_guard lk(m_);
        auto it = configs_.find(type);
        if (it == configs_.end())
        {
            c.Fail("unknown analytics config type \"" + type + "\"");
            return nullptr;
        }
        // Copied out so that parsing runs without the lock.
        fn = it->second;
    }
    return fn(j, c);
}

std::unique_ptr<ICMgrBase> ICTypes::CreateBackend(const std::string& icMgrPath) const
{
    std::lock_guard lk(m_);
    // The factory runs under the lock, so a back end's constructor must not call ICTypes, as the
    // mutex is not recursive.
    if (auto it = backends_.find(icMgrPath); it != backends_.end()) return it->second();
    const std::string plain = PlainName(icMgrPath);
    // If several registered names share the plain name, the first in the map's sorted order wins.
    for (const auto& [name, fn] : backends_)
        if (PlainName(name) == plain) return fn();
    return nullptr;
}

} // namespace InformationCollection
