/*
 * Keeps the process-wide list of component types and finds them by linear search, either by name
 * or by exact C++ type, so a derived class does not match its base's entry.
 */
#include "engine/assets/registry.h"

#include <mutex>

#include "engine/assets/asset_kinds.h"
#include "engine/assets/template.h"

namespace ke
{

ComponentRegistry& ComponentRegistry::Global()
{
    static ComponentRegistry registry;
    return registry;
}

ComponentType* ComponentRegistry::Add(ComponentType t, bool& existed)
{
    for (auto& p : types_)
        if (p->name == t.name)
        {
            existed = true;
            return p.get();
        }
    existed = false;
    // Each entry has its own allocation, because builders and templates hold plain pointers to it
    // while the vector grows.
    types_.push_back(std::make_unique<ComponentType>(std::move(t)));
    return types_.back().get();
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const
{
    for (auto& p : types_)
        if (p->name == name) return p.get();
    return nullptr;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const
{
    for (auto& p : types_)
        if (p->type == type) return p.get();
    return nullptr;
}

void RegisterCoreTypes()
{
    // Concurrent callers wait here until the first one has finished registering.
    static std::once_flag once;
    std::call_once(once,
                   []
                   {
                       ComponentRegistry::Global().Register<Transform>("Transform");
                       AssetKinds::Global().Register<Template>(".prefab");
                   });
}

} // namespace ke
