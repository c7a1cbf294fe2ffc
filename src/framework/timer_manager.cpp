/*
 * Keeps the registered timers in a list of shared pointers and advances them from Update. The
 * current game instance's slot refers to the manager and is filled by Awake or by Creat. Timer
 * callbacks may add, remove or clear timers while the list is being walked, and the list code
 * allows for that.
 */
#include "framework/timer_manager.h"

#include <algorithm>

#include "engine/core/game.h"
#include "framework/instance_slot.h"

namespace TimerCountDown
{

using Slot = ZevBasic::Common::InstanceSlot<ke::Ref<TimerManager>>;

TimerManager* TimerManager::Instance()
{
    Slot* s = Slot::Current();
    return s ? s->instance.Get() : nullptr;
}

TimerManager* TimerManager::Creat()
{
    Slot* s = Slot::Current();
    if (!s) return nullptr;
    if (TimerManager* m = s->instance.Get()) return m;
    ke::Scene& scene = ke::Game::Current()->scene;
    TimerManager* m = scene.FindObjectOfType<TimerManager>();
    if (!m) m = scene.CreateObject("TimerManager")->AddComponent<TimerManager>();
    s->instance = m;
    return m;
}

void TimerManager::Awake()
{
    Slot* s = Slot::Current();
    // A manager already in the slot keeps its place; a later one does not replace it.
    if (s && !s->instance) s->instance = this;
}

void TimerManager::AddTimer(std::shared_ptr<Timer> timer)
{
    if (!timer) return;
    if (std::find(TimerList.begin(), TimerList.end(), timer) != TimerList.end()) return;
    TimerList.push_back(std::move(timer));
}

void TimerManager::RemoveTimer(const Timer* timer)
{
    if (!timer) return;
    auto it = std::find_if(TimerList.begin(), TimerList.end(), [timer](auto& t) { return t.get() == timer; });
    if (it == TimerList.end()) return;
    std::shared_ptr<Timer> keep = *it; // the timer may be the one running
    TimerList.erase(it);
    // Timer::Update skips empty callbacks, so a timer removed by its own OnUpdate does not go on
    // to call OnComplete.
    keep->OnComplete = nullptr;
    keep->OnUpdate = nullptr;
}

void TimerManager::ClearAllTimer()
{
    std::vector<std::shared_ptr<Timer>> list;
    // Emptied first, so code run by destroying a callback's captures finds an empty list and
    // cannot disturb this loop.
    list.swap(TimerList);
    for (auto& t : list)
    {
        t->OnComplete = nullptr;
        t->OnUpdate = nullptr;
    }
}

void TimerManager::Update()
{
    float dt = ke::Game::Current()->time.deltaTime;
    // Live walk: a timer that removes itself moves the next one into its place, which then waits a frame.
    for (size_t i = 0; i < TimerList.size(); ++i)
    {
        // This copy keeps the timer alive through its Update even if a callback removes it from
        // the list.
        std::shared_ptr<Timer> t = TimerList[i];
        t->Update(dt);
    }
}

} // namespace TimerCountDown
