// Ray casts and overlap queries of PhysicsWorld.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics_world.h"

namespace ke
{

// The filter shared by the ray casts and overlaps. It accepts null, so callers may pass
// ColliderOf's result unchecked and dereference the collider once this returns true. The mask has
// one bit per layer: layer 9 passes when bit 9 (0x200) is set. The trigger mode matters only for
// trigger colliders; a mode other than UseGlobal or Collide leaves them out.
bool PhysicsWorld::Reports(const Collider2D* c, uint32_t layerMask, QueryTriggers triggers) const
{
    if (!c || !c->IsAlive() || !c->inWorld()) return false;
    if (!((layerMask >> (c->gameObject()->layer() & 31)) & 1u)) return false;
    if (c->isTrigger())
    {
        bool hit =
            triggers == QueryTriggers::UseGlobal ? queriesHitTriggers : triggers == QueryTriggers::Collide;
        if (!hit) return false;
    }
    return true;
}

// [SECTION] Ray casts

namespace
{
// Gathers hits while Box2D walks the fixtures along a ray, in no distance order. The value
// returned from ReportFixture steers the walk: -1 ignores the fixture, a fraction shortens the ray
// to that point, and 1 leaves its length alone.
struct RayCollector final : b2RayCastCallback
{
    const PhysicsWorld* world;
    std::function<bool(const Collider2D*)> accept;
    bool all = false;
    std::vector<RaycastHit2D> hits;

    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override
    {
        Collider2D* c = ColliderOf(f);
        if (!accept(c)) return -1; // not this one: go on as if it were not there
        RaycastHit2D h;
        h.collider = c;
        h.rigidbody = c->attachedRigidbody();
        h.point = {point.x, point.y};
        h.normal = {normal.x, normal.y};
        h.fraction = fraction;
        if (!all)
        {
            // Replacing without comparing is enough, because the ray was already clipped at the
            // previous hit and this one cannot be farther.
            hits.assign(1, h);
            return fraction; // clip: only nearer hits from now on
        }
        // One hit per collider (a chain or a capsule has several shapes): keep the nearest.
        auto it =
            std::find_if(hits.begin(), hits.end(), [c](const RaycastHit2D& o) { return o.collider == c; });
        if (it == hits.end())
            hits.push_back(h);
        else if (fraction < it->fraction)
            *it = h;
        // The ray keeps its full length, so colliders behind this one are still found.
        return 1;
    }
};
} // namespace

// Runs one ray and returns its hits nearest first, at most one of them when `all` is false.
// `accept` may capture the caller's locals by reference because it is used only during this call.
static std::vector<RaycastHit2D> CastRay(b2World& w, Vec2 origin, Vec2 direction, float distance, bool all,
                                         std::function<bool(const Collider2D*)> accept)
{
    Vec2 dir = direction.Normalized();
    // Written as !(distance > 0) so that NaN is rejected along with zero and negative lengths.
    if (!(distance > 0) || dir.SqrLength() == 0 || !std::isfinite(origin.x) || !std::isfinite(origin.y))
        return {};
    // An infinite distance is allowed and becomes a ray of 1e6 units.
    distance = std::min(distance, 1e6f);
    Vec2 end = origin + dir * distance;
    // Far from the origin a short ray can end where it starts (Box2D asserts on that), or run past the
    // range of a float.
    if (!std::isfinite(end.x) || !std::isfinite(end.y) || (end - origin).SqrLength() == 0) return {};
    RayCollector rc;
    rc.accept = std::move(accept);
    rc.all = all;
    w.RayCast(&rc, {origin.x, origin.y}, {end.x, end.y});
    // Fractions are relative to the capped length, so it must be the capped value that multiplies
    // them: 0.25 of a 10 unit ray is 2.5.
    for (auto& h : rc.hits) h.distance = h.fraction * distance;
    std::sort(rc.hits.begin(), rc.hits.end(),
              [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.fraction < b.fraction; });
    return rc.hits;
}

RaycastHit2D PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask,
                                   QueryTriggers triggers)
{
    ResolvePending();
    auto hits = CastRay(*world_, origin, direction, distance, false,
                        [&](const Collider2D* c) { return Reports(c, layerMask, triggers); });
    return hits.empty() ? RaycastHit2D{} : hits[0];
}

std::vector<RaycastHit2D> PhysicsWorld::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                   uint32_t layerMask, QueryTriggers triggers)
{
    ResolvePending();
    return CastRay(*world_, origin, direction, distance, true,
                   [&](const Collider2D* c) { return Reports(c, layerMask, triggers); });
}

// [SECTION] Overlaps

