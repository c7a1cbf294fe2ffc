// The screens' side of the rewarded video (ad rule 0): asking for it, and hearing its results while a
// screen is open.
#pragma once

#include <functional>
#include <string>

#include "engine/core/object.h"

namespace kest
{

class IGameMain;

/// The toast of a video button that finds no video loaded.
inline constexpr const char* kAdNotReady = "AD is not ready";

/// A screen's video button: with ads off (`noAD`) `grant` runs at once; with the video loaded it is
/// played (the screen grants on its result); otherwise the toast "AD is not ready".
void PlayRewardVideo(IGameMain& gm, const std::function<void()>& grant);

/// True for the result of a watched rewarded video: rule 0 and no error.
inline bool IsWatchedVideo(int id, const std::string& key)
{
    return id == 0 && key.empty();
}

/// A screen's subscription to the controller's OnADPlayResult; it ends with Disable or the listener's
/// end.
class VideoResultListener
{
public:
    VideoResultListener() = default;
    VideoResultListener(const VideoResultListener&) = delete;
    VideoResultListener& operator=(const VideoResultListener&) = delete;
    ~VideoResultListener() { Disable(); }

    /// Listens (again) to `gm` with `onResult`.
    void Enable(IGameMain& gm, std::function<void(int, const std::string&)> onResult);
    void Disable();
    bool enabled() const { return token_ != 0; }

private:
    ke::Ref<IGameMain> gm_;
    int token_ = 0;
};

} // namespace kest
