// HeroTest: the level fixture over the hero's test levels (tests/hero/assets): a table of small levels
// with wide ground, the shipped hero and standard enemies placed for the hero's rules.
#pragma once

#include <vector>

#include "enemies/kest_enemy.h"
#include "hero/kest_player.h"
#include "level_fixture.h"
#include "sdk/haptics.h"

namespace kht
{

/// 1-based level numbers of the hero's test table.
enum Level
{
    kFar = 1,   ///< hero at (-3.2, -2.3), one enemy far to the right
    kTwo = 2,   ///< hero at (0, -2.3) between two enemies within reach (0.75 right, then 0.75 left)
    kLast = 3,  ///< one enemy within reach of the hero's start: the launch strikes the last enemy
    kJump = 4,  ///< jump entry and exit
    kDart = 5,  ///< an elite throwing one dart at the hero's place 2 s after the start
    kBoxed = 6, ///< one enemy 1.2 to her right inside a sealed box of 0.2-thick terrain walls
};

class HeroTest : public klt::LevelTest
{
protected:
    HeroTest();

    /// Boots and starts `level`, running until the hero can be aimed.
    void Play(int level);
    /// The i-th enemy of the level's list (null past its end).
    kest::KestEnemy* enemy(size_t i);
    /// Presses at `from`, moves to `to` in even steps over `seconds` of frames, and holds (no release).
    void Pull(ke::Vec2 from, ke::Vec2 to, double seconds = 0.25);
    /// Releases the pointer at `at` and runs one frame.
    void Release(ke::Vec2 at);
    /// Pulses of `type` recorded by the haptics stand-in.
    int Pulses(ksdk::HapticTypes type);
    /// The main camera's time scale.
    float timeScale() { return h.time().timeScale; }
};

} // namespace kht
