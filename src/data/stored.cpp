/*
 * Reads and writes typed values in the device store and holds the range rules its callers share.
 * Each getter and setter goes through Store(), which asks the current game instance for its
 * preferences, so an instance must be current first.
 */
#include "data/stored.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "engine/core/game.h"
#include "engine/core/log.h"

namespace kest
{

ke::Prefs& Store()
{
    ke::Game* game = ke::Game::Current();
    assert(game && "the device store needs a current game instance");
    return game->Service<ke::Prefs>();
}

bool GetStoredBool(std::string_view key, bool def)
{
    return Store().GetInt(key, def ? 1 : 0) == 1;
}

void SetStoredBool(std::string_view key, bool value)
{
    Store().SetInt(key, value ? 1 : 0);
}

int GetStoredInt(std::string_view key, int def)
{
    return Store().GetInt(key, def);
}

void SetStoredInt(std::string_view key, int value)
{
    Store().SetInt(key, value);
}

int SaturatingAdd(int a, int b)
{
    const long long sum = static_cast<long long>(a) + b;
    // Summed in 64 bits, so 2147483647 + 1 becomes 2147483648 and is then held at 2147483647.
    return int(std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int GetStoredCount(std::string_view key, int def, int max)
{
    const int n = GetStoredInt(key, def);
    if (n >= 0 && n <= max) return n;
    ke::LogError(ke::Str("saved data: ", key, " = ", n, " is outside 0..", max, "; ", def, " is used"));
    return def;
}

int ClampIndex(int v, size_t count)
{
    if (count == 0 || v < 0) return 0;
    // Negatives have returned by now, so the cast keeps the value: with 5 rows, 7 gives 4.
    if (size_t(v) >= count) return int(count - 1);
    return v;
}

bool StoreBatch(const std::function<void()>& body)
{
    return Store().Batch(body);
}

} // namespace kest
