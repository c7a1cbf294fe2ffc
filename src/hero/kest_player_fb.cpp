/*
 * Runs the hero of the dart mode from her entry, through turns of aiming and throwing, to her
 * death or exit. Start copies the transitions and the dart count from the level row, then brings
 * her in by smoke or by a jump. A throw comes in two steps: Attack stores the direction and plays
 * the animation, and CreateFB later spends a dart and launches it along that direction. NextTurn
 * then either arms her again or, once the darts are gone, lets the enemies attack. The isDead_
 * flag blocks new attacks and turns, and the EndLevel event starts the fade or the exit that leads
 * to the next game state.
 */
#include "hero/kest_player_fb.h"

#include "enemies/kest_enemy_fb.h"
#include "engine/anim/animator.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/physics/capsule_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_exploder.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "framework/audio/audio_const.h"
#include "framework/audio/audio_mgr.h"
#include "framework/event_const.h"
#include "framework/event_dispatch.h"
#include "framework/mono_behavier_ex.h"
#include "hero/i_dart_task_mgr.h"
#include "hero/kest_player.h"
#include "hero/kest_player_fb_fb.h"
#include "hero/kest_skin.h"
#include "interfaces/flow_screens.h"
#include "interfaces/i_game_main.h"
#include "sdk/haptics.h"

