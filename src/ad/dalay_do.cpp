/*
 * Holds actions to run later, after a number of updates or a span of game time; each OnUpdata runs
 * those that are due.
 */
#include "ad/dalay_do.h"

#include "engine/core/game.h"

namespace ZevBasic::AD
{

static double GameTime()
{
    ke::Game* g = ke::Game::Current();
    return g ? g->time.time : 0;
}

void DalayDo::DoFrame(int f, std::function<void()> a)
{
    DoItem item;
    item.type = 0;
    item.int1 = f;
    item.OnDo = std::move(a);
    items.push_back(std::move(item));
}

void DalayDo::DoSecond(float s, std::function<void()> a)
{
    DoItem item;
    item.type = 1;
    // Kept as a point in time: 2.5 seconds asked for at 10 gives 12.5, and the first update past
    // that runs it.
    item.float0 = GameTime() + s;
    item.OnDo = std::move(a);
    items.push_back(std::move(item));
}

void DalayDo::OnUpdata()
{
    const double now = GameTime();
    std::vector<std::function<void()>> due;
    for (size_t i = 0; i < items.size();)
    {
        DoItem& it = items[i];
        // DoFrame(3) runs on the third update; 0 and 1 both run on the next.
        bool run = it.type == 0 ? ++it.int0 >= it.int1 : now > it.float0;
        if (run)
        {
            due.push_back(std::move(it.OnDo));
            items.erase(items.begin() + long(i));
        }
        else
            ++i;
    }
    // Run after the walk: an action may add items (a close schedules a reload).
    for (auto& a : due)
        if (a) a();
}

} // namespace ZevBasic::AD
