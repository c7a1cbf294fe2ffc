// The script step `wear KIND N [main|other]`: puts on skin, weapon or effect row N as choosing it in the
// wardrobe does (the row becomes current at once and the hall's hero model is rebuilt), locked or not.
// For contact sheets, tests and scripted pictures.
#pragma once

#include <string>
#include <string_view>

namespace ke
{
class Game;
}

namespace kest
{

/// Makes row `index` of the `kind` table ("skin", "weapon" or "effect") current. `hand` "main" or
/// "other" picks the hand of a weapon or effect; "" puts it where its row goes (a dart or teleport
/// weapon, or an effect that is not a classic one, to the other hand). Rebuilds the hall's model when the
/// hall is open. False with the reason in `why` when no controller runs, there is no such row, or a skin
/// is given a hand.
bool Wear(std::string_view kind, int index, std::string& why, std::string_view hand = {});

/// Registers `wear KIND N [main|other]` among `game`'s script steps (the words are checked when the
/// script is read).
void RegisterWearStep(ke::Game& game);

} // namespace kest
