// IKnifeTaskMgr: the knife-mode level's task manager as the knife-mode hero and her knife see it — the
// enemies' face, plus the hero. KestTaskMgr_YWD implements it.
#pragma once

#include "enemies/i_kest_task_mgr_ywd.h"

namespace kest
{

class KestPlayer_YWD;

class IKnifeTaskMgr : public IKestTaskMgr_YWD
{
public:
    /// The hero found in the level.
    ke::Ref<KestPlayer_YWD> player_YWD;

    /// The task manager of `gm`'s live knife-mode level, or null.
    static IKnifeTaskMgr* Of(const IGameMain& gm);

    IKestPlayer_YWD* Hero_YWD() const override;
};

} // namespace kest
