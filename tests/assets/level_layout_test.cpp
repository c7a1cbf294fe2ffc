// The main-mode levels as the game lays them out when they start, each started through the real game
// the way the level list starts it: a patrol starts facing the end of its walk, a jump entry starts off
// screen behind her and arcs in clear of terrain and enemies, and no actor's sprites come within 60
// canvas pixels of the view's edge. The fixture levels beside this test show every fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "enemies/kest_enemy.h"
#include "engine/assets/template.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/terrain.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "hero/kest_player.h"
#include "level_fixture.h"
#include "tasks/kest_task_mgr.h"

namespace
{

/// The band drawn along a wall that gives her back.
constexpr std::string_view kSpringSprite = "Assets/KestGame/Resources/Game/Sprite/Terrain/BankSpring.sprite";
/// Bounciness from which a wall gives her back (her own material's is 0.3, the bank walls' 0.85).
constexpr float kBankBounciness = 0.5f;
/// Canvas pixels (of the 1080 x 1920 canvas) an actor's sprites keep from the view's edge.
constexpr float kEdgeMargin = 60;
/// Her body for the entry's path, a little inside her capsule (0.59 x 1.4), so that standing on the
/// ground at the end is no crossing.
constexpr ke::Vec2 kEntryBody{0.5f, 1.2f};

struct Actor
{
    std::string name;
    ke::Rect canvas; ///< its sprites' bounds in canvas pixels
};

struct Patrol
{
    std::string name;
    float x = 0, posBx = 0;
    bool facesLeft = false;
};

/// A terrain and how much it gives her back.
struct Wall
{
    std::string name;
    ke::Rect bounds; ///< world
    float bounciness = 0;
};

/// A spring band drawn in the level.
struct Band
{
    std::string name;
    ke::Rect bounds; ///< world
};

struct Entry
{
    bool jump = false;
    ke::Vec2 start{}, stand{};
    bool facesLeft = false;
    std::vector<std::string> crossed; ///< terrain and enemies her body met on the way in
};

/// What the checks read of a level at its start.
struct Layout
{
    std::string file; ///< the template's file name
    ke::Rect view;    ///< world rectangle of the main camera
    ke::Rect canvas;  ///< the canvas in pixels
    std::vector<Actor> actors;
    std::vector<Patrol> patrols;
    std::vector<Wall> walls;
    std::vector<Band> springs;
    Entry entry;
    bool measured = false; ///< the level was played up to the aim
};

std::string FileName(const std::string& path)
{
    return path.substr(path.find_last_of('/') + 1);
}

std::string Num(float v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", std::round(v * 100) / 100);
    return buf;
}

bool Inside(const ke::Rect& r, ke::Vec2 p)
{
    return p.x > r.x && p.x < r.x + r.w && p.y > r.y && p.y < r.y + r.h;
}

bool InsidePolygon(const std::vector<ke::Vec2>& poly, ke::Vec2 p)
{
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
            p.x < poly[j].x + (p.y - poly[j].y) * (poly[i].x - poly[j].x) / (poly[i].y - poly[j].y))
            in = !in;
    return in;
}

/// The bounds, in canvas pixels, of every renderer drawing under `root`.
ke::Rect CanvasBounds(ke::GameObject& root, const ke::Camera& cam)
{
    ke::BoundsBuilder bb;
    for (ke::Renderer* r : root.GetComponentsInChildren<ke::Renderer>(false))
    {
        ke::Rect w;
        if (!r->enabled() || !r->WorldBounds(w)) continue;
        for (ke::Vec2 c : {ke::Vec2{w.x, w.y}, ke::Vec2{w.x + w.w, w.y + w.h}})
        {
            ke::Vec3 s = cam.WorldToScreenPoint({c.x, c.y, 0});
            bb.Add({s.x, s.y});
        }
    }
    return bb.rect();
}

/// The name a level template gives the enemy standing at `at` (the game replaces ordinary enemies by
/// fresh copies in the same place).
std::string PlacedName(const ke::Template& level, ke::Vec3 at, const std::string& fallback)
{
    for (const ke::TemplateNode& n : level.nodes())
        if (n.parent == 0 && ke::Distance(n.position, at) < 1e-3f) return n.name;
    return fallback;
}

