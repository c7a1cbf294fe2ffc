#include "framework/timer.h"

#include "framework/timer_manager.h"

namespace TimerCountDown
{

Timer::Timer(float durtion_, std::function<void(int)> onUpdate, std::function<void()> onComplete,
             bool autoDestroy, int loop, float interval)
    : OnUpdate(std::move(onUpdate)), OnComplete(std::move(onComplete)), isAutoDestroy(autoDestroy),
      isLoop(loop), durtion(durtion_), timerInteral(interval)
{
}

void Timer::Resgistar(std::shared_ptr<Timer> timer)
{
    if (!timer) return;
    if (TimerManager* m = TimerManager::Creat()) m->AddTimer(std::move(timer));
}

void Timer::UnResgistar(const Timer* timer)
{
    if (!timer) return;
    if (TimerManager* m = TimerManager::Creat()) m->RemoveTimer(timer);
}

void Timer::Leave()
{
    // Not Creat: a callback may have destroyed the manager, and this timer left with it.
    if (TimerManager* m = TimerManager::Instance()) m->RemoveTimer(this);
}

// Callbacks run from a copy: one may clear the timer (ClearAllTimer from a level-end chain) while it runs.
static void Call(const std::function<void(int)>& f, int v)
{
    if (!f) return;
    auto copy = f;
    copy(v);
}

static void Call(const std::function<void()>& f)
{
    if (!f) return;
    auto copy = f;
    copy();
}

void Timer::Update(float deltaTime)
{
    // Done: the last run has completed. A one-run timer (isLoop 0) ends here too instead of completing
    // again every frame.
    if (isComplete && isLoop <= 0)
    {
        Leave();
        return;
    }
    timer += deltaTime;
    currentDurtion += deltaTime;
    if (timer >= timerInteral)
    {
        Call(OnUpdate, int(currentDurtion));
        timer = 0; // the overshoot is dropped
    }
    if (currentDurtion >= durtion)
    {
        Call(OnUpdate, int(currentDurtion));
        isComplete = true;
        Call(OnComplete);
        if (isAutoDestroy && isLoop <= 0) Leave();
        --isLoop;
        if (isLoop >= 1) currentDurtion = 0;
    }
}

} // namespace TimerCountDown
