#include "render_fixture.h"

#include "engine/render/virtual_camera.h"

using namespace kt;

namespace
{

class VirtualCameras : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        cam = MakeCamera();
        brain = cam->gameObject()->AddComponent<ke::CameraBrain>();
        brain->defaultBlend = 0.5f;
    }
    ke::VirtualCamera* MakeVcam(const std::string& name, int priority, ke::Vec2 at, float size = 5,
                                bool active = true)
    {
        ke::GameObject* go = scene().CreateObject(name, nullptr, active);
        go->transform()->SetPosition({at.x, at.y, -10});
        auto* v = go->AddComponent<ke::VirtualCamera>();
        v->priority = priority;
        v->orthographicSize = size;
        return v;
    }
    ke::Vec3 CamPos() { return cam->transform()->position(); }

    ke::Camera* cam = nullptr;
    ke::CameraBrain* brain = nullptr;
};

} // namespace

TEST_F(VirtualCameras, HighestPriorityWinsAndTiesGoToTheLatest)
{
    auto* a = MakeVcam("CMvcam2", 10, {1, 1});
    h.RunFrames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), a);
    EXPECT_NEAR(CamPos().x, 1, 1e-5f); // the first camera is a cut
    EXPECT_NEAR(cam->orthographicSize, 5, 1e-5f);

    auto* over = MakeVcam("OverCam", 20, {-4, 2}, 6, false);
    h.RunFrames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), a); // an inactive one does not count

    auto* b = MakeVcam("Same", 10, {3, 0});
    h.RunFrames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), b); // equal priority: the one live most recently

    over->gameObject()->SetActive(true);
    h.RunFrames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), over);
    over->SetEnabled(false);
    h.RunFrames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), b);
    a->priority = 11;
    h.RunFrames(1);
    EXPECT_EQ(brain->activeVirtualCamera(), a);
}

TEST_F(VirtualCameras, SwitchingBlendsPositionAndSizeOverTheBlendTime)
{
    MakeVcam("Base", 10, {0, 0}, 5);
    h.RunFrames(1);
    auto* over = MakeVcam("OverCam", 20, {4, 2}, 3);
    over->blendTime = 0.5f; // 30 frames
    h.RunFrames(15);        // half way in time: smoothstep(0.5) = 0.5
    EXPECT_TRUE(brain->isBlending());
    EXPECT_NEAR(CamPos().x, 2.0f, 0.02f);
    EXPECT_NEAR(CamPos().y, 1.0f, 0.02f);
    EXPECT_NEAR(cam->orthographicSize, 4.0f, 0.02f);
    h.RunFrames(15);
    EXPECT_FALSE(brain->isBlending());
    EXPECT_NEAR(CamPos().x, 4.0f, 1e-4f);
    EXPECT_NEAR(cam->orthographicSize, 3.0f, 1e-4f);

    // Switching back blends too (the brain's default), starting from where the camera is.
    over->gameObject()->SetActive(false);
    h.RunFrames(1);
    EXPECT_GT(CamPos().x, 3.5f);
    h.RunFrames(30);
    EXPECT_NEAR(CamPos().x, 0.0f, 1e-4f);

    // A blend in slow motion takes longer in real frames unless the brain ignores the time scale.
    game().time.timeScale = 0.2f;
    over->gameObject()->SetActive(true);
    h.RunFrames(30);
    EXPECT_NEAR(CamPos().x, 4.0f * 0.104f, 0.05f); // 0.1 s of 0.5: smoothstep(0.2) = 0.104
}

TEST_F(VirtualCameras, FollowHoldsTheTargetAtTheFramedScreenPoint)
{
    ke::GameObject* hero = scene().CreateObject("Hero");
    hero->transform()->SetPosition({3, -2, 0});
    auto* over = MakeVcam("OverCam", 20, {0, 0}, 6);
    over->follow = hero->transform();
    over->screenPosition = {0.8f, 0.2f};
    h.RunFrames(1);
    ke::Vec3 s = cam->WorldToScreenPoint(hero->transform()->position());
    EXPECT_NEAR(s.x, 0.8f * 1080, 0.1f);
    EXPECT_NEAR(s.y, 0.2f * 1920, 0.1f);
    EXPECT_NEAR(s.z, 10, 1e-4f);
    EXPECT_NEAR(over->transform()->position().x, CamPos().x, 1e-5f); // the virtual camera moves too

    // With damping the camera trails a moving target and closes 95 % of the gap in the damping time.
    over->damping = {0.5f, 0.5f};
    ke::Vec3 before = CamPos();
    hero->transform()->Translate({1, 0, 0});
    h.RunFrames(1);
    EXPECT_GT(CamPos().x, before.x);
    EXPECT_LT(CamPos().x, before.x + 0.2f);
    h.RunFrames(29);
    EXPECT_NEAR(CamPos().x, before.x + 0.95f, 0.02f);
}

