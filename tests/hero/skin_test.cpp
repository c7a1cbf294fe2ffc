// The hero's appearance: weapon and effect attachment, the screen form, shared fades and the two
// animation-state hooks.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/trail_renderer.h"
#include "hero/kest_skin.h"
#include "hero_fixture.h"

using namespace kest;

namespace
{

// Tests set the weapon and effect indexes first and call Make afterwards, because the body is
// built from the choice current at that moment. Boot runs in the constructor so that the tables
// are ready before a test body touches them.
class Skin : public kht::HeroTest
{
protected:
    Skin() { Boot(); }
    /// A skin body of the current choice under a fresh object.
    KestSkin* Make()
    {
        ke::GameObject* holder = h.scene().CreateObject("Holder");
        return gm().tables.skinCfg.CreatCurrentSkin<KestSkin>(gm().tables.weaponCfg.CurrentWeaponType(),
                                                              holder->transform());
    }
    // The angle is local, so a turn of the parent does not show: an effect under a weapon turned
    // by 90 still reads 0.
    static float RotZ(ke::GameObject* go) { return go->transform()->localEulerAngles().z; }
};

TEST_F(Skin, TheDefaultChoiceShowsTheBuiltInBladeAndItsTrail)
{
    KestSkin* s = Make();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->defaultWeapon->enabled());
    EXPECT_TRUE(s->trailRenderer->enabled());
    EXPECT_FALSE(s->weapon);
    EXPECT_FALSE(s->weaponEffect);
    EXPECT_EQ(s->weaponBone->gameObject()->name(), "Bone009");
    EXPECT_EQ(s->FBBone->gameObject()->name(), "Bone024");
    EXPECT_EQ(s->animator.Get(), s->GetComponent<ke::Animator>());
    EXPECT_FALSE(s->meshRenderer.empty());
}

TEST_F(Skin, AnEffectWithoutAWeaponHangsOnTheHandTurned)
{
    // The weapon index is left alone, which is why the built-in blade must still be enabled at the
    // end, while the trail gives way to the effect.
    gm().tables.weaponEffectCfg.SetCurrentWeaponEffectIndex(int(WeaponEffect::Fire));
    KestSkin* s = Make();
    ASSERT_TRUE(s->weaponEffect);
    EXPECT_EQ(s->weaponEffect->transform()->parent(), s->weaponBone.Get());
    EXPECT_NEAR(RotZ(s->weaponEffect.Get()), 90, 1e-3);
    EXPECT_FALSE(s->trailRenderer->enabled());
    EXPECT_TRUE(s->defaultWeapon->enabled());
}

TEST_F(Skin, AnEffectWithAWeaponHangsOnTheWeaponUnturned)
{
    gm().tables.weaponCfg.SetCurrentWeaponSkinIndex(1);
    gm().tables.weaponEffectCfg.SetCurrentWeaponEffectIndex(int(WeaponEffect::Ice));
    KestSkin* s = Make();
    ASSERT_TRUE(s->weapon);
    ASSERT_TRUE(s->weaponEffect);
    EXPECT_FALSE(s->defaultWeapon->enabled());
    EXPECT_EQ(s->weapon->transform()->parent(), s->weaponBone.Get());
    EXPECT_NEAR(RotZ(s->weapon.Get()), 90, 1e-3);
    EXPECT_FLOAT_EQ(s->weapon->transform()->localScale().z, -1);
    // The weapon already carries the 90 degree turn against the bone, so an effect below it needs
    // none of its own; hanging straight on the bone, it gets the 90 itself.
    EXPECT_EQ(s->weaponEffect->transform()->parent(), s->weapon->transform());
    EXPECT_NEAR(RotZ(s->weaponEffect.Get()), 0, 1e-3);
}

