/*
 * Wraps template creation for two cases, a child at local zero and a root at its own pose, and
 * shifts objects in depth.
 */
#include "data/placement.h"

#include "engine/assets/template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace kest
{

ke::GameObject* CreateAtZero(std::string_view path, ke::Transform* parent)
{
    if (path.empty())
    {
        ke::LogError("no template path to create");
        return nullptr;
    }
    const ke::Vec3 zero{0, 0, 0};
    ke::InstantiateOptions options;
    // The options hold only the address of zero, so it must outlive the InstantiatePath call.
    options.position = &zero;
    return ke::InstantiatePath(path, parent, options);
}

ke::GameObject* CreateFree(std::string_view path)
{
    return ke::InstantiatePath(path);
}

void MoveDepth(ke::GameObject* go, float dz)
{
    ke::Transform* t = go->transform();
    t->SetPosition(t->position() + ke::Vec3{0, 0, dz});
}

} // namespace kest
