/*
 * Applies one contact with the spikes according to what touched them: TouchedEnemy picks an enemy
 * to kill, and the object's layer picks the effect on boxes, ropes and TNT.
 */
#include "level/spikeweed_behaviour.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "interfaces/i_game_main.h"
#include "level/hazard_rules.h"
#include "level/rope_item.h"
#include "level/tnt_item.h"

namespace kest
{

void SpikeweedBehaviour::Awake()
{
    gm_ = IGameMain::Take(*this);
}

void SpikeweedBehaviour::OnTriggerEnter2D(ke::Collider2D* obj)
{
    if (!obj) return;
    ke::GameObject* go = obj->gameObject();
    const ke::Transform* trap = transform()->parent() ? transform()->parent() : transform();
    HazardKill(TouchedEnemy(*gm_.Get(), go), DieType::Spikeweed, trap->up().xy());
    if (OnLayer(go, "Box"))
        if (auto* own = GetComponent<ke::Collider2D>()) own->SetTrigger(false);
    // The segment's place among its siblings is passed as its index in Ropes, so both orders must
    // match.
    if (OnLayer(go, "Rope"))
        if (ke::Transform* parent = go->transform()->parent())
            if (auto* rope = parent->gameObject()->GetComponent<RopeItem>())
                rope->ArrowBreakRope(go->transform()->GetSiblingIndex());
    if (OnLayer(go, "Boom"))
        if (auto* tnt = go->GetComponent<TntItem>()) tnt->Boom(false);
}

} // namespace kest
