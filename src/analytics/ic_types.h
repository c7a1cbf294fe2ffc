// ICTypes: the config asset types and back-end classes by name. Process-wide and filled once, before
// game instances start (RegisterAnalyticsTypes and a test's own); it describes types, never a running
// game.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "analytics/ic_config_base.h"
#include "analytics/ic_mgr_base.h"
#include "engine/assets/fields.h"

namespace InformationCollection
{

class ICTypes
{
public:
    static ICTypes& Global();

    /// A config type read from assets whose "type" is `name`; C describes its fields (static Fields).
    template <class C>
    void RegisterConfig(const std::string& name)
    {
        AddConfig(name,
                  [](const ke::Json& j, ke::ParseContext& c) -> std::unique_ptr<ICConfigBase>
                  {
                      auto config = std::make_unique<C>();
                      if (!ke::ParseField(j, *config, c)) return nullptr;
                      return config;
                  });
    }
    /// A back end created for the class name `fullName` ("IC.Analytics.FacebookAnalyticsMgr").
    template <class B>
    void RegisterBackend(const std::string& fullName)
    {
        AddBackend(fullName, [] { return std::make_unique<B>(); });
    }

    /// The config of type `type` read from `j` (without its "type" key); null with the error in `c`.
    std::unique_ptr<ICConfigBase> ParseConfig(const std::string& type, const ke::Json& j,
                                              ke::ParseContext& c) const;
    /// The back end a config's IcMgrPath names: by the full name first, then by the plain name (after
    /// the last '.'), which may stand alone or under another namespace. Null when none has it.
    std::unique_ptr<ICMgrBase> CreateBackend(const std::string& icMgrPath) const;

private:
    using ConfigFn = std::function<std::unique_ptr<ICConfigBase>(const ke::Json&, ke::ParseContext&)>;
    using BackendFn = std::function<std::unique_ptr<ICMgrBase>()>;
    void AddConfig(const std::string& name, ConfigFn fn);
    void AddBackend(const std::string& name, BackendFn fn);

    mutable std::mutex m_;
    std::map<std::string, ConfigFn> configs_;
    std::map<std::string, BackendFn> backends_;
};

} // namespace InformationCollection
