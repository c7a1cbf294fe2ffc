#include "engine/render/sprite_exploder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace ke
{

void SpriteExploder::Awake()
{
    // Two 32-bit draws fill the 64-bit seed. Afterwards fragments use their own generator, so
    // shattering does not advance the game's random sequence.
    if (Game* g = Game::Current()) rng_.Seed(uint64_t(g->random.NextU32()) << 32 | g->random.NextU32());
}

void SpriteExploder::OnDestroy()
{
    for (Piece& p : pool_)
        if (GameObject* o = p.object.Get()) scene().Destroy(o);
    pool_.clear();
}

int SpriteExploder::activeFragments() const
{
    int n = 0;
    for (const Piece& p : pool_)
        if (GameObject* o = p.object.Get(); o && o->activeSelf()) ++n;
    return n;
}

void SpriteExploder::DeactivateAll()
{
    // Deactivating is how a fragment returns to the pool; the object and its components are kept
    // for the next TakePiece.
    for (Piece& p : pool_)
        if (GameObject* o = p.object.Get()) o->SetActive(false);
}

namespace
{

constexpr float kWeld = 0.01f; // corners closer than this make one corner of a piece's hull

/// The convex hull of `points`, exactly as ConvexHull(points, kWeld) makes it: each point kept unless
/// one kept before it lies within the weld distance, then Andrew's monotone chain. The weld looks only
/// at the kept points of the neighbouring cells of a grid twice as coarse rather than at all of them
/// (a piece has a hundred corners or more).
std::vector<Vec2> HullOf(const std::vector<Vec2>& points)
{
    // Cells four welds wide: a point within the weld of another is in its cell or a neighbour, and
    // only on the side it is near (within a weld and some margin of that edge).
    const float cell = 4 * kWeld, weld2 = kWeld * kWeld, near = 0.35f;
    const size_t n = points.size();
    size_t slots = 16;
    while (slots < 2 * n) slots *= 2;
    struct Slot
    {
        int64_t x = 0, y = 0;
        int32_t head = -1; // the last kept point in the cell; -1: the slot is free
    };
    std::vector<Slot> table(slots);
    std::vector<int32_t> next; // per kept point: the one kept before it in its cell
    std::vector<Vec2> pts;
    auto slot = [&](int64_t x, int64_t y) -> Slot&
    {
        size_t i = size_t(uint64_t(x) * 0x9E3779B97F4A7C15ull + uint64_t(y)) >> 7 & (slots - 1);
        while (table[i].head >= 0 && (table[i].x != x || table[i].y != y)) i = (i + 1) & (slots - 1);
        return table[i];
    };
    for (const Vec2 p : points)
    {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        // Kept far inside the range of the cell numbers (a finite point may still be absurdly far).
        const float gx = std::clamp(p.x / cell, -1e15f, 1e15f), gy = std::clamp(p.y / cell, -1e15f, 1e15f);
        const float fx = std::floor(gx), fy = std::floor(gy);
        const int64_t cx = int64_t(fx), cy = int64_t(fy);
        const int x0 = gx - fx < near ? -1 : 0, x1 = gx - fx > 1 - near ? 1 : 0;
        const int y0 = gy - fy < near ? -1 : 0, y1 = gy - fy > 1 - near ? 1 : 0;
        bool welded = false;
        for (int dy = y0; dy <= y1 && !welded; ++dy)
            for (int dx = x0; dx <= x1 && !welded; ++dx)
                for (int32_t i = slot(cx + dx, cy + dy).head; i >= 0 && !welded; i = next[size_t(i)])
                    welded = (p - pts[size_t(i)]).SqrLength() <= weld2;
        if (welded) continue;
        Slot& home = slot(cx, cy);
        home.x = cx;
        home.y = cy;
        next.push_back(home.head);
        home.head = int32_t(pts.size());
        pts.push_back(p);
    }
    if (pts.size() < 3) return pts;
    std::sort(pts.begin(), pts.end(), [](Vec2 l, Vec2 r) { return l.x < r.x || (l.x == r.x && l.y < r.y); });
    std::vector<Vec2> hull(2 * pts.size());
    size_t k = 0;
    for (size_t i = 0; i < pts.size(); ++i)
    {
        while (k >= 2 && Cross(hull[k - 1] - hull[k - 2], pts[i] - hull[k - 2]) <= 0) --k;
        hull[k++] = pts[i];
    }
    for (size_t i = pts.size() - 1, t = k + 1; i > 0; --i)
    {
        while (k >= t && Cross(hull[k - 1] - hull[k - 2], pts[i - 1] - hull[k - 2]) <= 0) --k;
        hull[k++] = pts[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

} // namespace

SpriteExploder::Piece* SpriteExploder::TakePiece()
{
    // Entries whose object has been destroyed elsewhere go first, which lets the next loop
    // dereference `object` without a check.
    std::erase_if(pool_, [](const Piece& p) { return !p.object; });
    for (Piece& p : pool_)
        if (!p.object->activeSelf()) return &p;
    if (int(pool_.size()) < std::max(1, poolSize))
    {
        GameObject* o = scene().CreateObject("Fragment", nullptr, false);
        o->AddComponent<SpriteRenderer>();
        // Physics components are added only at creation, so switching `usePhysics` later affects
        // new fragments but not pooled ones.
        if (usePhysics)
        {
            o->AddComponent<Rigidbody2D>()->SetMass(0.1f);
            o->AddComponent<PolygonCollider2D>();
        }
        pool_.push_back({Ref<GameObject>(o), {}, 0, 0});
        // The pointer is good only until the next call, because growing or pruning the pool can
        // move its entries.
        return &pool_.back();
    }
    // The pool is full and busy, so the fragment launched longest ago is reused even if still in
    // view. With a pool of 8, the ninth fragment of one blast replaces the first.
    Piece* oldest = &pool_.front();
    for (Piece& p : pool_)
        if (p.serial < oldest->serial) oldest = &p;
    return oldest;
}

bool SpriteExploder::Shatter(SpriteRenderer* r)
{
    if (!r || !r->IsAlive()) return false;
    const Sprite* s = r->drawnSprite();
    if (!s || s->mesh().indices.empty()) return false;
    const SpriteMesh& mesh = s->mesh();
    Affine2 toWorld = r->localToWorld2D();
    const Material* mat = r->activeMaterial();
    Rgba8 tint = ToRgba8(mat ? r->color * mat->color() : r->color);

    // Group triangles around random seeds inside the sprite's box.
    int k = std::max(1, fragmentsPerSprite);
    const Rect& b = s->bounds();
    std::vector<Vec2> seeds;
    for (int i = 0; i < k; ++i) seeds.push_back({b.x + rng_.Value() * b.w, b.y + rng_.Value() * b.h});
    std::vector<std::vector<uint32_t>> groups(static_cast<size_t>(k));
    for (auto& part : mesh.parts)
        for (uint32_t i = part.first; i + 2 < part.solidEnd; i += 3)
        {
            Vec2 c = (mesh.vertices[mesh.indices[i]].pos + mesh.vertices[mesh.indices[i + 1]].pos +
                      mesh.vertices[mesh.indices[i + 2]].pos) /
                     3.0f;
            size_t best = 0;
            float bestSqr = (seeds[0] - c).SqrLength();
            for (size_t q = 1; q < seeds.size(); ++q)
                if (float d = (seeds[q] - c).SqrLength(); d < bestSqr) best = q, bestSqr = d;
            groups[best].push_back(i);
        }

    Vec2 origin = transform()->position().xy();
    float z = r->transform()->position().z;
    const std::string name = s->name() + "#fragment";
    int made = 0;
    // Per group: each corner of its triangles in world space, and which of them is the first of its
    // mesh vertex (the hull needs every point once; a repeat can only be welded away).
    std::vector<Vec2> world;
    std::vector<char> first;
    std::vector<uint32_t> seenBy(mesh.vertices.size(), UINT32_MAX);
    uint32_t groupIndex = 0;
    for (auto& g : groups)
    {
        ++groupIndex;
        if (g.empty()) continue;
        BoundsBuilder bb;
        world.clear();
        first.clear();
        for (uint32_t i : g)
            for (uint32_t q = 0; q < 3; ++q)
            {
                const uint32_t v = mesh.indices[i + q];
                world.push_back(toWorld.Apply(mesh.vertices[v].pos));
                bb.Add(world.back());
                first.push_back(seenBy[v] != groupIndex);
                seenBy[v] = groupIndex;
            }
        Vec2 centre = bb.rect().center();
        SpriteMesh piece;
        piece.indices.reserve(world.size());
        piece.vertices.reserve(world.size());
        std::vector<Vec2> corners;
        SpriteMesh::Part part;
        size_t n = 0;
        for (uint32_t i : g)
            for (uint32_t q = 0; q < 3; ++q, ++n)
            {
                const SpriteVertex& sv = mesh.vertices[mesh.indices[i + q]];
                piece.indices.push_back(uint32_t(piece.vertices.size()));
                piece.vertices.push_back({world[n] - centre, {}, Multiply(sv.color, tint)});
                if (first[n]) corners.push_back(piece.vertices.back().pos);
            }
        part.solidEnd = part.end = uint32_t(piece.indices.size());
        piece.parts.push_back(part);

        Piece* p = TakePiece();
        GameObject* o = p->object.Get();
        auto* fr = o->GetComponent<SpriteRenderer>();
        fr->sprite = MakeSpriteHandle(Sprite::FromMesh(name, std::move(piece), s->pixelsPerUnit()), name);
        fr->color = Color::White();
        fr->sortingLayerName = r->sortingLayerName;
        fr->sortingOrder = r->sortingOrder;
        o->SetLayer(fragmentLayer >= 0 ? fragmentLayer : r->gameObject()->layer());
        o->transform()->SetPosition({centre.x, centre.y, z});
        o->transform()->SetLocalRotation({});
        o->transform()->SetLocalScale({1, 1, 1});
        Vec2 dir = centre - origin;
        dir = dir.SqrLength() > 1e-8f
                  ? dir.Normalized()
                  : Vec2{std::cos(rng_.Value() * 2 * kPi), std::sin(rng_.Value() * 2 * kPi)};
        p->vel = dir * (force * rng_.Range(0.6f, 1.4f)) + Vec2{0, force * 0.5f};
        p->spin = rng_.Range(-360.0f, 360.0f);
        p->serial = ++serial_;
        if (auto* body = o->GetComponent<Rigidbody2D>())
        {
            std::vector<Vec2> hull = HullOf(corners);
            auto* col = o->GetComponent<PolygonCollider2D>();
            if (hull.size() < 3) hull = {{-0.02f, -0.02f}, {0.02f, -0.02f}, {0, 0.02f}}; // a sliver: a speck
            col->SetPoints(std::move(hull));
            body->SetGravityScale(gravity);
            body->SetVelocity(p->vel);
            body->SetAngularVelocity(p->spin);
        }
        o->SetActive(true);
        ++made;
    }
    r->SetEnabled(false);
    return made > 0;
}

int SpriteExploder::Explode()
{
    Vec2 centre = transform()->position().xy();
    std::vector<SpriteRenderer*> hit;
    for (SpriteRenderer* r : scene().FindObjectsOfType<SpriteRenderer>())
    {
        if (!r->enabled()) continue;
        GameObject* go = r->gameObject();
        if (!((layerMask >> (go->layer() & 31)) & 1u)) continue;
        bool ours = false;
        for (const Piece& p : pool_)
            if (p.object.Get() == go) ours = true;
        if (ours) continue;
        // The distance first: looking for the mark walks the renderer's parents.
        Rect b;
        if (!r->WorldBounds(b) || Distance(b.center(), centre) > radius) continue;
        if (requireExplodable && !r->GetComponentInParent<Explodable>()) continue;
        hit.push_back(r);
    }
    int n = 0;
    for (SpriteRenderer* r : hit) n += Shatter(r) ? 1 : 0;
    return n;
}

void SpriteExploder::Update()
{
    float dt = Game::Current() ? Game::Current()->time.deltaTime : float(Time::kFrameDelta);
    for (Piece& p : pool_)
    {
        GameObject* o = p.object.Get();
        if (!o || !o->activeSelf() || o->GetComponent<Rigidbody2D>()) continue;
        // Velocity is updated before position, so the move uses the new value: gravity 1 and dt
        // 0.02 take 0.196 off the vertical speed first.
        p.vel.y -= 9.81f * gravity * dt;
        Transform* t = o->transform();
        t->SetPosition(t->position() + Vec3(p.vel * dt, 0));
        t->SetLocalEulerAngles({0, 0, t->localEulerAngles().z + p.spin * dt});
    }
}

} // namespace ke
