// DalayDo: a unit's delayed actions, after a number of frames or seconds of game time.
#pragma once

#include <functional>
#include <vector>

namespace ZevBasic::AD
{

class DalayDo
{
public:
    struct DoItem
    {
        int type = 0; ///< 0: after int1 frames; 1: when game time passes float0
        std::function<void()> OnDo;
        double float0 = 0;
        int int0 = 0;
        int int1 = 0;
    };

    /// Runs `a` after `f` updates.
    void DoFrame(int f, std::function<void()> a);
    /// Runs `a` once game time exceeds now + `s`.
    void DoSecond(float s, std::function<void()> a);
    /// Runs the items that are due, in order, and removes them (items added meanwhile wait).
    void OnUpdata();
    size_t count() const { return items.size(); }

    std::vector<DoItem> items;
};

} // namespace ZevBasic::AD
