// Event_OnTrigger2DEnter: a contact relay. It hands the trigger and collision events of its object to
// whoever set a callback, so a hazard hears the contacts of another object (a bow its trigger zone, a
// rope its weight, a switch its plate) without a component of its own there.
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "engine/physics/contacts.h"

namespace kest
{

class Event_OnTrigger2DEnter : public ke::Component,
                               public ke::TriggerHandler2D,
                               public ke::CollisionHandler2D
{
public:
    using TriggerAction = std::function<void(ke::Collider2D*)>;
    using CollisionAction = std::function<void(const ke::Collision2D&)>;

    /// Each takes the other collider; empty ones are skipped.
    TriggerAction OnTriggerEnter2DAction;
    TriggerAction OnTriggerStay2DAction;
    TriggerAction OnTriggerExit2DAction;
    /// Each takes the contact as this object sees it.
    CollisionAction OnCollisionEnter2DAction;
    CollisionAction OnCollisionStay2DAction;
    CollisionAction OnCollisionExit2DAction;

    /// The relay on `obj`, added when it has none; null for no object.
    static Event_OnTrigger2DEnter* Add(ke::GameObject* obj);
    /// Empties all six.
    void Clear();

    void OnTriggerEnter2D(ke::Collider2D* other) override { Call(OnTriggerEnter2DAction, other); }
    void OnTriggerStay2D(ke::Collider2D* other) override { Call(OnTriggerStay2DAction, other); }
    void OnTriggerExit2D(ke::Collider2D* other) override { Call(OnTriggerExit2DAction, other); }
    void OnCollisionEnter2D(const ke::Collision2D& c) override { Call(OnCollisionEnter2DAction, c); }
    void OnCollisionStay2D(const ke::Collision2D& c) override { Call(OnCollisionStay2DAction, c); }
    void OnCollisionExit2D(const ke::Collision2D& c) override { Call(OnCollisionExit2DAction, c); }
    void OnDestroy() override { Clear(); }

private:
    /// A callback may clear or replace itself while it runs: it runs from a copy.
    template <class F, class A>
    static void Call(const F& action, const A& arg)
    {
        if (!action) return;
        F run = action;
        run(arg);
    }
};

} // namespace kest
