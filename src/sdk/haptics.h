// Haptics: the stand-in for the phone's vibration library. A pulse of a kind is logged, recorded for
// tests and, when a game controller is connected to a windowed run, played as a short rumble.
#pragma once

#include <functional>
#include <vector>

namespace ksdk
{

/// Pulse kinds. The game uses MoreLightImpact (0, the lightest) and LightImpact (4).
enum class HapticTypes : int
{
    MoreLightImpact = 0,
    Selection = 1,
    Success = 2,
    Warning = 3,
    LightImpact = 4,
    MediumImpact = 5,
    HeavyImpact = 6,
};

/// "LightImpact", ...; "Unknown" outside the enum.
const char* HapticTypeName(HapticTypes type);

/// The device's haptics, one per game instance (a ke::Game service).
class Haptics
{
public:
    /// Emits one pulse: logged as "haptic <kind>", recorded, and sent to the rumble device when one is
    /// connected (the first pulse of a windowed run connects the first game controller).
    void Pulse(HapticTypes type);
    /// Every pulse emitted so far, in order.
    const std::vector<HapticTypes>& pulses() const { return pulses_; }
    void ClearPulses() { pulses_.clear(); }
    /// Where pulses are played besides the log (a controller rumble); none by default.
    void SetDevice(std::function<void(HapticTypes)> device) { device_ = std::move(device); }

    /// The current game's haptics (made on first use); null when no game runs on this thread.
    static Haptics* Current();

private:
    std::vector<HapticTypes> pulses_;
    std::function<void(HapticTypes)> device_;
    bool lookedForDevice_ = false;
};

/// Rumble strength (0..1) and length (ms) of a pulse kind on a game controller.
struct RumblePattern
{
    float strength = 0;
    int milliseconds = 0;
};
RumblePattern RumbleFor(HapticTypes type);

/// Plays pulses on the first connected SDL game controller, when SDL video is running (a window).
/// Returns false and installs nothing when there is no window or no controller.
bool ConnectControllerRumble(Haptics& haptics);

} // namespace ksdk
