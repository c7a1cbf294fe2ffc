// Particles, trails and the sprite exploder.
#include "render_fixture.h"

#include "engine/assets/template.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/geometry2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/terrain.h"
#include "engine/render/particle_system.h"
#include "engine/render/sdl_offscreen.h"
#include "engine/render/sprite_exploder.h"
#include "engine/render/terrain_renderer.h"
#include "engine/render/trail_renderer.h"

using namespace kt;

namespace
{

ke::ParticleSystem* MakeBurst(ke::Scene& scene, const std::string& name, int count,
                              ke::Transform* parent = nullptr)
{
    ke::GameObject* go = scene.CreateObject(name, parent);
    auto* p = go->AddComponent<ke::ParticleSystem>();
    p->bursts = {{0, count}};
    p->lifetime = {1};
    p->speed = {2};
    p->angle = 360;
    return p;
}

// Measures in world space, whichever space the system simulates in. With no live particles it
// returns 0, so tests that use it as an upper bound also need to know that particles exist.
float MaxDistance(const ke::ParticleSystem& p, ke::Vec2 from)
{
    float d = 0;
    for (int i = 0; i < p.particleCount(); ++i)
        d = std::max(d, ke::Distance(p.ParticleWorldPosition(i), from));
    return d;
}

} // namespace

TEST_F(RenderTest, ParticlesBurstFlyAndDieOnTime)
{
    ke::ParticleSystem* p = MakeBurst(scene(), "Blood", 12);
    // Shorter than the one-second emission cycle, so the particles are gone while the system still
    // counts as alive; the checks after frames 31 and 61 fall on either side of that gap.
    p->lifetime = {0.5f};
    p->gravity = 1;
    p->angle = 0; // straight down
    p->direction = -90;
    p->Play();
    EXPECT_EQ(p->particleCount(), 12); // a burst at 0 shows at once
    EXPECT_TRUE(p->isPlaying());
    h.RunFrames(15); // 0.25 s
    EXPECT_EQ(p->particleCount(), 12);
    // Distance under constant acceleration, v*t + g*t²/2 with t = 0.25: 0.5 + 0.307 = 0.807 units.
    // It holds because the launch is straight down, in line with gravity; the 0.03 leaves room for
    // stepping frame by frame.
    EXPECT_NEAR(MaxDistance(*p, {}), 2 * 0.25f + 0.5f * 9.81f * 0.0625f, 0.03f);
    float lowest = 0;
    for (int i = 0; i < p->particleCount(); ++i) lowest = std::min(lowest, p->ParticleWorldPosition(i).y);
    EXPECT_LT(lowest, -0.5f); // gravity pulls down
    // 31 frames have now run, about 0.517 s, just past the 0.5 s lifetime.
    h.RunFrames(16);
    EXPECT_EQ(p->particleCount(), 0);
    EXPECT_TRUE(p->isAlive()); // its one-second cycle is still running
    // 61 frames in total, one past the end of the one-second cycle.
    h.RunFrames(30);
    EXPECT_FALSE(p->isAlive());

    // A steady rate for a looping system: 30 a second.
    p->bursts.clear();
    p->rate = 30;
    p->loop = true;
    // Long enough that no particle dies during the 1.5 s that follow, so the counts reflect
    // emission alone.
    p->lifetime = {10};
    p->Play();
    h.RunFrames(60);
    EXPECT_NEAR(p->particleCount(), 30, 1);
    p->Stop();
    h.RunFrames(30);
    EXPECT_NEAR(p->particleCount(), 30, 1); // stopped emitting; the live ones stay
    p->Clear();
    EXPECT_EQ(p->particleCount(), 0);
    // maxParticles caps
    p->maxParticles = 5;
    // Asks for ten times the cap; the surplus is dropped rather than replacing live particles or
    // growing the buffer.
    p->Emit(50);
    EXPECT_EQ(p->particleCount(), 5);
}

