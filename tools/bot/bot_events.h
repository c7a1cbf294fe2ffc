// The analytics events of the bot's real runs: with --events FILE the instance that plays for real (not
// the planner's candidates) appends its events to FILE, as the game does to its data folder.
#pragma once

#include <string>

namespace kbot
{

class BotGame;

/// Before the boot: `game`'s analytics events go to `file` (nothing when it is empty).
void RecordEvents(BotGame& game, const std::string& file);

} // namespace kbot
