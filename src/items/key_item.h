// KeyItem: the level's chest key, dropped by the last enemy; it rises, homes in on the hero and fills
// her key display.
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

class KeyItem : public ke::Component, public ke::TriggerHandler2D
{
public:
    int keyMoveSpeed = 10;          ///< units per second
    float keyMoveOffsetTime = 0.8f; ///< seconds rising before homing
    float keyFloatUpSpeed = 0.04f;  ///< units per frame while rising
    ke::Ref<ke::CircleCollider2D> collider;
    ke::Ref<ke::GameObject> m_player; ///< the current hero
    float timer = 0;
    bool picked = false;

    void Start() override;
    void OnTriggerEnter2D(ke::Collider2D* other) override;

private:
    ke::RoutineHandle homing_;
};

} // namespace kest