/// What her body meets at `at` during the entry: terrain (its edges, or her centre inside it) and
/// enemy bodies.
void Crossings(ke::Scene& scene, const ke::Template& level, ke::Vec2 at, std::vector<std::string>& out)
{
    auto add = [&](const std::string& what)
    {
        if (std::find(out.begin(), out.end(), what) == out.end()) out.push_back(what);
    };
    const unsigned mask = scene.layers().GetMask("Grid", "Enemy");
    for (ke::Collider2D* c : ke::Physics2D()->OverlapBoxAll(at, kEntryBody, 0, mask))
    {
        ke::GameObject* o = c->gameObject();
        if (auto* e = o->GetComponentInParent<kest::KestEnemy>())
            add(PlacedName(level, e->transform()->position(), e->gameObject()->name()));
        else
            add((o->transform()->parent() ? o->transform()->parent()->gameObject()->name() + "/" : "") +
                o->name());
    }
    for (ke::Terrain* t : scene.FindObjectsOfType<ke::Terrain>())
    {
        std::vector<ke::Vec2> poly;
        const ke::Mat4 m = t->transform()->localToWorld();
        for (ke::Vec2 p : t->FillOutline())
        {
            ke::Vec3 w = m.MultiplyPoint({p.x, p.y, 0});
            poly.push_back({w.x, w.y});
        }
        if (InsidePolygon(poly, at))
        {
            ke::Transform* parent = t->transform()->parent();
            add((parent ? parent->gameObject()->name() + "/" : "") + t->gameObject()->name());
        }
    }
}

/// "Parent/Name" of a level's object, as the template names them.
std::string PathIn(const ke::Transform& t)
{
    const ke::Transform* parent = t.parent();
    const bool nested = parent && parent->parent();
    return (nested ? parent->gameObject()->name() + "/" : "") + t.gameObject()->name();
}

// [SECTION] The rules

/// A patrol faces posB when it starts (scale x +1 faces left, −1 right), so every turn faces its walk.
std::vector<std::string> PatrolFaults(const Layout& l)
{
    std::vector<std::string> faults;
    for (const Patrol& p : l.patrols)
    {
        if (p.posBx == p.x) continue;
        const bool towardLeft = p.posBx < p.x;
        if (p.facesLeft == towardLeft) continue;
        faults.push_back(ke::Str(l.file, ": ", p.name, ": walks to posB at x = ", Num(p.posBx),
                                 " but starts facing ",
                                 p.facesLeft ? "left (scale x +1)" : "right (scale x -1)", "; face it ",
                                 towardLeft ? "left (scale x +1)" : "right (scale x -1)"));
    }
    return faults;
}

/// A jump entry starts outside the view, behind her (she lands facing on, so the start lies on the side
/// her back is to), and her body meets no terrain or enemy on the way in.
std::vector<std::string> EntryFaults(const Layout& l)
{
    std::vector<std::string> faults;
    const Entry& e = l.entry;
    if (!e.jump) return faults;
    const std::string at = ke::Str(l.file, ": Player: the jump entry's inSidePoint (", Num(e.start.x), ", ",
                                   Num(e.start.y), ")");
    if (Inside(l.view, e.start)) faults.push_back(at + " lies inside the view: start her off screen");
    const bool behind = e.facesLeft ? e.start.x > e.stand.x : e.start.x < e.stand.x;
    if (!behind)
        faults.push_back(ke::Str(at, " lies in front of her (she faces ", e.facesLeft ? "left" : "right",
                                 "): start her off screen to the ", e.facesLeft ? "right" : "left"));
    for (const std::string& what : e.crossed) faults.push_back(at + ": her way in crosses " + what);
    return faults;
}

/// No actor's sprites come within kEdgeMargin canvas pixels of the view's edge.
std::vector<std::string> EdgeFaults(const Layout& l)
{
    std::vector<std::string> faults;
    for (const Actor& a : l.actors)
    {
        const ke::Rect& r = a.canvas;
        const std::pair<const char*, float> gaps[] = {{"left", r.x - l.canvas.x},
                                                      {"right", l.canvas.x + l.canvas.w - (r.x + r.w)},
                                                      {"bottom", r.y - l.canvas.y},
                                                      {"top", l.canvas.y + l.canvas.h - (r.y + r.h)}};
        for (auto [edge, gap] : gaps)
            if (gap < kEdgeMargin)
                faults.push_back(ke::Str(l.file, ": ", a.name, ": its sprites come ", Num(gap),
                                         " canvas px from the ", edge, " edge of the view (keep ",
                                         Num(kEdgeMargin), ")"));
    }
    return faults;
}

/// A band runs up a side of the wall: inside its width, against its left or right edge, 3 units or more.
bool AlongASide(const ke::Rect& band, const ke::Rect& wall)
{
    constexpr float near = 0.05f;
    const bool within = band.x >= wall.x - near && band.x + band.w <= wall.x + wall.w + near;
    const bool atSide =
        std::fabs(band.x - wall.x) < near || std::fabs(band.x + band.w - (wall.x + wall.w)) < near;
    return within && atSide && band.h >= 3 && band.y < wall.y + wall.h && band.y + band.h > wall.y;
}