TEST_F(RenderTest, ParticlesFollowOrLeaveTheirObjectAndHonourHierarchyScale)
{
    ke::GameObject* parent = scene().CreateObject("Enemy");
    ke::ParticleSystem* world = MakeBurst(scene(), "World", 20, parent->transform());
    ke::ParticleSystem* local = MakeBurst(scene(), "Local", 20, parent->transform());
    local->space = ke::SimulationSpace::Local;
    world->Play(false);
    local->Play(false);
    h.RunFrames(15);
    // The jump of 5 units is far larger than the spread of the burst (16 frames at speed 2 is
    // about 0.53 units), so a limit of 0.6 tells clearly which origin the particles belong to.
    parent->transform()->SetPosition({5, 0, 0});
    h.RunFrames(1);
    // Local particles moved with the object, world ones stayed where they were emitted.
    EXPECT_LT(MaxDistance(*world, {0, 0}), 0.6f);
    EXPECT_LT(MaxDistance(*local, {5, 0}), 0.6f);

    // A parent scaled by 2.2 (an elite) spreads the burst 2.2 times as far.
    ke::GameObject* elite = scene().CreateObject("Elite");
    elite->transform()->SetLocalScale({2.2f, 2.2f, 1});
    ke::ParticleSystem* big = MakeBurst(scene(), "Big", 20, elite->transform());
    ke::ParticleSystem* small = MakeBurst(scene(), "Small", 20);
    big->speed = small->speed = {2};
    big->Play();
    small->Play();
    h.RunFrames(15);
    // Expected reach after 0.25 s: 0.5 units for the unscaled burst and 1.1 for the scaled one.
    // The system itself has no scale of its own; the factor comes from its parent.
    EXPECT_NEAR(MaxDistance(*big, {}), 2.2f * MaxDistance(*small, {}), 0.05f);
    MakeCamera();
    // Recording has to be on before the frame is built, or Record has nothing to look up by object
    // path.
    rs().SetRecording(true);
    rs().BuildFrame();
    // Bounds are in logical pixels, 108 to a unit, and their width depends on which way the
    // particles of each burst happen to fly. Hence a much looser tolerance than for the distances
    // above.
    EXPECT_NEAR(Record("Elite/Big")->bounds.w, 2.2f * Record("Small")->bounds.w, 15.0f);

    // Play with children starts the systems below too.
    ke::ParticleSystem* child = MakeBurst(scene(), "Spark", 4, big->transform());
    // Stopped first, so that the count below speaks for the parent's Play reaching the child and
    // not for anything the child had started itself.
    child->Stop(false, true);
    big->Play();
    EXPECT_EQ(child->particleCount(), 4);
}

TEST_F(RenderTest, ParticlesRepeatWithTheSeedAndDifferWithout)
{
    // Runs the same effect in a harness of its own for each call, so two runs share nothing but
    // the seed. The positions are copied out as plain floats because the scene goes away when the
    // lambda returns.
    auto trace = [](uint64_t seed)
    {
        kt::Harness other({seed});
        ke::GameObject* go = other.scene().CreateObject("Fire");
        auto* p = go->AddComponent<ke::ParticleSystem>();
        p->bursts = {{0, 10}};
        // A range instead of a fixed speed, so that the random stream decides how far each
        // particle gets.
        p->speed = {1, 3};
        p->Play();
        other.RunFrames(10);
        std::vector<float> out;
        for (int i = 0; i < p->particleCount(); ++i) out.push_back(p->ParticleWorldPosition(i).x);
        return out;
    };
    // Compares floats exactly: the same seed has to repeat the simulation bit for bit, not just
    // closely.
    EXPECT_EQ(trace(3), trace(3));
    EXPECT_NE(trace(3), trace(4));
}

