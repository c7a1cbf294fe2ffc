// PhysicsMaterial2D: friction and bounciness shared by every collider that uses it.
//
// A material is shared and mutable on purpose: changing one reaches every fixture and live contact
// that uses it at the next physics step. Load one as a JSON asset ({"friction": 0.4, "bounciness": 0})
// or make one in code with std::make_shared.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/assets/fields.h"

namespace ke
{

class PhysicsMaterial2D
{
public:
    PhysicsMaterial2D() = default;
    PhysicsMaterial2D(float friction, float bounciness) : friction_(friction), bounciness_(bounciness) {}

    /// Loads {"friction": f, "bounciness": b} (both optional, both ≥ 0).
    static std::unique_ptr<PhysicsMaterial2D> LoadAsset(const AssetSource& src, std::string& error);

    /// Coulomb friction; mixed with the other side as sqrt(a·b).
    float friction() const { return friction_; }
    void SetFriction(float f);
    /// Restitution 0 (no bounce) .. 1 (elastic); mixed with the other side as max(a, b).
    float bounciness() const { return bounciness_; }
    void SetBounciness(float b);

    /// Moves on whenever a value changes (the world polls it before each step).
    uint32_t version() const { return version_; }

    static constexpr float kDefaultFriction = 0.4f;

private:
    float friction_ = kDefaultFriction;
    float bounciness_ = 0;
    uint32_t version_ = 1;
};

using PhysicsMaterialPtr = std::shared_ptr<PhysicsMaterial2D>;

/// A material field in a template: a resource path loaded through the game's asset loader. Assets
/// are cached as const; a material is the one asset meant to be shared and changed, so the field
/// takes the loader's object as mutable.
template <>
struct FieldTraits<PhysicsMaterialPtr>
{
    static bool Parse(const Json& j, PhysicsMaterialPtr& v, ParseContext& c);
};

} // namespace ke
