/*
 * Feeds SDL events into a game's Input through one bridge object kept as a game service, so asking
 * for it again adds no second listener.
 */
#include "engine/ui/sdl_input_bridge.h"

#include "engine/core/game.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/render/display.h"
#include "engine/render/sdl_window.h"

namespace ke
{

namespace
{

/// Owns the listener; one per game.
class SdlInputBridge
{
public:
    explicit SdlInputBridge(Game& game)
        : game_(game), sdl_(
                           [&game](float x, float y) {
                               // The letterbox is looked up at each call, so a changed mapping
                               // applies from the next event.
                               return game.Service<Display>().letterbox().WindowToLogical({x, y});
                           })
    {
        token_ = game_.Service<SdlEventHub>().Add([this](const SDL_Event& e)
                                                  { sdl_.Handle(e, game_.Service<Input>()); });
    }
    ~SdlInputBridge()
    {
        // The listener captures this, so it must be removed first; the hub itself may already be
        // gone.
        if (SdlEventHub* hub = game_.FindService<SdlEventHub>()) hub->Remove(token_);
    }

private:
    Game& game_;
    SdlInput sdl_;
    int token_ = 0;
};

} // namespace

void ConnectSdlInput(Game& game)
{
    game.Service<SdlInputBridge>();
}

} // namespace ke
