// Timer: a countdown with a per-interval callback, a completion callback and repeat counting, driven
// by the TimerManager while it is registered. Times are in seconds of scaled game time.
#pragma once

#include <functional>
#include <memory>

namespace TimerCountDown
{

class TimerManager;

class Timer
{
public:
    /// An idle timer; it runs once registered (Resgistar).
    Timer(float durtion, std::function<void(int)> OnUpdate, std::function<void()> OnComplete,
          bool isAutoDestroy, int isLoop, float timerInteral);

    /// Adds `timer` to the current game's manager (made when there is none). Null is ignored.
    static void Resgistar(std::shared_ptr<Timer> timer);
    /// Removes `timer` from the manager, clearing its callbacks. Null is ignored.
    static void UnResgistar(const Timer* timer);

    /// Advances the timer by `deltaTime` scaled seconds (called by the manager each frame).
    void Update(float deltaTime);

    std::function<void(int)> OnUpdate; ///< each interval and at completion: whole seconds of this run
    std::function<void()> OnComplete;  ///< when a run reaches its duration
    bool isAutoDestroy = false;        ///< leave the manager at completion of the last run
    bool isComplete = false;           ///< set at the first completion; never cleared
    int isLoop = 0;                    ///< runs still to do; counts down at each completion
    float timer = 0;                   ///< seconds since the last interval callback
    float durtion = 0;                 ///< length of one run
    float currentDurtion = 0;          ///< seconds into the current run
    float timerInteral = 0;            ///< seconds between OnUpdate calls

private:
    void Leave();
};

} // namespace TimerCountDown
