// The controller's rewarded-video operation as the screens use it. This build has no ad center: no rule
// is ever asked to load, so no video is ever loaded, and screens that check first show their own "AD is
// not ready" toast. With `noAD` the screens grant their rewards without asking.
#include "engine/core/log.h"
#include "game/game_main.h"

namespace kest
{

/// What a play request answers when there is no ad center to play it.
static constexpr const char* kNoAdCenter = "no ad center";

bool GameMain::IsADLoaded(int id) const
{
    auto it = isADLoad.find(id);
    return it != isADLoad.end() && it->second;
}

void GameMain::PlayAD(int id)
{
    if (!isADLoad.contains(id))
    {
        // A rule is loaded on request by the ad center; without one there is nothing to start.
        ke::LogWarning(ke::Str("GameMain: AD is Not Ready (rule ", id, " was never loaded: no ad center)"));
        return;
    }
    // No center to play it: the request fails the way a failed play reports, so no reward follows.
    OnPlayResult(id, kNoAdCenter);
}

void GameMain::OnPlayResult(int id, const std::string& key)
{
    isADLoad[id] = false;
    OnADPlayResult.Invoke(id, key);
}

} // namespace kest
