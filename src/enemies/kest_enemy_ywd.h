// KestEnemy_YWD: the knife-mode enemy. It stands or patrols inside its field (the child "Field"); when
// the hero lands in the field it stops and waits for her strike, which kills it as her kill with the
// equipped weapon effect's show. Hazards kill it too. Its colliders sit on children of its object
// (hazards look for it on the parent of what they touch).
#pragma once

#include "enemies/kest_enemy.h"

namespace kest
{

class IKestTaskMgr_YWD;

class KestEnemy_YWD : public KestEnemy
{
public:
    /// Died (the first OnDead wins).
    bool isDead = false;
    /// The child "Field", found by Init: its local scale x is the reach of her strike.
    ke::Ref<ke::GameObject> fieldSprite;

    KestEnemy_YWD();

    /// Finds the field, then as KestEnemy::Init.
    void Init(ke::Vec3 posB, ke::Vec3 scale);
    /// The reach of her strike from this enemy: the field's local scale x + 0.2 (0.2 without a field).
    float StrikeReach() const;
    /// Death: the body a trigger, the field hidden, the sounds, the key, the hidden skin, the show of the
    /// weapon effect (her kill) or the hazard show, then the report to the task manager.
    void OnDead(bool isPlayerKill, DieType dieType, float dieDirX, float dieDirY) override;
    /// Patrols while EnemyCanMove.
    void Update() override;

protected:
    ke::Transform* LevelRoot() const override;

private:
    void DropKey(IKestTaskMgr_YWD* mgr);
};

} // namespace kest
