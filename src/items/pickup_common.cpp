/*
 * Moves pickups and arrows, recognises the hero and finds her object. A pickup starts RiseThenHome
 * as a routine that takes one step a frame, with MoveTowards doing the homing steps;
 * CurrentHeroObject supplies the hero to fly to, and IsHeroCollider picks out the contact that
 * ends the flight.
 */
#include "items/pickup_common.h"

#include "engine/core/game.h"
#include "engine/core/game_object.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collider2d.h"
#include "framework/audio/audio_mgr.h"
#include "interfaces/i_game_main.h"

namespace kest
{

ke::Vec3 MoveTowards(ke::Vec3 from, ke::Vec3 to, float maxStep)
{
    ke::Vec3 d = to - from;
    float len = d.Length();
    // From (0,0,0) to (3,4,0) with maxStep 1, len is 5 and the result (0.6,0.8,0). A zero length
    // returns here, before the division.
    if (len <= maxStep || len == 0) return to;
    return from + d * (maxStep / len);
}

ke::Routine RiseThenHome(ke::Transform* self, ke::Ref<ke::GameObject> hero,
                         ke::Ref<ke::CircleCollider2D> collider, float& timer, float riseSeconds,
                         float riseStep, float speed)
{
    ke::Time& time = ke::Game::Current()->time;
    // timer is a reference into the caller's object, which must therefore outlive the routine.
    while (timer <= riseSeconds)
    {
        timer += time.deltaTime;
        self->Translate({0, riseStep, 0});
        co_await ke::NextFrame();
    }
    if (ke::CircleCollider2D* c = collider.Get()) c->SetEnabled(true);
    for (;;)
    {
        ke::GameObject* h = hero.Get();
        if (!h) co_return;
        ke::Vec3 target = h->transform()->position();
        ke::Vec3 at = self->position();
        if (ke::Distance(at, target) < 0.03f) co_return;
        self->SetPosition(MoveTowards(at, target, speed * time.deltaTime));
        co_await ke::NextFrame();
    }
}

bool IsHeroCollider(const ke::Collider2D* other)
{
    // Matches only at index 0: "Player2" passes, "MyPlayer" does not.
    return other && other->gameObject()->name().rfind("Player", 0) == 0;
}

void PlayPickupSound(IGameMain& gm, const std::string& path)
{
    if (auto* audio = gm.AudioMgr.Get()) audio->Play(path);
}

ke::GameObject* CurrentHeroObject(const IGameMain& gm)
{
    // A main-mode logic left without a level (the road went to another mode) has no hero.
    if (IGameLogic* logic = gm.GameLogic.Get())
        if (ke::GameObject* hero = logic->HeroObject()) return hero;
    // Reached also when the main logic exists but has no hero.
    if (IGameLogic_FB* dart = gm.GameLogic_FB.Get())
        if (ke::GameObject* hero = dart->HeroObject()) return hero;
    IGameLogic_YWD* knife = gm.GameLogic_YWD.Get();
    return knife ? knife->HeroObject() : nullptr;
}

} // namespace kest
