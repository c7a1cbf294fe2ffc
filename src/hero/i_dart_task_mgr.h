// IDartTaskMgr: the dart-mode level's task manager as the dart-mode hero and her darts see it — the
// enemies' face, plus the hero and the dart now in flight. KestTaskMgr_FB implements it.
#pragma once

#include "enemies/i_kest_task_mgr_fb.h"

namespace kest
{

class KestPlayer_FB;
class KestPlayerFB_FB;

class IDartTaskMgr : public IKestTaskMgr_FB
{
public:
    /// The hero found in the level.
    ke::Ref<KestPlayer_FB> player_FB;
    /// The hero's dart in flight (set and cleared by the dart), or none.
    ke::Ref<KestPlayerFB_FB> playerFB_FB;

    /// The task manager of `gm`'s live dart-mode level, or null.
    static IDartTaskMgr* Of(const IGameMain& gm);

    IKestPlayer_FB* Hero_FB() const override;
};

} // namespace kest
