/*
 * Turns a contact or a call from another hazard into a single explosion. Contacts and direct calls
 * go through Boom to BoomInner at once, while a neighbouring blast gets there after a delay;
 * isBoom, set on entry to BoomInner, stops repeats. BoomInner collects the colliders in the circle
 * and hands those that still exist to Reach, which can call Boom on further crates and so carries
 * the chain on.
 */
#include "level/tnt_item.h"

#include <vector>

#include "enemies/kest_enemy.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/virtual_camera.h"
#include "framework/audio/audio_const.h"
#include "framework/mono_behavier_ex.h"
#include "interfaces/i_game_main.h"
#include "level/arrow_item.h"
#include "level/gravity_item.h"
#include "level/hazard_rules.h"

namespace kest
{

namespace
{

constexpr ke::Vec3 kEnemyCentre{0, 0.75f, 0}; // the ragdoll is thrown from the enemy's middle

} // namespace

void TntItem::Awake()
{
    gm_ = IGameMain::Take(*this);
}

void TntItem::Start()
{
    rig = GetComponent<ke::Rigidbody2D>();
    SP = GetComponent<ke::SpriteRenderer>();
    cameraImpulse = GetComponent<ke::CameraImpulseSource>();
}

void TntItem::OnCollisionEnter2D(const ke::Collision2D& collision)
{
    ke::GameObject* other = collision.collider ? collision.collider->gameObject() : nullptr;
    if (!other) return;
    if (IsPlayerNamed(other) || OnLayer(other, "Box"))
    {
        Boom(false);
        if (other->name().starts_with("PlayerFB_FB")) scene().Destroy(other); // the dart is spent
    }
    if (OnLayer(other, "Grid") && collision.relativeVelocity.Length() > kGridBoomSpeed) Boom(false);
}

void TntItem::Boom(bool isOtherBoom)
{
    if (isBoom) return;
    if (!isOtherBoom)
    {
        BoomInner();
        return;
    }
    ZevBasic::MonoBehavierEx::Wait(this, kChainDelay, [this] { BoomInner(); });
}

void TntItem::BoomInner()
{
    // Checked again because a crate waiting out its chain delay may be set off directly, or by a
    // second waiting call, in the meantime.
    if (isBoom) return;
    // Set before the blast spreads: two crates in each other's reach would otherwise keep setting
    // each other off.
    isBoom = true;
    IGameMain& gm = *gm_.Get();
    if (ke::CameraImpulseSource* shake = cameraImpulse.Get()) shake->GenerateImpulse();
    PlaySound(gm, ZevBasic::Common::AudioConst::Bomb);
    gm.Haptic(0);

    if (ke::SpriteRenderer* sprite = SP.Get()) sprite->SetEnabled(false);
    transform()->SetLocalScale(ke::Vec3::One());
    if (ke::GameObject* effect = boomEffect.Get())
    {
        effect->SetActive(true);
        // Moved out to the crate's parent, since the crate goes after boomTime (0.3 s by default)
        // and would take a child effect with it before its 2 s are up.
        effect->transform()->SetParent(transform()->parent());
        scene().Destroy(effect, kEffectSeconds);
    }

    // Handles: what a kill or a blast does may remove colliders while the list is walked.
    std::vector<ke::Ref<ke::Collider2D>> reached;
    if (ke::PhysicsWorld* world = ke::Physics2D())
        for (ke::Collider2D* c : world->OverlapCircleAll(transform()->position().xy(), radius, layerMask,
                                                         ke::QueryTriggers::Collide))
            reached.emplace_back(c);
    for (const ke::Ref<ke::Collider2D>& c : reached)
        if (ke::Collider2D* collider = c.Get()) Reach(collider->gameObject());

    scene().Destroy(gameObject(), boomTime);
}

void TntItem::Reach(ke::GameObject* hit)
{
    const ke::Vec3 at = transform()->position();
    auto kill = [&](ke::GameObject* go)
    {
        // For a crate at (0, 0) and an enemy at (2, 0) the throw is (2, 0.75), away from the blast
        // and slightly upward.
        if (KestEnemy* enemy = go ? go->GetComponent<KestEnemy>() : nullptr)
            HazardKill(enemy, DieType::boom, (enemy->transform()->position() + kEnemyCentre - at).xy());
    };
    kill(hit);
    if (ke::Transform* parent = hit->transform()->parent()) kill(parent->gameObject());
    if (auto* bow = hit->GetComponentInParent<ArrowItem>(true)) bow->Broke();
    if (auto* tnt = hit->GetComponent<TntItem>()) tnt->Boom(true);
    // The push grows with distance: with boomPower 100, a box 2 units to the right gets a force of
    // (200, 0).
    if (auto* box = hit->GetComponent<GravityItem>())
        if (ke::Rigidbody2D* body = box->m_rigidbody2D.Get())
            body->AddForce((box->transform()->position() - at).xy() * boomPower);
}

} // namespace kest
