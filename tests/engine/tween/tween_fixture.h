// Shared pieces of the tween tests: a harness, objects to move, and an event log with frame numbers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game.h"
#include "engine/tween/tween.h"
#include "support/harness.h"

namespace kt
{

/// Something with a colour, bound through a getter/setter pair the way other modules bind theirs.
struct Swatch : ke::Component
{
    ke::Color color{1, 1, 1, 1};
};

class TweenTest : public ::testing::Test
{
protected:
    ke::Transform* Obj(const std::string& name = "Obj", ke::Vec3 at = {})
    {
        ke::Transform* t = h.scene().CreateObject(name)->transform();
        t->SetLocalPosition(at);
        return t;
    }
    /// Records `what` with the frame it happened in.
    std::function<void()> Note(const std::string& what)
    {
        return [this, what] { events.push_back(ke::Str(what, "@", h.time().frameCount)); };
    }
    std::vector<std::string> events;
    Harness h;
};

using Events = std::vector<std::string>;

} // namespace kt
