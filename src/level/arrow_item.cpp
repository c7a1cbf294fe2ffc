/*
 * Arms a bow, waits for something to enter its zone, then fires or breaks it. OnEnable turns the
 * arrows' colliders off and hooks the zone's relay, whose callback leads to Shoot or Broke;
 * OnDisable unhooks it. Once isShooted or isBroken is set the zone handler ignores further
 * contacts, though a single bow that has fired can still be broken by calling Broke directly.
 */
#include "level/arrow_item.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "framework/audio/audio_const.h"
#include "interfaces/i_game_main.h"
#include "level/arrow_behaviour.h"
#include "level/event_on_trigger2d_enter.h"
#include "level/hazard_rules.h"
#include "level/level_paths.h"

namespace kest
{

void ArrowItem::Awake()
{
    gm_ = IGameMain::Take(*this);
}

void ArrowItem::Show(ke::SpriteRenderer* renderer, const std::vector<ke::SpriteHandle>& sprites, size_t i)
{
    // A missing index or empty handle leaves the current picture in place.
    if (renderer && i < sprites.size() && sprites[i]) renderer->sprite = sprites[i];
}

void ArrowItem::OnEnable()
{
    // Any count other than one is treated as four-way, an empty list included.
    isFour = ArrowColliders.size() != 1;
    for (const ke::Ref<ke::Collider2D>& a : ArrowColliders)
        if (ke::Collider2D* c = a.Get()) c->SetEnabled(false);
    // Add returns the zone's existing relay if it has one, so enabling again replaces the handler.
    // The callback holds a reference it checks, not a bare pointer, so it does nothing once the
    // bow is gone.
    if (ke::Collider2D* zone = BowCollider.Get())
        Event_OnTrigger2DEnter::Add(zone->gameObject())->OnTriggerEnter2DAction =
            [self = ke::Ref<ArrowItem>(this)](ke::Collider2D* obj)
        {
            if (ArrowItem* b = self.Get()) b->OnBowTriggerEnter2DAction(obj);
        };
    Show(BowSprite.Get(), BowSprites, 0);
    Show(BowLightSprite.Get(), BowLightSprites, 0);
}

void ArrowItem::OnDisable()
{
    if (ke::Collider2D* zone = BowCollider.Get())
        if (auto* relay = zone->gameObject()->GetComponent<Event_OnTrigger2DEnter>())
            relay->OnTriggerEnter2DAction = nullptr;
}

void ArrowItem::OnBowTriggerEnter2DAction(ke::Collider2D* obj)
{
    if (isBroken || isShooted || !obj) return;
    ke::GameObject* go = obj->gameObject();
    if (IsPlayerNamed(go) || OnLayer(go, "Arrow") || OnLayer(go, "RopeItem")) Shoot();
    if (OnLayer(go, "Box")) Broke();
}

void ArrowItem::Shoot()
{
    isShooted = true;
    IGameMain& gm = *gm_.Get();
    LightHaptic(gm);
    PlaySound(gm, isFour ? ZevBasic::Common::AudioConst::Shoot_CrossArrow
                         : ZevBasic::Common::AudioConst::Shoot_Arrow);
    Show(BowSprite.Get(), BowSprites, 1);
    Show(BowLightSprite.Get(), BowLightSprites, 1);
    for (const ke::Ref<ke::Collider2D>& a : ArrowColliders)
    {
        ke::Collider2D* c = a.Get();
        if (!c) continue;
        // Off since OnEnable; the arrow's collider takes part in contacts only from here on.
        c->SetEnabled(true);
        ke::GameObject* arrow = c->gameObject();
        auto* flying = arrow->GetComponent<ArrowBehaviour>();
        if (!flying) flying = arrow->AddComponent<ArrowBehaviour>();
        flying->CanRotate(isFour);
        flying->bow = this;
        // The arrow leaves the bow: a bow removed after it breaks does not take its arrows along.
        arrow->transform()->SetParent(transform()->parent());
    }
}

void ArrowItem::Broke()
{
    if (isFour || isBroken) return;
    isBroken = true;
    IGameMain& gm = *gm_.Get();
    // Hung from the bow's parent, so hiding or removing the bow does not take the effect along.
    if (ke::GameObject* fx = gm.CreateGameObjectPath(level_paths::BowBreakEffect, transform()->parent()))
    {
        fx->transform()->SetPosition(transform()->position());
        fx->transform()->SetLocalScale(ke::Vec3::One());
        scene().Destroy(fx, kBreakEffectSeconds);
    }
    if (ke::SpriteRenderer* s = BowSprite.Get()) s->SetEnabled(false);
    if (ke::SpriteRenderer* s = BowLightSprite.Get()) s->SetEnabled(false);
    // An arrow that already carries an ArrowBehaviour has been fired and stays visible; only one
    // still in the bow is hidden.
    if (ke::Collider2D* first = ArrowColliders.empty() ? nullptr : ArrowColliders[0].Get())
        if (!first->GetComponent<ArrowBehaviour>())
            if (auto* s = first->GetComponent<ke::SpriteRenderer>()) s->SetEnabled(false);
    if (ke::SpriteRenderer* broken = BrokeSprite.Get())
    {
        broken->gameObject()->SetActive(true);
        ShatterSprite(scene(), broken);
    }
    scene().Destroy(gameObject(), kBrokenSeconds);
}

} // namespace kest
