/*
 * Routes each pointer event to the callbacks stored for its type. WantsEvent reports which types
 * have an entry, and the event system asks it before delivering, so the other types bubble on.
 */
#include "engine/ui/event_trigger.h"

namespace ke
{

EventTrigger::Entry* EventTrigger::Find(PointerEventType type)
{
    for (Entry& e : triggers)
        if (e.eventID == type) return &e;
    return nullptr;
}

int EventTrigger::AddListener(PointerEventType type, std::function<void(const PointerEventData&)> fn)
{
    Entry* e = Find(type);
    if (!e)
    {
        // Growing the vector invalidates pointers that Find returned earlier.
        triggers.push_back({});
        e = &triggers.back();
        e->eventID = type;
    }
    return e->callback.AddListener(std::move(fn));
}

bool EventTrigger::WantsEvent(PointerEventType type) const
{
    for (const Entry& e : triggers)
        if (e.eventID == type) return true;
    return false;
}

void EventTrigger::Fire(PointerEventType type, const PointerEventData& data)
{
    // Entries may be added by the callbacks: index instead of iterating.
    for (size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i].eventID == type)
        {
            // Invoked from a copy, because a callback that adds an entry may reallocate `triggers`
            // and move the original while it runs.
            UiEvent<const PointerEventData&> cb = triggers[i].callback;
            cb.Invoke(data);
        }
}

} // namespace ke
