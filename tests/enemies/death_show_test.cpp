// The death shows: one per equipped weapon effect for the hero's kills, and the hazard kills with the
// ragdoll.
#include <functional>

#include "enemies/role_shader_anim.h"
#include "enemy_fixture.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/material.h"
#include "engine/render/sprite_exploder.h"
#include "engine/render/sprite_renderer.h"
#include "items/move_to_player.h"

using namespace kest;
using ket::EnemyTest;

namespace
{

// A null reference counts as not shown, and so does a sprite whose parent is inactive.
bool Shown(const ke::Ref<ke::SpriteRenderer>& s)
{
    return s && s->gameObject()->activeInHierarchy() && s->enabled();
}
/// Broken by the exploder: shown, but its renderer handed over to fragments.
bool Shattered(const ke::Ref<ke::SpriteRenderer>& s)
{
    return s && s->gameObject()->activeSelf() && !s->enabled();
}

int Named(ke::Transform* parent, const std::string& name)
{
    return ket::CountChildrenNamed(parent, name);
}

int Fragments(ke::Scene& scene)
{
    auto* ex = scene.FindObjectOfType<ke::SpriteExploder>(true);
    return ex ? ex->activeFragments() : 0;
}

// Reads a shader value from the first renderer in the dissolve list; with no renderer there to
// read, the result is -1.
float Skin(KestEnemy* e, const char* prop)
{
    auto* anim = e->GetComponent<RoleShaderAnim>();
    const auto& list = anim->ShaderDic[RoleShaderAnim::ShaderID_Dissolve];
    if (list.empty() || !list[0]) return -1;
    return list[0]->material()->GetFloat(prop, -1);
}

} // namespace

namespace ket
{

// The tests count effect clones under two parents: level() for shows left standing in the level,
// and the enemy's own transform for attached ones. Times run from the kill, because Kill runs no
// frames after OnDead.
class DeathShow : public EnemyTest
{
protected:
    /// Loads the one-enemy level, equips `effect` and kills its enemy as the hero would.
    KestEnemy* Kill(int effect)
    {
        // EXPECT, not ASSERT: a fatal gtest assertion returns without a value, so it cannot be
        // used in a function that returns a pointer.
        EXPECT_TRUE(LoadLevel(ket::kOne));
        // The effect has to be equipped first, since OnDead starts its show at once; several tests
        // check the result without running a frame.
        Equip(effect);
        KestEnemy* e = enemy();
        e->OnDead(true, DieType::None, 0, 0);
        return e;
    }
    ke::Transform* level() { return taskMgr()->transform(); }
};

} // namespace ket

using ket::DeathShow;

TEST_F(DeathShow, NoEffectBleedsAndShattersTheCorpse)
{
    KestEnemy* e = Kill(0);
    EXPECT_FALSE(e->skinRenderer->activeSelf());
    EXPECT_EQ(Named(level(), "xue(Clone)"), 10);
    EXPECT_TRUE(Shattered(e->spriteRenderer));
    EXPECT_TRUE(e->m_collider2D->isTrigger());
    EXPECT_GT(Fragments(h.scene()), 0);
    // The splats burst out, then fall: none hangs in the air.
    std::vector<std::pair<ke::Transform*, float>> splats;
    // The start heights are taken before time runs. The pointers stay good for the next 0.8 s
    // because the splats live for 3 s.
    for (ke::Transform* c : level()->children())
        if (c->gameObject()->name() == "xue(Clone)") splats.emplace_back(c, c->position().y);
    Run(0.8);
    for (auto [splat, y0] : splats) EXPECT_LT(splat->position().y, y0 - 1.0f);
    // This makes 0.8 + 2.3 = 3.1 s since the kill, just past the life of the splats.
    Run(2.3);
    EXPECT_EQ(Named(level(), "xue(Clone)"), 0) << "splats last 3 s";
}

