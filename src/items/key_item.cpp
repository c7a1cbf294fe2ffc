#include "items/key_item.h"

#include "engine/core/game.h"
#include "engine/physics/circle_collider2d.h"
#include "hero/kest_player_key.h"
#include "items/move_to_player.h"
#include "items/pickup_common.h"

namespace kest
{

void KeyItem::Start()
{
    if (!collider) collider = GetComponent<ke::CircleCollider2D>();
    m_player = CurrentHeroObject();
    if (ke::CircleCollider2D* c = collider.Get()) c->SetEnabled(false);
    if (ke::GameObject* hero = m_player.Get())
        if (ke::Transform* parent = hero->transform()->parent()) transform()->SetParent(parent);
    transform()->Translate({0, 0, -1});
    homing_ = StartRoutine(Homing());
}

ke::Routine KeyItem::Homing()
{
    ke::Time& time = ke::Game::Current()->time;
    while (timer <= keyMoveOffsetTime)
    {
        timer += time.deltaTime;
        transform()->Translate({0, keyFloatUpSpeed, 0});
        co_await ke::NextFrame();
    }
    if (ke::CircleCollider2D* c = collider.Get()) c->SetEnabled(true);
    for (;;)
    {
        ke::GameObject* hero = m_player.Get();
        if (!hero) co_return;
        ke::Vec3 target = hero->transform()->position();
        ke::Vec3 at = transform()->position();
        if (ke::Distance(at, target) < 0.03f) co_return;
        transform()->SetPosition(MoveTowards(at, target, float(keyMoveSpeed) * time.deltaTime));
        co_await ke::NextFrame();
    }
}

void KeyItem::OnTriggerEnter2D(ke::Collider2D* other)
{
    if (picked || !IsHeroCollider(other)) return;
    picked = true;
    StopRoutine(homing_);
    if (ke::GameObject* hero = m_player.Get())
        if (KestPlayerKey* display = hero->GetComponentInChildren<KestPlayerKey>()) display->AddKey();
    scene().Destroy(gameObject());
}

} // namespace kest
