/*
 * Turns collider settings into Box2D fixtures and keeps them in step with the transform, layer and
 * material. Rebuild works out the map from local to body space, has the subclass fill a ShapeSink,
 * then edits the present fixtures or replaces them. The fixtures hang on a Rigidbody2D's body or
 * on a static body the collider makes for itself. Box2D forbids changing fixtures while its world
 * is locked, so shape changes made then only leave shapeDirty_ set for a later Rebuild.
 */
#include "engine/physics/collider2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/contacts.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/physics_world.h"

namespace ke
{

// [SECTION] ShapeSink

static bool Finite(Vec2 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Box2D's mass and contact arithmetic in floats stays sound only this close to a shape's body.
static bool InRange(Vec2 v)
{
    return std::fabs(v.x) <= kPhysicsLimit && std::fabs(v.y) <= kPhysicsLimit;
}

static bool InRange(const std::vector<Vec2>& points)
{
    return std::all_of(points.begin(), points.end(), [](Vec2 p) { return InRange(p); });
}

// Two counters tell the refusals apart: dropped for broken or tiny shapes, outOfRange for sound
// ones too far out or too large. Rebuild logs only the second kind.
void ShapeSink::AddCircle(Vec2 center, float radius)
{
    if (!Finite(center) || !std::isfinite(radius) || radius < 1e-5f)
    {
        ++dropped;
        return;
    }
    if (!InRange(center) || radius > kPhysicsLimit)
    {
        ++outOfRange;
        return;
    }
    ShapeDesc s;
    s.kind = ShapeDesc::Circle;
    s.points = {center};
    s.radius = radius;
    shapes.push_back(std::move(s));
}

void ShapeSink::AddPolygon(const std::vector<Vec2>& points)
{
    // Only a wholly finite outline can count as out of range; one holding a NaN or infinity goes
    // on to the hull test instead.
    if (std::all_of(points.begin(), points.end(), [](Vec2 p) { return Finite(p); }) && !InRange(points))
    {
        ++outOfRange;
        return;
    }
    // Box2D refuses slivers and points closer than half its slop; leave those out here.
    std::vector<Vec2> hull = ConvexHull(points, 0.5f * b2_linearSlop);
    if (hull.size() < 3 || SignedArea2(hull) < 2e-6f)
    {
        ++dropped;
        return;
    }
    const size_t n = hull.size();
    // Splits a hull with too many corners into a fan around hull[0]. With Box2D's usual limit of 8
    // and 12 corners, the first piece is hull[0] with hull[1..7] and the second hull[0] with
    // hull[7..11]. Starting the next piece at j makes neighbours share an edge, so no gap opens
    // between them.
    for (size_t i = 1; i + 1 < n;)
    {
        size_t j = std::min(i + b2_maxPolygonVertices - 2, n - 1); // a fan piece: hull[0], hull[i..j]
        ShapeDesc s;
        s.kind = ShapeDesc::Polygon;
        s.points.push_back(hull[0]);
        s.points.insert(s.points.end(), hull.begin() + long(i), hull.begin() + long(j) + 1);
        shapes.push_back(std::move(s));
        i = j;
    }
}

void ShapeSink::AddChain(const std::vector<Vec2>& points, bool loop)
{
    // Box2D asserts on chain neighbours within b2_linearSlop of each other, so the path is welded
    // at twice that distance first. The count is tested afterwards, as welding may leave too few
    // points.
    std::vector<Vec2> path = WeldPath(points, 2 * b2_linearSlop, loop);
    bool finite = true;
    for (Vec2 p : path) finite = finite && Finite(p);
    if (!finite || path.size() < (loop ? 3u : 2u))
    {
        ++dropped;
        return;
    }
    if (!InRange(path))
    {
        ++outOfRange;
        return;
    }
    ShapeDesc s;
    s.kind = ShapeDesc::Chain;
    s.points = std::move(path);
    s.loop = loop;
    shapes.push_back(std::move(s));
}

// [SECTION] Settings

Collider2D::Collider2D() = default;

// Fixtures carry a pointer to this object in their user data, so they must go before it does.
Collider2D::~Collider2D()
{
    if (attached_ && world_) world_->DetachCollider(this);
}

void Collider2D::SetTrigger(bool trigger)
{
    if (trigger == isTrigger_) return;
    isTrigger_ = trigger;
    // Nothing to rebuild yet: CreateFixtures reads the flag when the collider is attached.
    if (!attached_) return;
    // New fixtures: the old contacts end (exit), the trigger pass or Box2D starts the new ones.
    if (world_->locked())
    {
        shapeDirty_ = true;
        // With built_ emptied, a later Rebuild that yields shapes cannot match the old layout, so
        // it makes new fixtures that carry the new sensor flag.
        built_.clear();
        return;
    }
    std::vector<ShapeDesc> shapes = built_;
    DestroyFixtures();
    CreateFixtures(shapes);
    // Box2D recomputes a body's mass when a fixture is destroyed, and these fixtures have no
    // density, so the mass must be set again.
    if (ownerBody_) ownerBody_->ApplyMass();
    body_->SetAwake(true);
}

void Collider2D::SetOffset(Vec2 offset)
{
    if (!CheckPhysicsValue(*this, "offset", offset, reportedValue_) || offset == offset_) return;
    offset_ = offset;
    MarkShapeDirty();
}

void Collider2D::SetSharedMaterial(PhysicsMaterialPtr material)
{
    material_ = std::move(material);
    // In a locked world only material_ changes; appliedMaterial_ still names the one the fixtures
    // use.
    if (attached_ && !world_->locked()) ApplyMaterial();
}

void Collider2D::MarkShapeDirty()
{
    shapeDirty_ = true;
    // Forced, because a new size or offset leaves the map to the body unchanged.
    if (attached_ && !world_->locked()) Rebuild(true);
}

// [SECTION] Lifecycle

void Collider2D::OnEnable()
{
    if (!world_) world_ = PhysicsWorld::Current();
    if (world_) world_->AttachCollider(this);
}

void Collider2D::OnDisable()
{
    if (world_) world_->DetachCollider(this);
}

// The body belongs to the Rigidbody2D, so ownsBody_ stays false and Detach will not destroy it.
// body_ and attached_ must be set before Rebuild, which returns early without them.
void Collider2D::AttachTo(b2Body* body, Rigidbody2D* rb, uint32_t serial)
{
    body_ = body;
    ownsBody_ = false;
    rigidbody_ = Ref<Rigidbody2D>(rb);
    ownerBody_ = rb;
    rb->colliders_.push_back(this);
    serial_ = serial;
    attached_ = true;
    layer_ = gameObject()->layer();
    seenVersion_ = transform()->version();
    Rebuild(true);
}

void Collider2D::AttachStatic(uint32_t serial)
{
    Pose2 pose = PoseOf(transform());
    b2BodyDef def;
    def.type = b2_staticBody;
    // Without a valid pose the body stays at the definition's defaults, the origin with no
    // rotation.
    if (pose.valid)
    {
        def.position.Set(pose.position.x, pose.position.y);
        def.angle = pose.angle;
    }
    body_ = world_->box2d().CreateBody(&def);
    ownsBody_ = true;
    rigidbody_.Reset();
    ownerBody_ = nullptr;
    serial_ = serial;
    attached_ = true;
    layer_ = gameObject()->layer();
    seenVersion_ = transform()->version();
    Rebuild(true);
}

// Fixtures go first, while body_ still points at their body. The collider then leaves the owner's
// list before the mass is worked out again, and a static body of its own is destroyed last. world_
// is kept, so the next OnEnable attaches to the same world.
void Collider2D::Detach()
{
    DestroyFixtures();
    if (ownerBody_)
    {
        std::erase(ownerBody_->colliders_, this);
        ownerBody_->ApplyMass(); // Box2D leaves a body without shapes massless
    }
    if (ownsBody_ && body_) world_->box2d().DestroyBody(body_);
    body_ = nullptr;
    ownsBody_ = false;
    rigidbody_.Reset();
    ownerBody_ = nullptr;
    attached_ = false;
    built_.clear();
}

// [SECTION] Shapes

Affine2 Collider2D::ComputeToBody() const
{
    // The pose holds only position and angle, so scale stays in the result and ends up in the
    // shapes. With an unrotated body at (10, 0) and a collider object at (12, 0), the local origin
    // maps to (2, 0). A static collider is measured against its own pose.
    Pose2 bp = PoseOf(ownsBody_ || !ownerBody_ ? transform() : ownerBody_->transform());
    return Affine2::InversePose(bp.position, bp.angle) * Affine2::FromMat4(transform()->localToWorld());
}

// Decides whether fixtures can be edited in place. Chains do not match even each other, so they
// are made anew; polygons may differ in corner count, since SetPolygon rewrites them whole.
static bool SameLayout(const std::vector<ShapeDesc>& a, const std::vector<ShapeDesc>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].kind == ShapeDesc::Chain) return false;
    return true;
}

