/*
 * Times one dart release per play of the throw state. Entering takes the hero from the current
 * mode's task manager and clears the counters, and updates add up frame time until the halfway
 * point.
 */
#include "hero/player_fb_create.h"

#include "engine/core/game_object.h"
#include "hero/i_dart_task_mgr.h"
#include "hero/kest_player_fb.h"
#include "hero/kest_player_fb_fb.h"
#include "interfaces/i_game_main.h"

namespace kest
{

void PlayerFBCreate::OnStateEnter(ke::Animator&, const ke::AnimStateInfo&)
{
    IGameMain* gm = IGameMain::Ins();
    IDartTaskMgr* mgr = gm ? IDartTaskMgr::Of(*gm) : nullptr;
    player = mgr ? mgr->player_FB : ke::Ref<KestPlayer_FB>{};
    timer = 0;
    alreadyAttack = false;
}

void PlayerFBCreate::OnStateUpdate(ke::Animator&, const ke::AnimStateInfo& state, float dt)
{
    timer += dt;
    if (alreadyAttack || timer < state.length * 0.5f) return;
    // Set before the hero check, so a missing hero uses up this play's release too.
    alreadyAttack = true;
    KestPlayer_FB* hero = player.Get();
    if (!hero) return;
    if (KestPlayerFB_FB* held = hero->FB_InHand.Get()) held->gameObject()->SetActive(false);
    hero->CreateFB();
}

void PlayerFBCreate::OnStateExit(ke::Animator&, const ke::AnimStateInfo&)
{
    timer = 0;
    alreadyAttack = false;
}

} // namespace kest
