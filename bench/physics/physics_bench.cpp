// Scenes of 100, 200, 400, 800 and 1,600 bodies (or `--bodies N`): in blocks of 300 side by side, boxes
// and circles dropped onto a chain terrain and, one in 7.5, kinematic triggers sweeping through the
// pile. Two copies of the scene are built by the same code: one is stepped through our world, the
// other's Box2D world is stepped bare (Box2D's own sensor contacts for the triggers, none of our code in
// its steps), both through the same 50 steps (the drop) before 450 timed ones (the pile-up and some
// rest). Triggers never push anything, so the two piles move alike, body for body.
// Repetitions (`--reps N`, default 5) alternate the two worlds and the sizes; per size it prints the
// median time per step of each and their ratio, then, last, "ratio: ours / bare" for the worst size.
//
//   bench_physics [--bodies N] [--reps N]
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game.h"
#include "engine/physics/physics.h"

namespace
{

constexpr int kWarmSteps = 50; // the drop, untimed
constexpr int kSteps = 450;    // timed: the pile-up and some rest
constexpr int kBlock = 300;    // bodies per block: 260 falling (half boxes, half circles), 40 triggers
constexpr int kDynamic = 260;
constexpr float kSweep = 10;    // triggers turn round at |x - block centre| = kSweep
constexpr float kBlockGap = 40; // from one block's centre to the next

struct Spawn
{
    bool box;
    b2Vec2 position;
    b2Vec2 velocity;
    bool trigger;
    float centre; ///< x of the block's centre
};

int Blocks(int bodies)
{
    return (bodies + kBlock - 1) / kBlock;
}

/// The terrain of block `b`: a valley with a bumpy floor.
std::vector<b2Vec2> TerrainPoints(int b)
{
    const float c = kBlockGap * float(b);
    std::vector<b2Vec2> pts{{c - 16, 14}, {c - 13, 0}};
    for (int i = 1; i < 48; ++i) pts.push_back({c - 13 + 26.0f * i / 48, 0.3f * float((i * 7) % 5) / 4});
    pts.push_back({c + 13, 0});
    pts.push_back({c + 16, 14});
    return pts;
}

/// `bodies` spawns, block by block: each block's falling bodies in rows, then its triggers.
std::vector<Spawn> Spawns(int bodies)
{
    std::vector<Spawn> out;
    for (int i = 0; i < bodies; ++i)
    {
        const int k = i % kBlock;
        const float c = kBlockGap * float(i / kBlock);
        if (k < kDynamic)
            out.push_back(
                {k % 2 == 0, {c - 10 + 0.8f * float(k % 26), 2 + 0.8f * float(k / 26)}, {0, 0}, false, c});
        else
        {
            const int t = k - kDynamic;
            out.push_back({t % 2 == 1,
                           {c - 9 + 0.45f * float(t), 0.6f + 0.15f * float(t)},
                           {t % 2 ? 3.0f : -3.0f, 0},
                           true,
                           c});
        }
    }
    return out;
}

// Triggers bounce between the walls of their sweep.
b2Vec2 Turn(b2Vec2 p, b2Vec2 v, float centre)
{
    if ((p.x - centre > kSweep && v.x > 0) || (p.x - centre < -kSweep && v.x < 0)) v.x = -v.x;
    return v;
}

// [SECTION] Our world

struct OurScene
{
    std::unique_ptr<ke::Game> game = std::make_unique<ke::Game>();
    ke::GameScope scope{*game};
    ke::PhysicsWorld& world = game->Service<ke::PhysicsWorld>();
    std::vector<std::pair<ke::Rigidbody2D*, float>> triggers;

    explicit OurScene(int bodies)
    {
        for (int blk = 0; blk < Blocks(bodies); ++blk)
        {
            ke::GameObject* ground = game->scene.CreateObject("Ground" + std::to_string(blk));
            std::vector<ke::Vec2> pts;
            for (b2Vec2 p : TerrainPoints(blk)) pts.push_back({p.x, p.y});
            ground->AddComponent<ke::Terrain>()->SetPoints(pts);
        }
        int n = 0;
        for (const Spawn& s : Spawns(bodies))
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
            if (s.trigger) triggers.push_back({rb, s.centre});
        }
    }

