/*
 * Maps a level to its row in one of three per-mode lists and keeps the row's index, along with a
 * kill counter per row, in the store. The public methods only pair a list with its index key and
 * pass both to the shared helpers below. A lookup by level writes the index; the getters without a
 * level read it back, so they depend on an earlier lookup or set.
 */
#include "data/count_reward_cfg.h"

#include "data/stored.h"
#include "data/stored_keys.h"

namespace kest
{

int CountRewardsItem::killedNumberNow() const
{
    // The counter belongs to the key, not to the row's position: reordering rows keeps the counts,
    // while rows with equal keys would share one.
    return GetStoredInt(keys::Prefixed(keys::CountRewardsItemPrefix, key), 0);
}

void CountRewardsItem::SetKilledNumberNow(int n)
{
    SetStoredInt(keys::Prefixed(keys::CountRewardsItemPrefix, key), n);
}

void CountRewardsItem::Fields(ke::StructFields<CountRewardsItem>& f)
{
    f.Add("key", &CountRewardsItem::key)
        .Add("startLevel", &CountRewardsItem::startLevel)
        .Add("finishLevel", &CountRewardsItem::finishLevel)
        .Add("enemyNumber", &CountRewardsItem::enemyNumber);
}

namespace
{

using List = std::vector<CountRewardsItem>;

int ReadIndex(std::string_view key, const List& list)
{
    return ClampIndex(GetStoredInt(key, 0), list.size());
}

void WriteIndex(std::string_view key, const List& list, int v)
{
    SetStoredInt(key, ClampIndex(v, list.size()));
}

CountRewardsItem* Lookup(List& list, std::string_view indexKey, int level, const char* error)
{
    CountRewardsItem* found = nullptr;
    // Runs through the whole list, so the last matching row wins and its index is the one left in
    // the store. If no row matches, the index is not touched and At goes on returning the earlier
    // row.
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].startLevel <= level && level <= list[i].finishLevel)
        {
            WriteIndex(indexKey, list, int(i));
            found = &list[i];
        }
    if (!found) ke::LogError(ke::Str(error, " (level ", level, ")"));
    return found;
}

CountRewardsItem* At(List& list, std::string_view indexKey)
{
    // The empty check comes first because no index is valid in an empty list, clamped or not.
    return list.empty() ? nullptr : &list[size_t(ReadIndex(indexKey, list))];
}

} // namespace

int CountRewardCfg::CurrentCountRewardIndex() const
{
    return ReadIndex(keys::CurrentCountRewardIndex, CountRewards);
}
int CountRewardCfg::CurrentCountRewardIndex_FB() const
{
    return ReadIndex(keys::CurrentCountRewardIndex_FB, CountRewards_FB);
}
int CountRewardCfg::CurrentCountRewardIndex_YWD() const
{
    return ReadIndex(keys::CurrentCountRewardIndex_YWD, CountRewards_YWD);
}
void CountRewardCfg::SetCurrentCountRewardIndex(int v)
{
    WriteIndex(keys::CurrentCountRewardIndex, CountRewards, v);
}
void CountRewardCfg::SetCurrentCountRewardIndex_FB(int v)
{
    WriteIndex(keys::CurrentCountRewardIndex_FB, CountRewards_FB, v);
}
void CountRewardCfg::SetCurrentCountRewardIndex_YWD(int v)
{
    WriteIndex(keys::CurrentCountRewardIndex_YWD, CountRewards_YWD, v);
}

CountRewardsItem* CountRewardCfg::GetCurrentCountRewardsItem(int level)
{
    return Lookup(CountRewards, keys::CurrentCountRewardIndex, level, "读取CountRewardItem出错");
}
CountRewardsItem* CountRewardCfg::GetCurrentCountRewardsItem_FB(int level)
{
    return Lookup(CountRewards_FB, keys::CurrentCountRewardIndex_FB, level, "读取CountRewardItem_FB出错");
}
CountRewardsItem* CountRewardCfg::GetCurrentCountRewardsItem_YWD(int level)
{
    return Lookup(CountRewards_YWD, keys::CurrentCountRewardIndex_YWD, level, "读取CountRewardItem_YWD出错");
}

// Takes no level and writes nothing: after a lookup that found row 2, this returns row 2 until the
// index changes.
CountRewardsItem* CountRewardCfg::CurrentCountRewardsItem()
{
    return At(CountRewards, keys::CurrentCountRewardIndex);
}
CountRewardsItem* CountRewardCfg::CurrentCountRewardsItem_FB()
{
    return At(CountRewards_FB, keys::CurrentCountRewardIndex_FB);
}
CountRewardsItem* CountRewardCfg::CurrentCountRewardsItem_YWD()
{
    return At(CountRewards_YWD, keys::CurrentCountRewardIndex_YWD);
}

void CountRewardCfg::Fields(ke::StructFields<CountRewardCfg>& f)
{
    f.Add("CountRewards", &CountRewardCfg::CountRewards)
        .Add("CountRewards_FB", &CountRewardCfg::CountRewards_FB)
        .Add("CountRewards_YWD", &CountRewardCfg::CountRewards_YWD);
}

} // namespace kest
