/*
 * Carries one knife from the hand through its flight to its end. Init parks it with the collider
 * off, AddVelocity hands it to the physics world, and Update then ends the flight in Boom, which
 * sends the hero to the resting place, or in Lost, which tells her that nobody travels. The flags
 * thrown_, isBoom and ended_ keep these ends apart, so a flight is reported to her at most once,
 * even when something else destroys the object.
 */
#include "hero/kest_player_ywd_ywd.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "enemies/rota_self.h"
#include "engine/core/game.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics_material2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "framework/audio/audio_const.h"
#include "framework/audio/audio_mgr.h"
#include "framework/mono_behavier_ex.h"
#include "hero/kest_player_ywd.h"
#include "interfaces/i_game_main.h"

namespace kest
{

void KestPlayerYWD_YWD::Awake()
{
    gm_ = IGameMain::Take(*this);
}

void KestPlayerYWD_YWD::Init()
{
    rig = GetComponent<ke::Rigidbody2D>();
    collider = GetComponent<ke::CircleCollider2D>();
    const IGameMain* gm = gm_.Get();
    if (ke::CircleCollider2D* c = collider.Get())
    {
        c->SetEnabled(false);
        // Its own material: the knife's bounce is the user record's, whatever the template shares.
        if (gm)
            c->SetSharedMaterial(
                std::make_shared<ke::PhysicsMaterial2D>(0.0f, gm->tables.userCfg.YWDBoundPower));
    }
    if (ke::Rigidbody2D* b = rig.Get())
    {
        b->SetBodyType(ke::RigidbodyType2D::Kinematic);
        if (gm) b->SetLinearDrag(gm->tables.userCfg.YWDFrictPower);
    }
    if (ke::Transform* spin = transform()->GetChild(0))
        if (auto* r = spin->gameObject()->GetComponent<RotaSelf>()) r->direction = {0, 0, -1};
}

void KestPlayerYWD_YWD::AddVelocity(ke::Vec2 velocity)
{
    thrown_ = true;
    flight_ = 0;
    if (ke::CircleCollider2D* c = collider.Get()) c->SetEnabled(true);
    if (ke::Rigidbody2D* b = rig.Get())
    {
        b->SetBodyType(ke::RigidbodyType2D::Dynamic);
        b->SetVelocity(velocity);
    }
}

void KestPlayerYWD_YWD::Update()
{
    if (isBoom || ended_ || !thrown_) return;
    ke::Rigidbody2D* b = rig.Get();
    if (!b || b->bodyType() != ke::RigidbodyType2D::Dynamic) return;
    // isGround comes from an earlier frame, since the probe runs further down. Speed alone would
    // not do: at the top of a steep arc the knife may slow to 0.4, but with the floor 2 units
    // below it flies on.
    if (b->velocity().Length() <= kRestSpeed && isGround)
    {
        isBoom = true;
        Boom();
        return;
    }
    const ke::Vec3 at = transform()->position();
    flight_ += scene().time().deltaTime;
    if (flight_ >= kWatchSeconds || std::fabs(at.x) > kBoundsX || at.y < kBoundsBottom || at.y > kBoundsTop)
    {
        Lost();
        return;
    }
    if (ke::PhysicsWorld* world = ke::Physics2D())
    {
        const unsigned mask = scene().layers().GetMask("Grid", "Box", "MovingBox");
        if (ke::RaycastHit2D hit =
                world->Raycast(at.xy(), {0, -1}, kProbeLength, mask, ke::QueryTriggers::Ignore))
            isGround = hit.distance <= kGroundDistance;
    }
    const float flightDrag = gm_ ? gm_->tables.userCfg.YWDFrictPower : 0.0f;
    // The larger drag wins on the ground: with 6 against a record of 0 the knife brakes at 6, and
    // once a bounce lifts it beyond 0.3 the drag is 0 again.
    b->SetLinearDrag(isGround ? std::max(groundDrag, flightDrag) : flightDrag);
}

void KestPlayerYWD_YWD::Boom()
{
    thrown_ = false;
    if (ke::CircleCollider2D* c = collider.Get()) c->SetEnabled(false);
    if (ke::Rigidbody2D* b = rig.Get())
    {
        b->SetVelocity({0, 0});
        b->SetBodyType(ke::RigidbodyType2D::Kinematic);
    }
    // It lies still where she arrives.
    if (ke::Transform* spin = transform()->GetChild(0))
        if (auto* r = spin->gameObject()->GetComponent<RotaSelf>()) r->SetEnabled(false);
    StartSmoke();
    if (KestPlayer_YWD* hero = thrower.Get()) hero->PlayerTransmit(transform()->position());
    ZevBasic::MonoBehavierEx::Wait(this, kRemoveSeconds, [this] { OnDes(); });
}

void KestPlayerYWD_YWD::StartSmoke()
{
    IGameMain* gm = gm_.Get();
    if (!gm) return;
    // Made where it shows (its puff leaves as it is made), at the template's scale of 0.7.
    const ke::Vec3 at = transform()->position() + ke::Vec3{0, 0.5f, -1};
    if (ke::GameObject* fx = gm->CreateGameObjectPath(hero_paths::KnifeSmoke, nullptr, at.x, at.y, at.z))
        scene().Destroy(fx, 0.7f);
    if (auto* audio = gm->AudioMgr.Get()) audio->Play(ZevBasic::Common::AudioConst::Smoke);
}

void KestPlayerYWD_YWD::ClearSlot()
{
    // The comparison keeps a late removal from wiping out a newer knife in her slot.
    if (KestPlayer_YWD* hero = thrower.Get(); hero && hero->YWD == this) hero->YWD.Reset();
}

void KestPlayerYWD_YWD::OnDes()
{
    // Set before Destroy, so that OnDestroy returns at once and does not report the throw again.
    ended_ = true;
    thrown_ = false;
    ClearSlot();
    scene().Destroy(gameObject());
}

void KestPlayerYWD_YWD::Lost()
{
    // Copied first because OnDes gives the knife up. Her slot is already cleared when KnifeLost
    // runs.
    ke::Ref<KestPlayer_YWD> hero = thrower;
    OnDes();
    if (KestPlayer_YWD* h = hero.Get()) h->KnifeLost();
}

void KestPlayerYWD_YWD::OnDestroy()
{
    if (ended_) return;
    // Destroyed by something else: a knife in flight still counts as a throw that sent nobody.
    ended_ = true;
    // True for a knife in the air; one destroyed in the hand, or while it waits for removal after
    // landing, clears the slot without a report.
    const bool wasFlying = thrown_;
    ClearSlot();
    if (wasFlying)
        if (KestPlayer_YWD* h = thrower.Get()) h->KnifeLost();
}

} // namespace kest
