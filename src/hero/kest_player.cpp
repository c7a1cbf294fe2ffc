// KestPlayer: entry, appearance, preview and launch, the physics step, death and another attempt.
#include "hero/kest_player.h"

#include <cmath>
#include <string>

#include "enemies/i_kest_task_mgr.h"
#include "engine/anim/animator.h"
#include "engine/core/game.h"
#include "engine/physics/capsule_collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_exploder.h"
#include "engine/render/trail_renderer.h"
#include "framework/audio/audio_const.h"
#include "framework/audio/audio_mgr.h"
#include "framework/event_const.h"
#include "framework/event_dispatch.h"
#include "framework/mono_behavier_ex.h"
#include "hero/kest_player_states.h"
#include "hero/kest_skin.h"
#include "interfaces/i_game_main.h"
#include "sdk/haptics.h"
#include "ui/ui_base.h"

namespace kest
{

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;
using ZevBasic::MonoBehavierEx;

ke::Vec3 R90(ke::Vec3 v)
{
    return {-v.y, v.x, v.z};
}

// The control point lies 5 units off the middle of the path, square to it. From (-4, 0) to (0, 0)
// the middle is (-2, 0) and the normal (0, 1), giving (-2, 5); the opposite direction yields (0,
// -1), which is flipped to the same point.
ke::Vec3 ArcControl(ke::Vec3 a, ke::Vec3 b)
{
    const ke::Vec3 mid = (a + b) * 0.5f;
    ke::Vec3 n = R90((b - mid).Normalized());
    // A jump goes up and over, from either side.
    if (n.y < 0) n = n * -1.0f;
    return mid + n * 5.0f;
}

// Quadratic Bezier curve: t = 0 gives a, t = 1 gives b, and m is only approached. With
// ArcControl's point 5 units off, the top of the path at t = 0.5 is 2.5 units off the straight
// line.
ke::Vec3 Arc(ke::Vec3 a, ke::Vec3 m, ke::Vec3 b, float t)
{
    const ke::Vec3 p = a + (m - a) * t;
    const ke::Vec3 q = m + (b - m) * t;
    return p + (q - p) * t;
}

// [SECTION] Tuning

void KestPlayer::Awake()
{
    gm_ = IGameMain::Take(*this);
}

IGameMain& KestPlayer::Controller() const
{
    return *gm_.Get();
}

const UserCfg& KestPlayer::userCfg() const
{
    return gm_->tables.userCfg;
}

IKestTaskMgr* KestPlayer::TaskMgr() const
{
    return IKestTaskMgr::Of(*gm_.Get());
}

int KestPlayer::segmentCount() const
{
    return userCfg().segmentCount;
}

// A spacing in time, not a size: the number of fixed steps of flight between neighbouring preview
// dots.
float KestPlayer::segmentScale() const
{
    return userCfg().segmentDistance;
}

float KestPlayer::segmentScaleMutiply() const
{
    return userCfg().segmentScaleMutiply;
}

// [SECTION] Entry

void KestPlayer::OnEnable()
{
    // OnDisable takes back these same three pairs, so a receiver added here needs its counterpart
    // there.
    EventDispatch::RegisterReceiver(EventConst::LevelOver, this, &KestPlayer::QuitLevel);
    EventDispatch::RegisterReceiver(EventConst::EndLevel, this, &KestPlayer::EndLevel);
    EventDispatch::RegisterReceiver(EventConst::EndLevel_ChangeMode, this, &KestPlayer::EndLevelChangeMode);
}

void KestPlayer::OnDisable()
{
    EventDispatch::UnRegisterReceiver(EventConst::LevelOver, this, &KestPlayer::QuitLevel);
    EventDispatch::UnRegisterReceiver(EventConst::EndLevel, this, &KestPlayer::EndLevel);
    EventDispatch::UnRegisterReceiver(EventConst::EndLevel_ChangeMode, this, &KestPlayer::EndLevelChangeMode);
}

// Chooses the entry. A parent whose name starts with "Chest" makes her a reward-level hero, who
// jumps in and gets no preview dots. Otherwise the task row decides: Smoke appears after a delay,
// Jump flies in along an arc, and another value returns before any skin or state machine is made,
// which leaves FixedUpdate idle.
void KestPlayer::Start()
{
    if (!gm_) return; // no game runs (said when it was created)
    ke::Transform* parent = transform()->parent();
    // Pieces of an earlier level's shattered corpses are put away.
    if (auto* exploder = scene().FindObjectOfType<ke::SpriteExploder>()) exploder->DeactivateAll();
    if (parent && parent->gameObject()->name().starts_with("Chest"))
    {
        isRewardLevelPlayer = true;
        PlayerIn = TransitionKest::Jump;
        orginPos_ = transform()->position();
    }
    else
    {
        // The dots hang under her parent so that they do not move with her. One that fails to load
        // still takes a slot, because a dot's index sets its flight time.
        for (int i = 0; i < segmentCount(); ++i)
        {
            ke::GameObject* dot = gm_->CreateGameObjectPath(hero_paths::LinePoint, parent);
            if (dot) dot->transform()->SetPosition(kParkedDot);
            linePoints.emplace_back(dot);
        }
        orginPos_ = transform()->position();
        if (TaskStruct* row = gm_->tables.taskCfg.GetCurrentTaskCfg())
        {
            PlayerIn = row->PlayerIn;
            PlayerOut = row->PlayerOut;
        }
        if (PlayerIn == TransitionKest::Smoke)
        {
            // The puff starts at 0.3 s and lasts 0.7 s, so it is still showing when she appears at
            // 0.6 s.
            MonoBehavierEx::Wait(this, 0.3f, [this] { StartSmoke(); });
            MonoBehavierEx::Wait(this, 0.6f, [this] { PlayerAppear(); });
            return;
        }
        if (PlayerIn != TransitionKest::Jump) return;
    }
    inSideMidPoint = ArcControl(inSidePoint, orginPos_);
    // While this is false MoveAnimator leaves IsGround and the capsule size alone, so the false
    // set below lasts through the jump.
    JumpingAni = false;
    if (auto* c = m_collider2D.Get()) c->SetEnabled(false);
    transform()->SetPosition(inSidePoint);
    // Must be read before FaceTravel overwrites the x scale; PlayerInside puts it back on landing.
    standFacing_ = transform()->localScale().x;
    FaceTravel(inSidePoint, orginPos_);
    PlayerAppear();
    if (KestSkin* s = skin.Get(); s && s->animator) s->animator->SetBool("IsGround", false);
    StartRoutine(PlayerInside());
}

// PlayerInOutSpeed is a number of frames: at 20 she is drawn at t = 0, 0.05 and so on to 0.95, and
// the exact end is set after the loop. A larger value therefore makes a slower jump, and its
// duration depends on the frame rate. Zero goes straight to the landing.
ke::Routine KestPlayer::PlayerInside()
{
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
    // The collider is already on, so 0.2 s as a dynamic body lets her settle on the ground.
    // Kinematic again, she is not pulled down by gravity afterwards.
    if (body) body->SetBodyType(ke::RigidbodyType2D::Dynamic);
    co_await ke::Seconds(0.2);
    if (body)
    {
        body->SetVelocity({0, 0});
        body->SetBodyType(ke::RigidbodyType2D::Kinematic);
    }
    JumpingAni = true;
    if (!isRewardLevelPlayer) OpenDragScreen();
}

void KestPlayer::FaceTravel(ke::Vec3 from, ke::Vec3 to)
{
    if (to.x == from.x) return;
    const ke::Vec3 s = transform()->localScale();
    transform()->SetLocalScale({-SignOf(to.x - from.x), s.y, s.z});
}

void KestPlayer::OpenDragScreen()
{
    ke::GameObject* screen = gm_->CreateUIByPath(hero_paths::UIMouseCtrl);
    IGameLogic* logic = gm_->GameLogic.Get();
    if (!screen || !logic || !logic->isFirstOpenThisTask) return;
    SendUIHallCountEvent();
    if (ke::Transform* area = screen->transform()->GetChild(0)) area->gameObject()->SetActive(false);
}

// FixedUpdate does nothing until the skin and state machine made here exist. The drag screen opens
// here only for Smoke; a jumping hero gets it from PlayerInside once she has landed.
void KestPlayer::PlayerAppear()
{
    if (PlayerIn == TransitionKest::Smoke) OpenDragScreen();
    MakeSkin();

    stateMachine = std::make_unique<PlayerMachine>();
    stateMachine->AddState(std::make_unique<KestPlayerStatus>(PlayerStatus::None, this));
    stateMachine->AddState(std::make_unique<KestPlayerThrow>(PlayerStatus::Throw, this));
    stateMachine->AddState(std::make_unique<KestPlayerThrowing>(PlayerStatus::Throwing, this));
    stateMachine->AddState(std::make_unique<KestPlayerOnDead>(PlayerStatus::Dead, this));
    stateMachine->AddState(std::make_unique<KestPlayerOnAttack>(PlayerStatus::Attack, this));
    stateMachine->GoState(PlayerStatus::Throw, 0);

    throwSpeed = userCfg().ThrowSpeed;
    distanceMax_ = userCfg().DistanceMax;
    if (ke::Rigidbody2D* body = m_Rigidbody2D.Get())
    {
        body->SetVelocity({0, 0});
        body->SetCollisionDetection(ke::CollisionDetectionMode2D::Continuous);
    }
    if (KestSkin* s = skin.Get(); s && s->trailRenderer) s->trailRenderer->sortingOrder = 200;
    if (ke::CapsuleCollider2D* c = m_collider2D.Get(); c && c->sharedMaterial())
    {
        // StopVelocity writes a friction of 1000 into this shared material, so the tuned values
        // are set again for each hero that appears.
        c->sharedMaterial()->SetBounciness(userCfg().BoundPower);
        c->sharedMaterial()->SetFriction(userCfg().FrictPower);
    }
    MonoBehavierEx::Wait(this, 1.0f, [this] { FillTargetPoints(); });
}

// The 1.3 multiplies the scale the new skin comes with. When no skin is created the reference ends
// up empty, which RefreshSkin uses to detect the failure.
void KestPlayer::MakeSkin()
{
    GameTables& tables = gm_->tables;
    skin = tables.skinCfg.CreatCurrentSkin<KestSkin>(tables.weaponCfg.CurrentWeaponType(),
                                                     transform()->Find("Skin"));
    if (KestSkin* s = skin.Get()) s->transform()->SetLocalScale(s->transform()->localScale() * 1.3f);
}

void KestPlayer::RefreshSkin()
{
    if (!gm_) return;
    ke::Ref<KestSkin> old = skin;
    MakeSkin();
    KestSkin* s = skin.Get();
    if (!s)
    {
        skin = old; // the new body did not load (said by the loader): she keeps the one she wears
        return;
    }
    // The old skin goes only after the new one exists, and its active flag is copied so that a
    // hidden hero stays hidden.
    if (KestSkin* o = old.Get())
    {
        s->gameObject()->SetActive(o->gameObject()->activeSelf());
        scene().Destroy(o->gameObject());
    }
    if (s->trailRenderer) s->trailRenderer->sortingOrder = 200;
}

// Follows fixed child positions, so reordering the skin's hierarchy changes which points are
// found. The path {2, 0, 0, 0} means child 2, then the first child three times. A missing step
// makes that one entry null, while a missing base leaves the list untouched.
void KestPlayer::FillTargetPoints()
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
    FBTargetPoints = {at(b, {0}), at(b, {1}), at(b, {2, 0, 0, 0}), at(b, {2, 1}), at(b, {2, 2})};
}

