/*
 * Runs a particle emitter from spawning to drawing. Play resets the cycle clock, and each Update
 * passes the frame time to Simulate, which moves and removes live particles before it emits new
 * ones through Emit and SpawnOne. World-space particles take the object's transform once, at
 * spawn; local ones stay in object coordinates and are transformed whenever they are drawn or
 * measured. Draw and WorldBounds read the particle list without changing it.
 */
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game.h"
#include "engine/render/camera.h"
#include "engine/render/shader_effects.h"

namespace ke
{

namespace
{

Affine2 ObjectToWorld(const Transform* t)
{
    return Affine2::FromMat4XY(t->localToWorld());
}

} // namespace

void ParticleSystem::Awake()
{
    // Its own stream, seeded from the game's: emission never shifts the game's own draws mid-run.
    if (Game* g = Game::Current()) rng_.Seed(uint64_t(g->random.NextU32()) << 32 | g->random.NextU32());
    if (playOnAwake) Play(false);
}

void ParticleSystem::Play(bool withChildren)
{
    std::vector<ParticleSystem*> list{this};
    if (withChildren)
        for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>())
            if (p != this) list.push_back(p);
    for (ParticleSystem* p : list)
    {
        p->playing_ = true;
        // A delay of 0.5 starts the clock at -0.5, and nothing is emitted by the cycle until it
        // reaches 0.
        p->cycleTime_ = -std::max(0.0f, p->startDelay);
        p->nextBurst_ = 0;
        p->rateCarry_ = 0;
        // nextBurst_ walks the list and stops at the first burst not yet due, so the list must be
        // in time order.
        std::stable_sort(p->bursts.begin(), p->bursts.end(),
                         [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
        // Bursts due at once show in the frame Play was called in.
        if (p->cycleTime_ >= 0)
            while (p->nextBurst_ < p->bursts.size() && p->bursts[p->nextBurst_].time <= 0)
                p->Emit(p->bursts[p->nextBurst_++].count);
    }
}

void ParticleSystem::Stop(bool withChildren, bool clear)
{
    playing_ = false;
    if (clear) particles_.clear();
    if (withChildren)
        for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>())
            if (p != this) p->Stop(false, clear);
}

void ParticleSystem::Clear(bool withChildren)
{
    particles_.clear();
    if (withChildren)
        for (ParticleSystem* p : GetComponentsInChildren<ParticleSystem>())
            if (p != this) p->particles_.clear();
}

void ParticleSystem::Emit(int count)
{
    // Particles beyond the cap are dropped, not postponed: with 195 alive and a maximum of 200,
    // Emit(10) adds 5.
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) SpawnOne();
}

void ParticleSystem::SpawnOne()
{
    Particle p;
    Vec2 localPos{};
    float dirDeg = direction;
    if (shape == EmitShape::Circle)
    {
        Vec2 q = rng_.InsideUnitCircle();
        localPos = q * radius;
        float l = q.Length();
        // Position and direction come from the same point, so particles fly outwards. Too near the
        // centre that point gives no usable direction, so a random one is drawn.
        dirDeg = l > 1e-4f ? std::atan2(q.y, q.x) * kRad2Deg : rng_.Range(0.0f, 360.0f);
    }
    else
    {
        float spread = std::clamp(angle, 0.0f, 360.0f);
        // A direction of 90 with an angle of 60 gives headings from 60 to 120 degrees.
        dirDeg = direction + rng_.Range(-spread * 0.5f, spread * 0.5f);
        if (shape == EmitShape::Cone && radius > 0) localPos = rng_.InsideUnitCircle() * radius;
    }
    float sp = speed.Pick(rng_);
    Vec2 localVel = Vec2{std::cos(dirDeg * kDeg2Rad), std::sin(dirDeg * kDeg2Rad)} * sp;
    // The floor keeps life above zero, because Draw divides age by it.
    p.life = std::max(1e-3f, lifetime.Pick(rng_));
    p.size = size.Pick(rng_);
    p.rot = rotation.Pick(rng_);
    p.spin = angularVelocity.Pick(rng_);
    p.color = Lerp(startColor, startColor2, rng_.Value());
    if (space == SimulationSpace::World)
    {
        Affine2 m = ObjectToWorld(transform());
        p.pos = m.Apply(localPos);
        p.vel = m.ApplyVector(localVel);
        // The object's scale is baked into size here, which is why WorldBounds and Draw use a
        // scale of 1 for world space.
        p.size *= m.UniformScale();
    }
    else
    {
        p.pos = localPos;
        p.vel = localVel;
    }
    particles_.push_back(p);
}

