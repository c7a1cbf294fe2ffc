// The enemy, elite, dart and effect templates have the parts the code walks to.
#include "enemies/enemy_paths.h"
#include "enemies/fb_create.h"
#include "enemies/kest_fei_biao.h"
#include "enemies/role_shader_anim.h"
#include "enemies/rota_self.h"
#include "enemy_fixture.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/material.h"
#include "engine/render/sprite_exploder.h"
#include "engine/render/sprite_renderer.h"

using namespace kest;
using ket::EnemyTest;

namespace
{

// Builds enemies, darts and effects from their template paths and checks the result against the
// child indices, child paths, states and shader name that the enemy code relies on. The helpers
// follow the references held by a KestEnemy or take its animator, so both enemy tests first assert
// that the component exists. SpriteAt turns a missing child and a missing renderer into the same
// null, which lets one expectation cover both. Two of the tests read the harness log last, so an
// error that leaves the objects intact still fails them.
ke::SpriteRenderer* SpriteAt(ke::GameObject* root, const char* path)
{
    ke::Transform* t = root->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<ke::SpriteRenderer>() : nullptr;
}

void ExpectCorpses(KestEnemy* e)
{
    for (ke::SpriteRenderer* s : {e->spriteRenderer.Get(), e->fireSprite.Get(), e->iceSprite.Get(),
                                  e->thunderSprite.Get(), e->stoneSprite.Get(), e->boneSprite.Get()})
    {
        // An ASSERT in a helper leaves only that helper: a null entry ends this loop, and the
        // calling test goes on with its next check.
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(s->gameObject()->activeSelf()) << s->gameObject()->name();
        EXPECT_NE(s->gameObject()->GetComponent<ke::Explodable>(), nullptr) << s->gameObject()->name();
    }
}

void ExpectDoll(KestEnemy* e)
{
    ke::GameObject* doll = e->dollPar.Get();
    ASSERT_NE(doll, nullptr);
    EXPECT_FALSE(doll->activeSelf());
    EXPECT_NE(doll->GetComponent<ke::Rigidbody2D>(), nullptr);
    EXPECT_NE(doll->GetComponent<ke::SpriteRenderer>(), nullptr);
    // Hands and feet hang below their limb, so their paths have two steps: "armL/handL" gives null
    // when the hand is a direct child of the doll.
    for (const char* part :
         {"head", "armL", "armL/handL", "armR", "armR/handR", "legL", "legR", "legL/footL", "legR/footR"})
        EXPECT_NE(SpriteAt(doll, part), nullptr) << part;
}

void ExpectController(ke::Animator* a)
{
    ASSERT_NE(a, nullptr);
    for (const char* s : {"Idle", "Walk", "Attack_Normal", "Attack_Over"}) EXPECT_TRUE(a->HasState(s)) << s;
    EXPECT_TRUE(a->HasParameter("EnemyMove"));
}

} // namespace

TEST_F(EnemyTest, OrdinaryEnemyHandPathBodyAndParts)
{
    ke::GameObject* go = gm().CreateGameObjectPath(enemy_paths::Enemy);
    ASSERT_NE(go, nullptr);
    auto* e = go->GetComponent<KestEnemy>();
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->IsElite());
    ExpectController(e->animator.Get());
    ke::Transform* hand = e->animator->transform();
    // Follows the child indices down from the animator. Once a step gives null the rest stay null,
    // so a wrong index ends at the assertion below and not in a null dereference.
    for (int i : FBCreate::kHandPath) hand = hand ? hand->GetChild(i) : nullptr;
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->gameObject()->name(), "Hand_R");
    ASSERT_NE(hand->GetChild(0), nullptr);
    EXPECT_EQ(hand->GetChild(0)->gameObject(), e->fbSprite.Get()) << "the held dart is child 0 of the hand";
    EXPECT_NE(hand->GetChild(1), nullptr) << "the dart leaves from child 1";
    // The way back: from the animator alone, EnemyOf must reach the same component that sits on
    // the root.
    EXPECT_EQ(FBCreate::EnemyOf(*e->animator.Get()), e);

    ke::SpriteRenderer* body = SpriteAt(go, "Skin/cilke2/renzhe");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->sharedMaterial()->shaderName(), RoleShaderAnim::ShaderID_Dissolve);
    EXPECT_TRUE(body->sharedMaterial()->mainTexture());
    EXPECT_EQ(e->skinRenderer.Get(), go->transform()->Find("Skin")->gameObject());
    EXPECT_NE(e->m_collider2D.Get(), nullptr);
    EXPECT_FALSE(e->m_collider2D->isTrigger());
    ExpectCorpses(e);
    ExpectDoll(e);
    auto* shader = go->GetComponent<RoleShaderAnim>();
    ASSERT_NE(shader, nullptr);
    // Size and entries are checked apart because a list of seven can still hold empty references.
    EXPECT_EQ(shader->DissolveRenderers.size(), 7u);
    for (auto& r : shader->DissolveRenderers) EXPECT_TRUE(r);
    EXPECT_FALSE(h.log().Contains("error"));
}

