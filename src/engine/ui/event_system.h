// EventSystem: turns the pointer samples of each frame into UI events (a Game service the UI makes).
//
// Per pointer: a press goes to the top-most raycast target and bubbles up to the nearest object with a
// down handler (every handler component on that object gets it); the drag receiver is the nearest
// object with a begin-drag, drag or end-drag handler. Moving `dragThreshold` pixels from the press
// starts a drag: that frame delivers begin-drag then drag at the current position (the press position
// stays in pressPosition), later frames deliver drag whenever the pointer moved, and the release
// delivers end-drag only. A click is a press and a release over the same click handler with no drag in
// between. Runs in the pointer-event phase, after the fixed steps and before Update.
#pragma once

#include <vector>

#include "engine/ui/event_data.h"

namespace ke
{

class Game;
class UiSystem;
class Input;

class EventSystem
{
public:
    explicit EventSystem(Game& game);
    ~EventSystem();
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    /// Pixels the pointer must move from the press before a drag begins.
    float dragThreshold = 10;

    /// The event data of a pointer that is down, or null.
    const PointerEventData* Pressed(int pointerId) const;
    /// Whether the pointer is over a raycast target now.
    bool IsPointerOverUi(Vec2 screen) const;

    /// Processes this frame's pointer samples (the pointer-event hook calls it).
    void Process();

    /// The nearest object from `hit` up that has a component taking `type`, or null.
    static GameObject* FindHandler(GameObject* hit, PointerEventType type);
    /// Delivers `type` to every component of `target` that takes it. Returns whether one did.
    static bool Execute(GameObject* target, PointerEventType type, const PointerEventData& e);

private:
    struct Track
    {
        PointerEventData data;
        bool pressed = false;
        bool moved = false;
        Vec2 lastEvent{};
    };
    Track& TrackFor(int id);
    void Press(Track& t, Vec2 pos);
    void Release(Track& t, Vec2 pos);
    void Drag(Track& t);

    Game& game_;
    int hook_ = 0;
    std::vector<Track> tracks_;
};

} // namespace ke