TEST_F(RenderTest, TrailsKeepTheirTimeAndStopOrClearOnRequest)
{
    ke::GameObject* go = scene().CreateObject("Blade");
    auto* t = go->AddComponent<ke::TrailRenderer>();
    t->time = 0.25f;
    // Well below the 0.1 units moved per frame, so each frame of the loop leaves a sample.
    t->minVertexDistance = 0.01f;
    for (int i = 0; i < 30; ++i)
    {
        go->transform()->SetPosition({float(i) * 0.1f, 0, 0});
        h.RunFrames(1);
    }
    // 0.25 s of samples at 60 a second.
    EXPECT_NEAR(t->positionCount(), 15, 1);
    // Index 0 is the oldest sample. Of the positions 0 to 2.9 the last 15 survive, starting at i =
    // 15, which is x = 1.5; the tolerance allows one step of 0.1 either way.
    EXPECT_NEAR(t->GetPosition(0).x, 1.5f, 0.11f);
    // Switching emission off adds no samples but lets the existing ones go on ageing: five frames
    // later about five of the 15 have expired, and 20 more frames outlast the rest.
    t->emitting = false;
    h.RunFrames(5);
    EXPECT_NEAR(t->positionCount(), 10, 1);
    h.RunFrames(20);
    EXPECT_EQ(t->positionCount(), 0);
    t->emitting = true;
    h.RunFrames(3);
    EXPECT_EQ(t->positionCount(), 1); // standing still adds nothing new
    // The object was resting at x = 2.9, so this move is far above minVertexDistance and adds
    // exactly one sample.
    go->transform()->SetPosition({9, 0, 0});
    h.RunFrames(1);
    EXPECT_EQ(t->positionCount(), 2);
    t->Clear();
    EXPECT_EQ(t->positionCount(), 0);
    // A deactivated trail object stops sampling.
    go->SetActive(false);
    // Another move well above minVertexDistance: a trail that still sampled would have points to
    // show after the next frames.
    go->transform()->SetPosition({0, 0, 0});
    h.RunFrames(2);
    EXPECT_EQ(t->positionCount(), 0);
}

TEST_F(RenderTest, TrailsDrawAWideningRibbonWithTheirGradient)
{
    MakeCamera();
    ke::GameObject* go = scene().CreateObject("Trail");
    auto* t = go->AddComponent<ke::TrailRenderer>();
    // The 31 frames below take about 0.52 s, so no sample expires and the tail is still the first
    // position, x = -3.
    t->time = 1;
    t->startWidth = 1;
    t->endWidth = 0;
    t->colorGradient = ke::Gradient(ke::Color::Hex(0xFF0000), ke::Color::Hex(0x0000FF));
    for (int i = 0; i <= 30; ++i)
    {
        go->transform()->SetPosition({-3 + float(i) * 0.1f, 0, 0});
        h.RunFrames(1);
    }
    const ke::DrawList& l = Build();
    const ke::DrawRecord* r = Record("Trail");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->kind, "trail");
    EXPECT_NEAR(r->bounds.h, 108, 3); // one unit at the head
    // Head red and wide, tail towards blue and thin.
    ke::Rgba8 head{}, tail{};
    float headX = -1e9f, tailX = 1e9f;
    // Those first four vertices span the screen and would otherwise win both the leftmost and the
    // rightmost search. Since the object moves right, the largest x is the head and the smallest
    // the tail.
    for (size_t i = 4; i < l.vertices().size(); ++i) // after the camera's clear
    {
        const ke::DrawVertex& v = l.vertices()[i];
        if (v.pos.x > headX) headX = v.pos.x, head = v.color;
        if (v.pos.x < tailX) tailX = v.pos.x, tail = v.color;
    }
    EXPECT_GT(head.r, 240);
    // Deliberately short of full blue: the oldest sample has lived only about half of the trail's
    // time, so the tail need not have reached the end of the gradient.
    EXPECT_GT(tail.b, 100);
    EXPECT_GT(tail.b, head.b);
}

