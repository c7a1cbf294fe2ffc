/*
 * Answers name and hash queries for a possibly absent state, and finds hook types by exact name.
 */
#include "engine/anim/state_hook.h"

#include "engine/anim/anim_controller.h"

namespace ke
{

// name() returns a reference, so the stateless case needs a string that outlives the call.
static const std::string kNoState;

const std::string& AnimStateInfo::name() const
{
    return state ? state->name : kNoState;
}
uint32_t AnimStateInfo::hash() const
{
    return state ? state->hash : 0;
}

StateHookRegistry& StateHookRegistry::Global()
{
    static StateHookRegistry registry;
    return registry;
}

const StateHookType* StateHookRegistry::Find(std::string_view name) const
{
    for (auto& t : types_)
        if (t.name == name) return &t;
    return nullptr;
}

StateHookType* StateHookRegistry::FindMutable(std::string_view name)
{
    for (auto& t : types_)
        if (t.name == name) return &t;
    return nullptr;
}

} // namespace ke
