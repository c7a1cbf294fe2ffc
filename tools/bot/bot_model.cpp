/*
 * Steps a simplified flight of the hero against a snapshot of the level's edges and reports kills,
 * closest miss, bounces and exit. Ground::Of copies the solid edges out of the physics world and
 * Bucket sorts them into unit cells, so that Predict can fetch the few edges near her with Near on
 * each step. Predict only reads its inputs, so one Ground can serve many forecasts once it is
 * bucketed.
 */
#include "bot_model.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "bot_sim.h"
#include "engine/core/game.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_material2d.h"
#include "engine/physics/physics_world.h"
#include "hero/kest_player.h"

namespace kbot
{

namespace
{

constexpr float kStep = 0.02f;           // the physics step
constexpr float kStrikeSeconds = 0.1f;   // the strike's pause before she dashes on
constexpr float kTweenSeconds = 0.15f;   // the strike's move towards the enemy
constexpr float kBounceThreshold = 1.0f; // slower impacts do not bounce (Box2D's velocity threshold)

ke::Vec2 ToVec(const b2Vec2& v)
{
    return {v.x, v.y};
}

// The point of segment a–b nearest to p. A segment of zero length would divide by zero, so it
// counts as the point a.
ke::Vec2 Closest(ke::Vec2 p, ke::Vec2 a, ke::Vec2 b)
{
    ke::Vec2 ab = b - a;
    float len2 = ke::Dot(ab, ab);
    float t = len2 > 0 ? std::clamp(ke::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return a + ab * t;
}

} // namespace

// Without a physics world the result has no edges and a single empty cell, which Near can still
// read.
std::shared_ptr<Ground> Ground::Of(ke::Game& game, ke::Vec2 lo, ke::Vec2 hi)
{
    auto out = std::make_shared<Ground>();
    ke::PhysicsWorld* world = game.FindService<ke::PhysicsWorld>();
    if (!world) return out;
    const unsigned terrain = game.scene.layers().GetMask("Grid", "Box", "MovingBox");
    for (b2Body* body = world->box2d().GetBodyList(); body; body = body->GetNext())
    {
        // Static and kinematic bodies stay in. The edges are a snapshot, so a kinematic box is
        // taken where it stands now and does not move during a forecast.
        if (body->GetType() == b2_dynamicBody) continue;
        const b2Transform& xf = body->GetTransform();
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        {
            auto* col = reinterpret_cast<ke::Collider2D*>(f->GetUserData().pointer);
            if (f->IsSensor() || !col || !(terrain & (1u << col->gameObject()->layer()))) continue;
            Edge proto;
            if (const ke::PhysicsMaterialPtr& m = col->sharedMaterial())
            {
                proto.friction = m->friction();
                proto.bounciness = m->bounciness();
            }
            auto add = [&](b2Vec2 a, b2Vec2 b)
            {
                Edge e = proto;
                // Shape vertices are local to the body; the transform brings them into world
                // units.
                e.a = ToVec(b2Mul(xf, a));
                e.b = ToVec(b2Mul(xf, b));
                out->edges.push_back(e);
            };
            const b2Shape* s = f->GetShape();
            if (s->GetType() == b2Shape::e_edge)
            {
                auto* e = static_cast<const b2EdgeShape*>(s);
                add(e->m_vertex1, e->m_vertex2);
            }
            else if (s->GetType() == b2Shape::e_chain)
            {
                auto* c = static_cast<const b2ChainShape*>(s);
                // Box2D stores a closed loop with its first vertex repeated at the end, so walking
                // consecutive pairs covers the closing edge too.
                for (int i = 0; i + 1 < c->m_count; ++i) add(c->m_vertices[i], c->m_vertices[i + 1]);
            }
            else if (s->GetType() == b2Shape::e_polygon)
            {
                auto* p = static_cast<const b2PolygonShape*>(s);
                for (int i = 0; i < p->m_count; ++i)
                    add(p->m_vertices[i], p->m_vertices[(i + 1) % p->m_count]);
            }
        }
    }
    out->Bucket(lo, hi);
    return out;
}

void Ground::Bucket(ke::Vec2 lo, ke::Vec2 hi)
{
    lo_ = lo;
    w_ = std::max(1, int(std::ceil(hi.x - lo.x)) + 1);
    h_ = std::max(1, int(std::ceil(hi.y - lo.y)) + 1);
    cells_.assign(size_t(w_ * h_), {});
    // Near reads a single cell, so an edge is entered in the cells from which she could touch it.
    // With a radius of 0.35 the pad is 0.85: an edge at y = 2 spans 1.15 to 2.85, which is rows 1
    // and 2 when lo.y is 0. Raising heroRadius by more than the spare 0.5 calls for bucketing
    // again.
    const float pad = heroRadius + 0.5f;
    auto cx = [this](float x) { return std::clamp(int(std::floor(x - lo_.x)), 0, w_ - 1); };
    auto cy = [this](float y) { return std::clamp(int(std::floor(y - lo_.y)), 0, h_ - 1); };
    // Cells hold 16-bit indices, so edges from 65535 on are left out.
    for (size_t i = 0; i < edges.size() && i < 65535; ++i)
    {
        const Edge& e = edges[i];
        for (int y = cy(std::min(e.a.y, e.b.y) - pad); y <= cy(std::max(e.a.y, e.b.y) + pad); ++y)
            for (int x = cx(std::min(e.a.x, e.b.x) - pad); x <= cx(std::max(e.a.x, e.b.x) + pad); ++x)
                cells_[size_t(y * w_ + x)].push_back(uint16_t(i));
    }
}

// Points outside the area read the nearest border cell, where Bucket's clamping also puts the
// edges that lie outside.
const std::vector<uint16_t>& Ground::Near(ke::Vec2 p) const
{
    int x = std::clamp(int(std::floor(p.x - lo_.x)), 0, w_ - 1);
    int y = std::clamp(int(std::floor(p.y - lo_.y)), 0, h_ - 1);
    return cells_[size_t(y * w_ + x)];
}

Forecast Predict(const LevelStart& start, const Shot& shot)
{
    Forecast f;
    static const Ground kNone;
    const Ground& ground = start.ground ? *start.ground : kNone;
    const size_t n = start.enemies.size();
    std::vector<char> alive(n, 1);
    std::vector<float> miss(n, 1e9f);
    // Seconds until release, by which patrols have already moved: a delay of 30 and 6 drag frames
    // give (30 + 6 + 2) / 60 ≈ 0.63. It must agree with DragFrames in the planner.
    const float lead = float(shot.delay + std::max(2, start.tuning.dragFrames) + 2) / 60.0f;
    ke::Vec2 p = start.hero;
    ke::Vec2 v = kest::LaunchVelocity(Direction(shot.angle), shot.power, start.tuning.throwSpeed);
    float attack = -1; // time left in a strike
    ke::Vec2 from{}, to{};
    float keep = 0;
    int still = 0;
    // At most 200 steps of 0.02 s, so 4 s of flight. Steps spent in a strike count too, so patrols
    // keep walking meanwhile.
    for (int step = 1; step <= 200; ++step)
    {
        const float t = float(step) * kStep;
        if (attack >= 0)
        {
            attack -= kStep;
            if (attack > 0) continue;
            // She moved part of the way towards the enemy and dashes on along that line.
            const ke::Vec2 d = to - from;
            // The pause ends before the tween does, so she has covered 0.1 / 0.15, two thirds of
            // the way. Her old speed is then pointed along that line; with no distance there is no
            // direction, and she stops.
            p = from + d * std::min(1.0f, kStrikeSeconds / kTweenSeconds);
            const float len = d.Length();
            v = len > 1e-5f ? d * (keep / len) : ke::Vec2{};
            attack = -1;
            continue;
        }
        // The strike test sees where the last step left her.
        int struck = -1;
        // The first enemy in list order within reach is struck, even if a later one is nearer.
        for (size_t i = 0; i < n && struck < 0; ++i)
        {
            if (!alive[i]) continue;
            const EnemyView& e = start.enemies[i];
            const float d = ke::Distance(p, e.AimIn(lead + t)) - e.reach;
            miss[i] = std::min(miss[i], std::max(0.0f, d));
            if (d <= 0) struck = int(i);
        }
        if (struck >= 0)
        {
            alive[size_t(struck)] = 0;
            if (++f.kills == int(n)) break;
            from = p;
            to = start.enemies[size_t(struck)].AimIn(lead + t);
            keep = v.Length();
            attack = kStrikeSeconds;
            continue;
        }
        // Velocity is updated before position, the order Box2D integrates in; swapping the lines
        // would shift the arc.
        v += start.gravity * kStep;
        p += v * kStep;
        for (uint16_t i : ground.Near(p))
        {
            const Ground::Edge& e = ground.edges[i];
            const ke::Vec2 c = Closest(p, e.a, e.b);
            ke::Vec2 off = p - c;
            const float dist = off.Length();
            // With her centre right on the edge there is no direction to push her out, so the
            // contact is skipped.
            if (dist >= ground.heroRadius || dist < 1e-6f) continue;
            const ke::Vec2 nrm = off * (1.0f / dist);
            const float vn = ke::Dot(v, nrm);
            p = c + nrm * ground.heroRadius;
            // She is moved out of the edge in either case, but her velocity changes only if she is
            // heading into it.
            if (vn >= 0) continue;
            f.bounces = true;
            // The larger bounciness and the geometric mean of the frictions are Box2D's default
            // mixing rules.
            const float bounce =
                -vn > kBounceThreshold ? std::max(ground.heroBounciness, e.bounciness) : 0.0f;
            const float mu = std::sqrt(ground.heroFriction * e.friction);
            ke::Vec2 vt = v - nrm * vn;
            const float vtl = vt.Length();
            // Friction takes speed along the surface in proportion to the impact: with mu 0.4, no
            // bounce and 5 into the wall, 2 is lost, so a slide of 6 goes on at 4 and one of 1.5
            // stops.
            const float slow = mu * (1 + bounce) * -vn;
            vt = vtl > slow ? vt * ((vtl - slow) / vtl) : ke::Vec2{};
            v = vt - nrm * (bounce * vn);
        }
        if (p.x <= start.screenMin.x || p.y <= start.screenMin.y || p.x >= start.screenMax.x ||
            p.y >= start.screenMax.y)
        {
            f.exits = true;
            break;
        }
        still = v.Length() < 0.05f ? still + 1 : 0;
        // Eleven slow steps in a row count as lying still; one alone may be the top of an arc.
        if (still > 10) break;
    }
    f.miss = 50;
    // Struck enemies are left out, so the miss says how far she stayed from those still standing.
    for (size_t i = 0; i < n; ++i)
        if (alive[i]) f.miss = std::min(f.miss, miss[i]);
    if (f.kills == int(n)) f.miss = 0;
    return f;
}

} // namespace kbot
