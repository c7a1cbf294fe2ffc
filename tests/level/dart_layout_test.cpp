// The shipped dart levels as the game lays them out, each started as the level list starts it: once she
// can throw, every actor's sprites keep 60 canvas pixels from the view's edge (a patrol at both ends of
// its walk too), and a patrol faces the way it walks and walks into no wall.
#include <gtest/gtest.h>

#include "dart_fixture.h"
#include "enemies/kest_enemy_fb.h"
#include "engine/core/rect.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "hero/kest_player_fb.h"
#include "tasks/kest_task_mgr_fb.h"

using namespace kest;

namespace klt
{
namespace
{

/// Canvas pixels (of the 1080 x 1920 canvas) an actor's sprites keep from the view's edge.
constexpr float kEdgeMargin = 60;

ke::Rect CanvasBounds(ke::GameObject& root, const ke::Camera& cam)
{
    ke::BoundsBuilder bb;
    for (ke::Renderer* r : root.GetComponentsInChildren<ke::Renderer>(false))
    {
        ke::Rect w;
        if (!r->enabled() || !r->WorldBounds(w)) continue;
        for (ke::Vec2 c : {ke::Vec2{w.x, w.y}, ke::Vec2{w.x + w.w, w.y + w.h}})
        {
            const ke::Vec3 s = cam.WorldToScreenPoint({c.x, c.y, 0});
            bb.Add({s.x, s.y});
        }
    }
    return bb.rect();
}

class DartLayout : public DartTest
{
public:
    DartLayout() : DartTest({}) {}
};

} // namespace

TEST_F(DartLayout, ActorsStandClearOfTheEdgesAndPatrolsFaceTheirWay)
{
    Boot();
    const int levels = int(tableFB().taskStructs_FB.size());
    ASSERT_GT(levels, 0);
    for (int n = 1; n <= levels; ++n)
    {
        SCOPED_TRACE("dart level " + std::to_string(n));
        StartDart(n);
        ASSERT_TRUE(AwaitAim(6));
        const ke::Camera* cam = ke::Camera::main();
        ASSERT_NE(cam, nullptr);
        const ke::Rect view = cam->pixelRect();
        // `shift`: canvas pixels the actor is moved by (a patrol is checked at both ends of its walk).
        auto clear = [&](ke::GameObject& actor, const std::string& what, ke::Vec2 shift = {})
        {
            const ke::Rect b = CanvasBounds(actor, *cam);
            EXPECT_GE(b.x + shift.x, view.x + kEdgeMargin) << what << " reaches the left edge";
            EXPECT_LE(b.x + b.w + shift.x, view.x + view.w - kEdgeMargin)
                << what << " reaches the right edge";
            EXPECT_GE(b.y + shift.y, view.y + kEdgeMargin) << what << " reaches the bottom edge";
            EXPECT_LE(b.y + b.h + shift.y, view.y + view.h - kEdgeMargin) << what << " reaches the top edge";
        };
        clear(*heroFB()->gameObject(), "the hero");
        for (const ke::Ref<KestEnemy_FB>& ref : mgrFB()->kestEnemiList_FB)
        {
            KestEnemy_FB* e = ref.Get();
            ASSERT_NE(e, nullptr);
            const ke::Vec3 at = e->transform()->position();
            const std::string name = "an enemy placed at x " + std::to_string(e->posA.x);
            clear(*e->gameObject(), name);
            if (!e->EnemyCanMove) continue;
            const ke::Vec3 here = cam->WorldToScreenPoint(at);
            for (ke::Vec3 end : {e->posA, e->posB})
            {
                const ke::Vec3 there = cam->WorldToScreenPoint(end);
                clear(*e->gameObject(), name + " at the end of its walk",
                      {there.x - here.x, there.y - here.y});
            }
            // Its body, a little inside its outline (standing on the ground is no crossing), meets no
            // wall at either end of its walk.
            ke::Transform* bodyAt = e->transform()->Find("Body");
            ke::Collider2D* body = bodyAt ? bodyAt->gameObject()->GetComponent<ke::Collider2D>() : nullptr;
            ASSERT_NE(body, nullptr);
            const ke::Bounds2D bb = body->bounds();
            const ke::Vec2 size = bb.size() - ke::Vec2{0.1f, 0.2f};
            const unsigned grid = h.scene().layers().GetMask("Grid");
            for (ke::Vec3 end : {e->posA, e->posB})
            {
                const ke::Vec2 c = bb.center() + ke::Vec2{end.x - at.x, end.y - at.y};
                for (ke::Collider2D* wall : ke::Physics2D()->OverlapBoxAll(c, size, 0, grid))
                    ADD_FAILURE() << name << " walks into " << wall->gameObject()->transform()->Path()
                                  << " at x " << end.x;
            }
            // Scale x +1 faces left: towards the end it walks to now.
            const ke::Vec3 to = e->AToB ? e->posB : e->posA;
            if (to.x == at.x) continue;
            const bool facesLeft = e->transform()->localScale().x > 0;
            EXPECT_EQ(facesLeft, to.x < at.x) << name << " walks away from where it faces";
        }
    }
}

} // namespace klt
