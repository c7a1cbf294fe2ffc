/*
 * Finds a hero state's name by scanning its EnumNames pairs.
 */
#include "interfaces/player_status.h"

namespace kest
{

const char* PlayerStatusName(PlayerStatus s)
{
    for (auto& [e, name] : ke::EnumNames<PlayerStatus>::names)
        if (e == s) return name;
    return "";
}

} // namespace kest
