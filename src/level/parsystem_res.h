// ParsystemRes: an effect object that gives itself back to the level's effect pool 2 s after it
// becomes active.
#pragma once

#include "framework/res_mono_base.h"

namespace kest
{

class IGameMain;

class ParsystemRes : public ZevBasic::Common::ResMonoBase
{
public:
    /// Seconds an effect stays out before it goes back to the pool.
    static constexpr float kLifetime = 2.0f;

    void Awake() override;
    /// Restarts the countdown.
    void OnEnable() override;
    /// Back to the main-mode level's pool under ResPath, unless the game is in Over (then it stays).
    /// With no level pool to take it, the object is destroyed.
    void Des();

private:
    ke::Ref<IGameMain> gm_;
};

} // namespace kest