TEST_F(EnemyTest, EliteHandWeaponAndParts)
{
    ke::GameObject* go = gm().CreateGameObjectPath(enemy_paths::EnemyJY);
    ASSERT_NE(go, nullptr);
    auto* e = go->GetComponent<KestEnemy>();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->IsElite());
    ExpectController(e->animator.Get());
    ke::Transform* anim = e->animator->transform();
    // The elite's hand and weapon are both direct children of the animator, one index each, where
    // the ordinary enemy needs a whole path of indices.
    ASSERT_NE(anim->GetChild(FBCreate::kEliteHand), nullptr);
    ke::Transform* weapon = anim->GetChild(FBCreate::kEliteWeapon);
    ASSERT_NE(weapon, nullptr);
    EXPECT_NE(weapon->gameObject()->GetComponent<ke::SpriteRenderer>(), nullptr);
    ke::SpriteRenderer* body = SpriteAt(go, "Skin/renzhe2/Plane002");
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->sharedMaterial()->mainTexture());
    ExpectCorpses(e);
    ExpectDoll(e);
}

TEST_F(EnemyTest, DartsAndEffectTemplatesLoad)
{
    for (const char* path : {enemy_paths::FB, enemy_paths::FB_JY})
    {
        ke::GameObject* go = gm().CreateGameObjectPath(path);
        ASSERT_NE(go, nullptr) << path;
        EXPECT_NE(go->GetComponent<KestFeiBiao>(), nullptr) << path;
        // A dart without colliders passes too, as the loop then has nothing to check.
        for (auto* c : go->GetComponentsInChildren<ke::Collider2D>(true))
            EXPECT_FALSE(c->enabled()) << path << ": a homing dart has no live collider";
        ASSERT_NE(go->transform()->GetChild(0), nullptr);
        EXPECT_NE(go->transform()->GetChild(0)->gameObject()->GetComponent<ke::SpriteRenderer>(), nullptr);
    }
    EXPECT_NE(gm().CreateGameObjectPath(enemy_paths::FB_JY)->GetComponent<RotaSelf>(), nullptr);
    for (const char* path :
         {enemy_paths::Blood, enemy_paths::Fire, enemy_paths::Thunder, enemy_paths::BloodBurst,
          enemy_paths::BloodTrail, enemy_paths::Soul, enemy_paths::Light, enemy_paths::Poison})
        EXPECT_NE(gm().CreateGameObjectPath(path), nullptr) << path;
    // The effect paths come from rows 1 to 8 of the table; row 0 is not loaded here.
    for (int i = 1; i <= 8; ++i)
    {
        const std::string& path = gm().tables.weaponEffectCfg.SkinStructs[size_t(i)].effectPath;
        EXPECT_NE(gm().CreateGameObjectPath(path), nullptr) << path;
    }
    // The frames run before the count so that errors logged while the new objects update are
    // caught as well as those logged at creation.
    h.RunFrames(2);
    EXPECT_EQ(h.log().Count("error"), 0u);
}
