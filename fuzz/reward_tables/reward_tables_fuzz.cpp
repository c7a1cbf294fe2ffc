// libFuzzer target: the count-reward and guide tables read from any bytes. A span found for a level
// holds it, the mode's current row stays in its list, and a guide found is for that level.
#include "data/count_reward_cfg.h"
#include "data/guid_cfg.h"
#include "support/table_fuzz.h"

namespace
{

using Find = kest::CountRewardsItem* (kest::CountRewardCfg::*)(int);
using Current = kest::CountRewardsItem* (kest::CountRewardCfg::*)();

// The three modes keep separate lists with separate lookups, so the lookups come in as member
// pointers and one body checks them all. The rows passed must be the list those two lookups read,
// because the current row is checked by its address.
void Spans(kest::CountRewardCfg& t, std::vector<kest::CountRewardsItem>& rows, Find find, Current current,
           const std::vector<int>& probes)
{
    for (int p : probes)
    {
        if (kest::CountRewardsItem* s = (t.*find)(p))
        {
            if (p < s->startLevel || p > s->finishLevel) kf::Fault("the span found does not hold the level");
            // Changes the found row before the current one is asked for, so that lookup is also
            // tried after a write.
            s->SetKilledNumberNow(p);
        }
        kest::CountRewardsItem* c = (t.*current)();
        // An empty list must give null. Otherwise the pointer must lie within the vector's
        // storage: with three rows, data() + 2 passes and data() + 3 is a fault.
        if (rows.empty() ? c != nullptr : (c < rows.data() || c >= rows.data() + rows.size()))
            kf::Fault("the current span is not a row of its list");
    }
}

void Guides(kest::GuidCfg& t, const std::vector<int>& probes)
{
    for (int p : probes)
        for (auto mode : {kest::GameMode::Main, kest::GameMode::FBmode, kest::GameMode::YWDmode})
            if (kest::GuidItem* g = t.GetGuide(mode, p))
            {
                // A guide found for level 0 or below is a fault even when its own level matches.
                if (g->GuidLevel(mode) != p || p < 1) kf::Fault("the guide found is for another level");
                g->SetIsGuided(true);
                // Another guide for the same level may still turn up here; only getting the same
                // row back is wrong.
                if (t.GetGuide(mode, p) == g) kf::Fault("a guide shown is found again");
            }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<int> probes = kf::Probes(data, size);
    // Both tables are tried on the same bytes. LoadTable empties the store each time, so nothing
    // the first table stored reaches the second.
    if (kest::CountRewardCfg t; kf::LoadTable("Assets/Fuzz/CountRewardCfg.json", data, size, t))
    {
        using C = kest::CountRewardCfg;
        Spans(t, t.CountRewards, &C::GetCurrentCountRewardsItem, &C::CurrentCountRewardsItem, probes);
        Spans(t, t.CountRewards_FB, &C::GetCurrentCountRewardsItem_FB, &C::CurrentCountRewardsItem_FB,
              probes);
        Spans(t, t.CountRewards_YWD, &C::GetCurrentCountRewardsItem_YWD, &C::CurrentCountRewardsItem_YWD,
              probes);
    }
    if (kest::GuidCfg t; kf::LoadTable("Assets/Fuzz/GuidCfg.json", data, size, t)) Guides(t, probes);
    return 0;
}