static b2Vec2 B2(Vec2 v)
{
    return {v.x, v.y};
}

// Takes at most b2_maxPolygonVertices points, which the fan split in AddPolygon ensures.
static void SetPolygon(b2PolygonShape& s, const std::vector<Vec2>& pts)
{
    b2Vec2 v[b2_maxPolygonVertices];
    for (size_t i = 0; i < pts.size(); ++i) v[i] = B2(pts[i]);
    s.Set(v, int32(pts.size()));
}

void Collider2D::Rebuild(bool force)
{
    if (!attached_ || !body_) return;
    if (world_->locked())
    {
        shapeDirty_ = true;
        return;
    }
    Affine2 m = ComputeToBody();
    // A collider that moves along with its body keeps the same map, so an unforced call ends here
    // without touching Box2D.
    if (!force && !shapeDirty_ && m.NearlyEquals(toBody_)) return;
    toBody_ = m;
    shapeDirty_ = false;
    ShapeSink sink;
    BuildShapes(m, sink);
    // reportedValue_ is shared with the setters' value checks, so once it is set this message is
    // not logged.
    if (sink.outOfRange > 0 && !reportedValue_)
    {
        reportedValue_ = true;
        LogError(Str(TypeName(*this), " on '", transform()->Path(), "': ", sink.outOfRange,
                     " shape(s) reach beyond ", kPhysicsLimit, " units from the body; left out"));
    }
    // built_ describes the fixtures index by index, as CreateFixtures makes one fixture per shape
    // in order.
    if (!fixtures_.empty() && SameLayout(sink.shapes, built_))
    {
        // Same kinds of shape: change them in place, so live contacts carry on (no exit and enter).
        for (size_t i = 0; i < fixtures_.size(); ++i)
        {
            const ShapeDesc& d = sink.shapes[i];
            b2Shape* s = fixtures_[i]->GetShape();
            if (d.kind == ShapeDesc::Circle)
            {
                auto* c = static_cast<b2CircleShape*>(s);
                c->m_p = B2(d.points[0]);
                c->m_radius = d.radius;
            }
            else
                SetPolygon(*static_cast<b2PolygonShape*>(s), d.points);
        }
        body_->SetTransform(body_->GetPosition(), body_->GetAngle()); // refits the broad-phase boxes
        passDirty_ = true;
    }
    else
    {
        DestroyFixtures();
        CreateFixtures(sink.shapes);
    }
    built_ = std::move(sink.shapes);
    if (ownerBody_) ownerBody_->ApplyMass();
    body_->SetAwake(true); // a resting body must notice its new shape
}

