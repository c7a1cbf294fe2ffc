// PlayerStatus: the states of the main-mode hero's machine. Other subsystems read the hero's current
// one through KestPlayer::playerStatus (enemy darts spare an attacking hero, the task manager ends a
// level only while she is alive).
#pragma once

#include <cstdint>
#include <utility>

#include "data/enum_fields.h"

namespace kest
{

enum class PlayerStatus : int32_t
{
    None = 0,     ///< never entered by the game
    Throw = 1,    ///< aiming: hanging still while the drag screen is open
    Throwing = 2, ///< flying; strikes idle enemies in reach
    Dead = 3,
    Attack = 4, ///< the strike on one enemy
};

/// "None", "Throw", ...; "" outside the enum.
const char* PlayerStatusName(PlayerStatus s);

} // namespace kest

template <>
struct ke::EnumNames<kest::PlayerStatus>
{
    static constexpr std::pair<kest::PlayerStatus, const char*> names[] = {
        {kest::PlayerStatus::None, "None"},
        {kest::PlayerStatus::Throw, "Throw"},
        {kest::PlayerStatus::Throwing, "Throwing"},
        {kest::PlayerStatus::Dead, "Dead"},
        {kest::PlayerStatus::Attack, "Attack"}};
};

KEST_CHECKED_ENUM_FIELD(kest::PlayerStatus);