void KestPlayer::StartSmoke()
{
    if (ke::GameObject* fx = gm_->CreateGameObjectPath(hero_paths::Smoke))
    {
        fx->transform()->SetPosition(transform()->position() + ke::Vec3{0.15f, -0.5f, -1});
        fx->transform()->SetLocalScale(ke::Vec3::One());
        scene().Destroy(fx, 0.7f);
    }
    if (auto* audio = gm_->AudioMgr.Get()) audio->Play(ZevBasic::Common::AudioConst::Smoke);
}

void KestPlayer::SendUIHallCountEvent()
{
    EventDispatch::Dispatch(EventConst::HallLevel, 0.7f);
}

// [SECTION] Preview and launch

void KestPlayer::PreDrawRigLine(ke::Vec3 direction, float power)
{
    // ThrowSelfj uses the same formula, so the preview and the real throw start with equal
    // velocity.
    const ke::Vec2 u = LaunchVelocity(direction, power, throwSpeed);
    const ke::Vec3 p0 = transform()->position();
    const ke::Vec2 s{p0.x, p0.y};
    ke::PhysicsWorld* world = ke::Physics2D();
    const ke::Vec2 g = world ? world->gravity() : ke::Vec2{0, -9.81f};
    // The loop skips dot 0, which stays parked and only supplies the base colour below.
    const int n = std::min(segmentCount(), int(linePoints.size()));
    for (int i = 1; i < n; ++i)
    {
        ke::GameObject* dot = linePoints[size_t(i)].Get();
        if (!dot) continue;
        const float t = ke::Time::fixedDeltaTime * float(i) * segmentScale();
        const ke::Vec2 p = LaunchArcPoint(s, u, g, t);
        dot->transform()->SetPosition({p.x, p.y, -1});
        // The dots shrink along the arc: with 20 segments and a multiplier of 0.01, dot 1 has
        // scale 0.195 and dot 19 has 0.105.
        dot->transform()->SetLocalScale(ke::Vec3::One() *
                                        ((float(segmentCount()) - 0.5f * float(i)) * segmentScaleMutiply()));
    }
    const float max = userCfg().DistanceMax;
    // Green and blue fade as power grows: 1 at no power, 0.5 at half, 0 from the maximum up. The
    // red and alpha taken from dot 0 are written back unchanged, so repeated calls do not drift.
    const float c = max > 0 ? std::clamp(1 - power / max, 0.0f, 1.0f) : 0.0f;
    ke::SpriteRenderer* first = linePoints.empty() || !linePoints[0]
                                    ? nullptr
                                    : linePoints[0]->GetComponentInChildren<ke::SpriteRenderer>(true);
    const ke::Color base = first ? first->color : ke::Color::White();
    for (auto& ref : linePoints)
        if (ke::GameObject* dot = ref.Get())
            for (ke::SpriteRenderer* r : dot->GetComponentsInChildren<ke::SpriteRenderer>(true))
                r->color = ke::Color(base.r, c, c, base.a);
}

