// TimerManager: the component that drives every registered Timer once per frame with the scaled frame
// delta. One per game instance (Instance); Creat finds or makes it.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "framework/timer.h"

namespace TimerCountDown
{

class TimerManager : public ke::Component
{
public:
    /// The current game instance's manager, or null when there is none yet.
    static TimerManager* Instance();
    /// Instance; when there is none, the first active manager in the scene, else a new object
    /// "TimerManager" carrying one. Null only when no game runs on this thread.
    static TimerManager* Creat();

    /// Appends `timer` unless it is already registered. Null is ignored.
    void AddTimer(std::shared_ptr<Timer> timer);
    /// Removes `timer` when registered and clears its OnComplete and OnUpdate. Null is ignored.
    void RemoveTimer(const Timer* timer);
    /// Clears the callbacks of every registered timer and empties the list; the timers can be
    /// registered again.
    void ClearAllTimer();

    void Awake() override;
    void Update() override;

    /// The registered timers, in registration order.
    std::vector<std::shared_ptr<Timer>> TimerList;
};

} // namespace TimerCountDown
