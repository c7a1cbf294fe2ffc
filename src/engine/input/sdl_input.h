// SdlInput: turns SDL mouse, touch and keyboard events into the Input queue of a game instance.
// The window backend owns one and hands it every event it polls, with its window-to-logical mapping.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"

union SDL_Event;

namespace ke
{

class Input;

class SdlInput
{
public:
    /// Maps a point in window coordinates (SDL's mouse units, origin top-left) to logical pixels
    /// (1080x1920, origin bottom-left, y up).
    using WindowToLogical = std::function<Vec2(float windowX, float windowY)>;

    explicit SdlInput(WindowToLogical map) : map_(std::move(map)) {}

    /// Feeds `event` to `input` when it is a pointer or key event; returns whether it was one.
    bool Handle(const SDL_Event& event, Input& input);

private:
    int FingerPointer(int64_t fingerId, bool add);
    Vec2 FingerPosition(const SDL_Event& event) const;

    WindowToLogical map_;
    std::vector<int64_t> fingers_; // slot i is pointer i + 1
};

} // namespace ke
