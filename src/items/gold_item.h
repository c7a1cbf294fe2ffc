// GoldItem: a gold coin — placed in a level (credits its gold when the hero touches it) or dropped by
// a dying enemy (rises, then homes in on the hero; credits nothing).
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/physics/contacts.h"

namespace ke
{
class CircleCollider2D;
}

namespace kest
{

class IGameMain;

class GoldItem : public ke::Component, public ke::TriggerHandler2D
{
public:
    /// Dropped by an enemy (set by the enemy right after creating it).
    bool isDropCoin = false;
    /// Gold credited when a placed coin is picked up; 0 for a dropped coin.
    int goldOffset = 1;
    /// Homing speed of a dropped coin, units per second.
    int goldMoveSpeed = 10;
    /// How long a dropped coin rises before homing, seconds.
    float goldMoveOffsetTime = 0.5f;
    /// Rise per frame, units (not scaled by time).
    float goldFloatUpSpeed = 0.03f;
    /// The pickup trigger.
    ke::Ref<ke::CircleCollider2D> collider;
    /// The hero it flies to.
    ke::Ref<ke::GameObject> m_player;
    /// Seconds spent rising.
    float timer = 0;
    /// Set at the first pickup contact: a coin is credited once.
    bool picked = false;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter2D(ke::Collider2D* other) override;

private:
    ke::RoutineHandle homing_;
    ke::Ref<IGameMain> gm_;
};

/// Registers GoldItem, KeyItem, MoveToPlayer and KestPlayerKey. Once per process.
void RegisterItemTypes();

} // namespace kest
