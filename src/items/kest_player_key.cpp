#include "items/kest_player_key.h"

#include "engine/core/game.h"
#include "engine/render/sprite_renderer.h"
#include "interfaces/i_game_main.h"

namespace kest
{

namespace
{

ke::SpriteRenderer* SlotRenderer(ke::Transform* display, int slot)
{
    ke::Transform* t = display->GetChild(slot);
    return t ? t->gameObject()->GetComponent<ke::SpriteRenderer>() : nullptr;
}

} // namespace

void KestPlayerKey::Awake()
{
    gm_ = IGameMain::Take(*this);
}

int KestPlayerKey::HeldKeys() const
{
    return gm_->tables.userCfg.Key();
}

void KestPlayerKey::Start()
{
    player = transform()->parent();
    if (ke::Transform* p = player.Get()) playerScaleX = p->localScale().x;
    // The slots show the keys held before the one that just dropped.
    const int k = HeldKeys();
    const int filled = k == 3 ? 2 : k == 2 ? 1 : 0;
    for (int i = 0; i < filled; ++i)
        if (ke::SpriteRenderer* r = SlotRenderer(transform(), i)) r->sprite = keyOnSP;
}

void KestPlayerKey::Update()
{
    ke::Transform* p = player.Get();
    if (!p || p->localScale().x == playerScaleX) return;
    playerScaleX = p->localScale().x;
    ke::Vec3 s = transform()->localScale();
    s.x = -s.x;
    transform()->SetLocalScale(s);
}

void KestPlayerKey::AddKey()
{
    const int k = HeldKeys();
    StartRoutine(PopSlot(k >= 1 && k <= 3 ? k - 1 : -1));
}

ke::Routine KestPlayerKey::PopSlot(int slot)
{
    ke::Transform* t = slot >= 0 ? transform()->GetChild(slot) : nullptr;
    if (ke::SpriteRenderer* r = t ? t->gameObject()->GetComponent<ke::SpriteRenderer>() : nullptr)
        r->sprite = keyOnSP;
    if (t)
    {
        float elapsed = 0;
        while (elapsed <= 0.5f)
        {
            t->SetLocalScale(t->localScale() + ke::Vec3{0.03f, 0.03f, 0.03f});
            co_await ke::NextFrame();
            elapsed += ke::Game::Current()->time.deltaTime;
        }
        t->SetLocalScale(ke::Vec3::One() * 0.8f);
    }
    co_await ke::Seconds(0.4);
    gameObject()->scene().Destroy(gameObject());
}

} // namespace kest
