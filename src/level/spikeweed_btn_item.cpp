/*
 * Drives spikes out once when their plate is pressed. Start gathers the spikes and hooks the
 * plate's trigger to OnPlate, which fixes a world target for each spike and raises attack; Update
 * then moves the spikes until they arrive. Spikeweeds and targets share indices, so neither list
 * may change alone.
 */
#include "level/spikeweed_btn_item.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "framework/audio/audio_const.h"
#include "interfaces/i_game_main.h"
#include "items/pickup_common.h"
#include "level/event_on_trigger2d_enter.h"
#include "level/hazard_rules.h"
#include "level/spikeweed_behaviour.h"

namespace kest
{

void SpikeweedBtnItem::Awake()
{
    gm_ = IGameMain::Take(*this);
}

void SpikeweedBtnItem::Start()
{
    Spikeweeds.clear();
    for (SpikeweedBehaviour* s : GetComponentsInChildren<SpikeweedBehaviour>(true))
        Spikeweeds.emplace_back(s);
    if (ke::Collider2D* plate = EnterClickBtn.Get())
        Event_OnTrigger2DEnter::Add(plate->gameObject())->OnTriggerEnter2DAction =
            [self = ke::Ref<SpikeweedBtnItem>(this)](ke::Collider2D* obj)
        {
            if (SpikeweedBtnItem* s = self.Get()) s->OnPlate(obj);
        };
    targets.assign(Spikeweeds.size(), ke::Vec3{});
}

void SpikeweedBtnItem::OnPlate(ke::Collider2D* obj)
{
    ke::Collider2D* plate = EnterClickBtn.Get();
    if (!obj || !plate || !plate->enabled() || !PressesPlate(obj->gameObject())) return;
    IGameMain& gm = *gm_.Get();
    LightHaptic(gm);
    PlaySound(gm, ZevBasic::Common::AudioConst::Spear);
    // A disabled plate fails the check above, so the switch works only once.
    plate->SetEnabled(false);
    for (size_t i = 0; i < Spikeweeds.size(); ++i)
    {
        SpikeweedBehaviour* spike = Spikeweeds[i].Get();
        if (!spike) continue;
        ke::Transform* t = spike->transform();
        // A spike at y = 1 pointing up gets its target at y = 4 with the default moveLength of 3.
        targets[i] = t->position() + t->up() * moveLength;
        if (ke::Transform* hole = t->parent() ? t->parent()->GetChild(1) : nullptr)
            if (auto* r = hole->gameObject()->GetComponent<ke::SpriteRenderer>(); r && holeOut)
                r->sprite = holeOut;
    }
    attack = true;
    if (ke::SpriteRenderer* s = btnSprite.Get(); s && btnDown) s->sprite = btnDown;
}

void SpikeweedBtnItem::Update()
{
    if (!attack) return;
    // At 2 units/s and frames of 1/60 s a step is about 0.033 units, so 3 units take about 90
    // frames.
    const float step = moveSpeed * scene().time().deltaTime;
    for (size_t i = 0; i < Spikeweeds.size(); ++i)
    {
        SpikeweedBehaviour* spike = Spikeweeds[i].Get();
        if (!spike) continue;
        ke::Transform* t = spike->transform();
        // The spikes all travel the same moveLength at the same speed, so the first one found
        // within kArrived can end the run for the rest.
        if (ke::Distance(t->position(), targets[i]) >= kArrived)
            t->SetPosition(MoveTowards(t->position(), targets[i], step));
        else
            attack = false; // the others still move in this pass
    }
}

} // namespace kest
