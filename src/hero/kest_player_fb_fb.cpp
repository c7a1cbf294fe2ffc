/*
 * Runs one dart from Init to its end. Init decides between a display copy and a live projectile; a
 * live one registers with the task manager, arms a time-out, and is then kept at speed by Update.
 * The time-out, a bomb and outside destruction lead through HandOver, which books the thrower's
 * next turn, while a direct OnDes ends the dart without one. The ended_ flag keeps the turn from
 * passing twice when two of these paths meet.
 */
#include "hero/kest_player_fb_fb.h"

#include <cmath>
#include <memory>

#include "data/weapon_enums.h"
#include "enemies/rota_self.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/physics_material2d.h"
#include "engine/physics/rigidbody2d.h"
#include "framework/mono_behavier_ex.h"
#include "hero/i_dart_task_mgr.h"
#include "hero/kest_player_fb.h"
#include "interfaces/i_game_main.h"

namespace kest
{

namespace
{

/// The other-hand effect that turns its trail with the flight.
constexpr int kFacingTrailEffect = 12;

} // namespace

void KestPlayerFB_FB::Awake()
{
    gm_ = IGameMain::Take(*this);
}

void KestPlayerFB_FB::Init(bool hand)
{
    inHand = hand;
    rig = GetComponent<ke::Rigidbody2D>();
    collider = GetComponent<ke::CircleCollider2D>();
    // The display copy leaves here, so it takes no slot in the task manager, has no trail or
    // time-out, and its destruction passes no turn.
    if (inHand)
    {
        if (ke::CircleCollider2D* c = collider.Get()) c->SetEnabled(false);
        if (ke::Rigidbody2D* b = rig.Get()) b->SetBodyType(ke::RigidbodyType2D::Kinematic);
        return;
    }
    IGameMain* gm = gm_.Get();
    if (!gm) return;
    speed = gm->tables.userCfg.FBSpeed_FB;
    lifeTime = gm->tables.userCfg.FBTime_FB;
    effectIndex_ = gm->tables.weaponEffectCfg.CurrentWeaponEffectIndex_OtherHand();
    if (IDartTaskMgr* mgr = IDartTaskMgr::Of(*gm))
    {
        mgr_ = mgr;
        mgr->playerFB_FB = this;
    }
    if (ke::Transform* spin = transform()->GetChild(0))
        if (auto* r = spin->gameObject()->GetComponent<RotaSelf>()) r->direction = {0, 0, 1};
    if (ke::CircleCollider2D* c = collider.Get())
        c->SetSharedMaterial(std::make_shared<ke::PhysicsMaterial2D>(0.0f, 1.0f));
    AttachTrail();
    timeout_ = ZevBasic::MonoBehavierEx::Wait(this, lifeTime, [this] { TimeOut(); });
}

void KestPlayerFB_FB::AttachTrail()
{
    IGameMain& gm = *gm_.Get();
    ke::GameObject* t = nullptr;
    if (effectIndex_ == int(WeaponEffect::Wind))
        t = gm.CreateGameObjectPath(hero_paths::Trail_FB, transform(), 0, 0, 0);
    else
        t = gm.tables.weaponEffectCfg.CreatCurrentWeaponEffect_OtherHand(GameMode::FBmode, transform());
    trail = t;
}

void KestPlayerFB_FB::AddVelocity(ke::Vec2 velocity)
{
    if (ke::Rigidbody2D* b = rig.Get()) b->SetVelocity(velocity);
}

void KestPlayerFB_FB::Update()
{
    if (inHand || ended_) return;
    ke::Rigidbody2D* b = rig.Get();
    if (!b) return;
    // The rescue keeps the direction and replaces the length: at speed 15, a dart slowed to 14 or
    // less goes back to 15, while one at 14.5 is left alone.
    const ke::Vec2 v = b->velocity();
    // Bounces and contacts never slow it for long.
    if (v.Length() <= speed - 1 && !isHitObj) b->SetVelocity(v.Normalized() * speed);
    if (effectIndex_ == kFacingTrailEffect)
        if (ke::GameObject* t = trail.Get())
        {
            // The velocity turned a quarter left; taking 90 degrees off its angle gives the
            // heading again. Flight along (15, 0) yields 90 - 90 = 0, flight along (0, 15) yields
            // 180 - 90 = 90.
            const ke::Vec2 up = ke::Vec2{-v.y, v.x};
            t->transform()->SetEulerAngles({0, 0, std::atan2(up.y, up.x) * 57.29578f - 90});
        }
}

void KestPlayerFB_FB::TimeOut()
{
    if (ended_) return;
    HandOver();
    OnDes();
}

void KestPlayerFB_FB::HandOver()
{
    IGameMain* gm = gm_.Get();
    IGameLogic_FB* logic = gm ? gm->GameLogic_FB.Get() : nullptr;
    if (!logic) return;
    // Copied into a local handle because the dart is gone before the wait fires; the lambda must
    // not touch its members.
    ke::Ref<KestPlayer_FB> hero = thrower;
    ZevBasic::MonoBehavierEx::Wait(logic, kHandOverSeconds,
                                   [hero]
                                   {
                                       if (KestPlayer_FB* h = hero.Get()) h->NextTurn();
                                   });
}

void KestPlayerFB_FB::ClearSlot()
{
    // Cleared just while the slot still names this dart, so a later dart's registration survives.
    if (IDartTaskMgr* mgr = mgr_.Get(); mgr && mgr->playerFB_FB == this) mgr->playerFB_FB.Reset();
}

void KestPlayerFB_FB::OnDes()
{
    // Set before the destruction, so that OnDestroy finds the dart already ended and books no
    // second turn.
    ended_ = true;
    StopRoutine(timeout_);
    if (ke::GameObject* t = trail.Get()) t->SetActive(false);
    ClearSlot();
    scene().Destroy(gameObject());
}

void KestPlayerFB_FB::FBDestory()
{
    StopRoutine(timeout_);
    TimeOut();
}

void KestPlayerFB_FB::OnDestroy()
{
    if (inHand || ended_) return;
    // Destroyed by something else (a bomb that removes what touched it): the dart still ends.
    ended_ = true;
    HandOver();
    ClearSlot();
}

} // namespace kest