namespace
{
// Broad phase candidates (shape and child) whose box overlaps `box`, tested exactly by `test`.
struct OverlapQuery
{
    const b2BroadPhase* broadPhase;
    const std::function<bool(const Collider2D*)>* accept;
    const std::function<bool(b2Fixture*, int32)>* test;
    std::vector<Collider2D*>* out;
    bool QueryCallback(int32 proxyId)
    {
        auto* proxy = static_cast<b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
        Collider2D* c = ColliderOf(proxy->fixture);
        // A collider with several shapes comes up once per shape, and it is listed only once. The
        // cheap tests come first, so a collider already found skips the exact one. One that fails
        // the exact test is not remembered, which lets its other shapes still match.
        if (!(*accept)(c) || std::find(out->begin(), out->end(), c) != out->end()) return true;
        if (!(*test)(proxy->fixture, proxy->childIndex)) return true;
        out->push_back(c);
        return true;
    }
};

// Two stages: the broad phase offers proxies whose boxes meet `box`, then `test` decides on the
// real shape. Box2D keeps those boxes larger than the shapes, so the first stage alone would
// report near misses.
std::vector<Collider2D*> Overlap(const b2World& w, const b2AABB& box,
                                 const std::function<bool(const Collider2D*)>& accept,
                                 const std::function<bool(b2Fixture*, int32)>& test)
{
    std::vector<Collider2D*> out;
    const b2BroadPhase& bp = w.GetContactManager().m_broadPhase;
    OverlapQuery q{&bp, &accept, &test, &out};
    bp.Query(&q, box);
    return out;
}

// `query` must already be in world coordinates, which is why its transform is the identity while
// the fixture uses its body's. `child` selects the segment of a chain; other shapes have only
// child 0.
bool ShapeOverlaps(const b2Shape& query, b2Fixture* f, int32 child)
{
    b2Transform identity;
    identity.SetIdentity();
    return b2TestOverlap(&query, 0, f->GetShape(), child, identity, f->GetBody()->GetTransform());
}
} // namespace

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vec2 p, uint32_t layerMask, QueryTriggers triggers)
{
    ResolvePending();
    b2AABB box;
    box.lowerBound = {p.x, p.y};
    box.upperBound = {p.x, p.y};
    // A box without area is enough to find candidates. TestPoint is false for Box2D's edge and
    // chain shapes, which have no interior, so a point query does not report them.
    return Overlap(
        *world_, box, [&](const Collider2D* c) { return Reports(c, layerMask, triggers); },
        [&](b2Fixture* f, int32) {
            return f->TestPoint({p.x, p.y});
        });
}

Collider2D* PhysicsWorld::OverlapPoint(Vec2 p, uint32_t layerMask, QueryTriggers triggers)
{
    auto all = OverlapPointAll(p, layerMask, triggers);
    // The first entry is whichever the broad phase reached first, not the nearest or topmost.
    return all.empty() ? nullptr : all[0];
}

std::vector<Collider2D*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, uint32_t layerMask,
                                                        QueryTriggers triggers)
{
    ResolvePending();
    // A radius of 0 is accepted; a negative or NaN radius gives an empty result.
    if (!(radius >= 0) || !std::isfinite(center.x) || !std::isfinite(center.y)) return {};
    b2CircleShape circle;
    circle.m_p = {center.x, center.y};
    circle.m_radius = radius;
    b2AABB box;
    box.lowerBound = {center.x - radius, center.y - radius};
    box.upperBound = {center.x + radius, center.y + radius};
    return Overlap(
        *world_, box, [&](const Collider2D* c) { return Reports(c, layerMask, triggers); },
        [&](b2Fixture* f, int32 child) { return ShapeOverlaps(circle, f, child); });
}

Collider2D* PhysicsWorld::OverlapCircle(Vec2 center, float radius, uint32_t layerMask, QueryTriggers triggers)
{
    auto all = OverlapCircleAll(center, radius, layerMask, triggers);
    return all.empty() ? nullptr : all[0];
}

std::vector<Collider2D*> PhysicsWorld::OverlapBoxAll(Vec2 center, Vec2 size, float angle, uint32_t layerMask,
                                                     QueryTriggers triggers)
{
    ResolvePending();
    // Box2D takes half extents, so a size of (4, 2) becomes 2 and 1. The sign of the size is
    // ignored, but a zero side is rejected below because it leaves no polygon.
    const float hx = std::fabs(size.x) * 0.5f, hy = std::fabs(size.y) * 0.5f;
    if (!(hx > 0 && hy > 0) || !std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(angle))
        return {};
    b2PolygonShape box;
    box.SetAsBox(hx, hy, {center.x, center.y}, angle * kDeg2Rad);
    // Removes the skin Box2D gives polygons, so the query does not reach past the requested size.
    // It has to come before ComputeAABB, which adds the radius to the bounds.
    box.m_radius = 0;
    b2AABB aabb;
    b2Transform identity;
    identity.SetIdentity();
    box.ComputeAABB(&aabb, identity, 0);
    return Overlap(
        *world_, aabb, [&](const Collider2D* c) { return Reports(c, layerMask, triggers); },
        [&](b2Fixture* f, int32 child) { return ShapeOverlaps(box, f, child); });
}

Collider2D* PhysicsWorld::OverlapBox(Vec2 center, Vec2 size, float angle, uint32_t layerMask,
                                     QueryTriggers triggers)
{
    auto all = OverlapBoxAll(center, size, angle, layerMask, triggers);
    return all.empty() ? nullptr : all[0];
}

} // namespace ke
