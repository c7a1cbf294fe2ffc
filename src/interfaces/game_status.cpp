/*
 * Converts game states to and from their enumerator names, and picks the loading and over state of
 * a play mode. Both name functions read one table indexed by the state's number, so a name found
 * from a state leads back to that state.
 */
#include "interfaces/game_status.h"

namespace kest
{

namespace
{

// The position is the enumerator's value: index 10 must hold "Loading_FB". A new state needs its
// name at the same index.
constexpr const char* kNames[kGameStatusCount] = {
    "None",        "Hall",       "Loading",         "Play",       "Guid",    "OverLoading",    "Over",
    "Reward",      "RewardOver", "RewardWeapon",    "Loading_FB", "Play_FB", "OverLoading_FB", "Over_FB",
    "Loading_YWD", "Play_YWD",   "OverLoading_YWD", "Over_YWD"};

} // namespace

const char* GameStatusName(GameStatus status)
{
    // Checked before indexing, since a cast integer can lie outside the table.
    int i = static_cast<int>(status);
    return i >= 0 && i < kGameStatusCount ? kNames[i] : "";
}

std::optional<GameStatus> GameStatusFromName(std::string_view name)
{
    for (int i = 0; i < kGameStatusCount; ++i)
        if (name == kNames[i]) return static_cast<GameStatus>(i);
    return std::nullopt;
}

std::optional<GameStatus> LoadingStateOf(GameMode mode)
{
    switch (mode)
    {
    case GameMode::Main:
        return GameStatus::Loading;
    case GameMode::FBmode:
        return GameStatus::Loading_FB;
    case GameMode::YWDmode:
        return GameStatus::Loading_YWD;
    }
    // Reached only by a value that is none of the three modes.
    return std::nullopt;
}

std::optional<GameStatus> OverStateOf(GameMode mode)
{
    switch (mode)
    {
    case GameMode::Main:
        return GameStatus::Over;
    case GameMode::FBmode:
        return GameStatus::Over_FB;
    case GameMode::YWDmode:
        return GameStatus::Over_YWD;
    }
    return std::nullopt;
}

} // namespace kest