void KestPlayer::ThrowSelfj(ke::Vec3 direction, float power)
{
    if (ke::Rigidbody2D* body = m_Rigidbody2D.Get())
        body->SetVelocity(LaunchVelocity(direction, power, throwSpeed));
}

// The direction is not normalized, so its length counts too: (0.6, 0.8) with power 2 and
// throwSpeed 5 gives (6, 8).
ke::Vec2 LaunchVelocity(ke::Vec3 direction, float power, float throwSpeed)
{
    return ke::Vec2{direction.x, direction.y} * (throwSpeed * power);
}

// Drag is not included. From (0, 0) at (6, 8) under gravity (0, -10), t = 0.5 gives (3, 4 - 1.25)
// = (3, 2.75).
ke::Vec2 LaunchArcPoint(ke::Vec2 start, ke::Vec2 velocity, ke::Vec2 gravity, float t)
{
    return start + velocity * t + gravity * (0.5f * t * t);
}

// Besides parking the dots this starts the level's time count, so it is more than a visual call.
void KestPlayer::HiddenRigLine()
{
    for (auto& ref : linePoints)
        if (ke::GameObject* dot = ref.Get()) dot->transform()->SetPosition(kParkedDot);
    if (IGameLogic* logic = gm_->GameLogic.Get()) logic->StartCountTime();
}