namespace kest
{

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;
using ZevBasic::MonoBehavierEx;

// Null when there is no manager or when it is not a dart-mode one, since dynamic_cast passes null
// through. Callers have to check the result.
IDartTaskMgr* IDartTaskMgr::Of(const IGameMain& gm)
{
    return dynamic_cast<IDartTaskMgr*>(IKestTaskMgr_FB::Of(gm));
}

IKestPlayer_FB* IDartTaskMgr::Hero_FB() const
{
    return player_FB.Get();
}

// Has to run before the other methods: they use gm_ without a null check.
void KestPlayer_FB::Awake()
{
    gm_ = IGameMain::Take(*this);
}

IGameMain& KestPlayer_FB::Controller() const
{
    return *gm_.Get();
}

const UserCfg& KestPlayer_FB::userCfg() const
{
    return gm_->tables.userCfg;
}

IDartTaskMgr* KestPlayer_FB::TaskMgr() const
{
    return IDartTaskMgr::Of(*gm_.Get());
}

// Paired with OnDisable, which must name the same event, receiver and method, so that the event
// reaches her only while she is enabled.
void KestPlayer_FB::OnEnable()
{
    EventDispatch::RegisterReceiver(EventConst::EndLevel_FB, this, &KestPlayer_FB::EndLevel);
}

void KestPlayer_FB::OnDisable()
{
    EventDispatch::UnRegisterReceiver(EventConst::EndLevel_FB, this, &KestPlayer_FB::EndLevel);
}

// [SECTION] Entry

void KestPlayer_FB::Start()
{
    if (auto* exploder = scene().FindObjectOfType<ke::SpriteExploder>()) exploder->DeactivateAll();
    // Read before a jump entry moves her to inSidePoint; the arc ends at this spot.
    orginPos_ = transform()->position();
    // Without a row the three fields keep the values they already have.
    if (TaskStruct_FB* row = gm_->tables.taskCfg_FB.GetPlayedTaskCfg_FB())
    {
        PlayerIn = row->PlayerIn;
        PlayerOut = row->PlayerOut;
        FB_Timice = row->FB_Timice;
    }
    // The puff comes at 0.3 s and the skin at 0.6 s, so the smoke is up before she shows. The
    // return keeps the jump entry below from running as well.
    if (PlayerIn == TransitionKest::Smoke)
    {
        MonoBehavierEx::Wait(this, 0.3f, [this] { StartSmoke(); });
        MonoBehavierEx::Wait(this, 0.6f, [this] { PlayerAppear(); });
        return;
    }
    inSideMidPoint = ArcControl(inSidePoint, orginPos_);
    if (auto* c = m_collider2D.Get()) c->SetEnabled(false);
    transform()->SetPosition(inSidePoint);
    // Saved before FaceTravel overwrites the x scale; PlayerInside puts it back on landing.
    standFacing_ = transform()->localScale().x;
    FaceTravel(inSidePoint, orginPos_);
    // Called directly, not on a timer, because the next line needs the skin's animator.
    PlayerAppear();
    if (KestSkin* s = skin.Get(); s && s->animator) s->animator->SetBool("IsGround", false);
    StartRoutine(PlayerInside());
}

// A positive x scale faces left. Travel from x -10 to 0 gives SignOf(10) = 1 and so a scale of -1,
// facing right. The size of the old x scale is dropped, while y and z stay.
void KestPlayer_FB::FaceTravel(ke::Vec3 from, ke::Vec3 to)
{
    if (to.x == from.x) return;
    const ke::Vec3 s = transform()->localScale();
    transform()->SetLocalScale({-SignOf(to.x - from.x), s.y, s.z});
}

ke::Routine KestPlayer_FB::PlayerInside()
{
    const float frames = userCfg().PlayerInOutSpeed;
    for (int i = 0; float(i) < frames; ++i)
    {
        transform()->SetPosition(Arc(inSidePoint, inSideMidPoint, orginPos_, float(i) / frames));
        co_await ke::EndOfFrame();
    }
    if (auto* c = m_collider2D.Get()) c->SetEnabled(true);
    // The loop stops one step short of t = 1, so she is set exactly on her place here.
    transform()->SetPosition(orginPos_);
    const ke::Vec3 s = transform()->localScale();
    transform()->SetLocalScale({standFacing_, s.y, s.z});
    ke::Rigidbody2D* body = m_Rigidbody2D.Get();
    // For 0.2 s she is a dynamic body with her collider on, so physics can settle her on the
    // ground. After that she is stopped and made kinematic, so gravity no longer moves her.
    if (body) body->SetBodyType(ke::RigidbodyType2D::Dynamic);
    co_await ke::Seconds(0.2);
    // Fetched again because the body may have been destroyed during the wait.
    if ((body = m_Rigidbody2D.Get()))
    {
        body->SetVelocity({0, 0});
        body->SetBodyType(ke::RigidbodyType2D::Kinematic);
    }
    if (KestSkin* sk = skin.Get(); sk && sk->animator) sk->animator->SetBool("IsGround", true);
}

void KestPlayer_FB::PlayerAppear()
{
    GameTables& tables = gm_->tables;
    skin = tables.skinCfg.CreatCurrentSkin<KestSkin>(tables.weaponCfg.CurrentWeaponType(),
                                                     transform()->Find("Skin"));
    if (KestSkin* s = skin.Get())
    {
        // Multiplies the scale the skin came with, so differences in size between skins remain.
        s->transform()->SetLocalScale(s->transform()->localScale() * 1.3f);
        // Her weapon hand is empty in this mode: the dart goes in the other one.
        if (ke::TrailRenderer* trail = s->trailRenderer.Get())
        {
            trail->sortingOrder = 200;
            trail->gameObject()->SetActive(false);
        }
        if (ke::Renderer* blade = s->defaultWeapon.Get()) blade->SetEnabled(false);
        if (ke::GameObject* w = s->weapon.Get()) w->SetActive(false);
        if (ke::GameObject* fx = s->weaponEffect.Get()) fx->SetActive(false);
    }
    if (ke::Rigidbody2D* body = m_Rigidbody2D.Get())
    {
        body->SetVelocity({0, 0});
        body->SetCollisionDetection(ke::CollisionDetectionMode2D::Continuous);
    }
    // Until this fires, 1 s after the skin is made, FBTargetPoints is not filled from it.
    MonoBehavierEx::Wait(this, 1.0f, [this] { FillTargetPoints(); });
}

// Finds the points by child index alone, so reordering the children of a skin template changes
// what is picked. If the common parent is not found, the list stays as it was.
void KestPlayer_FB::FillTargetPoints()
{
    KestSkin* s = skin.Get();
    ke::Transform* b = s ? s->transform()->GetChild(0) : nullptr;
    b = b ? b->GetChild(1) : nullptr;
    b = b ? b->GetChild(0) : nullptr;
    if (!b) return;
    auto at = [](ke::Transform* t, std::initializer_list<int> path)
    {
        // Once a step yields null, the rest of the path stays null, so single entries of the list
        // can be null.
        for (int i : path) t = t ? t->GetChild(i) : nullptr;
        return t;
    };
    // The path {2, 0, 0, 0} means the third child of b, then the first child three times over.
    FBTargetPoints = {at(b, {0}), at(b, {1}), at(b, {2, 0, 0, 0}), at(b, {2, 1}), at(b, {2, 2})};
}

// Placed from her own transform, not the skin's, so it also works in the entry, where the puff
// comes before the skin exists. The sound plays even if the effect could not be created.
void KestPlayer_FB::StartSmoke()
{
    if (ke::GameObject* fx = gm_->CreateGameObjectPath(hero_paths::Smoke))
    {
        fx->transform()->SetPosition(transform()->position() + ke::Vec3{0.15f, -0.5f, -1});
        fx->transform()->SetLocalScale(ke::Vec3::One());
        scene().Destroy(fx, 0.7f);
    }
    if (auto* audio = gm_->AudioMgr.Get()) audio->Play(ZevBasic::Common::AudioConst::Smoke);
}

// [SECTION] Aim and throw

void KestPlayer_FB::FirstOpenThisTask()
{
    // Set before the first turn, because NextTurn refuses to go on in any other state.
    gm_->SwitchToGameStatus(GameStatus::Play_FB);
    if (HasDartsLeft())
        FBInHandShow(false);
    else
        EnemiesAttack(); // a level without darts goes straight to the enemies' turn
}

// The dart in her hand is made once and then only shown again; if making it fails, the next call
// tries again. False for `b` also opens the drag screen, even when there is no dart to show.
void KestPlayer_FB::FBInHandShow(bool b)
{
    if (!FB_InHand)
    {
        KestSkin* s = skin.Get();
        ke::Transform* hand = s ? s->FBBone.Get() : nullptr;
        ke::GameObject* dart =
            hand ? gm_->tables.weaponCfg.CreatCurrentSkin_OtherHand(GameMode::FBmode, hand) : nullptr;
        if (auto* held = dart ? dart->GetComponent<KestPlayerFB_FB>() : nullptr)
        {
            held->transform()->SetLocalScale(ke::Vec3::One() * 0.77f);
            // True is for the copy in her hand; CreateFB passes false for the one that flies.
            held->Init(true);
            FB_InHand = held;
        }
    }
    if (KestPlayerFB_FB* held = FB_InHand.Get()) held->gameObject()->SetActive(true);
    if (!b) gm_->CreateUIByPath(hero_paths::UIMouseCtrl_FB);
}

// Makes no dart yet: tmp holds the direction until CreateFB reads it. The call is ignored when she
// is dead or has no darts left.
void KestPlayer_FB::Attack(ke::Vec2 targetDirction)
{
    if (!HasDartsLeft() || isDead_) return;
    tmp = targetDirction;
    if (KestSkin* s = skin.Get(); s && s->animator) s->animator->Play("ThroughFB");
}

void KestPlayer_FB::CreateFB()
{
    if (!HasDartsLeft()) return;
    // Counted before the dart is made, so a failed creation also costs a throw. With 3 left, the
    // HUD is told 2.
    FB_Timice -= 1;
    if (gm_->UIMgr)
        if (auto* hud = dynamic_cast<IModeHud*>(gm_->UIMgr->GetUIByPath(hero_paths::UIHall_FB)))
            hud->RefreshTimiceShow(FB_Timice);
    ke::GameObject* go = gm_->tables.weaponCfg.CreatCurrentSkin_OtherHand(GameMode::FBmode, nullptr);
    auto* dart = go ? go->GetComponent<KestPlayerFB_FB>() : nullptr;
    if (!dart)
    {
        // An object without the dart component could never fly or end the turn, so it is removed
        // and the turn is passed on by a timer instead.
        if (go) scene().Destroy(go);
        ke::LogError("KestPlayer_FB: the dart template has no KestPlayerFB_FB; the turn passes");
        MonoBehavierEx::Wait(this, KestPlayerFB_FB::kHandOverSeconds, [this] { NextTurn(); });
        return;
    }
    dart->transform()->SetLocalScale(ke::Vec3::One());
    dart->transform()->SetPosition(transform()->position());
    dart->thrower = this;
    dart->Init(false);
    // Normalized, so the length of the drag has no effect on speed: (3, 4) becomes (0.6, 0.8)
    // before FBSpeed_FB is applied.
    dart->AddVelocity(tmp.Normalized() * userCfg().FBSpeed_FB);
}

// Starts nothing once she is dead, the state has changed, the level is won or no enemy lives, so a
// late call cannot reopen the drag screen over an ending level.
void KestPlayer_FB::NextTurn()
{
    if (isDead_ || gm_->gameStatus() != GameStatus::Play_FB) return;
    IDartTaskMgr* mgr = TaskMgr();
    if (!mgr || mgr->isWon() || mgr->LivingEnemyCount() == 0) return;
    if (HasDartsLeft())
        FBInHandShow(false);
    else
        EnemiesAttack();
}

void KestPlayer_FB::EnemiesAttack()
{
    IDartTaskMgr* mgr = TaskMgr();
    if (!mgr) return;
    // Handles: a throw may kill and remove enemies while the list is walked.
    std::vector<ke::Ref<KestEnemy_FB>> enemies = mgr->kestEnemiList_FB;
    // Each handle is resolved just before its call, so an enemy destroyed by an earlier attack is
    // skipped.
    for (const ke::Ref<KestEnemy_FB>& e : enemies)
        if (KestEnemy_FB* enemy = e.Get()) enemy->OnAttack();
}

// [SECTION] Death and level end

void KestPlayer_FB::OnDead()
{
    IDartTaskMgr* mgr = TaskMgr();
    // Acts once, and a win that is already counted stands: a later hit does not turn it into a
    // loss.
    if (isDead_ || (mgr && mgr->isWon())) return;
    isDead_ = true;
    if (KestSkin* s = skin.Get()) s->PlayAnimaStatus("Dead");
    gm_->Haptic(int(ksdk::HapticTypes::MoreLightImpact));
    gm_->ShakeCamWithV3({0, -1, 0}, 1, 0.1f);
    MonoBehavierEx::Wait(this, 1.5f, [this] { gm_->SwitchToGameStatus(GameStatus::OverLoading_FB); });
}

// A loss fades for 2 s and then goes to Over_FB. After a win, any exit other than Jump uses smoke:
// the puff at 0.5 s, the skin hidden at 0.8 s, the next state at 1.5 s.
void KestPlayer_FB::EndLevel(bool isLose)
{
    if (isLose)
    {
        StartRoutine(PlayerAlpha());
        MonoBehavierEx::Wait(this, 2.0f, [this] { gm_->SwitchToGameStatus(GameStatus::Over_FB); });
        return;
    }
    if (PlayerOut == TransitionKest::Jump)
    {
        JumpExit();
        return;
    }
    MonoBehavierEx::Wait(this, 0.5f,
                         [this]
                         {
                             StartSmoke();
                             MonoBehavierEx::Wait(this, 0.3f,
                                                  [this]
                                                  {
                                                      if (KestSkin* s = skin.Get())
                                                          s->gameObject()->SetActive(false);
                                                  });
                             MonoBehavierEx::Wait(this, 1.0f, [this] { NextStateAfterWin(); });
                         });
}

void KestPlayer_FB::JumpExit()
{
    if (ke::Rigidbody2D* body = m_Rigidbody2D.Get()) body->SetBodyType(ke::RigidbodyType2D::Kinematic);
    // Stored first, because both the control point and the flight start from it.
    outSideStartPoint = transform()->position();
    outSideMidPoint = ArcControl(outSideStartPoint, outSidePoint);
    if (ke::CapsuleCollider2D* c = m_collider2D.Get()) c->SetEnabled(false);
    if (KestSkin* s = skin.Get(); s && s->animator)
    {
        s->animator->SetBool("IsGround", false);
        s->animator->Play("JumpUp");
    }
    StartRoutine(PlayerOutside());
}

ke::Routine KestPlayer_FB::PlayerOutside()
{
    FaceTravel(outSideStartPoint, outSidePoint);
    const float frames = userCfg().PlayerInOutSpeed;
    // Counts frames, not seconds. With 20 frames the last t is 0.95, and she is hidden right after
    // it.
    for (int i = 0; float(i) < frames; ++i)
    {
        transform()->SetPosition(Arc(outSideStartPoint, outSideMidPoint, outSidePoint, float(i) / frames));
        co_await ke::EndOfFrame();
    }
    if (KestSkin* sk = skin.Get()) sk->gameObject()->SetActive(false);
    NextStateAfterWin();
}

void KestPlayer_FB::NextStateAfterWin()
{
    if (isNeedShow9Reward)
        gm_->SwitchToGameStatus(GameStatus::Reward);
    else if (isWeaponShop)
        gm_->SwitchToGameStatus(GameStatus::RewardWeapon);
    else
    {
        // Past the last row the table keeps its last level: the road goes back to the hall instead.
        TaskCfg_FB& t = gm_->tables.taskCfg_FB;
        // Both conditions must hold. With 30 rows the index has to be 29. The cast to int comes
        // before the subtraction, so an empty table gives -1 and not a huge unsigned number.
        const bool last = t.CurrentTaskIndex_FB() == int(t.taskStructs_FB.size()) - 1 && t.realLastLevel_FB;
        gm_->SwitchToGameStatus(GameStatus::Over_FB, last);
    }
}

ke::Routine KestPlayer_FB::PlayerAlpha()
{
    std::vector<ke::Ref<ke::SpriteRenderer>> parts;
    if (KestSkin* s = skin.Get())
        for (ke::SpriteRenderer* r : s->GetComponentsInChildren<ke::SpriteRenderer>(true))
            parts.emplace_back(r);
    float timer = 0;
    while (timer < 2)
    {
        timer += ke::Game::Current()->time.deltaTime;
        for (auto& ref : parts)
            if (ke::SpriteRenderer* r = ref.Get())
            {
                // Her own material: the fade leaves every other model that shares the look alone.
                ke::Material* m = r->material();
                // Lowered by a fixed step per frame: an opaque part needs 100 frames to reach 0,
                // while the loop itself ends after 2 s.
                ke::Color c = m->color();
                c.a -= 0.01f;
                m->SetColor(c);
            }
        co_await ke::EndOfFrame();
    }
}

} // namespace kest
