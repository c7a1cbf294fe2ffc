/*
 * Turns enum values into text by scanning their EnumNames tables, with an empty string for a value
 * not listed.
 */
#include "data/game_enums.h"

#include "data/weapon_enums.h"

namespace kest
{

template <class E>
static const char* NameOf(E v)
{
    for (auto& [e, name] : ke::EnumNames<E>::names)
        if (e == v) return name;
    return "";
}

const char* GameModeName(GameMode mode)
{
    return NameOf(mode);
}

const char* WeaponEffectName(WeaponEffect e)
{
    return NameOf(e);
}

} // namespace kest
