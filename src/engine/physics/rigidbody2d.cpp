/*
 * Presents one Box2D body as a scene component. The settings live in the component's fields and
 * are copied to the body while there is one, so they can be set before it exists and outlast it.
 * EnsureBody builds the body from those fields and the transform, and DestroyBody saves the
 * velocities before freeing it. Changes that make Box2D recompute the mass are followed by
 * ApplyMass, which puts the chosen mass back. Public angles are in degrees, those handed to Box2D
 * in radians.
 */
#include "engine/physics/rigidbody2d.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace ke
{

static b2BodyType ToB2(RigidbodyType2D t)
{
    switch (t)
    {
    case RigidbodyType2D::Kinematic:
        return b2_kinematicBody;
    case RigidbodyType2D::Static:
        return b2_staticBody;
    default:
        return b2_dynamicBody;
    }
}

static bool Finite(Vec2 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Only the first refused value is logged, so a bad value sent every frame does not flood the log;
// refusal itself goes on.
bool Rigidbody2D::Usable(bool finite, const char* what, const std::string& value)
{
    if (finite) return true;
    if (!reportedValue_)
        LogError(Str("Rigidbody2D on '", transform()->Path(), "': ", what, " ", value,
                     " is not a number; refused (later values of this component are not reported)"));
    reportedValue_ = true;
    return false;
}

bool Rigidbody2D::Usable(Vec2 v, const char* what)
{
    // The text is built only when the value is refused, so good values cost no string.
    return Finite(v) || Usable(false, what, Str("(", v.x, ", ", v.y, ")"));
}

bool Rigidbody2D::Usable(float v, const char* what)
{
    return std::isfinite(v) || Usable(false, what, Str(v));
}

Rigidbody2D::Rigidbody2D() = default;

Rigidbody2D::~Rigidbody2D()
{
    DestroyBody();
}

// [SECTION] Lifecycle

void Rigidbody2D::OnEnable()
{
    if (!world_) world_ = PhysicsWorld::Current();
    // EnsureBody may return a body that a collider already caused to be made. Adoption runs either
    // way, to fetch colliders that attached as static or to a body further up.
    if (world_ && EnsureBody()) world_->AdoptColliders(this);
}

void Rigidbody2D::OnDisable()
{
    DestroyBody();
}

b2Body* Rigidbody2D::EnsureBody()
{
    // Safe to call repeatedly. The result is null when the component is disabled, no game runs
    // here or Box2D is stepping, so callers must check it.
    if (body_) return body_;
    if (!isActiveAndEnabled()) return nullptr;
    if (!world_) world_ = PhysicsWorld::Current();
    if (!world_ || world_->locked()) return nullptr;
    Transform* t = transform();
    Vec3 p = t->position();
    Vec3 x = t->rotation() * Vec3{1, 0, 0};
    b2BodyDef def;
    def.type = ToB2(type_);
    if (std::isfinite(p.x) && std::isfinite(p.y))
        def.position.Set(p.x, p.y);
    else
        LogError(Str("Rigidbody2D on '", t->Path(),
                     "': the position is not a number; the body starts at the origin"));
    // The angle is where the rotation takes the x axis: a quarter turn maps it to (0, 1), and
    // atan2(1, 0) is about 1.571. Values that are not finite give 0.
    def.angle = std::isfinite(x.x) && std::isfinite(x.y) ? std::atan2(x.y, x.x) : 0.0f;
    def.linearVelocity.Set(velocity_.x, velocity_.y);
    def.angularVelocity = angularVelocity_ * kDeg2Rad;
    def.linearDamping = linearDrag_;
    def.angularDamping = angularDrag_;
    def.fixedRotation = freezeRotation_;
    def.bullet = detection_ == CollisionDetectionMode2D::Continuous;
    def.enabled = simulated_;
    def.gravityScale = gravityScale_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = world_->box2d().CreateBody(&def);
    // The body was just built from this pose, so the next sync need not set it again.
    seenVersion_ = t->version();
    world_->AddBody(this);
    ApplyMass();
    return body_;
}

void Rigidbody2D::DestroyBody()
{
    if (!body_) return;
    // Saved while the body still exists; EnsureBody starts the next body with these velocities.
    velocity_ = {body_->GetLinearVelocity().x, body_->GetLinearVelocity().y};
    angularVelocity_ = body_->GetAngularVelocity() * kRad2Deg;
    movePending_ = rotatePending_ = moving_ = false;
    // Colliders leave before the body is freed, so none is left with a fixture on it.
    world_->ReleaseColliders(this);
    b2Body* b = body_;
    // Cleared before Box2D frees the body, because that call reports lost joints and their code
    // must not find the old pointer here.
    body_ = nullptr;
    world_->RemoveBody(this);
    world_->box2d().DestroyBody(b); // joints on it say goodbye through the world
}

// What Box2D's ResetMassData and GetMassData give for shapes of density 1, step for step so the values
// match to the bit, except where its centring of the inertia would assert: there the body gets none.
static b2MassData ShapesMass(const b2Body& body)
{
    b2MassData sum{};
    float I = 0;
    b2Vec2 center(0, 0);
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext())
    {
        // ComputeMass gives the inertia about the body's origin, so the values of several shapes
        // can simply be added.
        b2MassData md;
        f->GetShape()->ComputeMass(&md, 1.0f);
        sum.mass += md.mass;
        center += md.mass * md.center;
        I += md.I;
    }
    // Shapes without area, such as edges, add no mass; the centre then stays at the origin and
    // nothing is divided by zero.
    if (sum.mass > 0.0f) center *= 1.0f / sum.mass;
    sum.center = center;
    // Box2D keeps the inertia about the centre and hands it back about the body's origin.
    float aboutCenter = 0;
    if (I > 0.0f && !body.IsFixedRotation())
    {
        // Parallel axis theorem: a 1 by 1 box centred at (2, 0) has mass 1 and inertia 4.167 about
        // the origin, less 1 * 4 leaves 0.167 about its centre.
        aboutCenter = I - sum.mass * b2Dot(center, center);
        if (!(aboutCenter > 0.0f)) return sum.I = 0, sum; // all of it lost to rounding
    }
    // With rotation frozen only the second term remains, and ApplyMass reduces that to no inertia
    // at all.
    sum.I = aboutCenter + sum.mass * b2Dot(center, center);
    return sum;
}

void Rigidbody2D::ApplyMass()
{
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    b2MassData md = ShapesMass(*body_);
    // The shapes only place the centre and shape the inertia; the mass is ours.
    md.I = md.mass > 0 ? md.I * (mass_ / md.mass) : 0.0f;
    // Replaced only after the inertia was scaled by the ratio of the two masses. For the box at
    // (2, 0) and a mass of 3, the inertia becomes 12.5, of which 12.5 - 3 * 4 = 0.5 is about the
    // centre. A body without shapes gets its mass but no inertia.
    md.mass = mass_;
    const float aboutCenter = md.I - md.mass * b2Dot(md.center, md.center);
    // Box2D does the same subtraction and asserts that the result is positive. The limit grows
    // with the inertia because rounding does: for that box 10000 units out it is about 10, far
    // above 0.167, so the body does not spin.
    if (!(aboutCenter > 1e-7f * std::max(1.0f, md.I))) md.I = 0; // no usable inertia: no spin
    body_->SetMassData(&md);
}

// [SECTION] Settings

void Rigidbody2D::SetBodyType(RigidbodyType2D type)
{
    if (type == type_) return;
    type_ = type;
    if (!body_) return;
    if (world_->locked())
    {
        LogError(Str("Rigidbody2D on '", name(), "': body type changed during the physics step; ignored"));
        return;
    }
    // SetType clears the velocities of a static body and may alter the linear one when the centre
    // of mass moves, so both are read first.
    b2Vec2 v = body_->GetLinearVelocity();
    float w = body_->GetAngularVelocity();
    body_->SetType(ToB2(type)); // ends this body's contacts; Box2D finds them again next step
    if (type != RigidbodyType2D::Static)
    {
        body_->SetLinearVelocity(v);
        body_->SetAngularVelocity(w);
    }
    // SetType has recomputed the mass from the fixtures' densities.
    ApplyMass();
    world_->RenewSerials(this); // triggers report enter again
}

void Rigidbody2D::SetMass(float mass)
{
    // Box2D would turn a mass of zero or less into 1, so it is refused and the old mass stays.
    if (!std::isfinite(mass) || mass <= 0)
    {
        LogError(Str("Rigidbody2D on '", name(), "': mass must be > 0, got ", mass));
        return;
    }
    mass_ = mass;
    ApplyMass();
}

void Rigidbody2D::SetGravityScale(float scale)
{
    gravityScale_ = scale;
    if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::SetLinearDrag(float drag)
{
    // A negative drag becomes 0. So does NaN, since std::max returns its first argument unless the
    // second compares greater.
    linearDrag_ = std::max(0.0f, drag);
    if (body_) body_->SetLinearDamping(linearDrag_);
}

void Rigidbody2D::SetAngularDrag(float drag)
{
    angularDrag_ = std::max(0.0f, drag);
    if (body_) body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetFreezeRotation(bool freeze)
{
    freezeRotation_ = freeze;
    if (!body_ || world_->locked()) return;
    // This must come before ApplyMass: it makes Box2D recompute the mass, and ShapesMass reads the
    // flag.
    body_->SetFixedRotation(freeze);
    ApplyMass();
}

void Rigidbody2D::SetCollisionDetection(CollisionDetectionMode2D mode)
{
    detection_ = mode;
    // A bullet is also swept against other dynamic bodies, which fast bodies could otherwise pass
    // through within a step.
    if (body_) body_->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::SetSimulated(bool on)
{
    simulated_ = on;
    if (body_ && !world_->locked()) body_->SetEnabled(on);
}

// [SECTION] Motion

Vec2 Rigidbody2D::velocity() const
{
    // While a body exists velocity_ may be out of date, as it changes only when set here or when
    // the body is destroyed.
    if (!body_) return velocity_;
    return {body_->GetLinearVelocity().x, body_->GetLinearVelocity().y};
}

void Rigidbody2D::SetVelocity(Vec2 v)
{
    if (!CheckPhysicsValue(*this, "velocity", v, reportedValue_)) return;
    velocity_ = v;
    if (body_) body_->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const
{
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond)
{
    if (!CheckPhysicsValue(*this, "angular velocity", degreesPerSecond, reportedValue_)) return;
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

Vec2 Rigidbody2D::position() const
{
    // A transform edited since the last sync does not show here yet.
    if (body_) return {body_->GetPosition().x, body_->GetPosition().y};
    return transform()->position().xy();
}

float Rigidbody2D::rotation() const
{
    // This counts whole turns: after one and a quarter turns it gives 450, where the same pose
    // without a body gives 90.
    if (body_) return body_->GetAngle() * kRad2Deg;
    Vec3 x = transform()->rotation() * Vec3{1, 0, 0};
    return std::atan2(x.y, x.x) * kRad2Deg;
}

Vec2 Rigidbody2D::worldCenterOfMass() const
{
    if (!body_) return position();
    return {body_->GetWorldCenter().x, body_->GetWorldCenter().y};
}

void Rigidbody2D::AddForce(Vec2 f, ForceMode2D mode)
{
    if (!body_ || !Usable(f, "force")) return;
    // An impulse changes the velocity at once, a force acts over the next step. On a mass of 2, an
    // impulse of 4 adds 2 units per second, a force of 4 adds 4 / 2 * 0.02 = 0.04.
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulseToCenter({f.x, f.y}, true);
    else
        body_->ApplyForceToCenter({f.x, f.y}, true);
}

void Rigidbody2D::AddForceAtPosition(Vec2 f, Vec2 p, ForceMode2D mode)
{
    if (!body_ || !Usable(f, "force") || !Usable(p, "force position")) return;
    // Off the centre of mass this also turns the body: a force (0, 10) applied 2 units to the
    // right of it gives a torque of 20.
    if (mode == ForceMode2D::Impulse)
        body_->ApplyLinearImpulse({f.x, f.y}, {p.x, p.y}, true);
    else
        body_->ApplyForce({f.x, f.y}, {p.x, p.y}, true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode)
{
    if (!body_ || !Usable(torque, "torque")) return;
    if (mode == ForceMode2D::Impulse)
        body_->ApplyAngularImpulse(torque, true);
    else
        body_->ApplyTorque(torque, true);
}

void Rigidbody2D::MovePosition(Vec2 p)
{
    if (!body_ || !Usable(p, "move target")) return;
    // Only noted here; the next sync turns it into a velocity, and a later call before then
    // replaces the target.
    movePending_ = true;
    moveTarget_ = p;
}

void Rigidbody2D::MoveRotation(float degrees)
{
    if (!body_ || !Usable(degrees, "rotation target")) return;
    rotatePending_ = true;
    rotateTarget_ = degrees * kDeg2Rad;
}

bool Rigidbody2D::IsAwake() const
{
    return body_ && body_->IsAwake();
}

void Rigidbody2D::WakeUp()
{
    if (body_) body_->SetAwake(true);
}

} // namespace ke
