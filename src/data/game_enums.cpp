/*
 * Maps enum values to text, and mode command names back to values, by a linear search of small
 * constant tables that yields an empty string or none when nothing matches.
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

static constexpr std::pair<GameMode, const char*> kCommandNames[] = {
    {GameMode::Main, "main"}, {GameMode::FBmode, "dart"}, {GameMode::YWDmode, "knife"}};

const char* GameModeCommandName(GameMode mode)
{
    for (auto& [m, name] : kCommandNames)
        if (m == mode) return name;
    return "";
}

std::optional<GameMode> GameModeFromCommandName(std::string_view name)
{
    // The match is exact and case-sensitive: "dart" gives FBmode, while "Dart" and "FBmode" give
    // none.
    for (auto& [m, n] : kCommandNames)
        if (name == n) return m;
    return std::nullopt;
}

const char* WeaponEffectName(WeaponEffect e)
{
    return NameOf(e);
}

} // namespace kest
