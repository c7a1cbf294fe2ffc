/*
 * Runs the knife-mode hero from her entry to the game state that follows the level. YWDReload puts
 * a knife in her hand and opens the aim screen, ThrowYWD stores the launch velocity, and CreateYWD
 * releases the knife with it; PlayerTransmit or KnifeLost then carries the turn on. A teleport
 * leads into a chain of strikes fed by attackingList, and when the chain runs dry
 * CheckReloadOrDead either reloads or sends the guards. Steps of the turn first check isDead_ or
 * Finished, because delayed calls can arrive after the level is decided.
 */
#include "hero/kest_player_ywd.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "enemies/kest_enemy_guard_ywd.h"
#include "enemies/kest_enemy_ywd.h"
#include "engine/anim/animator.h"
#include "engine/core/game.h"
#include "engine/core/log.h"
#include "engine/physics/capsule_collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_exploder.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/virtual_camera.h"
#include "engine/tween/tween.h"
#include "framework/audio/audio_const.h"
#include "framework/audio/audio_mgr.h"
#include "framework/event_const.h"
#include "framework/event_dispatch.h"
#include "framework/mono_behavier_ex.h"
#include "hero/i_knife_task_mgr.h"
#include "hero/kest_player.h"
#include "hero/kest_player_ywd_ywd.h"
#include "hero/kest_skin.h"
#include "interfaces/flow_screens.h"
#include "interfaces/i_game_main.h"
#include "sdk/haptics.h"

