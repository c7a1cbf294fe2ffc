// KestEnemy: the main-mode enemy. It may patrol between two points and throw darts at a fixed point at a
// steady rhythm; the hero's attack kills it at once, and it dies in the show of the equipped weapon
// effect (or, killed by a hazard, as a thrown ragdoll). On death it drops a coin or the level's key and
// reports to the level's task manager, which destroys it 3 s later.
//
// Index: [SECTION] Template fields  [SECTION] Operations  [SECTION] Death show
#pragma once

#include "enemies/enemy_enums.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace ke
{
class Animator;
class Collider2D;
class SpriteRenderer;
} // namespace ke

namespace kest
{

class IGameMain;
class IKestTaskMgr;
struct UserCfg;

class KestEnemy : public ke::Component
{
public:
    // [SECTION] Template fields
    EnemyStatus status = EnemyStatus::None;
    ke::Ref<ke::Animator> animator;             ///< the model's animation controller
    ke::Ref<ke::GameObject> skinRenderer;       ///< the animated model; hidden on death
    ke::Ref<ke::GameObject> dollPar;            ///< the ragdoll (inactive until a hazard death)
    ke::Ref<ke::GameObject> fbSprite;           ///< the held dart
    ke::Ref<ke::SpriteRenderer> spriteRenderer; ///< flat corpse sprite (inactive until death)
    ke::Ref<ke::SpriteRenderer> fireSprite;     ///< burnt corpse (fire death)
    ke::Ref<ke::SpriteRenderer> iceSprite;      ///< frozen corpse (ice death)
    ke::Ref<ke::SpriteRenderer> thunderSprite;  ///< lightning overlay (thunder death)
    ke::Ref<ke::SpriteRenderer> stoneSprite;    ///< stone corpse (stone death)
    ke::Ref<ke::SpriteRenderer> boneSprite;     ///< skeleton (blood death)
    ke::Ref<ke::Collider2D> m_collider2D;       ///< becomes a trigger on death
    ke::Vec3 ColliderOffset{};                  ///< added to position + (0, 1, 0) for the hero's aim point
    bool EnemyCanMove = false;                  ///< patrol on (set by Init when posB is given)
    bool AToB = true;                           ///< walking towards posB
    ke::Vec3 posA{};                            ///< first patrol point: the position at Init
    ke::Vec3 posB{};                            ///< second patrol point; zero means no patrol
    ke::Vec3 FB_TargetPoint{};                  ///< where its darts fly; zero means it does not throw
    float FB_TimerCD = 2;                       ///< seconds between throws
    float FB_TimerLater = 1;                    ///< seconds before the first throw
    float enemyRange = 0;                       ///< extra reach for the hero's attack (UserCfg.EnemyRange)

    /// The controller, taken when the enemy was created.
    IGameMain& Controller() const;
    /// The controller's tuning record.
    const UserCfg& userCfg() const;

    // [SECTION] Operations
    /// Called by the task manager right after placing the enemy: sets the local scale (its x sign is
    /// the facing), posA = the current position, posB = `posB`; a non-zero posB turns the patrol on and
    /// sets the animator float "EnemyMove" to UserCfg.EnemySpeed.
    void Init(ke::Vec3 posB, ke::Vec3 scale);
    /// The point the hero aims at: position + (0, 1, 0) + ColliderOffset.
    ke::Vec3 AimPoint() const;
    /// True for an elite (object name begins with "Enemy_JY").
    bool IsElite() const;
    /// The dart loop: wait FB_TimerLater, then play "Attack_Normal" every FB_TimerCD seconds.
    ke::Routine ThrowFB();
    /// The level's time ran out: the dart loop stops, so nothing cuts the finishing "Attack_Over" short.
    void FinishingAttack();
    /// The hero's attack reached this enemy: stops its sequences and patrol, flashes the attack sprite
    /// and kills it as a player kill.
    void OnWillAttacked();
    /// Kills the enemy (the first call wins; later calls do nothing). `isPlayerKill` is true for the
    /// hero's attack; (dieDirX, dieDirY) is the ragdoll force direction (any length).
    virtual void OnDead(bool isPlayerKill, DieType dieType, float dieDirX, float dieDirY);
    /// Reverses the patrol direction and mirrors the enemy.
    void Turn();
    /// Multiplies the particle's local scale by 2.2 for `type` 1 (elite), 1.3 for 0; else leaves it.
    static void SwitchParticleScale(ke::GameObject* particle, int type);

    // [SECTION] Death show
    /// The death show by weapon effect (player kill) or by DieType (hazard kill); only OnDead calls it.
    void DeadEffect(bool isPlayerKill, DieType dieType, ke::Vec2 dieDir);
    /// The lightning blink of the thunder death (hidden at 0.1, 0.3 ... 0.9 s, shown at 0.2 ... 1.0 s,
    /// all gone at 1.3 s).
    ke::Routine ThunderEffect();

    void Awake() override;
    void Start() override;
    void Update() override;

protected:
    /// One patrol step towards the current end, turning there.
    void Patrol();
    /// The hazard-kill show; `makeTrigger` false leaves the collider as it is.
    void HazardKillShow(DieType dieType, ke::Vec2 dieDir, bool makeTrigger = true);
    void HideSkin();
    /// The player-kill show of weapon effect `effect`.
    void PlayerKillShow(int effect, int elite);
    /// Where the blood death's trail goes: the level's root (the main-mode task manager's object).
    virtual ke::Transform* LevelRoot() const;

    /// The stone death's timings: the petrification starts after `petrifySeconds`, the stone corpse
    /// shows after `stoneSeconds`.
    float petrifySeconds = 0.2f, stoneSeconds = 1.7f;

private:
    /// The live level's task manager, or null.
    IKestTaskMgr* TaskMgr() const;

    void Drop();
    void UncoverCorpse();
    void Shatter(ke::SpriteRenderer* sprite);
    ke::GameObject* Particle(const char* path, int elite, bool attached, bool timed = true);
    void BloodSplats();
    void MakeTrigger();
    void MakeBodyKinematic();

    ke::Ref<IGameMain> gm_;
    ke::RoutineHandle throwLoop_;
};

} // namespace kest
