/*
 * Runs a hanging weight through a one-way sequence of states: hanging, falling, done. Update cuts
 * a hanging rope when the hero or the dart comes near, and callers such as spikes cut it through
 * ArrowBreakRope; both ways end in BreakRope, which lets the lower segments fall. While the weight
 * falls, contacts on its own object reach OnHeadTrigger through a relay installed in Start, and
 * the first contact that counts ends the run. RopeIndex, set by the cut, also tells StopWhatFell
 * which bodies to halt.
 */
#include "level/rope_item.h"

#include "enemies/i_kest_player.h"
#include "enemies/i_kest_task_mgr.h"
#include "enemies/kest_enemy.h"
#include "engine/core/game.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "framework/audio/audio_const.h"
#include "interfaces/i_game_main.h"
#include "level/event_on_trigger2d_enter.h"
#include "level/hazard_rules.h"
#include "level/tnt_item.h"

namespace kest
{

namespace
{

ke::Rigidbody2D* BodyOf(const ke::Ref<ke::Collider2D>& segment)
{
    ke::Collider2D* c = segment.Get();
    return c ? c->GetComponent<ke::Rigidbody2D>() : nullptr;
}

} // namespace

void RopeItem::Awake()
{
    gm_ = IGameMain::Take(*this);
}

void RopeItem::Start()
{
    IGameMain& gm = *gm_.Get();
    if (ke::GameObject* head = HeadObj.Get())
    {
        HeadObjRig = head->GetComponent<ke::Rigidbody2D>();
        // The weight is a separate object, so its contacts are forwarded here. The action holds a
        // handle, not a raw pointer, and does nothing once the rope is gone.
        Event_OnTrigger2DEnter::Add(head)->OnTriggerEnter2DAction =
            [self = ke::Ref<RopeItem>(this)](ke::Collider2D* obj)
        {
            if (RopeItem* rope = self.Get()) rope->OnHeadTrigger(obj);
        };
    }
    if (gm.gameMode == GameMode::Main)
        if (IKestTaskMgr* mgr = IKestTaskMgr::Of(gm))
            if (IKestPlayer* hero = mgr->Hero()) PlayerTrans = hero->transform();
}

void RopeItem::OnDisable()
{
    if (ke::GameObject* head = HeadObj.Get())
        if (auto* relay = head->GetComponent<Event_OnTrigger2DEnter>())
            relay->OnTriggerEnter2DAction = nullptr;
}

void RopeItem::Update()
{
    if (ropeStatus == RopeStatus::None)
    {
        // The teleport mode's hero never cuts a rope by passing it.
        const GameMode mode = gm_->gameMode;
        if (mode == GameMode::Main) ProximityCut(PlayerTrans.Get());
        if (mode == GameMode::FBmode) ProximityCut(PlayerFBTrans.Get());
        return;
    }
    if (ropeStatus != RopeStatus::Breaking) return;
    if (ke::GameObject* head = HeadObj.Get())
        if (head->transform()->position().y <= kFallenY) StopWhatFell();
}

// Cuts at the highest segment in reach, since the scan runs from the top and stops at the first
// hit. With five segments, indices 0 to 3 are tested.
void RopeItem::ProximityCut(const ke::Transform* near)
{
    if (!near) return;
    const ke::Vec2 at = near->position().xy();
    // The last segment, on the weight, never counts.
    for (int i = 0; i + 1 < int(Ropes.size()); ++i)
    {
        ke::Collider2D* segment = Ropes[size_t(i)].Get();
        if (segment && ke::Distance(segment->transform()->position().xy(), at) <= kCutDistance)
        {
            ArrowBreakRope(i);
            return;
        }
    }
}

void RopeItem::ArrowBreakRope(int hitNum)
{
    // Only a hanging rope can be cut, so a second arrow or a later pass changes nothing. The state
    // moves on before BreakRope frees the bodies, because OnHeadTrigger ignores contacts outside
    // Breaking.
    if (ropeStatus != RopeStatus::None || hitNum < 0 || hitNum >= int(Ropes.size())) return;
    ropeStatus = RopeStatus::Breaking;
    RopeIndex = hitNum;
    BreakRope();
}

void RopeItem::BreakRope()
{
    LightHaptic(*gm_.Get());
    if (RopeIndex < 0 || RopeIndex >= int(Ropes.size())) return;
    // The cut: the segment lets go of the one above, and everything below it falls.
    if (ke::Collider2D* cut = Ropes[size_t(RopeIndex)].Get())
        if (auto* hinge = cut->GetComponent<ke::HingeJoint2D>()) hinge->SetEnabled(false);
    // The cut segment itself falls too: a cut at 2 of five segments frees 2, 3 and 4, while 0 and
    // 1 stay as they were.
    for (size_t i = size_t(RopeIndex); i < Ropes.size(); ++i)
        if (ke::Rigidbody2D* body = BodyOf(Ropes[i])) body->SetBodyType(ke::RigidbodyType2D::Dynamic);
}

void RopeItem::StopWhatFell()
{
    for (size_t i = size_t(RopeIndex); i < Ropes.size(); ++i)
        if (ke::Rigidbody2D* body = BodyOf(Ropes[i]))
        {
            body->SetBodyType(ke::RigidbodyType2D::Kinematic);
            body->SetVelocity({}); // a kinematic body keeps its speed
            body->SetAngularVelocity(0);
        }
    ropeStatus = RopeStatus::Breaked;
}

void RopeItem::ForgetHead()
{
    if (ke::GameObject* head = HeadObj.Get())
        if (auto* relay = head->GetComponent<Event_OnTrigger2DEnter>())
            relay->OnTriggerEnter2DAction = nullptr;
    HeadObj.Reset();
}

void RopeItem::OnHeadTrigger(ke::Collider2D* obj)
{
    // A hanging weight kills nothing, and once the state is Breaked further contacts are ignored,
    // so one fall kills at most one enemy here.
    if (ropeStatus != RopeStatus::Breaking || !obj) return;
    IGameMain& gm = *gm_.Get();
    PlaySound(gm, ZevBasic::Common::AudioConst::Shoot_Normal);
    ke::GameObject* go = obj->gameObject();
    ke::GameObject* head = HeadObj.Get();
    ke::Rigidbody2D* weight = HeadObjRig.Get();

    KestEnemy* enemy = TouchedEnemy(gm, go);
    if (enemy && enemy->status != EnemyStatus::Dead)
    {
        // The weight stays stuck to the ragdoll it crushed.
        if (weight)
        {
            weight->SetVelocity({});
            weight->SetAngularVelocity(0);
            weight->SetBodyType(ke::RigidbodyType2D::Kinematic);
        }
        if (ke::GameObject* doll = enemy->dollPar.Get(); doll && head)
            head->transform()->SetParent(doll->transform());
        HazardKill(enemy, DieType::ropeitem, {0, 0});
        ropeStatus = RopeStatus::Breaked;
        return;
    }

    const bool tnt = OnLayer(go, "Boom");
    if (!tnt && !OnLayer(go, "Grid") && !OnLayer(go, "Box") && !OnLayer(go, "MovingBox")) return;
    if (head)
    {
        // A solid collider lets the weight tumble on the surface it struck instead of passing
        // through.
        if (auto* c = head->GetComponent<ke::Collider2D>()) c->SetTrigger(false);
        if (weight)
            weight->AddTorque(ke::Game::Current()->random.Value() < 0.5f ? kTumbleTorque : -kTumbleTorque);
        scene().Destroy(head, kTumbleSeconds);
    }
    ForgetHead();
    ropeStatus = RopeStatus::Breaked;
    // Last, because Boom(false) explodes within this call and may reach other objects; the rope's
    // own state is settled by then.
    if (tnt)
        if (auto* t = go->GetComponent<TntItem>()) t->Boom(false);
}

} // namespace kest