void Collider2D::CreateFixtures(const std::vector<ShapeDesc>& shapes)
{
    b2FixtureDef fd;
    // No density: Box2D would work out the body's inertia itself and assert where rounding leaves none
    // (a shape far from its body). Rigidbody2D::ApplyMass does it from the shapes instead.
    fd.density = 0;
    fd.friction = friction();
    fd.restitution = bounciness();
    fd.isSensor = isTrigger_;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(this);
    for (const ShapeDesc& d : shapes)
    {
        // CreateFixture clones the shape it is given, so these locals need to live only until that
        // call.
        b2CircleShape circle;
        b2PolygonShape polygon;
        b2ChainShape chain;
        if (d.kind == ShapeDesc::Circle)
        {
            circle.m_p = B2(d.points[0]);
            circle.m_radius = d.radius;
            fd.shape = &circle;
        }
        else if (d.kind == ShapeDesc::Polygon)
        {
            SetPolygon(polygon, d.points);
            fd.shape = &polygon;
        }
        else
        {
            std::vector<b2Vec2> v;
            v.reserve(d.points.size());
            for (Vec2 p : d.points) v.push_back(B2(p));
            if (d.loop)
                chain.CreateLoop(v.data(), int32(v.size()));
            else
            {
                // Ghost ends continue the first and last edges straight on.
                b2Vec2 prev = v[0] + (v[0] - v[1]);
                // For the points (0, 0) and (1, 0), prev is (-1, 0) and next is (2, 0).
                b2Vec2 next = v.back() + (v.back() - v[v.size() - 2]);
                chain.CreateChain(v.data(), int32(v.size()), prev, next);
            }
            fd.shape = &chain;
        }
        fixtures_.push_back(body_->CreateFixture(&fd));
    }
    // Records which material, and which version of it, the new fixtures were made with.
    appliedMaterial_ = material_.get();
    materialVersion_ = material_ ? material_->version() : 0;
    passDirty_ = true;
}

