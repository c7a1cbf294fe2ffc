/*
 * Flies an enemy's dart and settles whether its strike kills the hero. The spawner calls SetFBKind
 * before Start, because Start picks the target by kind. Update then moves the dart, and a homing
 * dart's arrival or a trigger contact leads to TouchPlayer and, if the kill is still open, to
 * SendPlayerDead. The FBHit event links the enabled darts: one kill sets alreadyHit in the others.
 */
#include "enemies/kest_fei_biao.h"

#include "data/user_cfg.h"
#include "enemies/i_kest_player.h"
#include "enemies/i_kest_task_mgr.h"
#include "enemies/kest_enemy.h"
#include "enemies/rota_self.h"
#include "engine/anim/animator.h"
#include "engine/core/game.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "framework/audio/audio_const.h"
#include "framework/audio/audio_mgr.h"
#include "framework/event_const.h"
#include "framework/event_dispatch.h"
#include "interfaces/i_game_main.h"

namespace kest
{

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;

namespace
{

bool IsOrigin(ke::Vec3 v)
{
    return v.x == 0 && v.y == 0 && v.z == 0;
}

} // namespace

void KestFeiBiao::Awake()
{
    gm_ = IGameMain::Take(*this);
}

// Uses the controller that Awake stored, so it must run after Awake. A homing dart takes only its
// speed here; its colliders stay as they were created.
void KestFeiBiao::SetFBKind(KestEnemy* obj, bool overFB)
{
    isOverFB = overFB;
    speed = gm_->tables.userCfg.EnemyFBSpeed;
    if (isOverFB) return;
    FBShooter = obj;
    if (obj) targetPoint = obj->FB_TargetPoint;
    colliFBs.clear();
    for (ke::Collider2D* c : GetComponentsInChildren<ke::Collider2D>(true))
    {
        colliFBs.emplace_back(c);
        c->SetTrigger(true);
        c->SetEnabled(true);
    }
}

void KestFeiBiao::OnEnable()
{
    // The receivers capture `this`, so OnDisable must remove them before the dart is gone.
    EventDispatch::RegisterReceiver<bool>(EventConst::FBHit, this, [this](bool b) { RemoveTarget(b); });
    EventDispatch::RegisterReceiver<bool>(EventConst::CloseAllWeapon, this,
                                          [this](bool b) { WeaponClose(b); });
}

void KestFeiBiao::OnDisable()
{
    EventDispatch::UnRegisterReceiver<bool>(EventConst::FBHit, this);
    EventDispatch::UnRegisterReceiver<bool>(EventConst::CloseAllWeapon, this);
}

void KestFeiBiao::Start()
{
    if (!gm_) return; // no game runs (said when it was created)
    IKestTaskMgr* mgr = IKestTaskMgr::Of(*gm_.Get());
    IKestPlayer* hero = mgr ? mgr->Hero() : nullptr;
    player = hero;
    userCfg = &gm_->tables.userCfg;
    if (speed <= 0) speed = userCfg->EnemyFBSpeed;
    if (!hero) return;
    if (!isOverFB)
    {
        // A sentry dart does not steer by this; TouchPlayer needs it as the parent to stick to.
        target = hero->transform();
        return;
    }
    std::vector<ke::Transform*> points;
    for (const auto& p : hero->FBTargetPoints)
        if (ke::Transform* t = p.Get()) points.push_back(t);
    if (points.empty())
        target = hero->transform();
    else
        target = points[size_t(ke::Game::Current()->random.Range(0, int(points.size())))];
}

void KestFeiBiao::RemoveTarget(bool b)
{
    alreadyHit = b;
}

// The argument's type picks the overload: false destroys now, a float such as 0.5f waits. A plain
// int 0 would be ambiguous.
void KestFeiBiao::WeaponClose(bool)
{
    scene().Destroy(gameObject());
}

void KestFeiBiao::WeaponClose(float time)
{
    scene().Destroy(gameObject(), time);
}

void KestFeiBiao::MoveTowards(ke::Vec3 to)
{
    ke::Vec3 at = transform()->position();
    ke::Vec3 d = to - at;
    float len = d.Length();
    float step = speed * scene().time().deltaTime;
    // At speed 10 and a 0.02 s frame the step is 0.2: from 0.5 away the dart covers 0.4 of the
    // way, from 0.1 away it lands exactly on the point. The first case also catches a length of 0,
    // which would otherwise divide by zero.
    transform()->SetPosition(len <= step ? to : at + d * (step / len));
}

void KestFeiBiao::Update()
{
    if (!gm_) return; // no game runs (said when it was created)
    if (isOverFB)
    {
        ke::Transform* t = target.Get();
        if (!t)
        {
            WeaponClose(false);
            return;
        }
        if (ke::Distance(transform()->position(), t->position()) <= distance)
        {
            // While the hero attacks, TouchPlayer returns without setting touchTarget, so a dart
            // in reach tries again each frame and can strike once her attack ends.
            if (!touchTarget) TouchPlayer(0.5f);
            return;
        }
        if (!touchTarget) MoveTowards(t->position());
        return;
    }
    if (IsOrigin(targetPoint)) return;
    if (!touchTarget && ke::Distance(transform()->position(), targetPoint) <= distance)
    {
        // The sprite is switched off before the jump to the origin, so the dart does not show
        // there.
        if (ke::Transform* c0 = transform()->GetChild(0))
            if (auto* r = c0->gameObject()->GetComponent<ke::SpriteRenderer>()) r->SetEnabled(false);
        transform()->SetPosition({0, 0, 0});
        WeaponClose(false);
        return;
    }
    if (!touchTarget) MoveTowards(targetPoint);
}

void KestFeiBiao::OnTriggerEnter2D(ke::Collider2D* other)
{
    if (!gm_) return; // no game runs (said when it was created)
    if (!other || touchTarget) return;
    // rfind from position 0 tests the prefix only: "Player_2" passes, "OldPlayer" does not.
    if (other->gameObject()->name().rfind("Player", 0) != 0) return;
    if (HeroAttacking()) return;
    TouchPlayer(0);
}

bool KestFeiBiao::HeroAttacking() const
{
    IKestPlayer* hero = player.Get();
    return hero && hero->playerStatus == PlayerStatus::Attack;
}

void KestFeiBiao::TouchPlayer(float timer)
{
    if (HeroAttacking()) return;
    touchTarget = true;
    // As a child of the target the dart moves along with her until it is removed.
    if (ke::Transform* t = target.Get()) transform()->SetParent(t);
    if (auto* a = GetComponent<ke::Animator>()) a->SetEnabled(false);
    if (auto* spin = GetComponent<RotaSelf>()) spin->SetEnabled(false);
    WeaponClose(timer);
    if (gm_->AudioMgr) gm_->AudioMgr->Play(ZevBasic::Common::AudioConst::Shoot_Normal);
    IKestPlayer* hero = player.Get();
    // A dart that reaches a hero already dead still sticks, sounds and vanishes, but does not kill
    // again.
    if (hero && hero->playerStatus != PlayerStatus::Dead && !hero->diedThisAttempt() && !alreadyHit)
        SendPlayerDead();
}

void KestFeiBiao::SendPlayerDead()
{
    EventDispatch::Dispatch<bool>(EventConst::FBHit, true);
    IKestPlayer* hero = player.Get();
    if (!hero) return;
    IGameLogic* logic = gm_->GameLogic.Get();
    // A missing game logic counts as no attempt left. PlayTimice 2 gives Die(0), PlayTimice 0
    // gives Die(1).
    bool noRetry = !logic || logic->PlayTimice <= 0;
    hero->Die(noRetry ? 1 : 0);
}

} // namespace kest
