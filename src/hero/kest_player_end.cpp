// KestPlayer: the end of a level — the landing wait, the smoke and jump exits, the fade of a lost level
// and the next game state.
#include <functional>

#include "engine/anim/animator.h"
#include "engine/core/game.h"
#include "engine/physics/capsule_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "framework/mono_behavier_ex.h"
#include "hero/kest_player.h"
#include "hero/kest_skin.h"
#include "interfaces/i_game_main.h"
#include "ui/ui_base.h"

namespace kest
{

using ZevBasic::MonoBehavierEx;

namespace
{

// Does nothing while the handle is empty, as it is before the first launch opens the widget, or
// when the widget is already off.
void HideCountdown(const ke::Ref<ZevBasic::UI::UIBase>& w)
{
    if (ZevBasic::UI::UIBase* c = w.Get(); c && c->gameObject()->activeSelf())
        c->gameObject()->SetActive(false);
}

} // namespace

// Only records the end. The landing wait belongs to MoveAnimator, which endBool switches on.
void KestPlayer::QuitLevel(bool playerKill)
{
    HideCountdown(uiTimeCount);
    isPlayerKill = playerKill;
    endBool = true;
}

// A lost level ignores PlayerOut: the fade and a one-second timer start together, and the timer,
// not the fade, moves the game to Over. After a win the chosen exit switches the state itself when
// it finishes.
void KestPlayer::EndLevel(bool isLose)
{
    HideCountdown(uiTimeCount);
    if (isLose)
    {
        StartRoutine(PlayerAlpha());
        MonoBehavierEx::Wait(this, 1.0f, [this] { gm_->SwitchToGameStatus(GameStatus::Over, false); });
        return;
    }
    if (PlayerOut == TransitionKest::Jump)
        JumpExit(0);
    else if (PlayerOut == TransitionKest::Smoke)
        SmokeExit(false, 0);
}

// The two exits learn of the mode change differently: JumpExit gets only the number, and
// ContinueAfterWin reads 0 as no change, while SmokeExit gets a separate flag.
void KestPlayer::EndLevelChangeMode(int needChangeMode)
{
    HideCountdown(uiTimeCount);
    if (PlayerOut == TransitionKest::Jump)
        JumpExit(needChangeMode);
    else if (PlayerOut == TransitionKest::Smoke)
        SmokeExit(true, needChangeMode);
}

// Jumps whatever PlayerOut says. The 0 has no effect for the chest-room hero, because
// ContinueAfterWin tests isRewardLevelPlayer before it looks at the mode.
void KestPlayer::RewardLevelOut()
{
    JumpExit(0);
}

// Runs on nested timers, counted from the call: the puff at 0.5 s, the skin hidden at 0.8 s, the
// next state at 1.5 s.
void KestPlayer::SmokeExit(bool changeMode, int mode)
{
    MonoBehavierEx::Wait(this, 0.5f,
                         [this, changeMode, mode]
                         {
                             StartSmoke();
                             MonoBehavierEx::Wait(this, 0.3f,
                                                  [this]
                                                  {
                                                      if (KestSkin* s = skin.Get())
                                                          s->gameObject()->SetActive(false);
                                                  });
                             MonoBehavierEx::Wait(this, 1.0f,
                                                  [this, changeMode, mode]
                                                  {
                                                      // The flags are read when this timer fires, so a
                                                      // value set during the exit still counts. The order
                                                      // is a priority: a pending chest or weapon room wins
                                                      // over a requested mode change.
                                                      if (isNeedShow9Reward)
                                                          gm_->SwitchToGameStatus(GameStatus::Reward, false);
                                                      else if (isWeaponShop)
                                                          gm_->SwitchToGameStatus(GameStatus::RewardWeapon,
                                                                                  false);
                                                      else if (changeMode)
                                                          gm_->MainOverToOtherMode(GameMode(mode));
                                                      else
                                                          gm_->SwitchToGameStatus(GameStatus::Over, false);
                                                  });
                         });
}

void KestPlayer::JumpExit(int mode)
{
    // PlayerOutside writes her position frame by frame, and gravity would pull a dynamic body off
    // the arc.
    if (ke::Rigidbody2D* body = m_Rigidbody2D.Get()) body->SetBodyType(ke::RigidbodyType2D::Kinematic);
    outSideStartPoint = transform()->position();
    outSideMidPoint = ArcControl(outSideStartPoint, outSidePoint);
    // Stops the ground probe from driving IsGround, which could otherwise overwrite the false set
    // below.
    JumpingAni = false;
    if (ke::CapsuleCollider2D* c = m_collider2D.Get()) c->SetEnabled(false);
    if (KestSkin* s = skin.Get(); s && s->animator)
    {
        s->animator->SetBool("IsGround", false);
        s->animator->Play("JumpUp");
    }
    StartRoutine(PlayerOutside(mode));
}

ke::Routine KestPlayer::PlayerOutside(int mode)
{
    FaceTravel(outSideStartPoint, outSidePoint);
    const float frames = userCfg().PlayerInOutSpeed;
    // PlayerInOutSpeed is a number of frames, so a larger value gives a slower jump. With 40, t
    // runs from 0 to 0.975 and never reaches 1, which does not show because the skin is hidden
    // next. With 0 the flight is skipped.
    for (int i = 0; float(i) < frames; ++i)
    {
        transform()->SetPosition(Arc(outSideStartPoint, outSideMidPoint, outSidePoint, float(i) / frames));
        co_await ke::EndOfFrame();
    }
    if (KestSkin* sk = skin.Get()) sk->gameObject()->SetActive(false);
    ContinueAfterWin(mode);
}

// The first match wins, so the chest-room hero leads to RewardOver whatever the other flags and
// the mode say.
void KestPlayer::ContinueAfterWin(int mode)
{
    if (isRewardLevelPlayer)
        gm_->SwitchToGameStatus(GameStatus::RewardOver, false);
    else if (isNeedShow9Reward)
        gm_->SwitchToGameStatus(GameStatus::Reward, false);
    else if (isWeaponShop)
        gm_->SwitchToGameStatus(GameStatus::RewardWeapon, false);
    else if (mode != 0)
        gm_->MainOverToOtherMode(GameMode(mode));
    else
        gm_->SwitchToGameStatus(GameStatus::Over, false);
}

ke::Routine KestPlayer::PlayerAlpha()
{
    // Handles, because the fade spans many frames: a renderer destroyed meanwhile is skipped.
    std::vector<ke::Ref<ke::SpriteRenderer>> parts;
    if (KestSkin* s = skin.Get())
        for (ke::SpriteRenderer* r : s->GetComponentsInChildren<ke::SpriteRenderer>(true))
            parts.emplace_back(r);
    float timer = 0;
    while (timer < 1)
    {
        timer += ke::Game::Current()->time.deltaTime;
        for (auto& ref : parts)
            if (ke::SpriteRenderer* r = ref.Get())
            {
                // Each part's own material: the fade leaves every other model that shares its look alone.
                ke::Material* m = r->material();
                // The step is per frame while the loop ends by elapsed time: an opaque part needs
                // 50 frames to reach 0.
                ke::Color c = m->color();
                c.a -= 0.02f;
                m->SetColor(c);
            }
        co_await ke::EndOfFrame();
    }
}

} // namespace kest
