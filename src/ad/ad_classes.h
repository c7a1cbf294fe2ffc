// ADClasses: the advertising classes by full name ("ZevBasic.AD.ADMgr_ADMOB"), how managers find
// their network's manager, units and configuration. Filled once before any game instance starts
// (RegisterADTypes) and only read afterwards, like the component registry.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace ZevBasic::AD
{

class ADMgr;
class ADBase;
class ADConfig;

class ADClasses
{
public:
    static ADClasses& Global();

    template <class T>
    void RegisterMgr(const std::string& name)
    {
        std::lock_guard lock(mutex_);
        mgrs_[name] = [] { return std::make_shared<T>(); };
    }
    template <class T>
    void RegisterUnit(const std::string& name)
    {
        std::lock_guard lock(mutex_);
        units_[name] = [] { return std::make_shared<T>(); };
    }
    template <class T>
    void RegisterConfig(const std::string& name)
    {
        std::lock_guard lock(mutex_);
        configs_[name] = [] { return std::make_unique<T>(); };
    }

    /// A new instance of the class of that name; null when there is none.
    std::shared_ptr<ADMgr> CreateMgr(const std::string& name) const;
    std::shared_ptr<ADBase> CreateUnit(const std::string& name) const;
    std::unique_ptr<ADConfig> CreateConfig(const std::string& name) const;
    bool HasUnit(const std::string& name) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::function<std::shared_ptr<ADMgr>()>> mgrs_;
    std::map<std::string, std::function<std::shared_ptr<ADBase>()>> units_;
    std::map<std::string, std::function<std::unique_ptr<ADConfig>()>> configs_;
};

/// Registers the two networks' managers, units and configurations and the native window component
/// (once per process; thread-safe).
void RegisterADTypes();

} // namespace ZevBasic::AD