TEST_F(DeathShow, FireBurnsTheCorpseFrom04To14Seconds)
{
    KestEnemy* e = Kill(1);
    EXPECT_EQ(Named(e->transform(), "Effect_Enemy_fire(Clone)"), 1) << "attached";
    EXPECT_TRUE(Shown(e->spriteRenderer));
    // Both checks sit 0.1 s past a change: at 0.5 s the corpse has given way to fireSprite, due at
    // 0.4 s, and at 1.5 s that has burnt out, due at 1.4 s.
    Run(0.5);
    EXPECT_FALSE(Shown(e->spriteRenderer));
    EXPECT_TRUE(Shown(e->fireSprite));
    Run(1.0);
    EXPECT_FALSE(Shown(e->fireSprite));
}

TEST_F(DeathShow, IceFreezesAt02AndShattersAt07)
{
    KestEnemy* e = Kill(2);
    Run(0.3);
    EXPECT_FALSE(Shown(e->spriteRenderer));
    EXPECT_TRUE(Shown(e->iceSprite));
    EXPECT_EQ(Fragments(h.scene()), 0);
    Run(0.5);
    EXPECT_TRUE(Shattered(e->iceSprite));
    EXPECT_GT(Fragments(h.scene()), 0);
}

TEST_F(DeathShow, ThunderBlinksFiveTimesAndVanishesAt13)
{
    KestEnemy* e = Kill(3);
    EXPECT_EQ(Named(level(), "Effect_Enemy_shandian(Clone)"), 1) << "not attached";
    EXPECT_EQ(Named(e->transform(), "Effect_Enemy_shandian(Clone)"), 0);
    // Hidden at 0.1, 0.3, 0.5, 0.7, 0.9 s; shown at 0.2 ... 1.0 s; everything gone at 1.3 s.
    std::string pattern;
    for (int i = 0; i < 14; ++i)
    {
        // The first step of 0.05 s puts the samples midway between changes: 0.05, 0.15 ... 1.35 s.
        // The zeros from 0.15 to 0.95 s are the five blinks, the three ones in a row are 1.05 to
        // 1.25 s, and the final zero comes after everything goes at 1.3 s.
        Run(i == 0 ? 0.05 : 0.1);
        pattern += Shown(e->thunderSprite) ? '1' : '0';
    }
    EXPECT_EQ(pattern, "10101010101110");
    EXPECT_FALSE(Shown(e->spriteRenderer));
}

TEST_F(DeathShow, StonePetrifiesTheModelThenShattersStone)
{
    KestEnemy* e = Kill(4);
    EXPECT_TRUE(e->skinRenderer->activeSelf()) << "the skin itself turns to stone";
    // A kinematic body is not moved by gravity or forces, so the petrified figure stays where it
    // died.
    EXPECT_TRUE(e->GetComponent<ke::Rigidbody2D>()->isKinematic());
    EXPECT_FALSE(e->fbSprite->activeSelf());
    Run(0.15);
    EXPECT_LT(Skin(e, RoleShaderAnim::Shader_ThresholdColorValue), 0.01f) << "petrification starts at 0.2 s";
    Run(0.8);
    float v = Skin(e, RoleShaderAnim::Shader_ThresholdColorValue);
    // 0.95 s after the kill is 0.75 s into the change, where the threshold is expected half way.
    // The next check, at 1.75 s, finds the skin hidden and the stone broken up.
    EXPECT_NEAR(v, 0.5f, 0.05f);
    Run(0.8);
    EXPECT_FALSE(e->skinRenderer->activeSelf());
    EXPECT_TRUE(Shattered(e->stoneSprite));
}

