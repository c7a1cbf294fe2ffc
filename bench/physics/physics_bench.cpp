// One scene of 300 bodies (boxes and circles on a chain terrain, 40 of them kinematic triggers that
// sweep through the pile), stepped through our world and through a bare Box2D world built the same way.
// Prints the time per step of each and, last, "ratio: ours / bare".
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game.h"
#include "engine/physics/physics.h"

namespace
{

// Builds the same pile twice from shared tables, once in plain Box2D and once through the engine's
// components, and compares the cost of a step. Terrain and spawn lists are computed without
// randomness, so both scenes start from the same numbers, and both turn their triggers by the same
// rule before each step. The runner times only the stepping, and the reporter keeps the lowest
// time per benchmark, from which main prints the ratio.
constexpr int kSteps = 500;   // per scene: the drop, the pile-up and some rest
constexpr int kDynamic = 260; // half boxes, half circles
constexpr int kTriggers = 40;
constexpr float kSweep = 10; // triggers turn round at |x| = kSweep

// One body's start, read by both scenes. The box flag picks box or circle, and triggers are the
// larger, moving ones.
struct Spawn
{
    bool box;
    b2Vec2 position;
    b2Vec2 velocity;
    bool trigger;
};

// Gives 51 points: a steep wall at each end and 47 bumps between, 0 to 0.3 high. For i = 2, 14 % 5
// = 4 gives the full 0.3; for i = 3, 21 % 5 = 1 gives 0.075.
std::vector<b2Vec2> TerrainPoints()
{
    std::vector<b2Vec2> pts{{-16, 14}, {-13, 0}};
    for (int i = 1; i < 48; ++i) pts.push_back({-13 + 26.0f * i / 48, 0.3f * float((i * 7) % 5) / 4});
    pts.push_back({13, 0});
    pts.push_back({16, 14});
    return pts;
}

std::vector<Spawn> Spawns()
{
    std::vector<Spawn> out;
    // Fills ten rows of 26. Body 27 is a circle in column 1 of row 1, at x = -9.2, y = 2.8.
    for (int i = 0; i < kDynamic; ++i)
        out.push_back({i % 2 == 0, {-10 + 0.8f * float(i % 26), 2 + 0.8f * float(i / 26)}, {0, 0}, false});
    // Triggers climb in a diagonal from (-9, 0.6) to (8.55, 6.45), all starting inside the sweep.
    // Even ones are circles going left, odd ones boxes going right.
    for (int i = 0; i < kTriggers; ++i)
        out.push_back(
            {i % 2 == 1, {-9 + 0.45f * float(i), 0.6f + 0.15f * float(i)}, {i % 2 ? 3.0f : -3.0f, 0}, true});
    return out;
}

// Scales the inertia with the mass so the body still turns like its shape: a 0.5 by 0.5 box at
// density 1 has mass 0.25, so its inertia grows fourfold. Inertia must be scaled first, while
// md.mass is still the old value. Other body types have zero mass in Box2D, and the early return
// also avoids dividing by it.
void SetUnitMass(b2Body* b)
{
    if (b->GetType() != b2_dynamicBody) return;
    b2MassData md;
    b->GetMassData(&md);
    md.I *= 1 / md.mass;
    md.mass = 1;
    b->SetMassData(&md);
}

// Triggers bounce between the walls of their sweep.
b2Vec2 Turn(b2Vec2 p, b2Vec2 v)
{
    // Testing the direction as well as the position stops a trigger that is still outside after
    // turning from being flipped back: at x = 10.1 a speed of 3 becomes -3, and -3 is left alone.
    if ((p.x > kSweep && v.x > 0) || (p.x < -kSweep && v.x < 0)) v.x = -v.x;
    return v;
}

// [SECTION] Bare Box2D

struct BareScene
{
    b2World world{{0, -9.81f}};
    std::vector<b2Body*> triggers;

    BareScene()
    {
        b2BodyDef gd;
        b2Body* ground = world.CreateBody(&gd);
        // Walked right to left, so the chain's solid side faces up, as the terrain bakes it.
        std::vector<b2Vec2> pts = TerrainPoints();
        std::reverse(pts.begin(), pts.end());
        b2ChainShape chain;
        // The two extra points continue the end segments in a straight line, here to (19, 28) and
        // (-19, 28), since Box2D needs a neighbour beyond each end of an open chain.
        chain.CreateChain(pts.data(), int32(pts.size()), pts[0] + (pts[0] - pts[1]),
                          pts.back() + (pts.back() - pts[pts.size() - 2]));
        b2FixtureDef cf;
        cf.shape = &chain;
        cf.friction = 0.4f;
        ground->CreateFixture(&cf);
        for (const Spawn& s : Spawns())
        {
            b2BodyDef bd;
            bd.type = s.trigger ? b2_kinematicBody : b2_dynamicBody;
            bd.position = s.position;
            bd.linearVelocity = s.velocity;
            bd.angularDamping = 0.05f;
            b2Body* b = world.CreateBody(&bd);
            b2PolygonShape box;
            // SetAsBox takes half extents, so these are 0.5 and 1 wide boxes.
            box.SetAsBox(s.trigger ? 0.5f : 0.25f, s.trigger ? 0.5f : 0.25f);
            b2CircleShape circle;
            circle.m_radius = s.trigger ? 0.5f : 0.25f;
            b2FixtureDef fd;
            fd.shape = s.box ? static_cast<b2Shape*>(&box) : &circle;
            fd.density = 1;
            fd.friction = 0.4f;
            fd.isSensor = s.trigger;
            b->CreateFixture(&fd);
            // Must follow CreateFixture, which recomputes the mass from the density and would undo
            // an earlier call.
            SetUnitMass(b);
            if (s.trigger) triggers.push_back(b);
        }
    }