void ParticleSystem::Update()
{
    Game* g = Game::Current();
    Simulate(g ? g->time.deltaTime : float(Time::kFrameDelta));
}

void ParticleSystem::Simulate(float dt)
{
    if (dt <= 0) return;
    // Age and move.
    Vec2 g{0, -9.81f * gravity};
    if (space == SimulationSpace::Local && gravity != 0)
    {
        // Gravity points down in the world, so it is turned into object axes. With an object scale
        // of 2, 9.81 becomes 4.905 locally and is 9.81 again once drawn.
        Affine2 inv = ObjectToWorld(transform()).Inverse();
        g = inv.ApplyVector(g);
    }
    // Drag 2 with dt 0.1 keeps 0.8 of the velocity. The clamp makes a very large drag stop
    // particles instead of reversing them.
    float keep = std::max(0.0f, 1 - drag * dt);
    for (Particle& p : particles_)
    {
        p.age += dt;
        p.vel = (p.vel + g * dt) * keep;
        p.pos += p.vel * dt;
        p.rot += p.spin * dt;
    }
    // Removing dead particles before emitting frees their places under maxParticles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });

    // Tested after the movement above, so particles already alive finish their flight when
    // emission has stopped.
    if (!playing_) return;
    float before = cycleTime_;
    cycleTime_ += dt;
    if (cycleTime_ < 0) return;
    // Steady emission counts just the part of the step inside the cycle: with duration 1, a step
    // from 0.95 to 1.05 counts 0.05 seconds.
    float from = std::max(0.0f, before);
    float to = std::min(cycleTime_, std::max(duration, 0.0f));
    if (rate > 0 && to > from)
    {
        // The fraction is carried over: rate 10 with dt 0.25 gives 2.5, so 2 are emitted; the next
        // step reaches 3.0 and emits 3.
        rateCarry_ += rate * (to - from);
        int n = int(rateCarry_);
        rateCarry_ -= float(n);
        Emit(n);
    }
    while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= cycleTime_)
        Emit(bursts[nextBurst_++].count);
    if (cycleTime_ >= duration)
    {
        if (loop && duration > 0)
        {
            // The overshoot is kept so loops do not drift: 1.05 with duration 1 becomes 0.05, and
            // bursts due by then fire in this same step.
            cycleTime_ = std::fmod(cycleTime_, duration);
            nextBurst_ = 0;
            while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= cycleTime_)
                Emit(bursts[nextBurst_++].count);
        }
        else
            playing_ = false;
    }
}

Vec2 ParticleSystem::ParticleWorldPosition(int i) const
{
    const Particle& p = particles_[size_t(i)];
    return space == SimulationSpace::World ? p.pos : ObjectToWorld(transform()).Apply(p.pos);
}

bool ParticleSystem::WorldBounds(Rect& out) const
{
    if (particles_.empty()) return false;
    Affine2 m = ObjectToWorld(transform());
    float scale = space == SimulationSpace::Local ? m.UniformScale() : 1.0f;
    // The multiplier runs linearly between its two ends, so the larger end bounds it at every age.
    float grow = std::max(sizeOverLifetime.x, sizeOverLifetime.y);
    BoundsBuilder bb;
    float maxSize = 0;
    for (const Particle& p : particles_)
    {
        bb.Add(space == SimulationSpace::World ? p.pos : m.Apply(p.pos));
        maxSize = std::max(maxSize, p.size * scale * grow);
    }
    Rect r = bb.rect();
    float h = maxSize * 0.5f;
    out = {r.x - h, r.y - h, r.w + 2 * h, r.h + 2 * h};
    return true;
}