    void Step()
    {
        for (auto& [t, centre] : triggers)
        {
            b2Vec2 v = Turn({t->position().x, t->position().y}, {t->velocity().x, t->velocity().y}, centre);
            t->SetVelocity({v.x, v.y});
        }
        world.Step();
    }
};

// [SECTION] Bare Box2D

/// The Box2D world of an OurScene stepped bare: Box2D's default filter and listener, so its sensors make
/// sensor contacts as in any Box2D world, and the triggers steered on their bodies directly.
struct BareScene
{
    OurScene twin;
    b2World& world;
    b2ContactFilter filter;
    b2ContactListener listener;
    std::vector<std::pair<b2Body*, float>> triggers;

    explicit BareScene(int bodies) : twin(bodies), world(twin.world.box2d())
    {
        twin.world.SyncTransforms(); // the colliders join their bodies
        world.SetContactFilter(&filter);
        world.SetContactListener(&listener);
        for (b2Body* b = world.GetBodyList(); b; b = b->GetNext())
            if (b->GetType() == b2_kinematicBody)
                triggers.push_back({b, kBlockGap * std::round(b->GetPosition().x / kBlockGap)});
    }
    ~BareScene()
    {
        world.SetContactFilter(nullptr);
        world.SetContactListener(nullptr);
    }

    void Step()
    {
        for (auto& [t, centre] : triggers)
            t->SetLinearVelocity(Turn(t->GetPosition(), t->GetLinearVelocity(), centre));
        world.Step(ke::PhysicsWorld::kFixedStep, ke::PhysicsWorld::kVelocityIterations,
                   ke::PhysicsWorld::kPositionIterations);
    }
};

using Clock = std::chrono::steady_clock;

/// Microseconds per timed step of a fresh scene of `bodies` bodies, after its warm-up steps.
template <class Scene>
double RunScene(int bodies)
{
    auto scene = std::make_unique<Scene>(bodies);
    for (int i = 0; i < kWarmSteps; ++i) scene->Step();
    const Clock::time_point t0 = Clock::now();
    for (int i = 0; i < kSteps; ++i) scene->Step();
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / kSteps;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : 0.5 * (v[m - 1] + v[m]);
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<int> sizes = {100, 200, 400, 800, 1600};
    int reps = 5;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (v && arg == "--bodies")
            sizes = {std::max(1, std::atoi(v))};
        else if (v && arg == "--reps")
            reps = std::max(1, std::atoi(v));
        else
            return std::fprintf(stderr, "usage: bench_physics [--bodies N] [--reps N]\n"), 2;
        ++i;
    }
    std::map<int, std::vector<double>> bare, ours, ratio;
    for (int rep = 0; rep < reps; ++rep)
        for (int n : sizes)
        {
            // Alternate which world goes first, so neither always follows the other's build.
            double b = 0, o = 0;
            if (rep % 2 == 0)
            {
                b = RunScene<BareScene>(n);
                o = RunScene<OurScene>(n);
            }
            else
            {
                o = RunScene<OurScene>(n);
                b = RunScene<BareScene>(n);
            }
            std::printf("run %d, %d bodies: bare %.1f us, ours %.1f us, ratio %.3f\n", rep + 1, n, b, o,
                        o / b);
            bare[n].push_back(b);
            ours[n].push_back(o);
            ratio[n].push_back(o / b);
        }
    std::printf("\nmedians of %d runs, per step\n%8s %10s %10s %8s\n", reps, "bodies", "bare us", "ours us",
                "ratio");
    double worst = 0;
    for (int n : sizes)
    {
        std::printf("%8d %10.1f %10.1f %8.3f\n", n, Median(bare[n]), Median(ours[n]), Median(ratio[n]));
        worst = std::max(worst, Median(ratio[n]));
    }
    std::printf("ratio: %.3f\n", worst);
    return 0;
}
