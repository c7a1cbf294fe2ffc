#include "ui/screens/ui_guid.h"

#include "engine/ui/image.h"
#include "interfaces/i_game_main.h"
#include "ui/hud/ui_hall.h"

namespace kest
{

void UIGuid::Start()
{
    if (ke::Image* img = guidImg_.Get()) img->SetNativeSize();
}

void UIGuid::OnClose()
{
    CusUIBase::OnClose();
    // The controller may be gone when the game ends with the guide open.
    IGameMain* gm = IGameMain::Ins();
    // Only the play state wants the offer: a close during the level's teardown (CloseAll from an over,
    // reward or replay state) must not open another screen.
    if (!gm || !gm->UIMgr || gm->gameMode != GameMode::Main || gm->gameStatus() != GameStatus::Play) return;
    if (auto* hud = dynamic_cast<UIHall*>(gm->UIMgr->GetUIByPath(ui_paths::UIHall))) hud->CheckWeaponSolder();
}

} // namespace kest
