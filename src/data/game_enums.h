// Game-wide enums the player data needs before their owners exist: the play mode (owned by the game
// controller) and how a hero enters and leaves a level (owned by the hero). They move to those
// subsystems' headers when those land; the values and names never change, since stored keys and
// analytics text use the names.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "data/enum_fields.h"

namespace kest
{

/// The play mode. The names are also stored text (mode-unlock keys) and analytics values.
enum class GameMode : int
{
    Main = 0,    ///< the hero flings herself
    FBmode = 1,  ///< darts
    YWDmode = 2, ///< teleport knife
};

/// How a hero enters a level and leaves it after a win.
enum class TransitionKest : int
{
    Smoke = 0,
    Jump = 1,
};

/// "Main", "FBmode", "YWDmode"; "" for a value outside the enum.
const char* GameModeName(GameMode mode);
/// The name a player types for the mode (`kest --mode`): "main", "dart", "knife"; "" outside the enum.
const char* GameModeCommandName(GameMode mode);
/// The mode a player's name stands for, or none.
std::optional<GameMode> GameModeFromCommandName(std::string_view name);

} // namespace kest

template <>
struct ke::EnumNames<kest::GameMode>
{
    static constexpr std::pair<kest::GameMode, const char*> names[] = {{kest::GameMode::Main, "Main"},
                                                                       {kest::GameMode::FBmode, "FBmode"},
                                                                       {kest::GameMode::YWDmode, "YWDmode"}};
};

template <>
struct ke::EnumNames<kest::TransitionKest>
{
    static constexpr std::pair<kest::TransitionKest, const char*> names[] = {
        {kest::TransitionKest::Smoke, "Smoke"}, {kest::TransitionKest::Jump, "Jump"}};
};

KEST_CHECKED_ENUM_FIELD(kest::GameMode);
KEST_CHECKED_ENUM_FIELD(kest::TransitionKest);
