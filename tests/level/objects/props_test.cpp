// The scene props: the end camera's framing, the backdrop fitted to the camera, the camera's target.
#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/virtual_camera.h"
#include "hero/kest_player.h"
#include "level/camera3d_bg.h"
#include "level/cm_over.h"
#include "level/player_camera.h"
#include "objects_fixture.h"

namespace klo
{

// One case: where she stands, and what the framing should then do.
struct Framing
{
    ke::Vec2 hero;
    ke::Vec2 towards; ///< where the framing eases to (NAN: it stays)
};

class CMOverTest : public ObjectsTest, public ::testing::WithParamInterface<Framing>
{
};

// Checks the easing frame by frame: each frame covers the share kEase of the way still left, so
// the steps shrink as the framing nears its goal.
TEST_P(CMOverTest, TheEndCameraEasesItsFramingToTheSideAwayFromHer)
{
    const Framing& f = GetParam();
    Play(Tnt);
    ke::GameObject* over = gm().sceneReflection->GetObject("OverCam");
    ASSERT_NE(over, nullptr);
    auto* cm = over->GetComponent<kest::CMOver>();
    auto* cam = over->GetComponent<ke::VirtualCamera>();
    ASSERT_TRUE(cm && cam);
    hero()->transform()->SetPosition({f.hero.x, f.hero.y, 0});
    over->SetActive(true); // as her finishing blow does
    // The first frame lets the component find her and its camera. The loop reads the framing anew
    // before each later frame, so it does not matter how far this one eased.
    h.RunFrames(1);
    EXPECT_EQ(cm->m_Player.Get(), hero()->transform());
    EXPECT_EQ(cm->tmp.Get(), cam);
    for (int i = 0; i < 3; ++i)
    {
        const ke::Vec2 was = cam->screenPosition;
        h.RunFrames(1);
        const ke::Vec2 want = std::isnan(f.towards.x) ? was : was + (f.towards - was) * kest::CMOver::kEase;
        EXPECT_NEAR(cam->screenPosition.x, want.x, 1e-5f);
        EXPECT_NEAR(cam->screenPosition.y, want.y, 1e-5f);
    }
}

// The height decides the second number: above 0 gives 0.2, below gives 0.8, and exactly 0 leaves
// the framing alone. The switch in x is not at 0: at 0.5 she still gets 0.2, as at -2, while at 2
// she gets 0.8.
INSTANTIATE_TEST_SUITE_P(Hero, CMOverTest,
                         ::testing::Values(Framing{{2, 1}, {0.8f, 0.2f}}, Framing{{-2, 1}, {0.2f, 0.2f}},
                                           Framing{{2, -1}, {0.8f, 0.8f}}, Framing{{0.5f, -1}, {0.2f, 0.8f}},
                                           Framing{{2, 0}, {NAN, NAN}}),
                         [](const auto& p) { return "case" + std::to_string(p.index); });

TEST_F(ObjectsTest, TheEndCameraLeavesTheDartModesHeroAlone)
{
    Play(Tnt);
    ke::GameObject* over = gm().sceneReflection->GetObject("OverCam");
    // The mode has to be set before the camera object is activated, since that is when the
    // component looks for her.
    gm().gameMode = kest::GameMode::FBmode;
    over->SetActive(true);
    h.RunFrames(1);
    EXPECT_FALSE(over->GetComponent<kest::CMOver>()->m_Player);
    gm().gameMode = kest::GameMode::Main;
}

TEST_F(ObjectsTest, TheBackdropFillsTheCamerasView)
{
    Play(Tnt);
    ke::Camera* cam = ke::Camera::main();
    ASSERT_NE(cam, nullptr);
    // Two sprites with different pivots: the backdrop has to place the sprite's bounds on the
    // view, not just its pivot on the camera's centre.
    for (const char* sprite :
         {"Assets/KestGame/Resources/Game/Chapter/Chapter1/bg.sprite",
          "Assets/KestGame/Resources/Game/Level/Sprite/gate.sprite"}) // pivot at its foot
    {
        SCOPED_TRACE(sprite);
        // Inactive until the sprite and the distance are set, so the fitting has both when it
        // starts.
        ke::GameObject* go = h.scene().CreateObject("Backdrop3D", nullptr, false);
        auto* r = go->AddComponent<ke::SpriteRenderer>();
        r->sprite = gm().Assets->Load<ke::Sprite>(sprite);
        go->AddComponent<kest::Camera3DBG>()->distance = 30;
        go->SetActive(true);
        h.RunFrames(1);
        // Only view is set here; box is filled in by WorldBounds below, which reports whether
        // there were bounds to give.
        ke::Rect box, view = cam->WorldViewRect();
        ASSERT_TRUE(r->WorldBounds(box));
        EXPECT_NEAR(box.x, view.x, 1e-3f);
        EXPECT_NEAR(box.y, view.y, 1e-3f);
        EXPECT_NEAR(box.w, view.w, 1e-3f);
        EXPECT_NEAR(box.h, view.h, 1e-3f);
        EXPECT_NEAR(go->transform()->position().z, cam->transform()->position().z + 30, 1e-4f);
        // Removed before the next sprite's turn, so each pass has a single backdrop.
        h.scene().Destroy(go);
    }
}

// The height is the camera's y plus yRange times orthographicSize plus offsetY. With the camera at
// y 0 and a size of 5 that is 5 * 0.5 + 1 = 3.5. The target takes the camera's x, but its z stays
// 0 instead of following the camera's.
TEST_F(ObjectsTest, TheCameraTargetSitsAtItsHeightOfTheView)
{
    Play(Tnt);
    ke::Camera* cam = ke::Camera::main();
    ke::GameObject* go = h.scene().CreateObject("PlayerCamera");
    ke::GameObject* target = h.scene().CreateObject("Target");
    auto* pc = go->AddComponent<kest::PlayerCamera>();
    pc->target = target->transform();
    pc->yRange = 0.5f;
    pc->offsetY = 1;
    h.RunFrames(1);
    const ke::Vec3 c = cam->transform()->position();
    const ke::Vec3 t = target->transform()->position();
    EXPECT_NEAR(t.x, c.x, 1e-4f);
    EXPECT_NEAR(t.y, c.y + cam->orthographicSize * 0.5f + 1, 1e-4f);
    EXPECT_EQ(t.z, 0);
}

} // namespace klo
