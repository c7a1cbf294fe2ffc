#include "ui/screens/video_reward.h"

#include "interfaces/i_game_main.h"

namespace kest
{

void PlayRewardVideo(IGameMain& gm, const std::function<void()>& grant)
{
    if (gm.noAD)
    {
        if (grant) grant();
    }
    else if (gm.IsADLoaded(0))
        gm.PlayAD(0);
    else
        gm.Tip(kAdNotReady);
}

void VideoResultListener::Enable(IGameMain& gm, std::function<void(int, const std::string&)> onResult)
{
    Disable();
    gm_ = &gm;
    token_ = gm.OnADPlayResult.AddListener(std::move(onResult));
}

void VideoResultListener::Disable()
{
    if (token_ == 0) return;
    // The controller may be gone when the game ends with the screen open.
    if (IGameMain* gm = gm_.Get()) gm->OnADPlayResult.RemoveListener(token_);
    token_ = 0;
    gm_.Reset();
}

} // namespace kest
