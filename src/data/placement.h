// Creating the hero's skin, weapon and effect objects from their templates.
#pragma once

#include <string_view>

namespace ke
{
class GameObject;
class Transform;
} // namespace ke

namespace kest
{

/// Creates the template at `path` as a child of `parent` (a root when null) at local position zero,
/// keeping the template's rotation and scale. Null (logged) for an empty path or a missing template.
ke::GameObject* CreateAtZero(std::string_view path, ke::Transform* parent);

/// Creates the template at `path` as a root at the template's own pose; null (logged) when missing.
ke::GameObject* CreateFree(std::string_view path);

/// Moves `go` along the world depth axis (negative is towards the viewer).
void MoveDepth(ke::GameObject* go, float dz);

} // namespace kest
