/*
 * Flies a fired arrow by moving its body towards a point fixed in Awake. FixedUpdate steers only
 * in the Shooting state; contacts with enemies, ropes and TNT leave that state alone, while a box
 * or moving platform leads to Stop, which gives the body over to gravity. CanRotate must follow
 * Awake, since it sets the mass of the body found there.
 */
#include "level/arrow_behaviour.h"

#include "enemies/kest_enemy.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "framework/audio/audio_const.h"
#include "interfaces/i_game_main.h"
#include "items/pickup_common.h"
#include "level/hazard_rules.h"
#include "level/rope_item.h"
#include "level/tnt_item.h"

namespace kest
{

namespace
{

/// A stopped arrow's spin: a four-way bow's arrows tumble gently, a single bow's flip over.
constexpr float kStoppedTorqueSpinning = 30, kStoppedTorque = -1000;
constexpr float kRemoveSeconds = 1;

} // namespace

void ArrowBehaviour::Awake()
{
    gm_ = IGameMain::Take(*this);
    rig = GetComponent<ke::Rigidbody2D>();
    Status = ArrowStatus::Shooting;
    // Fixed once, so the later spin does not bend the path: an arrow at (2,0) pointing up heads
    // for (2,25).
    target = transform()->position() + transform()->up() * kRange;
}

void ArrowBehaviour::CanRotate(bool rotate)
{
    startRotate = true;
    canRotate = rotate;
    if (ke::Rigidbody2D* body = rig.Get()) body->SetMass(kMass);
}

void ArrowBehaviour::FixedUpdate()
{
    if (Status != ArrowStatus::Shooting) return;
    if (ArrowItem* b = bow.Get()) speed_ = b->ArrowSpeed;
    ke::Rigidbody2D* body = rig.Get();
    if (!body) return;
    const float dt = scene().time().deltaTime;
    // Starting from target.z keeps the whole step in the plane.
    const ke::Vec3 next = MoveTowards(ke::Vec3(body->position(), target.z), target, speed_ * dt);
    body->MovePosition(next.xy());
    if (next.xy().Length() >= kLostDistance)
    {
        scene().Destroy(gameObject());
        return;
    }
    if (startRotate && canRotate) body->MoveRotation(body->rotation() + kSpin * dt);
}

void ArrowBehaviour::OnTriggerEnter2D(ke::Collider2D* obj)
{
    if (!obj) return;
    IGameMain& gm = *gm_.Get();
    ke::GameObject* go = obj->gameObject();
    PlaySound(gm, ZevBasic::Common::AudioConst::Shoot_Normal);
    const ke::Vec3 up = transform()->up();
    // It flies on through the enemy.
    if (HazardKill(TouchedEnemy(gm, go), DieType::gravity, up.xy())) gm.ShakeCamWithV3(up, 1.5f, 0.1f);
    if (OnLayer(go, "Box") || OnLayer(go, "MovingBox")) Stop();
    // The rope component sits on the parent of the touched piece, and the piece's index among its
    // siblings says where to break it, so the child order matters.
    if (OnLayer(go, "Rope"))
        if (ke::Transform* parent = go->transform()->parent())
            if (auto* rope = parent->gameObject()->GetComponent<RopeItem>())
                rope->ArrowBreakRope(go->transform()->GetSiblingIndex());
    if (OnLayer(go, "Boom"))
        if (auto* tnt = go->GetComponent<TntItem>()) tnt->Boom(false);
}

void ArrowBehaviour::Stop()
{
    if (Status != ArrowStatus::Shooting) return;
    LightHaptic(*gm_.Get());
    // No longer a trigger, the arrow collides with solid objects instead of passing through them.
    if (auto* c = GetComponent<ke::Collider2D>()) c->SetTrigger(false);
    if (ke::Rigidbody2D* body = rig.Get())
    {
        body->SetGravityScale(1);
        body->AddTorque(canRotate ? kStoppedTorqueSpinning : kStoppedTorque);
    }
    scene().Destroy(gameObject(), kRemoveSeconds);
    // Ends the steering in FixedUpdate and makes later calls of Stop return at once.
    Status = ArrowStatus::Shooted;
}

} // namespace kest
