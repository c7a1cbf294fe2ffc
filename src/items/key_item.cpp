/*
 * Start switches the pickup trigger off and starts the shared flight routine, which switches it on
 * again once the rise is over. The hero's contact then ends the flight, hands the key to her
 * display and destroys this object.
 */
#include "items/key_item.h"

#include "engine/core/game.h"
#include "engine/physics/circle_collider2d.h"
#include "interfaces/i_game_main.h"
#include "items/kest_player_key.h"
#include "items/pickup_common.h"

namespace kest
{

void KeyItem::Start()
{
    if (!collider) collider = GetComponent<ke::CircleCollider2D>();
    ke::Ref<IGameMain> gm = IGameMain::Take(*this);
    if (!gm) return;
    m_player = CurrentHeroObject(*gm.Get());
    if (ke::CircleCollider2D* c = collider.Get()) c->SetEnabled(false);
    if (ke::GameObject* hero = m_player.Get())
        if (ke::Transform* parent = hero->transform()->parent()) transform()->SetParent(parent);
    transform()->Translate({0, 0, -1});
    homing_ = StartRoutine(RiseThenHome(transform(), m_player, collider, timer, keyMoveOffsetTime,
                                        keyFloatUpSpeed, float(keyMoveSpeed)));
}

void KeyItem::OnTriggerEnter2D(ke::Collider2D* other)
{
    if (picked || !IsHeroCollider(other)) return;
    // Set before the display is called, so a further contact with the hero cannot add the key
    // again.
    picked = true;
    StopRoutine(homing_);
    if (ke::GameObject* hero = m_player.Get())
        if (KestPlayerKey* display = hero->GetComponentInChildren<KestPlayerKey>()) display->AddKey();
    scene().Destroy(gameObject());
}

} // namespace kest
