// KestEnemy_FB: the dart-mode enemy. It stands or patrols; a hero dart (physics layer 21) or a hazard
// touching it kills it. It throws nothing on its own: when the hero's darts are used up, OnAttack plays
// its throwing state once, whose spawner (FBCreate_FB) throws a dart that homes in on her. Its
// colliders sit on children of its object (hazards look for it on the parent of what they touch).
#pragma once

#include "enemies/kest_enemy.h"
#include "engine/physics/contacts.h"

namespace kest
{

class IKestTaskMgr_FB;

class KestEnemy_FB : public KestEnemy, public ke::TriggerHandler2D
{
public:
    /// The physics layer of the hero's darts.
    static constexpr int kHeroDartLayer = 21;

    /// Died (the first OnDead wins); takes the place of the main mode's status.
    bool isDead = false;

    /// The hero's darts are used up: play "Attack_Over" (its spawner throws at her).
    void OnAttack();
    /// Death: key, hidden skin, the hazard show (the collider left as it is), report to the task
    /// manager. Every kill in this mode comes with `isPlayerKill` false.
    void OnDead(bool isPlayerKill, DieType dieType, float dieDirX, float dieDirY) override;
    /// Patrols while EnemyCanMove, dead or alive: a hazard's victim walks on, hidden, until removed.
    void Update() override;
    /// A hero dart: the body turns into a trigger (the dart passes through), sequences and patrol stop,
    /// and the enemy dies.
    void OnTriggerEnter2D(ke::Collider2D* other) override;

private:
    /// The level's key, when this is its last enemy and the key has not dropped yet.
    void DropKey(IKestTaskMgr_FB* mgr);
};

} // namespace kest