TEST_F(RenderTest, ExploderShattersSpritesIntoFallingFragmentsFromAPool)
{
    MakeCamera();
    ke::GameObject* fx = scene().CreateObject("SpriteExploder");
    auto* ex = fx->AddComponent<ke::SpriteExploder>();
    ex->fragmentsPerSprite = 6;
    ex->poolSize = 10;
    auto* corpse = AddSprite("Enemy/corpse", {1, 2, 0},
                             Disc(ke::Color::Hex(0xE63946), 0.5f, 6, ke::Color::Hex(0x1E1B2E)));
    corpse->gameObject()->AddComponent<ke::Explodable>();
    auto* hero = AddSprite("Hero", {1.5f, 2, 0}, Square(ke::Color::White())); // near, not explodable
    auto* far = AddSprite("Far", {6, 2, 0}, Square(ke::Color::White()));
    far->gameObject()->AddComponent<ke::Explodable>();

    fx->transform()->SetPosition({1, 2, 0});
    ex->radius = 1;
    // The return value counts sprites shattered, not pieces. Only the corpse qualifies: the hero
    // is 0.5 units away but has no Explodable, and Far has one but lies 5 units away, outside the
    // radius of 1.
    EXPECT_EQ(ex->Explode(), 1);
    EXPECT_FALSE(corpse->enabled());
    EXPECT_TRUE(hero->enabled());
    EXPECT_TRUE(far->enabled());
    // A disc is cut into at most fragmentsPerSprite pieces but may give fewer, so later checks use
    // this count instead of assuming six.
    int made = ex->activeFragments();
    EXPECT_GE(made, 4);
    EXPECT_LE(made, 6);

    // The fragments hold the sprite's triangles: together they cover its area.
    Build();
    float area = 0;
    int frags = 0;
    for (auto& r : rs().frame().records())
        if (r.path == "Fragment") ++frags, area += r.bounds.w * r.bounds.h;
    EXPECT_EQ(frags, made);
    // Sums bounding boxes, which can only be larger than the triangles inside them, so this is a
    // lower limit on a generous estimate: 0.6 of a square unit at 108 pixels to the unit.
    EXPECT_GT(area, 108 * 108 * 0.6f);

    // They fly out and fall.
    std::vector<std::pair<ke::GameObject*, float>> pieces;
    for (ke::Transform* root : scene().roots())
        if (root->gameObject()->name() == "Fragment" && root->gameObject()->activeSelf())
            pieces.emplace_back(root->gameObject(), root->position().y);
    ASSERT_EQ(int(pieces.size()), made);
    h.RunFrames(120);
    for (auto& [p, y] : pieces) EXPECT_LT(p->transform()->position().y, y - 2);

    // Shatter works on any renderer; the pool reuses the oldest pieces once full.
    ex->poolSize = made + 3;
    EXPECT_TRUE(ex->Shatter(far)); // two triangles: up to two pieces each
    EXPECT_TRUE(ex->Shatter(hero));
    // The first `made` pieces are still active, which leaves room for three more. The two squares
    // bring more than that, so the count stops at the cap: with made = 6 it is 9.
    EXPECT_EQ(ex->activeFragments(), made + 3);
    EXPECT_FALSE(ex->Shatter(nullptr));
    ex->DeactivateAll();
    EXPECT_EQ(ex->activeFragments(), 0);
    scene().Destroy(fx);
    h.RunFrames(1);
    // Pieces are roots of the scene, not children of the exploder, so destroying its object does
    // not remove them through the hierarchy; the exploder has to take its pool with it.
    EXPECT_EQ(scene().Find("Fragment", true), nullptr);
}

