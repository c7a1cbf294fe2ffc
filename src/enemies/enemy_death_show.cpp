// The death shows: by the equipped weapon effect for the hero's kills, by the kind of hazard otherwise.
#include "data/weapon_enums.h"
#include "enemies/enemy_paths.h"
#include "enemies/i_kest_task_mgr.h"
#include "enemies/kest_enemy.h"
#include "enemies/role_shader_anim.h"
#include "engine/core/game.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_exploder.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "framework/mono_behavier_ex.h"
#include "interfaces/i_game_main.h"
#include "items/move_to_player.h"

namespace kest
{

namespace
{

// Lifetime of the blood splats and of timed particles. It has to outlast a splat's movement, which
// ends after 0.15 + 1.1 = 1.25 seconds.
constexpr float kParticleSeconds = 3.0f;
constexpr int kBloodSplats = 10;
/// A splat bursts out for kSplatBurst seconds, then falls kSplatDrop units, faster and faster (like a
/// weight: InQuad over kSplatFall seconds is an acceleration of 2 · 5 / 1.1², about 8 units/s²).
constexpr float kSplatBurst = 0.15f, kSplatFall = 1.1f, kSplatDrop = 5.0f;

// Accepts null, so callers can pass a reference's Get() directly even when the enemy has no such
// sprite. It switches the whole game object, children included, not just the renderer.
void Show(ke::SpriteRenderer* s, bool on)
{
    if (s) s->gameObject()->SetActive(on);
}

/// The scene's sprite exploder; made at the scene root the first time a scene lacks one.
ke::SpriteExploder* Exploder(ke::Scene& scene)
{
    if (ke::SpriteExploder* e = scene.FindObjectOfType<ke::SpriteExploder>(true)) return e;
    auto* e = scene.CreateObject("SpriteExploder")->AddComponent<ke::SpriteExploder>();
    e->fragmentLayer = scene.layers().NameToLayer("Fragment");
    return e;
}

// Meant for the three vanish effects only: any value other than Wind and Degenerator yields the
// MegaFire path.
const char* VanishShow(WeaponEffect e)
{
    return e == WeaponEffect::Wind          ? enemy_paths::Wind
           : e == WeaponEffect::Degenerator ? enemy_paths::Degenerator
                                            : enemy_paths::MegaFire;
}

} // namespace

// [SECTION] Pieces of the shows

void KestEnemy::HideSkin()
{
    if (ke::GameObject* s = skinRenderer.Get()) s->SetActive(false);
}

// A trigger still detects overlaps but no longer blocks other bodies, so the remains do not stand
// in the way.
void KestEnemy::MakeTrigger()
{
    if (ke::Collider2D* c = m_collider2D.Get()) c->SetTrigger(true);
}

// A kinematic body ignores gravity and forces, which keeps the enemy in place while its animation
// plays.
void KestEnemy::MakeBodyKinematic()
{
    if (auto* rb = GetComponent<ke::Rigidbody2D>()) rb->SetBodyType(ke::RigidbodyType2D::Kinematic);
}

// Makes the collider a trigger along with showing the corpse sprite, so a visible corpse is never
// solid through this path.
void KestEnemy::UncoverCorpse()
{
    MakeTrigger();
    Show(spriteRenderer.Get(), true);
}

// The sprite only supplies the place; Explode receives no sprite, just the exploder's own position
// and radius. The scene shares one exploder, so both must be set before each call.
void KestEnemy::Shatter(ke::SpriteRenderer* sprite)
{
    if (!sprite) return;
    ke::Rect box;
    ke::Vec3 centre = sprite->transform()->position();
    // Uses the middle of the drawn area, as the transform may sit elsewhere: a box at x 2 with
    // width 4 gives x 4. Without bounds the transform's position stands, and z is the transform's
    // in both cases.
    if (sprite->WorldBounds(box)) centre = {box.x + box.w * 0.5f, box.y + box.h * 0.5f, centre.z};
    ke::SpriteExploder* ex = Exploder(scene());
    ex->transform()->SetPosition(centre);
    ex->radius = 1;
    ex->Explode();
}

// Creates the effect beside the enemy, one unit lower in z, and scales it before any attaching. An
// attached effect becomes the enemy's child and follows it; otherwise it stays under the enemy's
// parent. With `timed` false, the caller decides how long it lives. Returns null when creation
// fails.
ke::GameObject* KestEnemy::Particle(const char* path, int elite, bool attached, bool timed)
{
    ke::GameObject* p = gm_->CreateGameObjectPath(path, transform()->parent());
    if (!p) return nullptr;
    p->transform()->SetPosition(transform()->position() + ke::Vec3{0, 0, -1});
    SwitchParticleScale(p, elite);
    if (attached) p->transform()->SetParent(transform());
    if (timed) scene().Destroy(p, kParticleSeconds);
    return p;
}

void KestEnemy::BloodSplats()
{
    ke::Random& random = ke::Game::Current()->random;
    for (int i = 0; i < kBloodSplats; ++i)
    {
        ke::GameObject* s = gm_->CreateGameObjectPath(enemy_paths::Blood, transform()->parent());
        // All splats use the same path, so the first failure ends the loop.
        if (!s) return;
        s->transform()->SetPosition(transform()->position() + ke::Vec3{0, 0, -1});
        s->transform()->SetEulerAngles({0, 0, float(random.Range(0, 360))});
        // The target height is fixed now, not when the fall begins: a splat created at y 3 ends at
        // y -2.
        ke::tween::MoveY(s->transform(), s->transform()->position().y - kSplatDrop, kSplatFall)
            .SetEase(ke::tween::Ease::InQuad)
            .SetDelay(kSplatBurst);
        scene().Destroy(s, kParticleSeconds);
    }
}

// [SECTION] The shows

void KestEnemy::DeadEffect(bool isPlayerKill, DieType dieType, ke::Vec2 dieDir)
{
    int elite = IsElite() ? 1 : 0;
    // Row indexes equal WeaponEffect values, so the index serves directly as the effect. It is
    // read once, at the moment of death.
    int effect = gm_->tables.weaponEffectCfg.CurrentWeaponEffectIndex();
    if (isPlayerKill)
        PlayerKillShow(effect, elite);
    else
    {
        // The player-kill shows of these two effects work on the enemy while its skin is still
        // visible. A hazard kill plays neither, so the skin has to be hidden here.
        if (effect == int(WeaponEffect::Poison) || effect == int(WeaponEffect::Stone)) HideSkin();
        HazardKillShow(dieType, dieDir);
    }
}

// Runs the show for one effect; an index outside the enum shows nothing. Later steps are scheduled
// with Wait on this enemy, and their callbacks fetch the sprites again instead of keeping
// pointers, because a sprite may be gone by then.
void KestEnemy::PlayerKillShow(int effect, int elite)
{
    ke::SpriteRenderer* corpse = spriteRenderer.Get();
    switch (WeaponEffect(effect))
    {
    case WeaponEffect::None:
        BloodSplats();
        if (corpse)
        {
            UncoverCorpse();
            Shatter(corpse);
        }
        break;
    case WeaponEffect::Fire:
        Particle(enemy_paths::Fire, elite, true);
        // The corpse shows for 0.4 seconds, then the burning sprite takes its place until 1.4, one
        // second in all. Both waits count from the death.
        if (fireSprite)
        {
            UncoverCorpse();
            ZevBasic::MonoBehavierEx::Wait(this, 0.4f,
                                           [this]
                                           {
                                               Show(spriteRenderer.Get(), false);
                                               Show(fireSprite.Get(), true);
                                           });
            ZevBasic::MonoBehavierEx::Wait(this, 1.4f, [this] { Show(fireSprite.Get(), false); });
        }
        break;
    case WeaponEffect::Ice:
        // The corpse shows for 0.2 seconds, then the ice sprite stands for 0.5 until it shatters
        // at 0.7. Without an ice sprite this effect shows nothing.
        if (iceSprite)
        {
            UncoverCorpse();
            ZevBasic::MonoBehavierEx::Wait(this, 0.2f,
                                           [this]
                                           {
                                               Show(spriteRenderer.Get(), false);
                                               Show(iceSprite.Get(), true);
                                           });
            ZevBasic::MonoBehavierEx::Wait(this, 0.7f, [this] { Shatter(iceSprite.Get()); });
        }
        break;
    case WeaponEffect::Thunder:
        Particle(enemy_paths::Thunder, elite, false);
        if (thunderSprite)
        {
            UncoverCorpse();
            Show(thunderSprite.Get(), true); // the overlay is inactive until the show, like the corpse
            StartRoutine(ThunderEffect());
        }
        break;
    case WeaponEffect::Stone:
        MakeBodyKinematic();
        if (!elite)
            if (ke::GameObject* fb = fbSprite.Get()) fb->SetActive(false);
        // Zero or less starts the animation at once, without going through a wait.
        if (petrifySeconds <= 0)
        {
            if (auto* anim = GetComponent<RoleShaderAnim>()) anim->PlayPetrifactionAnim();
        }
        else
            ZevBasic::MonoBehavierEx::Wait(this, petrifySeconds,
                                           [this]
                                           {
                                               if (auto* anim = GetComponent<RoleShaderAnim>())
                                                   anim->PlayPetrifactionAnim();
                                           });
        // Counts from the death, not from the end of the petrifying delay: with petrifySeconds 0.3
        // and stoneSeconds 1, the stone breaks 0.7 seconds after the animation starts.
        ZevBasic::MonoBehavierEx::Wait(this, stoneSeconds,
                                       [this]
                                       {
                                           // Hidden before the test for a stone sprite, so an
                                           // enemy without one simply disappears.
                                           HideSkin();
                                           if (!stoneSprite) return;
                                           MakeTrigger();
                                           Show(stoneSprite.Get(), true);
                                           Shatter(stoneSprite.Get());
                                       });
        break;
    case WeaponEffect::Blood:
        Particle(enemy_paths::BloodBurst, elite, true);
        // The bones replace the corpse sprite, which this effect leaves untouched, and break apart
        // in the same call that shows them.
        if (boneSprite)
        {
            MakeTrigger();
            Show(boneSprite.Get(), true);
            Shatter(boneSprite.Get());
        }
        // The trail is neither attached nor timed, since it has to travel on its own: it moves
        // under the level root when there is one, and MoveToPlayer is added only if the template
        // does not already carry it, so that two never run on one trail.
        ZevBasic::MonoBehavierEx::Wait(this, 0.2f,
                                       [this, elite]
                                       {
                                           ke::GameObject* trail =
                                               Particle(enemy_paths::BloodTrail, elite, false, false);
                                           if (!trail) return;
                                           if (ke::Transform* root = LevelRoot())
                                               trail->transform()->SetParent(root);
                                           if (!trail->GetComponent<MoveToPlayer>())
                                               trail->AddComponent<MoveToPlayer>();
                                       });
        break;
    case WeaponEffect::Soul:
        Particle(enemy_paths::Soul, elite, false);
        if (corpse)
        {
            // The corpse shrinks to nothing within half a second, while the particle, not being
            // its child, keeps its size.
            UncoverCorpse();
            ke::tween::Scale(corpse->transform(), ke::Vec3{0, 0, 0}, 0.5f);
        }
        break;
    case WeaponEffect::Light:
        Particle(enemy_paths::Light, elite, true);
        if (corpse)
        {
            UncoverCorpse();
            // The corpse stays whole for 0.5 seconds, then narrows to zero width over another 0.5,
            // leaving its height alone.
            ZevBasic::MonoBehavierEx::Wait(this, 0.5f,
                                           [this]
                                           {
                                               if (ke::SpriteRenderer* c = spriteRenderer.Get())
                                                   ke::tween::ScaleX(c->transform(), 0, 0.5f);
                                           });
        }
        break;
    case WeaponEffect::Poison:
        // The dissolve animation plays on the enemy itself, so the body is held still and no
        // corpse sprite is shown.
        MakeBodyKinematic();
        if (!elite)
            if (ke::GameObject* fb = fbSprite.Get()) fb->SetActive(false);
        if (auto* anim = GetComponent<RoleShaderAnim>()) anim->PlayDissolveAnim();
        Particle(enemy_paths::Poison, elite, true);
        break;
    // The dart and knife modes' effects: the skin is already hidden; the show is how the enemy went,
    // and nothing solid is left where it stood.
    case WeaponEffect::Wind:
    case WeaponEffect::Degenerator:
    case WeaponEffect::MegaFire:
        MakeTrigger();
        Particle(VanishShow(WeaponEffect(effect)), elite, false);
        break;
    default:
        break;
    }
}

// Null without a task manager; callers then leave the object under its present parent.
ke::Transform* KestEnemy::LevelRoot() const
{
    IKestTaskMgr* mgr = TaskMgr();
    return mgr ? mgr->transform() : nullptr;
}

// Flashes the overlay over the corpse, which stays visible throughout. The overlay goes off at
// 0.1, 0.3, 0.5, 0.7 and 0.9 seconds, returns 0.1 after each, and both sprites vanish at 1.3.
ke::Routine KestEnemy::ThunderEffect()
{
    co_await ke::Seconds(0.1f);
    for (int i = 0; i < 5; ++i)
    {
        Show(thunderSprite.Get(), false);
        co_await ke::Seconds(0.1f);
        Show(thunderSprite.Get(), true);
        // The last round skips this pause because the longer hold after the loop follows directly.
        if (i < 4) co_await ke::Seconds(0.1f);
    }
    co_await ke::Seconds(0.3f);
    Show(spriteRenderer.Get(), false);
    Show(thunderSprite.Get(), false);
}

// Splashes blood, then either shatters the corpse (None) or releases the doll with a push that
// depends on the hazard. `makeTrigger` lets the caller leave the collider as it is.
void KestEnemy::HazardKillShow(DieType dieType, ke::Vec2 dieDir, bool makeTrigger)
{
    BloodSplats();
    if (makeTrigger) MakeTrigger();
    // Normalized so that the strength depends on the factors below alone: a direction of (3, 4)
    // becomes (0.6, 0.8), and boom then pushes with (4800, 6400).
    dieDir = dieDir.Normalized();
    ke::GameObject* doll = dollPar.Get();
    if (dieType != DieType::None && doll)
    {
        doll->SetActive(true);
        // Moved out from under the enemy, so the doll can fly off without following the enemy's
        // transform.
        doll->transform()->SetParent(transform()->parent());
    }
    ke::Rigidbody2D* body = doll ? doll->GetComponent<ke::Rigidbody2D>() : nullptr;
    auto push = [body](ke::Vec2 f)
    {
        // An enemy without a doll, or a doll without a body, gets no push; the rest of the show
        // still runs.
        if (body) body->AddForce(f);
    };
    switch (dieType)
    {
    case DieType::None:
        if (ke::SpriteRenderer* corpse = spriteRenderer.Get())
        {
            // Shown directly and not through UncoverCorpse, which would make the collider a
            // trigger even when `makeTrigger` is false.
            Show(corpse, true);
            Shatter(corpse);
        }
        break;
    case DieType::boom:
        push(dieDir * 8000);
        break;
    case DieType::arrow:
        push(dieDir * 1500);
        break;
    case DieType::gravity:
        push(dieDir * 2000);
        break;
    case DieType::ropeitem:
    case DieType::fall:
        // The given direction is ignored: the doll gets a slight push straight down.
        push(ke::Vec2{0, -1} * 100);
        break;
    case DieType::Spikeweed:
        // The offset tilts the push up and to the right: (0, 1) gives (500, 5500). Only this
        // hazard adds a hinge joint to the doll's body, after the push.
        push((dieDir + ke::Vec2{0.1f, 0.1f}) * 5000);
        if (body) body->gameObject()->AddComponent<ke::HingeJoint2D>();
        break;
    default:
        break;
    }
}

} // namespace kest