// [SECTION] The physics step

void KestPlayer::MoveAnimator()
{
    KestSkin* s = skin.Get();
    ke::Animator* anim = s ? s->animator.Get() : nullptr;
    ke::Rigidbody2D* body = m_Rigidbody2D.Get();
    const ke::Vec2 v = body ? body->velocity() : ke::Vec2{};
    if (anim) anim->SetFloat("Vx", std::fabs(v.x));

    // Only a hit farther than 1.5 units counts as airborne; when the ray finds nothing within 15
    // units she is still taken as grounded.
    isGround_ = true;
    if (ke::PhysicsWorld* world = ke::Physics2D())
    {
        const unsigned mask = scene().layers().GetMask("Grid", "Box", "MovingBox");
        const ke::Vec3 p = transform()->position();
        if (ke::RaycastHit2D hit = world->Raycast({p.x, p.y}, {0, -1}, 15, mask))
            isGround_ = hit.distance <= 1.5f;
    }
    if (JumpingAni)
    {
        if (anim) anim->SetBool("IsGround", isGround_);
        if (ke::CapsuleCollider2D* c = m_collider2D.Get())
            c->SetSize(isGround_ ? groundCollider : flyCollider);
    }
    // Once endBool is set, the ending waits for her to land, but at most 3 s, so a hero who stays
    // in the air cannot hold up the level. Clearing the flag makes the rest run once, and
    // OverLoading follows 3 s later.
    if (!endBool) return;
    bool landed = isGround_;
    endTimer += ke::Time::fixedDeltaTime;
    if (endTimer >= 3)
    {
        landed = true;
        endTimer = 0;
    }
    if (!landed) return;
    endBool = false;
    StopVelocity();
    if (!isPlayerKill && anim) anim->Play("KnifeDown");
    MonoBehavierEx::Wait(this, 3.0f, [this] { gm_->SwitchToGameStatus(GameStatus::OverLoading, false); });
}

