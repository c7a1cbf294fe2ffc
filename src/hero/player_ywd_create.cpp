/*
 * Releases one knife per play of the throw state: entering fetches the hero, updates count the
 * time, and leaving clears the timer and the flag for the next play.
 */
#include "hero/player_ywd_create.h"

#include "hero/i_knife_task_mgr.h"
#include "hero/kest_player_ywd.h"
#include "interfaces/i_game_main.h"

namespace kest
{

void PlayerYWDCreate::OnStateEnter(ke::Animator&, const ke::AnimStateInfo&)
{
    IGameMain* gm = IGameMain::Ins();
    IKnifeTaskMgr* mgr = gm ? IKnifeTaskMgr::Of(*gm) : nullptr;
    player = mgr ? mgr->player_YWD : ke::Ref<KestPlayer_YWD>{};
}

void PlayerYWDCreate::OnStateUpdate(ke::Animator&, const ke::AnimStateInfo& state, float dt)
{
    timer += dt;
    // With a state length of 2, the first update that brings the timer to 1.2 or more releases.
    if (alreadyAttack || timer < state.length * kReleaseAt) return;
    alreadyAttack = true;
    if (KestPlayer_YWD* hero = player.Get()) hero->CreateYWD();
}

void PlayerYWDCreate::OnStateExit(ke::Animator&, const ke::AnimStateInfo&)
{
    timer = 0;
    alreadyAttack = false;
}

} // namespace kest
