/*
 * Holds the checks and the change counting behind a material's friction and bounciness. The
 * setters turn negative or non-finite numbers into 0 and move the version on, while loading an
 * asset refuses such numbers with an error that names the field. A template field gives the path
 * of an asset and ends up sharing the loader's object.
 */
#include "engine/physics/physics_material2d.h"

#include <cmath>

namespace ke
{

void PhysicsMaterial2D::SetFriction(float f)
{
    if (!std::isfinite(f) || f < 0) f = 0;
    // An equal value leaves the version alone, so colliders are not made to apply the material
    // again for nothing.
    if (f == friction_) return;
    friction_ = f;
    ++version_;
}

void PhysicsMaterial2D::SetBounciness(float b)
{
    if (!std::isfinite(b) || b < 0) b = 0;
    if (b == bounciness_) return;
    bounciness_ = b;
    ++version_;
}

namespace
{
struct MaterialFields
{
    float friction = PhysicsMaterial2D::kDefaultFriction;
    float bounciness = 0;
    static void Fields(StructFields<MaterialFields>& f)
    {
        f.Add("friction", &MaterialFields::friction).Add("bounciness", &MaterialFields::bounciness);
    }
};
} // namespace

std::unique_ptr<PhysicsMaterial2D> PhysicsMaterial2D::LoadAsset(const AssetSource& src, std::string& error)
{
    MaterialFields m;
    if (!LoadJsonAsset(src.loader, src.resourcePath, m, error)) return nullptr;
    if (!std::isfinite(m.friction) || m.friction < 0)
    {
        error = Str(src.resourcePath, ": /friction: must be a number >= 0");
        return nullptr;
    }
    if (!std::isfinite(m.bounciness) || m.bounciness < 0)
    {
        error = Str(src.resourcePath, ": /bounciness: must be a number >= 0");
        return nullptr;
    }
    return std::make_unique<PhysicsMaterial2D>(m.friction, m.bounciness);
}

bool FieldTraits<PhysicsMaterialPtr>::Parse(const Json& j, PhysicsMaterialPtr& v, ParseContext& c)
{
    // Null and an empty path both mean no material, and succeed without needing a loader.
    if (j.is_null() || (j.is_string() && j.get<std::string>().empty()))
    {
        v = nullptr;
        return true;
    }
    if (!j.is_string()) return c.Fail(Str("expected a physics material path, got ", JsonTypeName(j)));
    if (!c.loader) return c.Fail("no asset loader to load a physics material");
    std::string err;
    AssetHandle<PhysicsMaterial2D> h = c.loader->TryLoad<PhysicsMaterial2D>(j.get<std::string>(), err);
    if (!h) return c.Fail(err.empty() ? Str("cannot load \"", j.get<std::string>(), "\"") : err);
    // The cast shares ownership with the handle and copies nothing, so a later SetFriction reaches
    // every holder of the same object.
    v = std::const_pointer_cast<PhysicsMaterial2D>(h.shared());
    return true;
}

} // namespace ke
