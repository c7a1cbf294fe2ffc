// KestFeiBiao: an enemy's dart. A sentry dart flies to its thrower's fixed point and only hurts what
// crosses its path; a homing dart (from "Attack_Over") follows a point of the hero's body. Touching the
// hero kills her unless she is attacking; only the first dart to strike kills.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/physics/contacts.h"

namespace ke
{
class Collider2D;
class Transform;
} // namespace ke

namespace kest
{

class IGameMain;
class IKestPlayer;
class KestEnemy;
struct UserCfg;

class KestFeiBiao : public ke::Component, public ke::TriggerHandler2D
{
public:
    ke::Ref<IKestPlayer> player;                   ///< the level's hero
    const UserCfg* userCfg = nullptr;              ///< the controller's tuning record
    ke::Ref<ke::Transform> target;                 ///< homing: the chosen body point; sentry: the hero
    float distance = 0.05f;                        ///< arrival radius
    float speed = 0;                               ///< units per second (UserCfg.EnemyFBSpeed)
    std::vector<ke::Ref<ke::Collider2D>> colliFBs; ///< the dart's colliders (sentry darts)
    bool isOverFB = true;                          ///< homing (true) or sentry (false)
    ke::Ref<KestEnemy> FBShooter;                  ///< the thrower of a sentry dart
    bool alreadyHit = false;  ///< some dart has killed the hero; this one no longer kills
    bool touchTarget = false; ///< struck the hero and sticks to her
    /// The thrower's FB_TargetPoint copied at the throw, so the dart flies on after its thrower dies.
    ke::Vec3 targetPoint{};

    /// Called by the spawner right after creating the dart: a sentry dart remembers its thrower and
    /// its point and turns its colliders into triggers.
    void SetFBKind(KestEnemy* obj, bool isOverFB);
    /// FBHit: `b` is stored in alreadyHit.
    void RemoveTarget(bool b);
    /// Destroys the dart now (the argument is ignored; CloseAllWeapon).
    virtual void WeaponClose(bool b);
    /// Destroys the dart after `time` seconds.
    virtual void WeaponClose(float time);
    /// The dart strikes the hero: it sticks to its target, vanishes `timer` seconds later, and kills her
    /// when she is alive and no dart has killed her yet. Nothing happens while she attacks.
    void TouchPlayer(float timer);
    /// FBHit (105) with true, then the hero dies (no retry when no timed attempt is left).
    void SendPlayerDead();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(ke::Collider2D* other) override;

private:
    bool HeroAttacking() const;
    void MoveTowards(ke::Vec3 to);

    ke::Ref<IGameMain> gm_;
};

} // namespace kest
