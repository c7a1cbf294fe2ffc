/*
 * Runs an effect's life after activation: OnEnable starts a wait, and its end calls Des to hand
 * the object back.
 */
#include "game/parsystem_res.h"

#include "framework/mono_behavier_ex.h"
#include "game/game_logic.h"
#include "game/game_main.h"

namespace kest
{

void ParsystemRes::OnEnable()
{
    // A wait left over from an earlier activation would otherwise end this one too soon.
    StopAllRoutines();
    ZevBasic::MonoBehavierEx::Wait(ke::Ref<ke::Component>(this), kLifetime, [this] { Des(); });
}

void ParsystemRes::Des()
{
    GameMain* gm = GameMain::Ins();
    if (gm && gm->gameStatus() == GameStatus::Over) return;
    GameLogic* logic = GameLogic::Current();
    if (logic && logic->FactoryMgr)
        logic->FactoryMgr->ParsystemResFactory.Recycle(ResPath, ke::Ref<ParsystemRes>(this));
    else
        scene().Destroy(gameObject()); // no level pool to go back to
}

} // namespace kest