void Collider2D::DestroyFixtures()
{
    // Box2D ends the touching contacts here; the tracker queues their exits.
    for (b2Fixture* f : fixtures_) body_->DestroyFixture(f);
    fixtures_.clear();
}

void Collider2D::ApplyMaterial()
{
    appliedMaterial_ = material_.get();
    materialVersion_ = material_ ? material_->version() : 0;
    for (b2Fixture* f : fixtures_)
    {
        f->SetFriction(friction());
        f->SetRestitution(bounciness());
    }
    if (!body_) return;
    // Live contacts keep the mix they were made with unless told.
    for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next)
    {
        b2Contact* c = e->contact;
        // The list covers the whole body, which may carry other colliders, so contacts without
        // this one are passed over.
        if (ColliderOf(c->GetFixtureA()) == this || ColliderOf(c->GetFixtureB()) == this)
        {
            c->ResetFriction();
            c->ResetRestitution();
        }
    }
}

// Refilter makes Box2D check existing contacts against the filter again and look for new pairs at
// the next step. Waking the body lets a resting one take part.
void Collider2D::ApplyFilter()
{
    layer_ = gameObject()->layer();
    passDirty_ = true;
    for (b2Fixture* f : fixtures_) f->Refilter();
    if (body_) body_->SetAwake(true);
}

// [SECTION] State

uint8_t Collider2D::handlers() const
{
    const GameObject* own = gameObject();
    const GameObject* bodyObject = ownerBody_ ? ownerBody_->gameObject() : nullptr;
    // A collider on the body's own object would otherwise have its components scanned twice.
    if (bodyObject == own) bodyObject = nullptr;
    const uint32_t k0 = own->componentVersion(), k1 = bodyObject ? bodyObject->componentVersion() : 0;
    // The cached mask holds while both component versions and the body's object are the same. The
    // object is part of the key because two objects may share a version number.
    if (handlersKnown_ && k0 == handlersKey_[0] && k1 == handlersKey_[1] && bodyObject == handlersBodyObject_)
        return handlers_;
    uint8_t mask = 0;
    for (const GameObject* go : {own, bodyObject})
        if (go)
            for (auto& comp : go->components())
            {
                if (dynamic_cast<CollisionHandler2D*>(comp.get())) mask |= kCollisionHandlers;
                if (dynamic_cast<TriggerHandler2D*>(comp.get())) mask |= kTriggerHandlers;
            }
    handlers_ = mask;
    handlersKnown_ = true;
    handlersKey_[0] = k0;
    handlersKey_[1] = k1;
    handlersBodyObject_ = bodyObject;
    return mask;
}

// Gives a world-space box; without fixtures it is a box of no size at the object's position.
Bounds2D Collider2D::bounds() const
{
    if (fixtures_.empty())
    {
        Vec2 p = transform()->position().xy();
        return {p, p};
    }
    b2AABB box;
    // The box starts inside out, so the first Combine takes on the child's bounds as they are.
    box.lowerBound.Set(FLT_MAX, FLT_MAX);
    box.upperBound.Set(-FLT_MAX, -FLT_MAX);
    for (b2Fixture* f : fixtures_)
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i)
        {
            b2AABB child;
            f->GetShape()->ComputeAABB(&child, body_->GetTransform(), i);
            box.Combine(child);
        }
    return {{box.lowerBound.x, box.lowerBound.y}, {box.upperBound.x, box.upperBound.y}};
}

// Takes a world-space point. Box2D chains have no inside, so a chain fixture contains no point.
bool Collider2D::OverlapPoint(Vec2 p) const
{
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint(B2(p))) return true;
    return false;
}

} // namespace ke
