/*
 * Gives an object one relay component whose action slots other components fill, so they can hear
 * that object's contacts.
 */
#include "level/event_on_trigger2d_enter.h"

#include "engine/core/game_object.h"

namespace kest
{

Event_OnTrigger2DEnter* Event_OnTrigger2DEnter::Add(ke::GameObject* obj)
{
    if (!obj) return nullptr;
    // Reuses the relay already there, with the actions set on it; a caller that assigns a slot
    // replaces the former action.
    if (auto* relay = obj->GetComponent<Event_OnTrigger2DEnter>()) return relay;
    return obj->AddComponent<Event_OnTrigger2DEnter>();
}

void Event_OnTrigger2DEnter::Clear()
{
    OnTriggerEnter2DAction = nullptr;
    OnTriggerStay2DAction = nullptr;
    OnTriggerExit2DAction = nullptr;
    OnCollisionEnter2DAction = nullptr;
    OnCollisionStay2DAction = nullptr;
    OnCollisionExit2DAction = nullptr;
}

} // namespace kest
