#include "items/pickup_common.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "framework/audio/audio_mgr.h"
#include "game/game_logic.h"
#include "game/game_main.h"
#include "hero/kest_player.h"
#include "items/move_to_player.h"
#include "tasks/kest_task_mgr.h"

namespace kest
{

ke::Vec3 MoveTowards(ke::Vec3 from, ke::Vec3 to, float maxStep)
{
    ke::Vec3 d = to - from;
    float len = d.Length();
    if (len <= maxStep || len == 0) return to;
    return from + d * (maxStep / len);
}

bool IsHeroCollider(const ke::Collider2D* other)
{
    return other && other->gameObject()->name().rfind("Player", 0) == 0;
}

void PlayPickupSound(const std::string& path)
{
    if (GameMain* gm = GameMain::Ins())
        if (auto* audio = gm->AudioMgr.Get()) audio->Play(path);
}

ke::GameObject* CurrentHeroObject()
{
    GameLogic* logic = GameLogic::Current();
    KestTaskMgr* mgr = logic ? logic->KestTaskMgr.Get() : nullptr;
    KestPlayer* hero = mgr ? mgr->player.Get() : nullptr;
    return hero ? hero->gameObject() : nullptr;
}

} // namespace kest
