/*
 * Keeps a persistent first-in, first-out list of strings, with a vector in memory as the working
 * copy and the store as what survives a restart. RestoreAtStart has to run first, since it fills
 * the vector. Later changes edit the vector and pass through SaveList, which writes it back in
 * full, so a change made before the restore would replace the stored queue.
 */
#include "data/after_boss_reward_cfg.h"

#include "data/stored.h"
#include "data/stored_keys.h"

namespace kest
{

bool AfterBossRewardCfg::isLoadCfg() const
{
    return GetStoredBool(keys::AfterBossRewardCfgIsLoad, false);
}
void AfterBossRewardCfg::SetIsLoadCfg(bool v)
{
    SetStoredBool(keys::AfterBossRewardCfgIsLoad, v);
}
int AfterBossRewardCfg::keysListCount() const
{
    return GetStoredCount(keys::KeysListCount, 0, kMaxQueue);
}
void AfterBossRewardCfg::SetKeysListCount(int n)
{
    SetStoredInt(keys::KeysListCount, n);
}

void AfterBossRewardCfg::RestoreAtStart(const std::vector<std::string>& initial)
{
    // The flag alone decides, so a queue emptied by play stays empty: with the flag set and count
    // 0, `initial` is ignored.
    if (isLoadCfg())
    {
        LoadList();
        return;
    }
    skinKey = initial;
    ke::Prefs& store = Store();
    const bool landed = store.Batch(
        [&]
        {
            for (size_t i = 0; i < skinKey.size(); ++i)
                store.SetString(keys::KeysListEntry(int(i)), skinKey[i]);
            SetKeysListCount(int(skinKey.size()));
            SetIsLoadCfg(true);
        });
    if (!landed) ke::LogError("after-boss reward queue: the first queue was not stored; retried next start");
}

void AfterBossRewardCfg::LoadList()
{
    skinKey.clear();
    ke::Prefs& store = Store();
    const int n = keysListCount();
    for (int i = 0; i < n; ++i) skinKey.push_back(store.GetString(keys::KeysListEntry(i), ""));
    // The getter turns an out-of-range count into 0, so writing the length back replaces a bad
    // stored value.
    SetKeysListCount(int(skinKey.size()));
}

bool AfterBossRewardCfg::SaveList()
{
    ke::Prefs& store = Store();
    return store.Batch(
        [&]
        {
            SetKeysListCount(int(skinKey.size()));
            for (size_t i = 0; i < skinKey.size(); ++i)
                store.SetString(keys::KeysListEntry(int(i)), skinKey[i]);
        });
}

void AfterBossRewardCfg::ListAdd(const std::string& item)
{
    skinKey.push_back(item);
    SaveList();
}

std::string AfterBossRewardCfg::ListRemoveFirst()
{
    if (skinKey.empty()) return "";
    // Moved out before the erase destroys its slot. From {A, B} the call returns A and stores
    // count 1 with B as entry 0.
    std::string first = std::move(skinKey.front());
    skinKey.erase(skinKey.begin());
    SaveList();
    return first;
}

void AfterBossRewardCfg::ListClear()
{
    skinKey.clear();
    SaveList();
}

std::string AfterBossRewardCfg::GetFirst() const
{
    return skinKey.empty() ? std::string() : skinKey.front();
}

} // namespace kest
