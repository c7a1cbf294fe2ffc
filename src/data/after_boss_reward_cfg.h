// AfterBossRewardCfg: the stored queue of item keys (skins "Skin…", weapons "Weapon…") that the
// treasure room offers as its best prize, one at a time. The in-memory list mirrors the store: every
// change saves the whole list in one transaction.
#pragma once

#include <string>
#include <vector>

namespace kest
{

struct AfterBossRewardCfg
{
    std::vector<std::string> skinKey; ///< the queue, front first

    /// The queue was initialised on this device ("AfterBossRewardCfgIsLoad").
    bool isLoadCfg() const;
    void SetIsLoadCfg(bool v);
    /// Number of stored entries ("keysListCount"); 0 when the stored one is outside 0..kMaxQueue.
    int keysListCount() const;
    /// No queue is longer: one entry per skin row.
    static constexpr int kMaxQueue = 1024;
    void SetKeysListCount(int n);

    /// At every start: reloads the stored queue, or on the first start stores `initial` (the user
    /// record's AfterBossRewardStr). The first start writes the entries, the count and then the loaded
    /// flag in one transaction, so an interrupted start leaves the queue unloaded, never truncated.
    void RestoreAtStart(const std::vector<std::string>& initial);
    /// Rebuilds the list from the stored entries, then stores its length.
    void LoadList();
    /// Stores the length and every entry in one transaction. Entries stored beyond the length stay
    /// but are no longer read.
    bool SaveList();
    /// Appends and saves.
    void ListAdd(const std::string& item);
    /// Removes the front entry and saves; returns it, or "" (changing nothing) when the queue is empty.
    std::string ListRemoveFirst();
    /// Empties and saves.
    void ListClear();
    /// The front entry, or "" when the queue is empty.
    std::string GetFirst() const;
};

} // namespace kest