    void Step()
    {
        for (b2Body* t : triggers) t->SetLinearVelocity(Turn(t->GetPosition(), t->GetLinearVelocity()));
        world.Step(ke::PhysicsWorld::kFixedStep, ke::PhysicsWorld::kVelocityIterations,
                   ke::PhysicsWorld::kPositionIterations);
    }
};

// [SECTION] Our world

struct OurScene
{
    // Members are built in this order and destroyed in reverse: the scope and the world reference
    // both need the game, and the scope ends before the game goes.
    std::unique_ptr<ke::Game> game = std::make_unique<ke::Game>();
    ke::GameScope scope{*game};
    ke::PhysicsWorld& world = game->Service<ke::PhysicsWorld>();
    std::vector<ke::Rigidbody2D*> triggers;

    OurScene()
    {
        ke::GameObject* ground = game->scene.CreateObject("Ground");
        std::vector<ke::Vec2> pts;
        for (b2Vec2 p : TerrainPoints()) pts.push_back({p.x, p.y});
        ground->AddComponent<ke::Terrain>()->SetPoints(pts);
        int n = 0;
        for (const Spawn& s : Spawns())
        {
            ke::GameObject* go = game->scene.CreateObject("Body" + std::to_string(n++));
            go->transform()->SetPosition({s.position.x, s.position.y, 0});
            auto* rb = go->AddComponent<ke::Rigidbody2D>();
            rb->SetBodyType(s.trigger ? ke::RigidbodyType2D::Kinematic : ke::RigidbodyType2D::Dynamic);
            rb->SetVelocity({s.velocity.x, s.velocity.y});
            ke::Collider2D* c = nullptr;
            if (s.box)
            {
                auto* box = go->AddComponent<ke::BoxCollider2D>();
                box->SetSize(s.trigger ? ke::Vec2{1, 1} : ke::Vec2{0.5f, 0.5f});
                c = box;
            }
            else
            {
                auto* circle = go->AddComponent<ke::CircleCollider2D>();
                circle->SetRadius(s.trigger ? 0.5f : 0.25f);
                c = circle;
            }
            c->SetTrigger(s.trigger);
            if (s.trigger) triggers.push_back(rb);
        }
    }

    // Steps the physics world directly rather than running a game frame, so other frame work stays
    // out of the comparison.
    void Step()
    {
        for (ke::Rigidbody2D* t : triggers)
        {
            b2Vec2 v = Turn({t->position().x, t->position().y}, {t->velocity().x, t->velocity().y});
            t->SetVelocity({v.x, v.y});
        }
        world.Step();
    }
};

// Scene needs a default constructor and Step(). A new scene per iteration makes each one cover the
// same fall and settling instead of stepping a pile already at rest.
template <class Scene>
void RunScene(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        state.ResumeTiming();
        for (int i = 0; i < kSteps; ++i) scene->Step();
        state.PauseTiming();
        // Freed by hand while the clock is paused; left to the end of the loop body, the teardown
        // would be timed.
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["steps"] = kSteps;
}

void BM_BareBox2D(benchmark::State& state)
{
    RunScene<BareScene>(state);
}
void BM_OurWorld(benchmark::State& state)
{
    RunScene<OurScene>(state);
}
BENCHMARK(BM_BareBox2D)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);
BENCHMARK(BM_OurWorld)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(3);

// Keeps the best (least disturbed) time per step of each benchmark.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {} // no colour codes: the last line is read by scripts

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
        {
            // Repetitions also produce mean, median and deviation rows, which are not measurements
            // of their own.
            if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
            // The accumulated time is in seconds over all iterations: 1 s over 20 iterations of
            // 500 steps is 100 us per step.
            double us = r.real_accumulated_time / double(r.iterations) / kSteps * 1e6;
            // Cuts the suffix the library adds for iterations and repeats, so that repetitions
            // share one key and main can look it up by function name.
            std::string name = r.benchmark_name().substr(0, r.benchmark_name().find('/'));
            auto it = best_.find(name);
            if (it == best_.end() || us < it->second) best_[name] = us;
        }
    }
    // Returns 0 for a benchmark that did not run, for example when filtered out.
    double Best(const std::string& name) const
    {
        auto it = best_.find(name);
        return it == best_.end() ? 0 : it->second;
    }

private:
    std::map<std::string, double> best_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double bare = reporter.Best("BM_BareBox2D"), ours = reporter.Best("BM_OurWorld");
    std::printf("bare Box2D step: %.1f us\n", bare);
    std::printf("our world step: %.1f us\n", ours);
    // A missing bare figure prints a ratio of 0 instead of dividing by zero.
    std::printf("ratio: %.3f\n", bare > 0 ? ours / bare : 0.0);
    return 0;
}
