// GameStatus: the game states the controller moves through (GameMain::SwitchToGameStatus).
#pragma once

#include <optional>
#include <string_view>

#include "data/game_enums.h"

namespace kest
{

enum class GameStatus : int
{
    None = 0, ///< before the start sequence; never requested
    Hall = 1, ///< the main hall, every mode
    Loading = 2,
    Play = 3,
    Guid = 4, ///< defined, never requested, no entry action
    OverLoading = 5,
    Over = 6,
    Reward = 7,       ///< the chest room, every mode
    RewardOver = 8,   ///< leaving a reward room
    RewardWeapon = 9, ///< the weapon room, every mode
    Loading_FB = 10,
    Play_FB = 11,
    OverLoading_FB = 12,
    Over_FB = 13,
    Loading_YWD = 14,
    Play_YWD = 15,
    OverLoading_YWD = 16,
    Over_YWD = 17,
};

inline constexpr int kGameStatusCount = 18;

/// The enumerator's name ("Hall", "Loading_FB", ...); "" for a value outside the enum.
const char* GameStatusName(GameStatus status);
/// The state of that name, or none.
std::optional<GameStatus> GameStatusFromName(std::string_view name);
/// The mode's loading and over states (none for a value outside GameMode).
std::optional<GameStatus> LoadingStateOf(GameMode mode);
std::optional<GameStatus> OverStateOf(GameMode mode);

} // namespace kest
