/*
 * Tells the component registry which names an asset may use for the physics components and how
 * each value is applied. RegisterPhysicsTypes is the entry point and runs RegisterAll once. Most
 * properties are bound to a setter through Set or SetExtent, so loaded values meet the same checks
 * as values from game code. The enum tables and the Extent parser supply the conversions those
 * properties need.
 */
#include "engine/physics/physics_types.h"

#include <mutex>

#include "engine/assets/registry.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/capsule_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/terrain.h"

namespace ke
{

// These strings are the spellings used in assets, so renaming one breaks the files that contain
// it; the enumerator can be renamed freely.
template <>
struct EnumNames<RigidbodyType2D>
{
    static constexpr std::pair<RigidbodyType2D, const char*> names[] = {
        {RigidbodyType2D::Dynamic, "Dynamic"},
        {RigidbodyType2D::Kinematic, "Kinematic"},
        {RigidbodyType2D::Static, "Static"},
    };
};

template <>
struct EnumNames<CollisionDetectionMode2D>
{
    static constexpr std::pair<CollisionDetectionMode2D, const char*> names[] = {
        {CollisionDetectionMode2D::Discrete, "Discrete"},
        {CollisionDetectionMode2D::Continuous, "Continuous"},
    };
};

template <>
struct EnumNames<CapsuleDirection2D>
{
    static constexpr std::pair<CapsuleDirection2D, const char*> names[] = {
        {CapsuleDirection2D::Vertical, "Vertical"},
        {CapsuleDirection2D::Horizontal, "Horizontal"},
    };
};

// Fields go through the setters, which only store while the component is not in the world yet.
template <class T, class V>
static std::function<void(T&, const V&)> Set(void (T::*setter)(V))
{
    // The captured member pointer is called on whichever component is being filled in, so one
    // function serves all instances. V is deduced from the setter and has to match the type given
    // to Property.
    return [setter](T& t, const V& v) { (t.*setter)(v); };
}

namespace
{
/// A length or a speed read from an asset: bounded as vector coordinates are, so none reaches Box2D
/// beyond what it solves.
struct Extent
{
    float v = 0;
};
} // namespace

// A type of its own lets chosen float properties parse through ParseCoordinate while plain floats
// keep their usual parser. The specialisation has to stand before RegisterAll, where
// Property<Extent> first uses it.
template <>
struct FieldTraits<Extent>
{
    static bool Parse(const Json& j, Extent& e, ParseContext& c) { return ParseCoordinate(j, e.v, c); }
};

// Set would deduce float from these setters and not fit Property<Extent>, so this version unwraps
// the number before the call.
template <class T>
static std::function<void(T&, const Extent&)> SetExtent(void (T::*setter)(float))
{
    return [setter](T& t, const Extent& e) { (t.*setter)(e.v); };
}

static void RegisterAll()
{
    // Core types go in ahead of the physics components.
    RegisterCoreTypes();
    ComponentRegistry& r = ComponentRegistry::Global();

    r.Register<Rigidbody2D>("Rigidbody2D")
        .Property<RigidbodyType2D>("bodyType", Set(&Rigidbody2D::SetBodyType))
        .Property<bool>("simulated", Set(&Rigidbody2D::SetSimulated))
        .Property<float>("mass", Set(&Rigidbody2D::SetMass))
        .Property<float>("gravityScale", Set(&Rigidbody2D::SetGravityScale))
        .Property<float>("linearDrag", Set(&Rigidbody2D::SetLinearDrag))
        .Property<float>("angularDrag", Set(&Rigidbody2D::SetAngularDrag))
        .Property<bool>("freezeRotation", Set(&Rigidbody2D::SetFreezeRotation))
        .Property<CollisionDetectionMode2D>("collisionDetection", Set(&Rigidbody2D::SetCollisionDetection))
        .Property<Vec2>("velocity", Set(&Rigidbody2D::SetVelocity))
        .Property<Extent>("angularVelocity", SetExtent(&Rigidbody2D::SetAngularVelocity));

    // The properties common to all colliders are listed once here, and the five shapes below take
    // them over with Inherit, so a new common property belongs in this block.
    r.Register<Collider2D>("Collider2D")
        .Property<bool>("isTrigger", Set(&Collider2D::SetTrigger))
        .Property<Vec2>("offset", Set(&Collider2D::SetOffset))
        .Property<PhysicsMaterialPtr>("sharedMaterial", Set(&Collider2D::SetSharedMaterial));
    r.Register<BoxCollider2D>("BoxCollider2D")
        .Inherit<Collider2D>()
        .Property<Vec2>("size", Set(&BoxCollider2D::SetSize));
    r.Register<CircleCollider2D>("CircleCollider2D")
        .Inherit<Collider2D>()
        .Property<Extent>("radius", SetExtent(&CircleCollider2D::SetRadius));
    r.Register<CapsuleCollider2D>("CapsuleCollider2D")
        .Inherit<Collider2D>()
        .Property<Vec2>("size", Set(&CapsuleCollider2D::SetSize))
        .Property<CapsuleDirection2D>("direction", Set(&CapsuleCollider2D::SetDirection));
    r.Register<PolygonCollider2D>("PolygonCollider2D")
        .Inherit<Collider2D>()
        .Property<std::vector<Vec2>>("points", Set(&PolygonCollider2D::SetPoints));
    r.Register<EdgeCollider2D>("EdgeCollider2D")
        .Inherit<Collider2D>()
        .Property<std::vector<Vec2>>("points", Set(&EdgeCollider2D::SetPoints))
        .Property<bool>("closed", Set(&EdgeCollider2D::SetClosed))
        .Property<bool>("oneSided", Set(&EdgeCollider2D::SetOneSided));

    // A null connectedBody pins the joint to the world. Setting connectedAnchor also switches
    // automatic placement off. Each angle property moves the other limit only when the two would
    // cross, so either order works: from 0 and 0, lower 10 gives 10 to 10 and upper 45 then gives
    // 10 to 45; upper first gives 0 to 45, then 10 to 45. Calling SetLimits with the stored other
    // limit would instead swap the pair, turning lower 10 into 0 to 10.
    r.Register<HingeJoint2D>("HingeJoint2D")
        .Property<Ref<Rigidbody2D>>("connectedBody", [](HingeJoint2D& j, const Ref<Rigidbody2D>& b)
                                    { j.SetConnectedBody(b.Get()); })
        .Property<Vec2>("anchor", Set(&HingeJoint2D::SetAnchor))
        .Property<Vec2>("connectedAnchor", Set(&HingeJoint2D::SetConnectedAnchor))
        .Property<bool>("autoConfigureConnectedAnchor", Set(&HingeJoint2D::SetAutoConfigureConnectedAnchor))
        .Property<bool>("enableCollision", Set(&HingeJoint2D::SetEnableCollision))
        .Property<bool>("useLimits", Set(&HingeJoint2D::SetUseLimits))
        .Property<float>("lowerAngle",
                         [](HingeJoint2D& j, const float& v) { j.SetLimits(v, std::max(v, j.upperAngle())); })
        .Property<float>("upperAngle",
                         [](HingeJoint2D& j, const float& v) { j.SetLimits(std::min(v, j.lowerAngle()), v); })
        .Property<bool>("useMotor", Set(&HingeJoint2D::SetUseMotor))
        .Property<Extent>("motorSpeed", SetExtent(&HingeJoint2D::SetMotorSpeed))
        .Property<float>("maxMotorTorque", Set(&HingeJoint2D::SetMaxMotorTorque));

    // The shape properties go through setters, while the colours and outline width are bound
    // directly to public members, so no Terrain code runs when those are assigned.
    r.Register<Terrain>("Terrain")
        .Property<std::vector<Vec2>>("points", Set(&Terrain::SetPoints))
        .Property<bool>("closed", Set(&Terrain::SetClosed))
        .Property<Extent>("fillDepth", SetExtent(&Terrain::SetFillDepth))
        .Field("fillColor", &Terrain::fillColor)
        .Field("outlineColor", &Terrain::outlineColor)
        .Field("outlineWidth", &Terrain::outlineWidth);
}

void RegisterPhysicsTypes()
{
    // Repeated calls register nothing twice, and a thread arriving during the first call waits
    // until registration is complete.
    static std::once_flag once;
    std::call_once(once, RegisterAll);
}

} // namespace ke