/// A wall that gives her back shows the spring band along a side, and no other ground shows one: the
/// player tells bank walls at a glance.
std::vector<std::string> SpringFaults(const Layout& l)
{
    std::vector<std::string> faults;
    for (const Wall& w : l.walls)
    {
        const bool bank = w.bounciness >= kBankBounciness;
        bool banded = false;
        for (const Band& band : l.springs) banded = banded || AlongASide(band.bounds, w.bounds);
        if (bank && !banded)
            faults.push_back(ke::Str(l.file, ": ", w.name, ": a bank wall (bounciness ", Num(w.bounciness),
                                     ") shows no spring band along its face (", kSpringSprite, ")"));
    }
    for (const Band& band : l.springs)
    {
        bool onBank = false;
        for (const Wall& w : l.walls)
            onBank = onBank || (w.bounciness >= kBankBounciness && AlongASide(band.bounds, w.bounds));
        if (!onBank)
            faults.push_back(
                ke::Str(l.file, ": ", band.name,
                        ": a spring band that runs along no side of a wall that gives her back"));
    }
    return faults;
}

std::string Lines(const std::vector<std::string>& faults)
{
    std::string s;
    for (const std::string& f : faults) s += "\n  " + f;
    return s;
}

// [SECTION] Measuring a level in the game

/// One game for one level, booted to the hall over the shipped assets (and `overlay`).
class LevelRun : public klt::LevelTest
{
public:
    explicit LevelRun(std::filesystem::path overlay = {}) : LevelTest(std::move(overlay)) {}
    void TestBody() override {}
    using LevelTest::Boot;
    using LevelTest::table;

    /// Starts `level` and reads its layout: the enemies as the level placed them, her entry frame by
    /// frame, and her sprites once she can be aimed.
    void Measure(int level, Layout& out)
    {
        const kest::TaskStruct& row = table().taskStructs[size_t(level - 1)];
        out.file = FileName(row.TaskPath);
        ke::AssetHandle<ke::Template> tmpl = gm().Assets->Load<ke::Template>(row.TaskPath);
        ASSERT_TRUE(tmpl) << row.TaskPath;
        ASSERT_NO_FATAL_FAILURE(StartLevel(level));
        const ke::Camera* cam = ke::Camera::main();
        ASSERT_NE(cam, nullptr);
        out.canvas = cam->pixelRect();
        ke::Vec3 lo = cam->ScreenToWorldPoint({out.canvas.x, out.canvas.y, 0});
        ke::Vec3 hi = cam->ScreenToWorldPoint({out.canvas.x + out.canvas.w, out.canvas.y + out.canvas.h, 0});
        out.view = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};

        for (const ke::Ref<kest::KestEnemy>& ref : mgr()->kestEnemiList)
        {
            kest::KestEnemy* e = ref.Get();
            ASSERT_NE(e, nullptr);
            const ke::Vec3 at = e->transform()->position();
            const std::string name = PlacedName(*tmpl, at, e->gameObject()->name());
            out.actors.push_back({name, CanvasBounds(*e->gameObject(), *cam)});
            if (e->EnemyCanMove)
                out.patrols.push_back({name, at.x, e->posB.x, e->transform()->lossyScale().x > 0});
        }

        for (ke::Terrain* t : mgr()->GetComponentsInChildren<ke::Terrain>())
        {
            ke::BoundsBuilder bb;
            const ke::Mat4 m = t->transform()->localToWorld();
            for (ke::Vec2 q : t->FillOutline())
            {
                ke::Vec3 w = m.MultiplyPoint({q.x, q.y, 0});
                bb.Add({w.x, w.y});
            }
            const ke::EdgeCollider2D* edge = t->collider();
            out.walls.push_back({PathIn(*t->transform()), bb.rect(), edge ? edge->bounciness() : 0});
        }
        for (ke::SpriteRenderer* r : mgr()->GetComponentsInChildren<ke::SpriteRenderer>())
        {
            ke::Rect w;
            if (r->sprite.path() == kSpringSprite && r->WorldBounds(w))
                out.springs.push_back({PathIn(*r->transform()), w});
        }

        kest::KestPlayer* p = hero();
        ASSERT_NE(p, nullptr);
        Entry& entry = out.entry;
        entry.jump = row.PlayerIn == kest::TransitionKest::Jump;
        entry.stand = {p->transform()->position().x, p->transform()->position().y};
        entry.start = {p->inSidePoint.x, p->inSidePoint.y};
        entry.facesLeft = p->transform()->localScale().x > 0;
        ASSERT_TRUE(RunUntil(
            [&]
            {
                const ke::Vec3 now = hero()->transform()->position();
                const ke::Vec2 at{now.x, now.y};
                if (entry.jump && ke::Distance(at, entry.stand) > 0.05f)
                    Crossings(h.scene(), *tmpl, at, entry.crossed);
                return CanAim();
            },
            8))
            << out.file << ": the hero never became aimable";
        out.actors.push_back({"Player", CanvasBounds(*hero()->gameObject(), *cam)});
        out.measured = true;
    }
};