void ParticleSystem::Draw(RenderContext& ctx)
{
    if (particles_.empty()) return;
    const Material* mat = activeMaterial();
    Color tint = mat ? mat->color() : Color::White();
    BlendMode blend = mat ? ShaderBlend(*mat) : BlendMode::Normal;
    Affine2 toWorld = ObjectToWorld(transform());
    bool local = space == SimulationSpace::Local;
    float localScale = local ? toWorld.UniformScale() : 1.0f;
    float pxPerUnit = ctx.worldToScreen.UniformScale();
    const Sprite* spr = sprite.get();
    size_t firstVertex = ctx.list.vertices().size();
    size_t firstIndex = ctx.list.indices().size();
    for (const Particle& p : particles_)
    {
        // Stays below 1, as Simulate removes a particle once its age reaches its life.
        float t = p.age / p.life;
        Color c = p.color * colorOverLifetime.Evaluate(t) * tint;
        if (c.a <= 0.002f) continue;
        float s = p.size * localScale * Lerp(sizeOverLifetime.x, sizeOverLifetime.y, t);
        if (s <= 0) continue;
        Vec2 pw = local ? toWorld.Apply(p.pos) : p.pos;
        if (spr && spr->bounds().w > 0)
        {
            // Fits the larger side to s: a 2 x 1 sprite with s = 0.5 gets k = 0.25 and is drawn
            // 0.5 x 0.25.
            float k = s / std::max(spr->bounds().w, spr->bounds().h);
            Affine2 m =
                ctx.worldToScreen * Affine2::Translate(pw) * Affine2::Rotate(p.rot) * Affine2::Scale({k, k});
            ctx.list.AddSprite(*spr, m, c, blend);
            continue;
        }
        Vec2 centre = ctx.worldToScreen.Apply(pw);
        float r = s * 0.5f * pxPerUnit;
        if (r < 0.25f) continue;
        // More sides for larger discs: a radius of 4 pixels gives 7, and 22 or more gives the
        // limit of 16.
        int seg = std::clamp(int(r * 0.5f) + 5, 6, 16);
        DrawVertex* v;
        uint32_t* idx;
        uint32_t base = ctx.list.Reserve(size_t(seg), size_t(seg - 2) * 3, v, idx, nullptr, blend);
        Rgba8 col = ToRgba8(c);
        for (int i = 0; i < seg; ++i)
        {
            float a = 2 * kPi * float(i) / float(seg);
            v[i] = {centre + Vec2{std::cos(a), std::sin(a)} * r, col, {}};
        }
        // A fan around the first vertex: 6 sides make 4 triangles, or 12 indices, exactly the
        // number reserved.
        for (int i = 1; i + 1 < seg; ++i)
        {
            *idx++ = base;
            *idx++ = base + uint32_t(i);
            *idx++ = base + uint32_t(i + 1);
        }
    }
    if (ctx.list.recording())
    {
        DrawRecord r;
        r.kind = kind();
        r.path = transform()->Path();
        r.sprite = spr ? (sprite.path().empty() ? spr->name() : sprite.path()) : "";
        r.camera = ctx.camera.gameObject()->name();
        r.sortingLayer = sortingLayerName;
        r.sortingOrder = sortingOrder;
        r.z = transform()->position().z;
        // Measured from the list sizes taken before the loop, so the record covers just what this
        // call added.
        r.bounds = ctx.list.BoundsSince(firstVertex);
        r.color = startColor * tint;
        r.triangles = int((ctx.list.indices().size() - firstIndex) / 3);
        ctx.list.Record(std::move(r));
    }
}

} // namespace ke