TEST_F(DeathShow, BloodShowsTheSkeletonAndSendsBloodToTheHero)
{
    KestEnemy* e = Kill(5);
    EXPECT_EQ(Named(e->transform(), "Effect_jian02_xue_H(Clone)"), 1);
    EXPECT_TRUE(Shattered(e->boneSprite));
    Run(0.25);
    // ASSERT protects the lookup below: with exactly one clone present, trail cannot still be null
    // when it is dereferenced.
    ASSERT_EQ(Named(level(), "Effect_jian02_xue_T(Clone)"), 1);
    ke::GameObject* trail = nullptr;
    for (ke::Transform* c : level()->children())
        if (c->gameObject()->name() == "Effect_jian02_xue_T(Clone)") trail = c->gameObject();
    EXPECT_NE(trail->GetComponent<MoveToPlayer>(), nullptr);
}

TEST_F(DeathShow, SoulShrinksTheCorpseInHalfASecond)
{
    KestEnemy* e = Kill(6);
    EXPECT_EQ(Named(level(), "Effect_jian02_demon_H(Clone)"), 1);
    EXPECT_TRUE(Shown(e->spriteRenderer));
    Run(0.6);
    EXPECT_NEAR(e->spriteRenderer->transform()->localScale().x, 0, 1e-3f);
    EXPECT_NEAR(e->spriteRenderer->transform()->localScale().y, 0, 1e-3f);
}

TEST_F(DeathShow, LightSlicesTheCorpseFrom05Seconds)
{
    KestEnemy* e = Kill(7);
    EXPECT_EQ(Named(e->transform(), "Effect_Enemy_light(Clone)"), 1);
    // 0.45 s is still before the slicing starts, so the width is full. By 1.05 s it is gone while
    // the height stays 1, unlike the soul show, which shrinks both.
    Run(0.45);
    EXPECT_FLOAT_EQ(e->spriteRenderer->transform()->localScale().x, 1);
    Run(0.6);
    EXPECT_NEAR(e->spriteRenderer->transform()->localScale().x, 0, 1e-3f);
    EXPECT_FLOAT_EQ(e->spriteRenderer->transform()->localScale().y, 1);
}

TEST_F(DeathShow, PoisonDissolvesTheModelOverTwoSeconds)
{
    KestEnemy* e = Kill(8);
    EXPECT_EQ(Named(e->transform(), "Effect_Enemy_poison(Clone)"), 1);
    EXPECT_TRUE(e->skinRenderer->activeSelf());
    EXPECT_TRUE(e->GetComponent<ke::Rigidbody2D>()->isKinematic());
    EXPECT_FALSE(e->fbSprite->activeSelf());
    Run(1.0);
    EXPECT_NEAR(Skin(e, RoleShaderAnim::Shader_Threshold), 0.5f, 0.05f);
    Run(1.1);
    // By 2.1 s the two seconds are over and the value rests at its end, so it is compared without
    // the wide tolerance used half way.
    EXPECT_FLOAT_EQ(Skin(e, RoleShaderAnim::Shader_Threshold), 1);
    EXPECT_FALSE(Shown(e->spriteRenderer));
}

TEST_F(DeathShow, OtherModesEffectsOnlyHideTheSkin)
{
    KestEnemy* e = Kill(9);
    EXPECT_FALSE(e->skinRenderer->activeSelf());
    EXPECT_FALSE(Shown(e->spriteRenderer));
    EXPECT_EQ(Named(level(), "xue(Clone)"), 0);
}