void KestPlayer::FixedUpdate()
{
    if (!gm_) return; // no game runs (said when it was created)
    if (!skin || !stateMachine) return;
    MoveAnimator();
    ke::Rigidbody2D* body = m_Rigidbody2D.Get();
    if (State() == PlayerStatus::Throwing && body && std::fabs(body->velocity().x) >= 0.05f)
        transform()->SetLocalScale({-SignOf(body->velocity().x), 1, 1});
    // Placed after MoveAnimator, so animation and the landing check go on during OverLoading while
    // the states and the screen-edge test stop.
    if (gm_->gameStatus() == GameStatus::OverLoading) return;
    stateMachine->OnUpdate();
    // The state is read again because OnUpdate may have changed it. The flag keeps the following
    // steps from repeating this death.
    if (isOutScreenDie || State() != PlayerStatus::Throwing) return;
    const ke::Vec3 p = transform()->position();
    if (p.x <= screenDLX || p.y <= screenDLY || p.x >= screenURX || p.y >= screenURY)
    {
        isOutScreenDie = true;
        PlayerDie();
    }
}

void KestPlayer::OnCollisionEnter2D(const ke::Collision2D& collision)
{
    if (!gm_) return; // no game runs (said when it was created)
    if (!collision.collider) return;
    const int layer = collision.collider->gameObject()->layer();
    if (layer != 11 && layer != 14 && layer != 16) return;
    // Contacts arrive after the step has solved them: the speed of the hit is the one before it.
    if (collision.relativeVelocity.Length() < userCfg().shakeVelocity) return;
    if (auto* audio = gm_->AudioMgr.Get()) audio->Play(ZevBasic::Common::AudioConst::TouchWall);
    gm_->Haptic(int(ksdk::HapticTypes::LightImpact));
}

// Only the sideways speed is removed, so she can still fall; the high drag and friction then keep
// her from sliding.
void KestPlayer::StopVelocity()
{
    ke::Rigidbody2D* body = m_Rigidbody2D.Get();
    if (body)
    {
        body->SetVelocity({0, body->velocity().y});
        body->SetLinearDrag(10);
    }
    if (ke::CapsuleCollider2D* c = m_collider2D.Get(); c && c->sharedMaterial())
        c->sharedMaterial()->SetFriction(1000);
}

// [SECTION] Death and another attempt

bool KestPlayer::MarkDeath()
{
    // True for the first death of an attempt and false for repeats, until ReLive clears the flag.
    if (diedThisAttempt_) return false;
    diedThisAttempt_ = true;
    return true;
}

// Requests the Dead state without setting diedThisAttempt_, which is left to MarkDeath. The result
// is read back from the machine, so it is true only when she really ended up in Dead.
bool KestPlayer::Die(int t)
{
    if (diedThisAttempt_ || !stateMachine) return false;
    stateMachine->GoState(PlayerStatus::Dead, t);
    return State() == PlayerStatus::Dead;
}

void KestPlayer::PlayerDie()
{
    Die(1);
}

// Reuses the skin and state machine she already has. Without clearing diedThisAttempt_, Die would
// refuse every later death.
void KestPlayer::ReLive()
{
    transform()->SetPosition(orginPos_);
    diedThisAttempt_ = false;
    if (stateMachine) stateMachine->GoState(PlayerStatus::Throw, 0);
    if (ke::Rigidbody2D* body = m_Rigidbody2D.Get()) body->SetVelocity({0, 0});
    if (KestSkin* s = skin.Get()) s->RendererAlpha(1);
    if (ZevBasic::UI::UIBase* w = uiTimeCount.Get()) w->gameObject()->SetActive(true);
    OpenDragScreen();
}

// The dots belong to her parent, so they would outlive her if they were not destroyed here.
void KestPlayer::OnDes()
{
    for (auto& ref : linePoints)
        if (ke::GameObject* dot = ref.Get()) scene().Destroy(dot);
    linePoints.clear();
    if (ZevBasic::UI::UIBase* w = uiTimeCount.Get()) w->Close();
}

} // namespace kest
