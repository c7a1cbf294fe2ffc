// Pointer events: the data every handler gets and the handler interfaces a component implements.
//
// A component receives an event by deriving from the handler interface, e.g.
//   class Knob : public ke::Component, public ke::IPointerDownHandler, public ke::IDragHandler { ... };
// The event system finds handlers with dynamic_cast. Events go to the top-most raycast target under
// the pointer and bubble up to the nearest object that has a handler for that event; every handler
// component on that object gets it, in component order.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace ke
{

enum class PointerEventType
{
    PointerDown,
    PointerUp,
    PointerClick,
    InitializePotentialDrag,
    BeginDrag,
    Drag,
    EndDrag,
};

/// One pointer's state as handlers see it. Positions are logical screen pixels (origin bottom-left).
struct PointerEventData
{
    int pointerId = 0;
    Vec2 position{};      ///< where the pointer is now
    Vec2 delta{};         ///< movement since the previous event of this pointer
    Vec2 pressPosition{}; ///< where it went down
    bool dragging = false;
    /// The object the pointer is over (the top-most raycast target), if any.
    Ref<GameObject> pointerCurrentRaycast;
    /// The object that took the press (its down handler), the click candidate and the drag receiver.
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerClick;
    Ref<GameObject> pointerDrag;
    /// The raycast target hit when the pointer went down.
    Ref<GameObject> pointerPressRaycast;
    /// Whether a click can still follow the press (false once the pointer moved past the threshold).
    bool eligibleForClick = false;
    int clickCount = 0;
    double clickTime = 0; ///< unscaled time of the last click
};

class IPointerDownHandler
{
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};

class IPointerUpHandler
{
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};

/// Down and up on the same object without a drag in between.
class IPointerClickHandler
{
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

/// Sent to the drag receiver at the press, before any drag (a scroll view stops its motion here).
class IInitializePotentialDragHandler
{
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(const PointerEventData& e) = 0;
};

class IBeginDragHandler
{
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};

class IDragHandler
{
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
};

class IEndDragHandler
{
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

/// Lets a component that implements many handlers (the event trigger) take only some event types.
class IEventFilter
{
public:
    virtual ~IEventFilter() = default;
    virtual bool WantsEvent(PointerEventType type) const = 0;
};

} // namespace ke
