// EventTrigger: a component any object can carry to get pointer events through callbacks, one entry
// per event type. It takes only the event types it has entries for, so an object with a click entry
// still lets drags bubble up to a scroll view above it.
#pragma once

#include <vector>

#include "engine/ui/event_data.h"
#include "engine/ui/ui_event.h"

namespace ke
{

class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IEventFilter
{
public:
    struct Entry
    {
        PointerEventType eventID = PointerEventType::PointerClick;
        UiEvent<const PointerEventData&> callback;
    };
    std::vector<Entry> triggers;

    /// Adds `fn` to the entry of `type` (made when missing). Returns the listener's token.
    int AddListener(PointerEventType type, std::function<void(const PointerEventData&)> fn);
    /// The entry of `type`, or null.
    Entry* Find(PointerEventType type);

    bool WantsEvent(PointerEventType type) const override;
    void OnPointerDown(const PointerEventData& e) override { Fire(PointerEventType::PointerDown, e); }
    void OnPointerUp(const PointerEventData& e) override { Fire(PointerEventType::PointerUp, e); }
    void OnPointerClick(const PointerEventData& e) override { Fire(PointerEventType::PointerClick, e); }
    void OnInitializePotentialDrag(const PointerEventData& e) override
    {
        Fire(PointerEventType::InitializePotentialDrag, e);
    }
    void OnBeginDrag(const PointerEventData& e) override { Fire(PointerEventType::BeginDrag, e); }
    void OnDrag(const PointerEventData& e) override { Fire(PointerEventType::Drag, e); }
    void OnEndDrag(const PointerEventData& e) override { Fire(PointerEventType::EndDrag, e); }

private:
    void Fire(PointerEventType type, const PointerEventData& e);
};

} // namespace ke
