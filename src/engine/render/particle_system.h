// ParticleSystem: emits short-lived sprites — bursts and/or a steady rate — that fly, fall, fade and
// shrink. Simulated in Update with scaled time; its random numbers come from a generator seeded from the
// game's Random when the component wakes, so a run with a seed repeats exactly.
//
// Template fields (all optional): "duration", "loop", "playOnAwake", "startDelay", "lifetime",
// "speed", "size", "rotation", "angularVelocity", "startColor", "startColor2" (random between the two),
// "colorOverLifetime", "sizeOverLifetime" ([start, end] multipliers), "gravity" (x 9.81 down),
// "drag", "rate" (per second), "bursts" ([{"time": 0, "count": 12}]), "maxParticles", "space"
// ("local"/"world"), "shape" ("point"/"circle"/"cone"), "radius", "angle" (cone spread, degrees),
// "direction" (degrees, 90 = up), "sprite", "sortingLayer", "sortingOrder", "material".
//
// Local space moves particles with the object; world space leaves them where they were emitted. Either
// way the object's world scale scales positions, speeds and sizes (hierarchy scaling).
#pragma once

#include <vector>

#include "engine/core/random.h"
#include "engine/render/gradient.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace ke
{

enum class SimulationSpace
{
    Local,
    World
};

enum class EmitShape
{
    Point,
    Circle, ///< from inside a circle of `radius`, outwards
    Cone,   ///< from a point (or a circle of `radius`) within `angle` degrees of `direction`
};

template <>
struct EnumNames<SimulationSpace>
{
    static constexpr std::pair<SimulationSpace, const char*> names[] = {{SimulationSpace::Local, "local"},
                                                                        {SimulationSpace::World, "world"}};
};

template <>
struct EnumNames<EmitShape>
{
    static constexpr std::pair<EmitShape, const char*> names[] = {
        {EmitShape::Point, "point"}, {EmitShape::Circle, "circle"}, {EmitShape::Cone, "cone"}};
};

struct ParticleBurst
{
    float time = 0; ///< seconds after the start of a cycle
    int count = 10;
    static void Fields(StructFields<ParticleBurst>& f)
    {
        f.Add("time", &ParticleBurst::time).Add("count", &ParticleBurst::count);
    }
};

class ParticleSystem : public Renderer
{
public:
    // [SECTION] Emitter settings
    float duration = 1; ///< seconds per cycle
    bool loop = false;
    bool playOnAwake = true;
    float startDelay = 0;
    FloatRange lifetime{1};        ///< seconds
    FloatRange speed{2};           ///< world units per second
    FloatRange size{0.2f};         ///< world units (the sprite's larger side, or the diameter of a disc)
    FloatRange rotation{0};        ///< degrees
    FloatRange angularVelocity{0}; ///< degrees per second
    Color startColor = Color::White();
    Color startColor2 = Color::White();
    Gradient colorOverLifetime{Color::White(), Color(1, 1, 1, 0)};
    Vec2 sizeOverLifetime{1, 1}; ///< size multiplier at birth and at death
    float gravity = 0;           ///< multiples of 9.81 downwards
    float drag = 0;              ///< speed lost per second, fraction
    float rate = 0;              ///< particles per second while emitting
    std::vector<ParticleBurst> bursts;
    int maxParticles = 200;
    SimulationSpace space = SimulationSpace::World;
    EmitShape shape = EmitShape::Cone;
    float radius = 0;
    float angle = 360;    ///< spread of the cone, degrees
    float direction = 90; ///< centre of the cone, degrees counter-clockwise from +x
    SpriteHandle sprite;  ///< empty: a disc

    // [SECTION] Control
    /// Starts (or restarts the cycle of) this system and, with `withChildren`, those below it.
    void Play(bool withChildren = true);
    /// Stops emitting; live particles finish unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    /// Removes every live particle.
    void Clear(bool withChildren = true);
    /// Emits `count` particles now.
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    /// Playing or still showing particles.
    bool isAlive() const { return playing_ || !particles_.empty(); }
    int particleCount() const { return int(particles_.size()); }

    struct Particle
    {
        Vec2 pos; ///< world (world space) or object-local (local space)
        Vec2 vel;
        float age = 0, life = 1;
        float size = 1, rot = 0, spin = 0;
        Color color;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    /// World position of particle i.
    Vec2 ParticleWorldPosition(int i) const;

    void Awake() override;
    void Update() override;
    bool WorldBounds(Rect& out) const override;
    void Draw(RenderContext& ctx) override;
    const char* kind() const override { return "particles"; }

private:
    void Simulate(float dt);
    void SpawnOne();

    Random rng_;
    std::vector<Particle> particles_;
    bool playing_ = false;
    float cycleTime_ = 0; ///< seconds into the current cycle (negative during the start delay)
    float rateCarry_ = 0;
    size_t nextBurst_ = 0;
};

} // namespace ke
