/*
 * Keeps typed values in an ordered map; a write refused inside a transaction sets a flag that the
 * outermost Transaction clears on entry and each level reports on return.
 */
#include "engine/storage/memory_store.h"

#include "engine/core/log.h"

namespace ke
{

std::optional<PrefValue> MemoryPrefsStore::Get(std::string_view key)
{
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

bool MemoryPrefsStore::Set(std::string_view key, const PrefValue& value)
{
    if (!PrefTypeName(value.type))
    {
        LogError(Str("prefs (memory): key '", key, "' not written: unknown value type ", int(value.type)));
        if (depth_ > 0) txFailed_ = true;
        return false;
    }
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), value);
    else
        it->second = value;
    return true;
}

bool MemoryPrefsStore::Has(std::string_view key)
{
    return values_.find(key) != values_.end();
}

bool MemoryPrefsStore::Delete(std::string_view key)
{
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    return true;
}

bool MemoryPrefsStore::DeleteAll()
{
    values_.clear();
    return true;
}

bool MemoryPrefsStore::Transaction(const std::function<void()>& body)
{
    // Only the outermost call clears the flag, so a nested one cannot hide an earlier failure.
    if (depth_++ == 0) txFailed_ = false;
    struct Leave
    {
        // Runs even when body throws; a depth left at 1 would make the next outer call keep a
        // stale failure.
        int& depth;
        ~Leave() { --depth; }
    } leave{depth_};
    body();
    return !txFailed_;
}

} // namespace ke
