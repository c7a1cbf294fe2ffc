/*
 * Takes each pulse through one path: Pulse records it, logs its name and hands it to the device
 * callback if one is set. The first pulse without a device calls ConnectControllerRumble, which
 * opens a game controller and installs such a callback through SetDevice. From then on the
 * callback turns each kind into motor strength and duration with RumbleFor.
 */
#include "sdk/haptics.h"

#include <SDL.h>

#include "engine/core/game.h"
#include "engine/core/log.h"

namespace ksdk
{

const char* HapticTypeName(HapticTypes type)
{
    switch (type)
    {
    case HapticTypes::MoreLightImpact:
        return "MoreLightImpact";
    case HapticTypes::Selection:
        return "Selection";
    case HapticTypes::Success:
        return "Success";
    case HapticTypes::Warning:
        return "Warning";
    case HapticTypes::LightImpact:
        return "LightImpact";
    case HapticTypes::MediumImpact:
        return "MediumImpact";
    case HapticTypes::HeavyImpact:
        return "HeavyImpact";
    }
    return "Unknown";
}

void Haptics::Pulse(HapticTypes type)
{
    pulses_.push_back(type);
    ke::LogInfo(std::string("haptic ") + HapticTypeName(type));
    // A windowed run looks for a controller once, at the first pulse.
    if (!device_ && !lookedForDevice_)
    {
        // Set before the attempt, so a failed search is not repeated on later pulses.
        lookedForDevice_ = true;
        ConnectControllerRumble(*this);
    }
    if (device_) device_(type);
}

Haptics* Haptics::Current()
{
    ke::Game* game = ke::Game::Current();
    return game ? &game->Service<Haptics>() : nullptr;
}

RumblePattern RumbleFor(HapticTypes type)
{
    switch (type)
    {
    case HapticTypes::MoreLightImpact:
        return {0.15f, 20};
    case HapticTypes::Selection:
        return {0.2f, 15};
    case HapticTypes::LightImpact:
        return {0.3f, 35};
    case HapticTypes::Success:
        return {0.4f, 60};
    case HapticTypes::Warning:
        return {0.55f, 80};
    case HapticTypes::MediumImpact:
        return {0.55f, 50};
    case HapticTypes::HeavyImpact:
        return {0.9f, 70};
    }
    return {};
}

bool ConnectControllerRumble(Haptics& haptics)
{
    // Only a windowed run has SDL's video up; headless runs never touch the controller subsystem.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return false;
    SDL_GameController* pad = nullptr;
    for (int i = 0; i < SDL_NumJoysticks() && !pad; ++i)
        if (SDL_IsGameController(i)) pad = SDL_GameControllerOpen(i);
    if (!pad) return false;
    // The callback keeps the instance ID instead of the pointer, so it holds nothing that dangles
    // once the controller is closed.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    haptics.SetDevice(
        [id](HapticTypes type)
        {
            // Looked up per pulse: a controller unplugged since is simply skipped.
            SDL_GameController* c = SDL_GameControllerFromInstanceID(id);
            if (!c) return;
            const RumblePattern p = RumbleFor(type);
            // Scales 0..1 to SDL's 16-bit motor range: 0.9 gives 58981 of 65535. Strength must
            // stay within 0..1, since a larger product does not fit Uint16.
            const auto level = Uint16(p.strength * 0xFFFF);
            SDL_GameControllerRumble(c, level, level, Uint32(p.milliseconds));
        });
    return true;
}

} // namespace ksdk
