/*
 * Plays or skips a rewarded video through the GameMain controller, and ties a screen's result
 * callback to a token that Disable hands back.
 */
#include "ui/screens/video_reward.h"

#include "game/game_main.h"

namespace kest
{

void PlayRewardVideo(const std::function<void()>& grant)
{
    GameMain* gm = GameMain::Ins();
    if (!gm) return;
    if (gm->noAD)
    {
        if (grant) grant();
    }
    else if (gm->IsADLoaded(0))
        gm->PlayAD(0);
    else
        gm->Tip(kAdNotReady);
}

void VideoResultListener::Enable(std::function<void(int, const std::string&)> onResult)
{
    // Dropping the old subscription first keeps a repeated Enable from leaving two callbacks
    // attached.
    Disable();
    GameMain* gm = GameMain::Ins();
    if (!gm) return;
    gm_ = gm;
    token_ = gm->OnADPlayResult.AddListener(std::move(onResult));
}

void VideoResultListener::Disable()
{
    if (token_ == 0) return;
    if (GameMain* gm = gm_.Get()) gm->OnADPlayResult.RemoveListener(token_);
    token_ = 0;
    gm_.Reset();
}

} // namespace kest
