// RoleShaderAnim: only models drawn with the dissolve shader animate, each renderer on its own
// material, and a callback runs once when its tween ends. RotaSelf spins at its speed.
#include "enemies/role_shader_anim.h"
#include "enemies/rota_self.h"
#include "enemy_fixture.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"

using namespace kest;
using ket::EnemyTest;

namespace
{

/// A model with one sprite renderer drawn with `shader` (sharing `shared` when given).
RoleShaderAnim* Model(ke::Scene& scene, const char* shader, ke::MaterialPtr* shared = nullptr)
{
    ke::GameObject* go = scene.CreateObject("Model");
    ke::GameObject* part = scene.CreateObject("Body", go->transform());
    auto* sr = part->AddComponent<ke::SpriteRenderer>();
    // `shared` works both ways: the first call with an empty pointer creates the material and
    // stores it there, and later calls with the same pointer reuse it.
    ke::MaterialPtr m = shared && *shared ? *shared : std::make_shared<ke::Material>(shader);
    if (shared) *shared = m;
    sr->SetSharedMaterial(m);
    auto* anim = go->AddComponent<RoleShaderAnim>();
    anim->modelHeight = 1.5f;
    // The renderer is listed before any frame runs. The tests then run one frame before they play
    // an animation, and set fields such as posOffsetY before that frame.
    anim->DissolveRenderers.emplace_back(sr);
    return anim;
}

// Reads the material the renderer really draws with, not the shared one. -1 means the property was
// not written, and -2 that the renderer is gone.
float Value(RoleShaderAnim* a, const char* prop)
{
    auto* sr = a->DissolveRenderers[0].Get();
    return sr ? sr->activeMaterial()->GetFloat(prop, -1) : -2;
}

} // namespace

TEST_F(EnemyTest, ShaderAnimLeavesOtherShadersAloneAndCallsNothing)
{
    RoleShaderAnim* a = Model(h.scene(), ke::shader::kDefault);
    h.RunFrames(1);
    int calls = 0;
    a->PlayDissolveAnim([&] { ++calls; });
    a->PlayPetrifactionAnim([&] { ++calls; });
    // Longer than the dissolve (2 s) and the petrification (1.5 s), so a callback wrongly
    // scheduled at either end would have run by now.
    Run(2.5);
    EXPECT_EQ(calls, 0);
    EXPECT_FLOAT_EQ(Value(a, RoleShaderAnim::Shader_Threshold), -1) << "never written";
}

TEST_F(EnemyTest, ShaderAnimCallbackRunsOnceAtTheEnd)
{
    RoleShaderAnim* a = Model(h.scene(), ke::shader::kDissolve);
    a->transform()->SetPosition({0, 2, 0});
    a->posOffsetY = -0.5f;
    h.RunFrames(1);
    int calls = 0;
    a->PlayPetrifactionAnim([&] { ++calls; });
    // Just short of the 1.5 s duration: the value is 1.4 / 1.5, about 0.93, and the callback must
    // still be waiting.
    Run(1.4);
    EXPECT_EQ(calls, 0);
    EXPECT_NEAR(Value(a, RoleShaderAnim::Shader_ThresholdColorValue), 1.4f / 1.5f, 0.03f);
    EXPECT_FLOAT_EQ(Value(a, RoleShaderAnim::Shader_Height), 1.5f);
    // The lower border is the model's y plus the offset: 2 + (-0.5) = 1.5. It equals the height
    // above only by the choice of numbers.
    EXPECT_FLOAT_EQ(Value(a, RoleShaderAnim::Shader_MinBorderY), 1.5f);
    Run(0.2);
    EXPECT_EQ(calls, 1);
    // A further second would expose a tween that repeats or reports its end again.
    Run(1.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(EnemyTest, ShaderAnimsOfOneSharedMaterialStayApart)
{
    ke::MaterialPtr shared;
    RoleShaderAnim* a = Model(h.scene(), ke::shader::kDissolve, &shared);
    RoleShaderAnim* b = Model(h.scene(), ke::shader::kDissolve, &shared);
    h.RunFrames(1);
    a->PlayDissolveAnim();
    Run(1.0);
    // Half of the two-second dissolve. Model b shares the material but has not played, so it must
    // still read -1.
    EXPECT_NEAR(Value(a, RoleShaderAnim::Shader_Threshold), 0.5f, 0.03f);
    EXPECT_FLOAT_EQ(Value(b, RoleShaderAnim::Shader_Threshold), -1);
    EXPECT_FALSE(shared->HasProperty(RoleShaderAnim::Shader_Threshold)) << "the shared material is untouched";
    b->PlaySphereDissolveAnim();
    // Started while a's dissolve is only half done. After 1.6 s more the dissolve has had 2.6 s
    // and the petrification 1.6 s, so both stand at 1 and neither tween has cancelled the other.
    a->PlayPetrifactionAnim();
    Run(1.6);
    EXPECT_FLOAT_EQ(Value(b, RoleShaderAnim::Shader_SphereRadius), b->modelRadius);
    EXPECT_FLOAT_EQ(Value(a, RoleShaderAnim::Shader_ThresholdColorValue), 1);
    EXPECT_FLOAT_EQ(Value(a, RoleShaderAnim::Shader_Threshold), 1) << "both of a's tweens ran to their ends";
}

TEST_F(EnemyTest, RotaSelfTurnsAtItsSpeed)
{
    ke::GameObject* go = h.scene().CreateObject("Spinner");
    auto* spin = go->AddComponent<RotaSelf>();
    spin->speed = 90;
    spin->direction = {0, 0, -1};
    Run(0.5);
    // 90 degrees per second for 0.5 s about negative z is -45 degrees, which Euler angles report
    // as 315.
    EXPECT_NEAR(go->transform()->localEulerAngles().z, 360 - 45, 0.5f);
}
