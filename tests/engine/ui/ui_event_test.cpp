// UiEvent: a call reaches the listeners of its start, in order; a listener added during the call waits
// for the next one, a listener removed before its turn is not called.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/ui_event.h"

namespace
{

TEST(UiEvent, ACallSeesTheListenersOfItsStartLessThoseRemovedOnTheWay)
{
    ke::UiEvent<int> e;
    std::vector<std::string> log;
    int late = 0;
    int second = 0;
    e.AddListener(
        [&](int v)
        {
            log.push_back("first " + std::to_string(v));
            e.RemoveListener(second); // a screen closed by an earlier listener
            if (!late) late = e.AddListener([&](int w) { log.push_back("late " + std::to_string(w)); });
        });
    second = e.AddListener([&](int v) { log.push_back("second " + std::to_string(v)); });
    e.AddListener([&](int v) { log.push_back("third " + std::to_string(v)); });
    e.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"first 1", "third 1"}));
    log.clear();
    e.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first 2", "third 2", "late 2"}));
}

} // namespace
