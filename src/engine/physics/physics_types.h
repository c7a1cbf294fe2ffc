// Registers the physics components and their template fields.
#pragma once

namespace ke
{

/// Registers Rigidbody2D, the colliders, HingeJoint2D and Terrain (and the core types) for templates.
/// Idempotent and thread-safe; call before game instances start.
void RegisterPhysicsTypes();

} // namespace ke
