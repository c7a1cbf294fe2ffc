/*
 * Chases one point of the knife-mode hero's body and kills her on arrival. Start sets the speed
 * and target, Update closes the distance, and TouchPlayer sticks the dart to her and calls
 * SendPlayerDead if she is alive and no other dart has killed her. Darts share that last fact
 * through FBHit_YWD, whose receivers set alreadyHit.
 */
#include "enemies/kest_fei_biao_ywd.h"

#include "data/user_cfg.h"
#include "enemies/i_kest_player_ywd.h"
#include "enemies/i_kest_task_mgr_ywd.h"
#include "enemies/rota_self.h"
#include "engine/anim/animator.h"
#include "engine/core/game.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "framework/audio/audio_const.h"
#include "framework/audio/audio_mgr.h"
#include "framework/event_const.h"
#include "framework/event_dispatch.h"
#include "interfaces/i_game_main.h"

namespace kest
{

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;

void KestFeiBiao_YWD::Awake()
{
    gm_ = IGameMain::Take(*this);
}

void KestFeiBiao_YWD::OnEnable()
{
    EventDispatch::RegisterReceiver<bool>(EventConst::FBHit_YWD, this, [this](bool b) { RemoveTarget(b); });
}

void KestFeiBiao_YWD::OnDisable()
{
    EventDispatch::UnRegisterReceiver<bool>(EventConst::FBHit_YWD, this);
}

void KestFeiBiao_YWD::Start()
{
    IGameMain* gm = gm_.Get();
    // Without a controller or a hero the target stays unset, and Update then removes the dart.
    if (!gm) return;
    userCfg = &gm->tables.userCfg;
    speed = userCfg->EnemyFBSpeed;
    IKestTaskMgr_YWD* mgr = IKestTaskMgr_YWD::Of(*gm);
    IKestPlayer_YWD* hero = mgr ? mgr->Hero_YWD() : nullptr;
    player = hero;
    if (!hero) return;
    std::vector<ke::Transform*> points;
    for (const auto& p : hero->FBTargetPoints)
        if (ke::Transform* t = p.Get()) points.push_back(t);
    if (points.empty())
        target = hero->transform();
    else
        target = points[size_t(ke::Game::Current()->random.Range(0, int(points.size())))];
}

void KestFeiBiao_YWD::RemoveTarget(bool b)
{
    alreadyHit = b;
}

void KestFeiBiao_YWD::WeaponClose(bool)
{
    scene().Destroy(gameObject());
}

void KestFeiBiao_YWD::WeaponClose(float time)
{
    scene().Destroy(gameObject(), time);
}

void KestFeiBiao_YWD::Update()
{
    ke::Transform* t = target.Get();
    // Tested before touchTarget, so a dart already stuck also goes at once when its target
    // disappears.
    if (!t)
    {
        WeaponClose(false);
        return;
    }
    // Without this return a stuck dart would strike again each frame, with another sound and
    // another timed destroy.
    if (touchTarget) return;
    const ke::Vec3 at = transform()->position();
    const ke::Vec3 to = t->position();
    const float len = ke::Distance(at, to);
    if (len > distance)
    {
        const float step = speed * scene().time().deltaTime;
        // At speed 8 and a 0.02 s frame the step is 0.16: from 0.4 away the dart covers 0.4 of the
        // way, from 0.1 away it lands on the point. The strike follows in a later Update.
        transform()->SetPosition(len <= step ? to : at + (to - at) * (step / len));
        return;
    }
    TouchPlayer(0.5f);
}

// An attacking hero is not spared here, as she is in KestFeiBiao.
void KestFeiBiao_YWD::TouchPlayer(float timer)
{
    touchTarget = true;
    if (ke::Transform* t = target.Get()) transform()->SetParent(t);
    if (auto* a = GetComponent<ke::Animator>()) a->SetEnabled(false);
    if (auto* spin = GetComponent<RotaSelf>()) spin->SetEnabled(false);
    WeaponClose(timer);
    if (gm_ && gm_->AudioMgr) gm_->AudioMgr->Play(ZevBasic::Common::AudioConst::Shoot_Normal);
    IKestPlayer_YWD* hero = player.Get();
    if (hero && !hero->isDead() && !alreadyHit) SendPlayerDead();
}

void KestFeiBiao_YWD::SendPlayerDead()
{
    EventDispatch::Dispatch<bool>(EventConst::FBHit_YWD, true);
    if (IKestPlayer_YWD* hero = player.Get()) hero->OnDead();
}

} // namespace kest