// The dart and knife modes' effects hide the enemy as the others do, then show how it vanished where it
// stood (the show does not follow the enemy object), and leave nothing solid there.
TEST_F(DeathShow, DartAndKnifeEffectsShowTheEnemyVanishing)
{
    // done also gets the start position because wind is judged by how far the body rose, while the
    // other two are judged by scale alone.
    struct Case
    {
        int effect;
        const char* show;
        const char* after; ///< what the enemy's stand-in has done 1.2 s on
        std::function<bool(ke::Transform* body, ke::Vec3 start)> done;
    } cases[] = {
        {int(WeaponEffect::Wind), "Effect_Enemy_wind(Clone)", "blown up and away",
         [](ke::Transform* b, ke::Vec3 start) { return b->position().y > start.y + 2; }},
        {int(WeaponEffect::Degenerator), "Effect_Enemy_degenerator(Clone)", "shrunk to nothing",
         [](ke::Transform* b, ke::Vec3) { return b->localScale().x < 0.05f; }},
        {int(WeaponEffect::MegaFire), "Effect_Enemy_megafire(Clone)", "sunk into the fire",
         [](ke::Transform* b, ke::Vec3) { return b->localScale().y < 0.3f; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.show);
        KestEnemy* e = Kill(c.effect);
        EXPECT_FALSE(e->skinRenderer->activeSelf());
        EXPECT_FALSE(Shown(e->spriteRenderer));
        EXPECT_EQ(Named(level(), "xue(Clone)"), 0);
        EXPECT_TRUE(e->m_collider2D->isTrigger()) << "nothing solid is left";
        ASSERT_EQ(Named(level(), c.show), 1) << "beside the enemy, not under it";
        ke::Transform* show = level()->Find(c.show);
        ASSERT_NE(show, nullptr);
        EXPECT_NEAR(show->position().x, e->transform()->position().x, 1e-3f);
        ke::Transform* body = show->Find("Body");
        ASSERT_NE(body, nullptr);
        const ke::Vec3 start = body->position();
        Run(1.2);
        EXPECT_TRUE(c.done(body, start)) << c.after;
        // At 1.2 + 1.9 = 3.1 s the show and its body are gone, so neither pointer may be used
        // after this.
        Run(1.9);
        EXPECT_EQ(Named(level(), c.show), 0) << "a show lasts 3 s";
    }
}

TEST_F(DeathShow, HazardKillThrowsTheRagdollOutOfTheEnemy)
{
    // doll tells whether a ragdoll is thrown, and pinned whether it has a hinge joint, which among
    // these cases is so for Spikeweed alone. DieType::None throws none and shatters the corpse
    // instead.
    struct Case
    {
        DieType type;
        ke::Vec2 dir;
        bool doll;
        bool pinned;
    };
    for (Case c : {Case{DieType::boom, {1, 1}, true, false}, Case{DieType::gravity, {0, -3}, true, false},
                   Case{DieType::Spikeweed, {-1, 0}, true, true}, Case{DieType::None, {0, 0}, false, false}})
    {
        SCOPED_TRACE(int(c.type));
        ASSERT_TRUE(LoadLevel(ket::kOne));
        Equip(4); // stone: a hazard kill still hides the skin
        KestEnemy* e = enemy();
        // Taken before the kill, which moves a thrown ragdoll out to the level. The Ref also turns
        // false once its object is destroyed, which the last check relies on.
        ke::Ref<ke::GameObject> doll = e->dollPar;
        e->OnDead(false, c.type, c.dir.x, c.dir.y);
        EXPECT_FALSE(e->skinRenderer->activeSelf());
        EXPECT_EQ(Named(level(), "xue(Clone)"), 10);
        EXPECT_TRUE(e->m_collider2D->isTrigger());
        EXPECT_EQ(doll->activeSelf(), c.doll);
        if (c.doll)
        {
            EXPECT_EQ(doll->transform()->parent(), level()) << "the ragdoll outlives the enemy";
        }
        EXPECT_EQ(doll->GetComponent<ke::HingeJoint2D>() != nullptr, c.pinned);
        if (!c.doll)
        {
            EXPECT_TRUE(Shattered(e->spriteRenderer));
        }
        h.RunFrames(2);
        if (c.type == DieType::boom)
        {
            ke::Vec2 v = doll->GetComponent<ke::Rigidbody2D>()->velocity();
            EXPECT_GT(v.x, 3);
            EXPECT_GT(v.y, 3);
        }
        Run(3.1);
        // In the DieType::None case the ragdoll was not thrown and is gone by now.
        EXPECT_EQ(bool(doll), c.doll) << "a thrown ragdoll stays in the level";
        gm().SwitchToGameStatus(GameStatus::Hall);
    }
}