TEST_F(RenderTest, ExploderPieceCollidersAreTheWeldedHullsOfTheirTriangles)
{
    // An outlined disc, a square and a fan whose triangles each carry their own slightly moved copy of
    // the rim's corners (some within the 0.01 weld of another copy, some just beyond it): every piece's
    // collider is the hull the physics geometry makes of the piece's corners, welded at 0.01.
    ke::SpriteMesh fan;
    ke::Random jitter(7);
    // Even, so that the parity used below also agrees where the rim closes: corner 96 and corner 0
    // are the same point and both count as even.
    const int rim = 96;
    for (int i = 0; i < rim; ++i)
        for (int end = 0; end < 2; ++end)
        {
            // The two triangles at a rim corner hold it this far apart, in a random direction.
            const float a = float(i + end) * 2 * ke::kPi / rim, turn = jitter.Range(0.0f, 2 * ke::kPi);
            // A rim corner is shared by triangle i at end 1 and triangle i + 1 at end 0, which
            // have the same i + end and so the same parity. Each copy is moved by half of its own
            // `apart` along its own random direction. Copies of an odd corner thus stay within
            // 0.0099 of each other, inside the weld, while those of an even corner can be up to
            // 0.014 apart and fall on either side of it.
            const float apart = (i + end) % 2 ? jitter.Range(0.006f, 0.0099f) : jitter.Range(0.0101f, 0.014f);
            const float side = end ? 0.5f : -0.5f;
            if (end == 0) fan.vertices.push_back({{0, 0}, {}, {200, 80, 60, 255}});
            fan.vertices.push_back({{0.6f * std::cos(a) + side * apart * std::cos(turn),
                                     0.6f * std::sin(a) + side * apart * std::sin(turn)},
                                    {},
                                    {200, 80, 60, 255}});
        }
    // No vertex is shared: 96 triangles with three vertices each give 288, indexed in plain order.
    for (uint32_t i = 0; i < uint32_t(fan.vertices.size()); ++i) fan.indices.push_back(i);
    fan.parts.push_back({0, uint32_t(fan.indices.size()), uint32_t(fan.indices.size())});
    fan.solidVertexCount = uint32_t(fan.vertices.size());
    // The mesh is moved away here, so its sizes had to be read before this line and `fan` must not
    // be used after it.
    ke::SpriteHandle jittered = ke::MakeSpriteHandle(ke::Sprite::FromMesh("fan", std::move(fan), 100), "fan");

    ke::GameObject* fx = scene().CreateObject("SpriteExploder");
    auto* ex = fx->AddComponent<ke::SpriteExploder>();
    ex->fragmentsPerSprite = 8;
    // Room for the pieces of the three sprites at 8 each, 24 at most, so none is recycled before
    // it is checked.
    ex->poolSize = 64;
    ASSERT_TRUE(ex->Shatter(
        AddSprite("Disc", {0, 0, 0}, Disc(ke::Color::Hex(0xE63946), 0.5f, 6, ke::Color::Hex(0x1E1B2E)))));
    ASSERT_TRUE(ex->Shatter(AddSprite("Square", {2, 0, 0}, Square(ke::Color::White()))));
    ASSERT_TRUE(ex->Shatter(AddSprite("Fan", {-2, 0, 0}, jittered)));
    int checked = 0, welded = 0;
    for (ke::Transform* root : scene().roots())
    {
        ke::GameObject* g = root->gameObject();
        if (g->name() != "Fragment" || !g->activeSelf()) continue;
        std::vector<ke::Vec2> corners;
        for (const ke::SpriteVertex& v : g->GetComponent<ke::SpriteRenderer>()->sprite->mesh().vertices)
            corners.push_back(v.pos);
        std::vector<ke::Vec2> hull = ke::ConvexHull(corners, 0.01f);
        // Welding can leave a sliver with fewer than three corners, which is no polygon; such a
        // piece is expected to get this tiny fixed triangle instead.
        if (hull.size() < 3) hull = {{-0.02f, -0.02f}, {0.02f, -0.02f}, {0, 0.02f}};
        // An exact comparison, order of points included, so the collider has to come from the same
        // hull computation on the same corners.
        EXPECT_EQ(g->GetComponent<ke::PolygonCollider2D>()->points(), hull) << "piece " << checked;
        for (size_t i = 0; i < corners.size(); ++i)
            for (size_t j = 0; j < i; ++j)
                welded += !(corners[i] == corners[j]) && (corners[i] - corners[j]).SqrLength() <= 1e-4f;
        ++checked;
    }
    // Guards against the loop passing because its filters skipped everything; the check after it
    // makes sure the weld had distinct corners within 0.01 (squared, 1e-4) to join.
    EXPECT_GE(checked, 12);
    EXPECT_GT(welded, 0) << "no piece had corners for the weld to join";
}

