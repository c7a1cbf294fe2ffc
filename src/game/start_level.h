// Starting a level the way the level list does: for scripts, the autoplayer and `kest --level N`.
#pragma once

#include <string>

#include "data/game_enums.h"

namespace ke
{
class Game;
}

namespace kest
{

/// Makes `mode` current, sets its current level index to `levelNumber` − 1 and requests the mode's
/// loading state, then closes the level list and the hall when they are open. False with the reason
/// in `why` when no controller runs or the mode has no such level.
bool StartLevel(GameMode mode, int levelNumber, std::string& why);

/// No mode has more levels: a script's or the command line's level number above it is refused.
inline constexpr int kMaxLevelNumber = 10000;

/// Teaches `game`'s scripts the game: a state check per `GameStatus` name (expect-state) and the step
/// `start-level N`, which starts level N of `mode` as StartLevel does.
void RegisterScriptSteps(ke::Game& game, GameMode mode);

} // namespace kest
