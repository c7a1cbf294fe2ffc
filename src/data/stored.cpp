/*
 * Forwards typed gets and sets to the Prefs service of the current game, which is looked up again
 * on each call. Booleans share the integer form.
 */
#include "data/stored.h"

#include <cassert>

#include "engine/core/game.h"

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
    // A stored 2 reads as false even when def is true.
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

int ClampIndex(int v, size_t count)
{
    // Tested first because count - 1 would wrap around for an empty table.
    if (count == 0 || v < 0) return 0;
    if (size_t(v) >= count) return int(count - 1);
    return v;
}

bool StoreBatch(const std::function<void()>& body)
{
    return Store().Batch(body);
}

} // namespace kest
