// KestEnemyGuard_YWD: a knife-mode guard. Her strike cannot reach it, and it does not count towards the
// win. When she lands in its field, or when her knives are used up with enemies left, it turns to her
// and throws a homing dart (its "Attack_Over", whose spawner is FBCreate_YWD). Only hazards kill it;
// it then removes itself three seconds later, reporting to nobody.
#pragma once

#include "enemies/kest_enemy.h"

namespace kest
{

class KestEnemyGuard_YWD : public KestEnemy
{
public:
    /// Seconds from a guard's death to the destruction of its object.
    static constexpr float kCorpseSeconds = 3.0f;

    /// Died (the first OnDead wins).
    bool isDead = false;
    /// The child "Field", found by Init.
    ke::Ref<ke::GameObject> fieldSprite;

    /// Finds the field, then as KestEnemy::Init.
    void Init(ke::Vec3 posB, ke::Vec3 scale);
    /// Turns towards the hero and plays "Attack_Over". Nothing once dead.
    void OnAttack();
    /// A hazard's kill: the body a trigger, the field and skin hidden, blood, the ragdoll or the
    /// shattered corpse, and the object removed after kCorpseSeconds.
    void OnDead(DieType dieType, float dieDirX, float dieDirY);
    /// Hazards reach every enemy through this; a guard is never the hero's kill.
    void OnDead(bool isPlayerKill, DieType dieType, float dieDirX, float dieDirY) override;
    /// Patrols while EnemyCanMove.
    void Update() override;
};

} // namespace kest