namespace kest
{

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;
using ZevBasic::MonoBehavierEx;

// Narrows the general lookup to the knife-mode manager; the result is null when there is no
// manager or it is of another kind.
IKnifeTaskMgr* IKnifeTaskMgr::Of(const IGameMain& gm)
{
    return dynamic_cast<IKnifeTaskMgr*>(IKestTaskMgr_YWD::Of(gm));
}

IKestPlayer_YWD* IKnifeTaskMgr::Hero_YWD() const
{
    return player_YWD.Get();
}

void KestPlayer_YWD::Awake()
{
    gm_ = IGameMain::Take(*this);
}

// Needs the handle taken in Awake; it is dereferenced without a check.
IGameMain& KestPlayer_YWD::Controller() const
{
    return *gm_.Get();
}

const UserCfg& KestPlayer_YWD::userCfg() const
{
    return gm_->tables.userCfg;
}

int KestPlayer_YWD::segmentCount() const
{
    return userCfg().segmentCount;
}

// Spaces the aim dots in time rather than sizing them: PreDrawRigLine multiplies the physics step
// by it. The size factor is segmentScaleMutiply.
float KestPlayer_YWD::segmentScale() const
{
    return userCfg().segmentDistance;
}

float KestPlayer_YWD::segmentScaleMutiply() const
{
    return userCfg().segmentScaleMutiply;
}

IKnifeTaskMgr* KestPlayer_YWD::TaskMgr() const
{
    return IKnifeTaskMgr::Of(*gm_.Get());
}

// A missing task manager counts as finished, so throws and reloads stop once the level is gone.
bool KestPlayer_YWD::Finished() const
{
    const IKnifeTaskMgr* mgr = TaskMgr();
    return isDead_ || !mgr || mgr->isWon();
}

// Paired with OnDisable, so EndLevel_YWD reaches her just while she is enabled.
void KestPlayer_YWD::OnEnable()
{
    EventDispatch::RegisterReceiver(EventConst::EndLevel_YWD, this, &KestPlayer_YWD::EndLevel);
}

void KestPlayer_YWD::OnDisable()
{
    EventDispatch::UnRegisterReceiver(EventConst::EndLevel_YWD, this, &KestPlayer_YWD::EndLevel);
}

void KestPlayer_YWD::OnDestroy()
{
    // The dots hang under her parent, not under her, so destroying her would leave them in the
    // scene.
    for (const ke::Ref<ke::GameObject>& dot : linePoints)
        if (ke::GameObject* d = dot.Get()) scene().Destroy(d);
    linePoints.clear();
}

// [SECTION] Entry

void KestPlayer_YWD::Start()
{
    if (!gm_) return;
    if (auto* exploder = scene().FindObjectOfType<ke::SpriteExploder>()) exploder->DeactivateAll();
    attackingList.clear();
    throwSpeed = userCfg().ThrowSpeed;
    DistanceMax = userCfg().DistanceMax;
    // One dot per segment, parked out of use. A failed creation still adds an empty handle, which
    // keeps list index and segment number equal; users of the list therefore check each entry.
    for (int i = 0; i < segmentCount(); ++i)
    {
        ke::GameObject* dot = gm_->CreateGameObjectPath(hero_paths::LinePoint, transform()->parent());
        if (dot) dot->transform()->SetPosition(kParkedDot);
        linePoints.emplace_back(dot);
    }
    // Taken before a jumping entry moves her, since the arc has to land here.
    orginPos_ = transform()->position();
    // Without a row for the played level, the template's transitions and knife count stay in
    // force.
    if (TaskStruct_YWD* row = gm_->tables.taskCfg_YWD.GetPlayedTaskCfg_YWD())
    {
        PlayerIn = row->PlayerIn;
        PlayerOut = row->PlayerOut;
        YWD_Timice = row->YWD_Timice;
    }
    if (PlayerIn == TransitionKest::Smoke)
    {
        // The puff starts at 0.3 s and is removed at 1.0 s, so her model, made at 0.6 s, appears
        // while the smoke is there.
        MonoBehavierEx::Wait(this, 0.3f, [this] { StartSmoke(); });
        MonoBehavierEx::Wait(this, 0.6f, [this] { PlayerAppear(); });
        return;
    }
    inSideMidPoint = ArcControl(inSidePoint, orginPos_);
    // Off during the arc so that she hits nothing on the way in; PlayerInside turns it on again at
    // landing.
    if (auto* c = m_collider2D.Get()) c->SetEnabled(false);
    transform()->SetPosition(inSidePoint);
    // Saved before FaceTravel overwrites it, and restored when she lands.
    standFacing_ = transform()->localScale().x;
    FaceTravel(inSidePoint, orginPos_);
    // Called before the next line because it creates the skin whose animator is told that she is
    // in the air.
    PlayerAppear();
    if (KestSkin* s = skin.Get(); s && s->animator) s->animator->SetBool("IsGround", false);
    StartRoutine(PlayerInside());
}

void KestPlayer_YWD::FaceTravel(ke::Vec3 from, ke::Vec3 to)
{
    // A purely vertical trip has no side to face, so the present facing stays.
    if (to.x == from.x) return;
    const ke::Vec3 s = transform()->localScale();
    transform()->SetLocalScale({-SignOf(to.x - from.x), s.y, s.z});
}

ke::Routine KestPlayer_YWD::PlayerInside()
{
    // Used as a number of frames, so a larger value makes the jump slower. With 30, the arc
    // parameter runs from 0 to 29/30, and the exact placement after the loop closes the gap. With
    // 0, she is put at the end point at once.
    const float frames = userCfg().PlayerInOutSpeed;
    for (int i = 0; float(i) < frames; ++i)
    {
        transform()->SetPosition(Arc(inSidePoint, inSideMidPoint, orginPos_, float(i) / frames));
        co_await ke::EndOfFrame();
    }
    if (auto* c = m_collider2D.Get()) c->SetEnabled(true);
    transform()->SetPosition(orginPos_);
    const ke::Vec3 s = transform()->localScale();
    transform()->SetLocalScale({standFacing_, s.y, s.z});
    ke::Rigidbody2D* body = m_Rigidbody2D.Get();
    // Physics takes over for 0.2 s so that she can settle on the ground; then her speed is cleared
    // and she is kinematic again.
    if (body) body->SetBodyType(ke::RigidbodyType2D::Dynamic);
    co_await ke::Seconds(0.2);
    // Fetched anew, since the body may have gone while the routine was suspended.
    if ((body = m_Rigidbody2D.Get()))
    {
        body->SetVelocity({0, 0});
        body->SetBodyType(ke::RigidbodyType2D::Kinematic);
    }
    if (KestSkin* sk = skin.Get(); sk && sk->animator) sk->animator->SetBool("IsGround", true);
}

void KestPlayer_YWD::PlayerAppear()
{
    GameTables& tables = gm_->tables;
    skin = tables.skinCfg.CreatCurrentSkin<KestSkin>(tables.weaponCfg.CurrentWeaponType(),
                                                     transform()->Find("Skin"));
    if (KestSkin* s = skin.Get())
    {
        // Multiplies the scale the skin came with, so it must run once for each skin made.
        s->transform()->SetLocalScale(s->transform()->localScale() * 1.3f);
        if (ke::TrailRenderer* trail = s->trailRenderer.Get())
        {
            trail->sortingOrder = 200;
            trail->gameObject()->SetActive(false);
        }
    }
    if (ke::Rigidbody2D* body = m_Rigidbody2D.Get())
    {
        body->SetVelocity({0, 0});
        body->SetCollisionDetection(ke::CollisionDetectionMode2D::Continuous);
    }
    // The target points are filled a second after the skin is made, not at once.
    MonoBehavierEx::Wait(this, 1.0f, [this] { FillTargetPoints(); });
}

// Finds the five target points by child index, so the order of children in a skin's hierarchy
// matters: moving one changes the points without an error. If the common root is missing, the old
// list stays; if a single step is missing, that entry becomes null.
void KestPlayer_YWD::FillTargetPoints()
{
    KestSkin* s = skin.Get();
    ke::Transform* b = s ? s->transform()->GetChild(0) : nullptr;
    b = b ? b->GetChild(1) : nullptr;
    b = b ? b->GetChild(0) : nullptr;
    if (!b) return;
    auto at = [](ke::Transform* t, std::initializer_list<int> path)
    {
        for (int i : path) t = t ? t->GetChild(i) : nullptr;
        return t;
    };
    // The third path goes down four levels: the root's third child, then the first child three
    // times.
    FBTargetPoints = {at(b, {0}), at(b, {1}), at(b, {2, 0, 0, 0}), at(b, {2, 1}), at(b, {2, 2})};
}

void KestPlayer_YWD::StartSmoke()
{
    // Made where it shows: its puff leaves as it is made.
    const ke::Vec3 at = transform()->position() + ke::Vec3{0.15f, -0.5f, -1};
    if (ke::GameObject* fx = gm_->CreateGameObjectPath(hero_paths::Smoke, nullptr, at.x, at.y, at.z))
        scene().Destroy(fx, 0.7f);
    if (auto* audio = gm_->AudioMgr.Get()) audio->Play(ZevBasic::Common::AudioConst::Smoke);
}

// [SECTION] Aim and throw

void KestPlayer_YWD::FirstOpenThisTask()
{
    // Switched first, because YWDReload returns unless the game is in Play_YWD.
    gm_->SwitchToGameStatus(GameStatus::Play_YWD);
    YWDReload();
}

void KestPlayer_YWD::YWDReload()
{
    if (Finished() || gm_->gameStatus() != GameStatus::Play_YWD) return;
    // A knife still in her hand is kept, so a repeated reload adds no second one.
    if (!YWD)
    {
        KestSkin* s = skin.Get();
        ke::Transform* hand = s ? s->FBBone.Get() : nullptr;
        ke::GameObject* go = gm_->tables.weaponCfg.CreatCurrentSkin_OtherHand(GameMode::YWDmode, hand);
        if (auto* knife = go ? go->GetComponent<KestPlayerYWD_YWD>() : nullptr)
        {
            knife->transform()->SetLocalScale(ke::Vec3::One());
            knife->transform()->SetLocalPosition({0, 0, 0});
            knife->thrower = this;
            knife->Init();
            YWD = knife;
        }
        else if (go)
        {
            scene().Destroy(go);
            ke::LogError("KestPlayer_YWD: the knife template has no KestPlayerYWD_YWD");
        }
    }
    // Opened on each successful pass, whether the knife is new or was already held.
    gm_->CreateUIByPath(hero_paths::UIMouseCtrl_YWD);
}

void KestPlayer_YWD::PreDrawRigLine(ke::Vec3 direction, float distance)
{
    // The same function and throw speed as in ThrowYWD, so equal direction and distance preview
    // the velocity that will be thrown.
    const ke::Vec2 u = LaunchVelocity(direction, distance, throwSpeed);
    const ke::Vec3 p0 = transform()->position();
    ke::PhysicsWorld* world = ke::Physics2D();
    const ke::Vec2 g = world ? world->gravity() : ke::Vec2{0, -9.81f};
    // Limited by the list as well as by the setting, so a segment count raised after Start cannot
    // index past the dots.
    const int n = std::min(segmentCount(), int(linePoints.size()));
    // Starts at 1: dot 0 is not placed on the arc, but its sprite supplies the base colour below.
    for (int i = 1; i < n; ++i)
    {
        ke::GameObject* dot = linePoints[size_t(i)].Get();
        if (!dot) continue;
        // Time along the flight for this dot: with a step of 0.02 s and a scale of 2, dot 5 shows
        // the knife's place after 0.2 s.
        const float t = ke::Time::fixedDeltaTime * float(i) * segmentScale();
        const ke::Vec2 p = LaunchArcPoint({p0.x, p0.y}, u, g, t);
        dot->transform()->SetPosition({p.x, p.y, -1});
        // Dots shrink along the arc: of 20 segments, dot 1 gets 19.5 times the factor and dot 19
        // gets 10.5 times.
        dot->transform()->SetLocalScale(ke::Vec3::One() *
                                        ((float(segmentCount()) - 0.5f * float(i)) * segmentScaleMutiply()));
    }
    // Falls from 1 at no pull to 0 at DistanceMax: a pull of 3 out of 4 gives 0.25. It replaces
    // green and blue, so a longer pull moves the dots towards red. A maximum of 0 gives 0 instead
    // of a division by zero.
    const float c = DistanceMax > 0 ? std::clamp(1 - distance / DistanceMax, 0.0f, 1.0f) : 0.0f;
    ke::SpriteRenderer* first = linePoints.empty() || !linePoints[0]
                                    ? nullptr
                                    : linePoints[0]->GetComponentInChildren<ke::SpriteRenderer>(true);
    // Red and alpha are written back unchanged, so calling this on each drag step does not make
    // the colour drift.
    const ke::Color base = first ? first->color : ke::Color::White();
    for (auto& ref : linePoints)
        if (ke::GameObject* dot = ref.Get())
            for (ke::SpriteRenderer* r : dot->GetComponentsInChildren<ke::SpriteRenderer>(true))
                r->color = ke::Color(base.r, c, c, base.a);
}

// Moves the dots away but keeps them alive, so the next aim can place them again.
void KestPlayer_YWD::HiddenRigLine()
{
    for (auto& ref : linePoints)
        if (ke::GameObject* dot = ref.Get()) dot->transform()->SetPosition(kParkedDot);
}

// Stores the velocity and plays the throw; the knife itself stays in her hand until CreateYWD.
void KestPlayer_YWD::ThrowYWD(ke::Vec3 velocity, float distance)
{
    if (Finished()) return;
    tmp = LaunchVelocity(velocity, distance, throwSpeed);
    if (KestSkin* s = skin.Get(); s && s->animator) s->animator->Play("ThroughYWD");
}

void KestPlayer_YWD::CreateYWD()
{
    KestPlayerYWD_YWD* knife = YWD.Get();
    // A second call for a knife already on its way is ignored, so one throw cannot cost two
    // knives.
    if (!knife || knife->thrown() || Finished()) return;
    YWD_Timice -= 1;
    if (gm_->UIMgr)
        if (auto* hud = dynamic_cast<IModeHud*>(gm_->UIMgr->GetUIByPath(hero_paths::UIHall_YWD)))
            hud->RefreshTimiceShow(YWD_Timice);
    IKnifeTaskMgr* mgr = TaskMgr();
    // Taken out of the hand before it is placed and launched; as a child of the hand it would
    // follow her animation in flight.
    knife->transform()->SetParent(mgr ? mgr->transform() : nullptr);
    knife->transform()->SetPosition(transform()->position() + ke::Vec3{0, 0.5f, 0});
    knife->AddVelocity(tmp);
}

// [SECTION] Teleport and strikes

void KestPlayer_YWD::PlayerTransmit(ke::Vec3 pos)
{
    // Checks for death alone, not for a won level, so a teleport is still carried out after a win.
    if (isDead_) return;
    if (KestSkin* s = skin.Get()) s->PlayAnimaStatus("Invisible");
    MonoBehavierEx::Wait(this, kArriveSeconds,
                         [this, pos]
                         {
                             transform()->SetPosition(pos);
                             if (ke::Rigidbody2D* body = m_Rigidbody2D.Get()) body->SetVelocity({0, 0});
                             // "Invisible" holds her hidden: she shows again where she arrives.
                             if (KestSkin* s = skin.Get()) s->PlayAnimaStatus("Idle");
                         });
    // Counted from the same moment as the arrival wait, not from its end. CheckAttackingList
    // measures from her position, so kChainSeconds has to be longer than kArriveSeconds.
    MonoBehavierEx::Wait(this, kChainSeconds, [this] { CheckAttackingList(); });
}

// A knife that brought no teleport: the turn goes straight to the reload or the guards, without
// strikes.
void KestPlayer_YWD::KnifeLost()
{
    if (Finished()) return;
    CheckReloadOrDead();
}

void KestPlayer_YWD::CheckAttackingList()
{
    if (isDead_) return;
    // Distances in this scan are horizontal; a difference in height is ignored.
    const float x = transform()->position().x;
    while (!attackingList.empty())
    {
        // The scan keeps the last of the nearest; each candidate it takes leaves the list, so an
        // earlier one that a nearer one replaced is not struck in this chain.
        float best = 1000000;
        ke::Ref<KestEnemy_YWD> target;
        for (size_t i = 0; i < attackingList.size();)
        {
            KestEnemy_YWD* e = attackingList[i].Get();
            // Erasing moves the next entry into slot i, so the index does not advance.
            if (!e || e->isDead)
            {
                attackingList.erase(attackingList.begin() + std::ptrdiff_t(i)); // dead or gone: absent
                continue;
            }
            const float d = std::fabs(x - e->transform()->position().x);
            // With her at 0 and enemies at 5, 3 and 4, the scan takes 5, then replaces it with 3,
            // and leaves 4 in the list for a later pass. At equal distance the later entry wins.
            if (d <= best)
            {
                target = attackingList[i];
                attackingList.erase(attackingList.begin() + std::ptrdiff_t(i));
                best = d;
                continue;
            }
            ++i;
        }
        KestEnemy_YWD* t = target.Get();
        // A nearest enemy out of reach is dropped and the loop tries those still listed, because
        // each enemy has its own StrikeReach.
        if (t && std::fabs(x - t->transform()->position().x) <= t->StrikeReach())
        {
            Attack(t);
            return;
        }
    }
    // Reached when the list is used up without a strike, which ends the chain.
    CheckReloadOrDead();
}

void KestPlayer_YWD::Attack(KestEnemy_YWD* target)
{
    IGameMain& gm = *gm_.Get();
    IKnifeTaskMgr* mgr = TaskMgr();
    const ke::Vec3 pos = transform()->position();
    // One unit above the enemy's origin. The dash covers twice the way to it: from (0, 0) with an
    // enemy at (3, 0), the aim is (3, 1) and she ends at (6, 2).
    const ke::Vec3 aim = target->transform()->position() + ke::Vec3{0, 1, 0};
    // Counted before OnDead below, so 1 means that this target is the last.
    const bool last = mgr && mgr->LivingEnemyCount() == 1;
    if (last)
    {
        ke::Game::Current()->time.timeScale = kFinishingTimeScale;
        if (ke::GameObject* over = gm.sceneReflection ? gm.sceneReflection->GetObject("OverCam") : nullptr)
        {
            over->SetActive(true);
            if (auto* cam = over->GetComponent<ke::VirtualCamera>())
            {
                cam->follow = transform();
                cam->lookAt = transform();
                cam->orthographicSize = 6;
            }
        }
    }
    else
        gm.ShakeCamWithV3((aim - pos).Normalized(), 2, 0.1f);
    // Through the enemy to the point mirrored behind it.
    ke::tween::Move(transform(), pos + (aim - pos) * 2.0f, kDashSeconds);
    transform()->SetLocalScale({-SignOf(target->transform()->position().x - pos.x), 1, 1});
    // Stopped before OnDead, so the enemy's pending actions are dropped while routines started by
    // its death can still run.
    target->StopAllRoutines();
    target->OnDead(true, DieType::None, 0, 0);
    if (KestSkin* s = skin.Get())
    {
        s->PlayAnimaStatus("Attack" + std::to_string(ke::Game::Current()->random.Range(1, 4)));
        if (s->trailRenderer) s->trailRenderer->gameObject()->SetActive(true);
    }
    // The next link of the chain waits for the dash to end, so the following scan measures from
    // where she landed. With no enemy left, or no manager, the chain closes with FinishingBlow.
    MonoBehavierEx::Wait(this, kDashSeconds,
                         [this]
                         {
                             IKnifeTaskMgr* m = TaskMgr();
                             if (m && m->LivingEnemyCount() > 0)
                                 CheckAttackingList();
                             else
                                 FinishingBlow();
                         });
}

// Ends the chain without a reload or a guard attack. Slow motion is lifted, the trail hidden, and
// her sideways speed removed while the vertical part stays.
void KestPlayer_YWD::FinishingBlow()
{
    MonoBehavierEx::Wait(this, 0.1f, [] { ke::Game::Current()->time.timeScale = 1; });
    if (KestSkin* s = skin.Get(); s && s->trailRenderer) s->trailRenderer->gameObject()->SetActive(false);
    MonoBehavierEx::Wait(this, 0.5f,
                         [this]
                         {
                             if (KestSkin* s = skin.Get()) s->PlayAnimaStatus("KnifeOut");
                         });
    if (ke::Rigidbody2D* body = m_Rigidbody2D.Get()) body->SetVelocity({0, body->velocity().y});
}

void KestPlayer_YWD::CheckReloadOrDead()
{
    if (Finished()) return;
    // CreateYWD lowers the count at the release, so the last knife is already counted as spent
    // while it flies, and the end of its turn brings the guards.
    if (YWD_Timice > 0)
        YWDReload();
    else
        GuardsAttack();
}

void KestPlayer_YWD::GuardsAttack()
{
    IKnifeTaskMgr* mgr = TaskMgr();
    if (!mgr) return;
    if (mgr->LivingGuardCount() == 0)
    {
        // Nobody is left to end the level: it is lost.
        gm_->SwitchToGameStatus(GameStatus::OverLoading_YWD);
        return;
    }
    // Handles: a guard may be removed while the list is walked.
    std::vector<ke::Ref<KestEnemyGuard_YWD>> guards = mgr->kestEnemyGuardList_YWD;
    for (const ke::Ref<KestEnemyGuard_YWD>& g : guards)
        if (KestEnemyGuard_YWD* guard = g.Get()) guard->OnAttack();
}

// [SECTION] Death and level end

void KestPlayer_YWD::OnDead()
{
    IKnifeTaskMgr* mgr = TaskMgr();
    // A win already reached outranks a late hit, and a second hit on a dead hero does nothing.
    if (isDead_ || (mgr && mgr->isWon())) return;
    // Set before the clean-up, so anything below that comes back to Finished sees her as dead.
    isDead_ = true;
    if (KestPlayerYWD_YWD* knife = YWD.Get()) knife->OnDes();
    YWD_Timice = 0;
    // Drops pending teleports, strikes and reloads. It has to stay above the final wait, which
    // would otherwise be cancelled too.
    StopAllRoutines();
    // The dash is a tween rather than a routine, so it needs its own stop or her body would keep
    // sliding.
    ke::tween::Kill(transform());
    if (gm_->UIMgr) gm_->UIMgr->CloseByPath(hero_paths::UIMouseCtrl_YWD);
    HiddenRigLine();
    if (KestSkin* s = skin.Get()) s->PlayAnimaStatus("Dead");
    gm_->Haptic(int(ksdk::HapticTypes::MoreLightImpact));
    gm_->ShakeCamWithV3({0, -1, 0}, 1, 0.1f);
    MonoBehavierEx::Wait(this, 1.5f, [this] { gm_->SwitchToGameStatus(GameStatus::OverLoading_YWD); });
}

void KestPlayer_YWD::EndLevel(bool isLose)
{
    if (isLose)
    {
        // The fade and the wait run side by side, both for about 2 s, so the state changes as the
        // fade finishes.
        StartRoutine(PlayerAlpha());
        MonoBehavierEx::Wait(this, 2.0f, [this] { gm_->SwitchToGameStatus(GameStatus::Over_YWD); });
        return;
    }
    if (PlayerOut == TransitionKest::Jump)
    {
        JumpExit();
        return;
    }
    // Times add up from the event: smoke at 0.5 s, the model hidden at 0.8 s, the next state at
    // 1.5 s. The smoke thus covers her disappearance.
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

void KestPlayer_YWD::JumpExit()
{
    // Kinematic, so gravity does not pull against the arc that sets her position.
    if (ke::Rigidbody2D* body = m_Rigidbody2D.Get()) body->SetBodyType(ke::RigidbodyType2D::Kinematic);
    // Read now rather than taken from orginPos_, since teleports and dashes have moved her. The
    // routine started below reads both computed points, so they must be set first.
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

ke::Routine KestPlayer_YWD::PlayerOutside()
{
    FaceTravel(outSideStartPoint, outSidePoint);
    const float frames = userCfg().PlayerInOutSpeed;
    for (int i = 0; float(i) < frames; ++i)
    {
        transform()->SetPosition(Arc(outSideStartPoint, outSideMidPoint, outSidePoint, float(i) / frames));
        co_await ke::EndOfFrame();
    }
    // Hidden one step short of the end point, as the last arc parameter is (frames - 1) / frames;
    // the next state is chosen after that.
    if (KestSkin* sk = skin.Get()) sk->gameObject()->SetActive(false);
    NextStateAfterWin();
}

// The flags are read when the exit ends, so they must be set by then. If both are set, the chest
// room comes first and the weapon room is not entered from here.
void KestPlayer_YWD::NextStateAfterWin()
{
    // Past the last row the table keeps its last level: the road goes on with it, never to the hall.
    if (isNeedShow9Reward)
        gm_->SwitchToGameStatus(GameStatus::Reward);
    else if (isWeaponShop)
        gm_->SwitchToGameStatus(GameStatus::RewardWeapon);
    else
        gm_->SwitchToGameStatus(GameStatus::Over_YWD, false);
}

ke::Routine KestPlayer_YWD::PlayerAlpha()
{
    // Collected once as handles, so a sprite destroyed during the fade is skipped.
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
                ke::Color c = m->color();
                // A step per frame, not per second: from full alpha at 60 frames a second it
                // reaches 0 after 100 frames, about 1.7 s, within the 2 s of the loop.
                c.a -= 0.01f;
                m->SetColor(c);
            }
        co_await ke::EndOfFrame();
    }
}

} // namespace kest
