/*
 * Awake takes the game reference, and AddKey uses it to reach the open hall screen and pass on the
 * stored key count before destroying its own object.
 */
#include "items/kest_player_key.h"

#include "engine/core/game_object.h"
#include "interfaces/flow_screens.h"
#include "interfaces/i_game_main.h"
#include "ui/ui_mgr.h"

namespace kest
{

void KestPlayerKey::Awake()
{
    gm_ = IGameMain::Take(*this);
}

void KestPlayerKey::AddKey()
{
    if (IGameMain* gm = gm_.Get(); gm && gm->UIMgr)
        if (auto* hud = dynamic_cast<IMainHud*>(gm->UIMgr->GetUIByPath(ui_paths::UIHall)))
            hud->AddKey(gm->tables.userCfg.Key());
    gameObject()->scene().Destroy(gameObject());
}

} // namespace kest