TEST_F(Skin, APreviewWithAWeaponRowShowsNoEffectOnTheUiLayer)
{
    // Choosing an effect first gives the later null check its meaning: the preview has to drop
    // what Make attached.
    gm().tables.weaponEffectCfg.SetCurrentWeaponEffectIndex(int(WeaponEffect::Fire));
    KestSkin* s = Make();
    const ke::Vec3 before = s->transform()->localScale();
    s->RefreshUIShow(&gm().tables.weaponCfg.SkinStructs[1]);
    EXPECT_TRUE(s->weapon);
    EXPECT_FALSE(s->weaponEffect);
    EXPECT_NEAR(s->transform()->localScale().x, before.x * 0.75f, 1e-5);
    const int uiLayer = h.scene().layers().NameToLayer("UI");
    for (ke::Renderer* r : s->GetComponentsInChildren<ke::Renderer>(true))
        EXPECT_EQ(r->gameObject()->layer(), uiLayer);
}

TEST_F(Skin, AFadeReachesEveryModelSharingTheMaterials)
{
    KestSkin* a = Make();
    KestSkin* b = Make();
    // Only a is faded and only b is read, so the new alpha can reach b solely through materials
    // the two hold in common.
    a->RendererAlpha(0.25f);
    for (auto& r : b->meshRenderer) EXPECT_FLOAT_EQ(r->sharedMaterial()->color().a, 0.25f);
    // The alpha stays on the shared materials, so it is put back to 1 for later users of them.
    a->RendererAlpha(1);
}

TEST_F(Skin, TheStrikeHookMirrorsTheWeaponBoneWhileItsStatePlays)
{
    KestSkin* s = Make();
    h.RunFrames(1);
    // The baseline is taken before Play, so the check needs only the sign to flip, whatever size
    // the rig gives the bone.
    const float y = s->weaponBone->localScale().y;
    s->animator->Play("Attack2");
    h.RunFrames(2);
    EXPECT_FLOAT_EQ(s->weaponBone->localScale().y, -y);
    h.RunSeconds(0.5); // the strike ends into the idle pose
    EXPECT_NE(s->animator->currentStateName(), "Attack2");
    EXPECT_FLOAT_EQ(s->weaponBone->localScale().y, y);
}

TEST_F(Skin, TheKnifeHookMirrorsBone007WhileItsStatePlays)
{
    KestSkin* s = Make();
    h.RunFrames(1);
    ke::Transform* bone = FindDeep(s->transform(), kKnifeBone);
    ASSERT_NE(bone, nullptr);
    const float z = bone->localScale().z;
    s->animator->Play("ThroughYWD");
    h.RunFrames(2);
    EXPECT_FLOAT_EQ(bone->localScale().z, -z);
    h.RunSeconds(0.6);
    EXPECT_FLOAT_EQ(bone->localScale().z, z);
}

TEST_F(Skin, TheControllerHasEveryStateAndParameterTheGameNames)
{
    KestSkin* s = Make();
    h.RunFrames(1);
    // States are addressed by text, so the compiler cannot catch a misspelt one. EXPECT carries on
    // after a failure, so one run prints each missing name.
    for (const char* st : {"Attack1", "Attack2", "Attack3", "AttackUI", "Dead", "Invisible", "JumpUp",
                           "KnifeDown", "KnifeOut", "ModelShow", "ThroughFB", "ThroughYWD", "VictoryFB"})
        EXPECT_TRUE(s->animator->HasState(st)) << st;
    for (const char* p : {"Vx", "IsGround", "IsYWDmode"}) EXPECT_TRUE(s->animator->HasParameter(p)) << p;
}

TEST_F(Skin, ScreenPosesPlayOnlyInTheMainMode)
{
    KestSkin* s = Make();
    h.RunFrames(1);
    s->PlayAttack();
    h.RunFrames(1);
    EXPECT_EQ(s->animator->currentStateName(), "AttackUI");
    // Outside the main mode the call must leave the pose alone, so AttackUI stays current. The
    // same call back in Main gives ModelShow, which shows that the mode held it back.
    gm().gameMode = GameMode::FBmode;
    s->PlayerWeaponSolder();
    h.RunFrames(1);
    EXPECT_EQ(s->animator->currentStateName(), "AttackUI");
    gm().gameMode = GameMode::Main;
    s->PlayerWeaponSolder();
    h.RunFrames(1);
    EXPECT_EQ(s->animator->currentStateName(), "ModelShow");
}

} // namespace
