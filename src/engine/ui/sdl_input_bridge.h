// Connects the window's SDL events (SdlEventHub) to the game's Input through the letterbox mapping of
// the Display service, so mouse and touch land in logical pixels.
#pragma once

namespace ke
{

class Game;

/// Makes the window's pointer and key events feed `game`'s Input. Idempotent; harmless without a window.
void ConnectSdlInput(Game& game);

} // namespace ke