TEST_F(RenderTest, ExploderPiecesLandOnTheLevelOrFlyThroughWithoutPhysics)
{
    ke::GameObject* ground = scene().CreateObject("Ground");
    ground->transform()->SetPosition({0, -1.5f, 0});
    ground->AddComponent<ke::BoxCollider2D>()->SetSize({40, 1}); // top at y = -1
    ke::GameObject* fx = scene().CreateObject("SpriteExploder");
    auto* ex = fx->AddComponent<ke::SpriteExploder>();
    auto* corpse =
        AddSprite("Corpse", {0, 0, 0}, Disc(ke::Color::Hex(0xE63946), 0.5f, 6, ke::Color::Hex(0x1E1B2E)));
    ASSERT_TRUE(ex->Shatter(corpse));
    std::vector<ke::GameObject*> pieces;
    for (ke::Transform* root : scene().roots())
        if (root->gameObject()->name() == "Fragment" && root->gameObject()->activeSelf())
            pieces.push_back(root->gameObject());
    ASSERT_FALSE(pieces.empty());
    for (auto* p : pieces) EXPECT_TRUE(p->GetComponent<ke::Rigidbody2D>());
    h.RunSeconds(4);
    for (auto* p : pieces)
    {
        ke::Vec3 at = p->transform()->position();
        // The ground is 40 wide and centred on x = 0, so it ends at 20; the last unit is left out
        // because a piece there may be tipping over the edge.
        if (std::fabs(at.x) > 19) continue; // thrown off the end of the ground
        // The top is at -1, and the extra 0.05 allows for slight sinking at rest.
        EXPECT_GT(at.y, -1.05f) << "a piece fell through the ground";
        EXPECT_LT(at.y, 0.6f) << "a piece did not come down";
        EXPECT_LT(p->GetComponent<ke::Rigidbody2D>()->velocity().Length(), 0.5f);
    }

    // Without physics the pieces fall through everything.
    ke::GameObject* fx2 = scene().CreateObject("Ballistic");
    auto* ballistic = fx2->AddComponent<ke::SpriteExploder>();
    // Set before Shatter, since it decides whether the pieces get a Rigidbody2D at all.
    ballistic->usePhysics = false;
    auto* other = AddSprite("Other", {5, 0, 0}, Disc(ke::Color::White()));
    ASSERT_TRUE(ballistic->Shatter(other));
    h.RunSeconds(2);
    int below = 0;
    for (ke::Transform* root : scene().roots())
    {
        ke::GameObject* g = root->gameObject();
        // Pieces of the first exploder are still in the scene under the same name; the missing
        // Rigidbody2D is what tells the ballistic ones apart. The ground reaches only from -2 to
        // -1, so y < -5 means a piece has passed it.
        if (g->name() == "Fragment" && g->activeSelf() && !g->GetComponent<ke::Rigidbody2D>())
            below += g->transform()->position().y < -5;
    }
    EXPECT_GT(below, 0);
}

TEST_F(RenderTest, EffectTemplatesReadTheirFields)
{
    Write("Fx.prefab", R"({"name": "Effect_Enemy_fire", "components": [
        {"type": "ParticleSystem", "bursts": [{"time": 0, "count": 7}], "lifetime": [0.5, 1], "speed": 3,
         "startColor": "#FF9F1C", "colorOverLifetime": ["#FFFFFF", "#FFFFFF00"], "sizeOverLifetime": [1, 0],
         "space": "local", "shape": "circle", "radius": 0.2, "gravity": -0.3, "sortingOrder": 5},
        {"type": "TrailRenderer", "time": 0.2, "startWidth": 0.3, "colorGradient": [{"t": 0, "color": "#FFD166"}, {"t": 1, "color": "#FFD16600"}]}]})");
    ke::GameObject* go = ke::InstantiatePath("Fx.prefab");
    ASSERT_TRUE(go);
    auto* p = go->GetComponent<ke::ParticleSystem>();
    // No Play and no frame came before this, so the burst can only have been emitted during
    // instantiation.
    EXPECT_EQ(p->particleCount(), 7); // played on awake with its fields in place
    EXPECT_EQ(p->space, ke::SimulationSpace::Local);
    EXPECT_EQ(p->shape, ke::EmitShape::Circle);
    EXPECT_FLOAT_EQ(p->lifetime.max, 1);
    EXPECT_EQ(p->sortingOrder, 5);
    auto* t = go->GetComponent<ke::TrailRenderer>();
    EXPECT_FLOAT_EQ(t->time, 0.2f);
    // The last two hex digits of a colour are its alpha, 00 at the end of this gradient.
    EXPECT_EQ(ke::ToRgba8(t->colorGradient.Evaluate(1)).a, 0);

    Write("Bad.prefab", R"({"name": "Bad", "components": [{"type": "ParticleSystem", "space": "galaxy"}]})");
    std::string err;
    // An unknown enum value fails the load and is reported through `err`, which has to name both
    // the file and the field so that the author of a template can find it.
    EXPECT_FALSE(loader().TryLoad<ke::Template>("Bad.prefab", err));
    EXPECT_NE(err.find("Bad.prefab"), std::string::npos) << err;
    EXPECT_NE(err.find("space"), std::string::npos) << err;
}

