/*
 * Drives the main-mode hero as a state machine. Aiming holds her body kinematic; flight scans the
 * enemy list and, for the first enemy it can strike, starts a dash and enters the strike state.
 * After a short wait that state sends her back to flight, or lets her drop when no enemy is left.
 * Strike stores her velocity and position on the hero before changing state, because Resume
 * rebuilds the flight from them. Death books either a rebuild of the level or its end.
 */
#include "hero/kest_player_states.h"

#include <cmath>
#include <string>

#include "enemies/i_kest_task_mgr.h"
#include "enemies/kest_enemy.h"
#include "engine/anim/animator.h"
#include "engine/core/game.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/virtual_camera.h"
#include "engine/tween/tween.h"
#include "framework/audio/audio_const.h"
#include "framework/audio/audio_mgr.h"
#include "framework/event_const.h"
#include "framework/event_dispatch.h"
#include "framework/mono_behavier_ex.h"
#include "hero/kest_skin.h"
#include "interfaces/flow_screens.h"
#include "interfaces/i_game_main.h"
#include "sdk/haptics.h"
#include "ui/ui_base.h"

namespace kest
{

using ZevBasic::MonoBehavierEx;
using ZevBasic::UI::UIBase;

namespace
{

ke::Rigidbody2D* BodyOf(KestPlayer* p)
{
    return p ? p->m_Rigidbody2D.Get() : nullptr;
}

void ShowTrail(KestPlayer* p, bool on)
{
    KestSkin* s = p ? p->skin.Get() : nullptr;
    if (s && s->trailRenderer) s->trailRenderer->gameObject()->SetActive(on);
}

IKestTaskMgr* TaskMgr(const KestPlayer* p)
{
    return p ? p->TaskMgr() : nullptr;
}

/// Whether nothing of the terrain lies between `from` and `to`, and `to` itself is clear of it: a strike
/// never reaches through a wall, and its dash never ends inside one.
bool ClearLine(ke::Scene& scene, ke::Vec3 from, ke::Vec3 to)
{
    // Without a physics world there is no terrain to test, so the line counts as clear.
    ke::PhysicsWorld* world = ke::Physics2D();
    if (!world) return true;
    const unsigned mask = scene.layers().GetMask("Grid", "Box", "MovingBox");
    const ke::Vec2 a{from.x, from.y}, b{to.x, to.y};
    const ke::Vec2 d = b - a;
    const float len = d.Length();
    // The end point is tested apart from the ray, so a target inside terrain is refused even when
    // both points coincide.
    if (world->OverlapPoint(b, mask)) return false;
    // A zero length returns before the division. Otherwise the ray takes a unit direction: from
    // (0, 0) to (3, 4) the length is 5 and the direction (0.6, 0.8).
    return len <= 0 || !world->Raycast(a, d * (1 / len), len, mask);
}

// Empty handles in the list are not counted, and a null manager gives 0, which Resume treats like
// a level with no enemy left.
int LivingEnemies(const IKestTaskMgr* mgr)
{
    int n = 0;
    if (mgr)
        for (auto& e : mgr->kestEnemiList) n += e ? 1 : 0;
    return n;
}

} // namespace

// [SECTION] Base

KestPlayerStatus::KestPlayerStatus(PlayerStatus id, KestPlayer* player) : StateBase(id), m_Player(player) {}

void KestPlayerStatus::OnEnter(int)
{
    if (KestPlayer* p = m_Player.Get()) p->playerStatus = Id;
}

// [SECTION] Throw

void KestPlayerThrow::OnEnter(int t)
{
    KestPlayerStatus::OnEnter(t);
    // Gravity does not act on a kinematic body, so she does not sink while the player aims.
    if (ke::Rigidbody2D* body = BodyOf(m_Player.Get())) body->SetBodyType(ke::RigidbodyType2D::Kinematic);
    ShowTrail(m_Player.Get(), false);
}

void KestPlayerThrow::OnEnd()
{
    KestPlayer* p = m_Player.Get();
    ZevBasic::UI::UIMgr* ui = p ? p->Controller().UIMgr : nullptr;
    if (UIBase* screen = ui ? ui->GetUIByPath(hero_paths::UIMouseCtrl) : nullptr) screen->Close();
}

// [SECTION] Throwing

void KestPlayerThrowing::OnEnter(int t)
{
    KestPlayerStatus::OnEnter(t);
    KestPlayer* p = m_Player.Get();
    if (!p) return;
    // Measured once, at the launch: after a strike the camera kick still displaces the view.
    if (ke::Camera* cam = ke::Camera::main(); cam && !p->screenMeasured)
    {
        p->screenMeasured = true;
        // Pixel (0, 0) maps to the lower-left world corner and the pixel size to the upper-right
        // one.
        const ke::Rect px = cam->pixelRect();
        const ke::Vec3 dl = cam->ScreenToWorldPoint({0, 0, 0});
        const ke::Vec3 ur = cam->ScreenToWorldPoint({px.w, px.h, 0});
        p->screenDLX = dl.x;
        p->screenDLY = dl.y;
        p->screenURX = ur.x;
        p->screenURY = ur.y;
    }
    ShowTrail(p, false);
    DistanceAttack = p->userCfg().DistanceAttack;
    // The ring is made once and shown again on later entries. This return skips the rest of the
    // method, so a step needed on each entry belongs above it.
    if (UIBase* w = p->uiTimeCount.Get())
    {
        w->gameObject()->SetActive(true);
        return;
    }
    ZevBasic::UI::UIMgr* ui = p->Controller().UIMgr;
    auto* w = ui ? ui->CreateUIByPath<UIBase>(hero_paths::UITimeCount, true) : nullptr;
    auto* ring = dynamic_cast<ITimeCount*>(w);
    if (!ring) return;
    w->transform()->SetLocalScale(ke::Vec3::One() * 0.5f);
    ring->Follow(p->transform(), {0, 40});
    p->uiTimeCount = w;
}

const std::vector<ke::Ref<KestEnemy>>* KestPlayerThrowing::EnemyList() const
{
    IKestTaskMgr* mgr = TaskMgr(m_Player.Get());
    return mgr ? &mgr->kestEnemiList : nullptr;
}

void KestPlayerThrowing::OnUpdate()
{
    KestPlayer* p = m_Player.Get();
    IKestTaskMgr* mgr = TaskMgr(p);
    if (!p || !mgr) return;
    const ke::Vec3 pos = p->transform()->position();
    // By index: the strike kills the enemy, which leaves this list during the call.
    for (size_t i = 0; i < mgr->kestEnemiList.size(); ++i)
    {
        KestEnemy* e = mgr->kestEnemiList[i].Get();
        // An enemy already in another status is passed over, which keeps the hunt from striking it
        // again.
        if (!e || e->status != EnemyStatus::None) continue;
        const ke::Vec3 target = e->AimPoint();
        // Both ranges add up: with a reach of 2 and an enemy range of 0.5, an aim point 2.4 away
        // can be struck and one 2.6 away cannot.
        if (ke::Distance(target, pos) > DistanceAttack + e->enemyRange) continue;
        if (!ClearLine(p->scene(), pos, target)) continue;
        // Counted before the strike, so a count of 1 means that this enemy is the last.
        Strike(e, target, LivingEnemies(mgr) == 1);
        return;
    }
}

void KestPlayerThrowing::Strike(KestEnemy* enemy, ke::Vec3 target, bool last)
{
    KestPlayer* p = m_Player.Get();
    IGameMain& gm = p->Controller();
    const ke::Vec3 pos = p->transform()->position();
    if (last)
    {
        if (IGameLogic* logic = gm.GameLogic.Get()) logic->canTimeCount = false;
        EventDispatchSync::EventDispatch::Dispatch(EventDispatchSync::EventConst::CloseAllWeapon, false);
        // Game time slows to a fifth, so the 0.1 s wait before Resume lasts 0.5 s of real time, as
        // does the following one that restores normal speed.
        ke::Game::Current()->time.timeScale = kFinishingTimeScale;
        if (ke::GameObject* over = gm.sceneReflection ? gm.sceneReflection->GetObject("OverCam") : nullptr)
        {
            over->SetActive(true);
            if (auto* cam = over->GetComponent<ke::VirtualCamera>())
            {
                cam->follow = p->transform();
                cam->lookAt = p->transform();
                cam->orthographicSize = 6;
            }
        }
    }
    else
        gm.ShakeCamWithV3((target - pos).Normalized(), 2, 0.1f);
    // Read before the dash and the state change; Resume needs the speed she arrived with.
    if (ke::Rigidbody2D* body = BodyOf(p)) p->velocity = body->velocity();
    p->posBeforeAtt = pos;
    ke::tween::Move(p->transform(), target, 0.15f);
    // An enemy to her right gives an x scale of -1, one to her left gives 1.
    p->transform()->SetLocalScale({-SignOf(target.x - pos.x), 1, 1});
    enemy->OnWillAttacked();
    if (p->stateMachine) p->stateMachine->GoState(PlayerStatus::Attack);
}

// [SECTION] Attack

void KestPlayerOnAttack::OnEnter(int t)
{
    KestPlayerStatus::OnEnter(t);
    KestPlayer* p = m_Player.Get();
    if (!p) return;
    if (KestSkin* s = p->skin.Get())
        s->PlayAnimaStatus("Attack" + std::to_string(ke::Game::Current()->random.Range(1, 4)));
    ShowTrail(p, true);
    if (auto* audio = p->Controller().AudioMgr.Get()) audio->Play(ZevBasic::Common::AudioConst::KillEnemy);
    // The wait belongs to the hero, and Resume fetches her and checks her state again, since
    // either may have changed by then.
    MonoBehavierEx::Wait(p, kStrikeSeconds, [this] { Resume(); });
}

void KestPlayerOnAttack::Resume()
{
    KestPlayer* p = m_Player.Get();
    // A hero who died or was put back meanwhile does not fly on.
    if (!p || p->State() != PlayerStatus::Attack) return;
    ke::Rigidbody2D* body = BodyOf(p);
    const ke::Vec3 dash = p->transform()->position() - p->posBeforeAtt;
    // The direction comes from the dash and the length from the stored velocity: a dash along (3,
    // 4) after flying at speed 12 gives (7.2, 9.6).
    if (body) body->SetVelocity(ke::Vec2{dash.x, dash.y}.Normalized() * p->velocity.Length());
    if (LivingEnemies(TaskMgr(p)) > 0)
    {
        p->stateMachine->GoState(PlayerStatus::Throwing);
        return;
    }
    // Reached after the last enemy; it undoes the slow motion that Strike started.
    MonoBehavierEx::Wait(p, kStrikeSeconds, [] { ke::Game::Current()->time.timeScale = 1; });
    ShowTrail(p, false);
    // The lambda holds the skin by handle, so a model removed during the half second is skipped.
    ke::Ref<KestSkin> skin = p->skin;
    MonoBehavierEx::Wait(p, 0.5f,
                         [skin]
                         {
                             if (KestSkin* s = skin.Get(); s && s->animator) s->animator->Play("KnifeOut");
                         });
    // Replaces the velocity set above: the sideways part is dropped and the vertical part kept, so
    // (7.2, 9.6) becomes (0, 9.6).
    if (body) body->SetVelocity({0, body->velocity().y});
}

// [SECTION] Dead

void KestPlayerOnDead::OnEnter(int t)
{
    KestPlayerStatus::OnEnter(t);
    KestPlayer* p = m_Player.Get();
    // When MarkDeath refuses, playerStatus has been written but nothing below runs, so no second
    // restart or level end is booked.
    if (!p || !p->MarkDeath()) return;
    if (ke::Rigidbody2D* body = BodyOf(p)) body->SetVelocity({0, 0});
    if (KestSkin* s = p->skin.Get())
    {
        s->RendererAlpha(1);
        s->PlayAnimaStatus("Dead");
    }
    IGameMain& gm = p->Controller();
    gm.Haptic(int(ksdk::HapticTypes::MoreLightImpact));
    gm.ShakeCamWithV3({0, -1, 0}, 1, 0.1f);
    if (UIBase* w = p->uiTimeCount.Get()) w->gameObject()->SetActive(false);
    // The waits are hers, so she is there when they fire.
    if (t != 0)
    {
        MonoBehavierEx::Wait(p, 1.5f,
                             [p] { p->Controller().SwitchToGameStatus(GameStatus::OverLoading, false); });
        return;
    }
    MonoBehavierEx::Wait(p, 1.5f,
                         [p]
                         {
                             if (IGameLogic* logic = p->Controller().GameLogic.Get()) logic->ReCreatTask();
                         });
}

} // namespace kest