/// Every level of the main table of the shipped assets with `overlay` over them, each started in a
/// fresh game.
std::vector<Layout> MeasureLevels(const std::filesystem::path& overlay)
{
    std::vector<Layout> layouts;
    size_t levels = 1;
    for (size_t level = 1; level <= levels; ++level)
    {
        LevelRun run(overlay);
        layouts.emplace_back();
        layouts.back().file = "level " + std::to_string(level);
        run.Boot();
        if (!kest::GameMain::Ins()) break;
        levels = run.table().taskStructs.size();
        run.Measure(int(level), layouts.back());
    }
    return layouts;
}

using Rule = std::vector<std::string> (*)(const Layout&);

std::vector<std::string> Faults(const std::vector<Layout>& layouts, std::initializer_list<Rule> rules)
{
    std::vector<std::string> faults;
    for (const Layout& l : layouts)
    {
        // A level that could not be played up to the aim is a fault for every rule (the first test that
        // measured it says why).
        if (!l.measured)
        {
            faults.push_back(l.file + ": not measured: it did not start or never became aimable");
            continue;
        }
        for (Rule rule : rules)
            for (std::string& f : rule(l)) faults.push_back(std::move(f));
    }
    return faults;
}

// [SECTION] The shipped levels

const std::vector<Layout>& Shipped()
{
    static const std::vector<Layout> layouts = MeasureLevels({});
    return layouts;
}

TEST(LevelLayout, PatrolsStartFacingTheirWalk)
{
    std::vector<std::string> faults = Faults(Shipped(), {PatrolFaults});
    EXPECT_TRUE(faults.empty()) << Lines(faults);
}

TEST(LevelLayout, JumpEntriesStartOffScreenBehindHerAndArcInClear)
{
    std::vector<std::string> faults = Faults(Shipped(), {EntryFaults});
    EXPECT_TRUE(faults.empty()) << Lines(faults);
}

TEST(LevelLayout, BankWallsAndOnlyThemShowTheSpringBand)
{
    std::vector<std::string> faults = Faults(Shipped(), {SpringFaults});
    EXPECT_TRUE(faults.empty()) << Lines(faults);
}

TEST(LevelLayout, ActorsStartClearOfTheEdgeOfTheView)
{
    std::vector<std::string> faults = Faults(Shipped(), {EdgeFaults});
    EXPECT_TRUE(faults.empty()) << Lines(faults);
}

// [SECTION] The rules on levels that break them

struct FixtureCase
{
    const char* file;
    std::vector<std::string> faults; ///< each fault of the level contains one of these, in this order
};

TEST(LevelLayout, EachRuleNamesTheLevelFileTheActorAndWhatToChange)
{
    const FixtureCase cases[] = {
        {"LayoutFix_01.prefab",
         {"LayoutFix_01.prefab: Backward: walks to posB at x = -1 but starts facing right (scale x -1); face "
          "it left (scale x +1)",
          "LayoutFix_01.prefab: Edge: its sprites come",
          "LayoutFix_01.prefab: Pillar/Ground: a bank wall (bounciness 0.85) shows no spring band"}},
        {"LayoutFix_02.prefab",
         {"LayoutFix_02.prefab: Player: the jump entry's inSidePoint (-10, 0) lies in front of her (she "
          "faces "
          "left): start her off screen to the right",
          "inSidePoint (-10, 0): her way in crosses Tower/Ground",
          "inSidePoint (-10, 0): her way in crosses Guard"}},
        {"LayoutFix_03.prefab",
         {"LayoutFix_03.prefab: Player: the jump entry's inSidePoint (-4.5, 3) lies inside the view",
          "LayoutFix_03.prefab: Player: its sprites come",
          "LayoutFix_03.prefab: Ledge/Spring: a spring band that runs along no side of a wall that gives her "
          "back"}},
        {"LayoutFix_04.prefab", {}},
    };
    std::vector<std::string> faults = Faults(MeasureLevels(KEST_ASSETS_TEST_FIXTURES),
                                             {PatrolFaults, EntryFaults, EdgeFaults, SpringFaults});
    for (const FixtureCase& c : cases)
    {
        std::vector<std::string> got;
        for (const std::string& f : faults)
            if (f.starts_with(c.file)) got.push_back(f);
        ASSERT_EQ(got.size(), c.faults.size()) << c.file << Lines(got);
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NE(got[i].find(c.faults[i]), std::string::npos) << got[i];
    }
}

} // namespace