TEST_F(RenderTest, TerrainDrawsItsFillAndOutlineAndFollowsRebakes)
{
    MakeCamera()->backgroundColor = ke::Color::Black();
    ke::GameObject* go = scene().CreateObject("Ground");
    go->transform()->SetPosition({0, -4, 0});
    auto* terrain = go->AddComponent<ke::Terrain>();
    terrain->SetPoints({{-6, 0}, {-1, 0.5f}, {1, 0.5f}, {6, -1}});
    terrain->SetFillDepth(3);
    terrain->outlineWidth = 0.2f;
    auto* r = go->AddComponent<ke::TerrainRenderer>();
    const ke::Sprite* first = r->sprite();
    ASSERT_TRUE(first);
    // Compares pointers: the same sprite object is returned, not an equal one built again.
    EXPECT_EQ(r->sprite(), first); // cached while nothing changes

    const ke::DrawList& l = Build();
    const ke::DrawRecord* rec = Record("Ground");
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->kind, "terrain");
    // The highest points lie at -4 + 0.5, and the outline is centred on the line, so half its
    // width of 0.2 sticks out above: -3.4.
    EXPECT_NEAR(rec->bounds.yMax(), DefaultScreen({0, -4 + 0.5f + 0.1f}).y, 2.0f); // top of the outline
    ke::SdlOffscreenTarget target(540, 960);
    target.Draw(l, game().Service<ke::TextService>());
    // Compares red, green and blue with a tolerance of under 8 and ignores alpha. The probes below
    // sit at x = 0, in the middle of the flat stretch between x = -1 and 1, away from slopes and
    // corners.
    auto is = [&](ke::Vec2 world, ke::Color c)
    {
        ke::Rgba8 p = target.PixelAtLogical(DefaultScreen(world)), w = ke::ToRgba8(c);
        return std::abs(p.r - w.r) < 8 && std::abs(p.g - w.g) < 8 && std::abs(p.b - w.b) < 8;
    };
    EXPECT_TRUE(is({0, -4.5f}, terrain->fillColor));    // below the line: fill
    EXPECT_TRUE(is({0, -3.5f}, terrain->outlineColor)); // on the line
    EXPECT_TRUE(is({0, -3.2f}, ke::Color::Black()));    // above it: sky

    terrain->SetPoints({{-6, 1}, {6, 1}});
    Build();
    // The renderer picked up the new points without being told: the top is now -4 + 1 + 0.1 =
    // -2.9.
    EXPECT_NEAR(Record("Ground")->bounds.yMax(), DefaultScreen({0, -4 + 1 + 0.1f}).y, 2.0f);
    // A plain field with no setter to announce the change, so the renderer has to notice it when
    // the next frame is built.
    terrain->fillColor = ke::Color::Hex(0xB5651D);
    Build();
    EXPECT_EQ(ke::ToRgba8(Record("Ground")->color), ke::ToRgba8(ke::Color::Hex(0xB5651D)));
}
