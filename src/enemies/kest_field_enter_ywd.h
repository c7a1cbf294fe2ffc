// KestFieldEnter_YWD: the watcher on a knife-mode enemy's or guard's "Field" child. When the teleporting
// hero (layer 8, a name beginning "Player_YWD") comes into the field, an enemy stops and joins her list
// of enemies to strike (again for every entry); a guard stops and attacks her 0.1 s later.
#pragma once

#include "engine/core/component.h"
#include "engine/physics/contacts.h"

namespace kest
{

class KestEnemy_YWD;
class KestEnemyGuard_YWD;

class KestFieldEnter_YWD : public ke::Component, public ke::TriggerHandler2D
{
public:
    /// The layer of the hero's body.
    static constexpr int kHeroLayer = 8;
    /// Seconds from her entry to the guard's attack.
    static constexpr float kGuardDelay = 0.1f;

    ke::Ref<KestEnemy_YWD> enemy;           ///< the parent's enemy (not a guard's field)
    ke::Ref<KestEnemyGuard_YWD> enemyGuard; ///< the parent's guard (a guard's field)
    bool isGuard = false;                   ///< template: this field belongs to a guard

    void Start() override;
    void OnTriggerEnter2D(ke::Collider2D* other) override;
};

} // namespace kest
