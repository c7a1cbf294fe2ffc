/*
 * Joins fixed text and row keys into store keys, adding no separator of its own.
 */
#include "data/stored_keys.h"

namespace kest::keys
{

std::string ModeIsUnLock(GameMode mode)
{
    return Prefixed(ModeIsUnLockPrefix, GameModeName(mode));
}

std::string KeysListEntry(int i)
{
    return Prefixed(KeysListPrefix, std::to_string(i));
}

std::string Prefixed(std::string_view prefix, std::string_view key)
{
    std::string s;
    s.reserve(prefix.size() + key.size());
    s += prefix;
    s += key;
    return s;
}

std::string GoldOf(std::string_view key)
{
    // The row key goes in front here, so "abc" becomes "abcGoldOf".
    return Prefixed(key, GoldOfSuffix);
}

} // namespace kest::keys
