/*
 * Sends a spent effect back for reuse: each activation starts a countdown that ends in Des, which
 * recycles the object or, without a pool, destroys it.
 */
#include "level/parsystem_res.h"

#include "framework/mono_behavier_ex.h"
#include "interfaces/i_game_main.h"
#include "level/game_logic.h"

namespace kest
{

void ParsystemRes::Awake()
{
    gm_ = IGameMain::Take(*this);
}

void ParsystemRes::OnEnable()
{
    // A countdown left over from an earlier use would end this one too early.
    StopAllRoutines();
    ZevBasic::MonoBehavierEx::Wait(this, kLifetime, [this] { Des(); });
}

void ParsystemRes::Des()
{
    IGameMain* gm = gm_.Get();
    if (gm && gm->gameStatus() == GameStatus::Over) return;
    auto* logic = gm ? dynamic_cast<GameLogic*>(gm->GameLogic.Get()) : nullptr;
    if (logic && logic->FactoryMgr)
        logic->FactoryMgr->ParsystemResFactory.Recycle(ResPath, ke::Ref<ParsystemRes>(this));
    else
        scene().Destroy(gameObject()); // no level pool to go back to
}

} // namespace kest