TEST_F(VirtualCameras, ConfinedFollowKeepsTheViewInsideItsRectangle)
{
    ke::GameObject* hero = scene().CreateObject("Hero");
    auto* over = MakeVcam("OverCam", 20, {0, 0}, 6); // view 6.75 x 12 world units (half sizes 3.375, 6)
    over->follow = hero->transform();
    over->confine = true;
    over->confineMin = {-5, -8.889f};
    over->confineMax = {5, 8.889f};
    struct Case
    {
        ke::Vec2 hero, cam;
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}},                       // well inside: plain follow
        {{4.8f, 1}, {5 - 3.375f, 1}},           // at the right edge: the view stops at x = 5
        {{-9, -9}, {-5 + 3.375f, -8.889f + 6}}, // past a corner: both axes stop
    };
    for (const Case& c : cases)
    {
        hero->transform()->SetPosition({c.hero.x, c.hero.y, 0});
        over->SnapToTarget();
        h.RunFrames(1);
        EXPECT_NEAR(CamPos().x, c.cam.x, 1e-4f) << c.hero.x;
        EXPECT_NEAR(CamPos().y, c.cam.y, 1e-4f) << c.hero.y;
    }
    // A rectangle narrower than the view centres it on that axis.
    over->confineMin = {-1, -20};
    over->confineMax = {3, 20};
    hero->transform()->SetPosition({-4, 2, 0});
    h.RunFrames(1);
    EXPECT_NEAR(CamPos().x, 1, 1e-4f);
    EXPECT_NEAR(CamPos().y, 2, 1e-4f);
}

TEST_F(VirtualCameras, ImpulsesShakeAroundThePoseAndDieOut)
{
    MakeVcam("CMvcam2", 10, {0, 0});
    ke::GameObject* tnt = scene().CreateObject("TNT");
    auto* src = tnt->AddComponent<ke::CameraImpulseSource>();
    src->amplitude = 0.3f;
    src->duration = 0.4f;
    h.RunFrames(1);
    src->GenerateImpulse(1.0f);
    float maxOff = 0;
    std::vector<float> trace;
    for (int i = 0; i < 20; ++i)
    {
        h.RunFrames(1);
        ke::Vec3 p = CamPos();
        maxOff = std::max(maxOff, ke::Vec2(p.x, p.y).Length());
        trace.push_back(p.x);
    }
    EXPECT_GT(maxOff, 0.05f);
    EXPECT_LE(maxOff, 0.3f * 1.42f);
    h.RunFrames(10);
    EXPECT_NEAR(CamPos().x, 0, 1e-6f);
    EXPECT_NEAR(CamPos().y, 0, 1e-6f);

    // A directional impulse shakes along its direction only.
    src->GenerateImpulse(ke::Vec2{0, 2});
    h.RunFrames(3);
    EXPECT_NEAR(CamPos().x, 0, 1e-6f);
    EXPECT_NE(CamPos().y, 0);

    // The same seed gives the same shake.
    kt::Harness other;
    {
        ke::GameScope scope(other.game());
        ke::GameObject* c = other.scene().CreateObject("Main Camera");
        c->transform()->SetPosition({0, 0, -10});
        c->AddComponent<ke::Camera>()->isMain = true;
        c->AddComponent<ke::CameraBrain>();
        ke::GameObject* v = other.scene().CreateObject("CMvcam2");
        v->transform()->SetPosition({0, 0, -10});
        v->AddComponent<ke::VirtualCamera>()->orthographicSize = 5;
        auto* s2 = other.scene().CreateObject("TNT")->AddComponent<ke::CameraImpulseSource>();
        s2->amplitude = 0.3f;
        s2->duration = 0.4f;
        other.RunFrames(1);
        s2->GenerateImpulse(1.0f);
        for (int i = 0; i < 20; ++i)
        {
            other.RunFrames(1);
            EXPECT_FLOAT_EQ(c->transform()->position().x, trace[size_t(i)]) << i;
        }
    }
}
