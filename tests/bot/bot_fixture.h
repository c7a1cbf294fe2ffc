// The bot's test levels: a scratch copy of the shipped assets with the fixture levels of
// tests/bot/assets laid over them (their own main table), plus one level with no hero, for the watchdog.
#pragma once

#include <string>

#include "bot_plan.h"
#include "bot_run.h"

namespace kbt
{

/// Levels of the fixture table.
enum Fixture
{
    kRaised = 1,  ///< the first test level with its enemy up on a raised far platform
    kLedge = 2,   ///< the second with the ledge raised and the patrol walking the other way
    kDarts = 3,   ///< an elite on the tower throwing at her stand from the first second
    kBank = 4,    ///< the enemy under her own ledge: only a bank off the springy wall reaches it
    kPerch = 5,   ///< a patrol on a high perch, met where it will be
    kCrate = 6,   ///< two guards in a walled cell at the left, a crate on its roof: only the blast reaches
    kRope = 7,    ///< a guard down a well under a rope: only the weight reaches
    kLift = 8,    ///< a guard on a tower under a roof: only a slow lift, met at its bottom, takes her up
    kBow = 9,     ///< a guard in a cell under a bow pointing down: only the arrow reaches
    kCoins = 10,  ///< a coin level: six coins on an arc over a ditch
    kNoHero = 11, ///< a level without a hero: it never becomes playable
};

/// The scratch asset folder (made once per test program, removed at its end).
const std::string& FixtureAssets();

/// Boots `game` (made over FixtureAssets() with `seed`) and plays `level` to the aim; fails the test
/// when it does not get there.
kbot::LevelStart ReachFixture(kbot::BotGame& game, int level, uint64_t seed = 1);

/// Run options over the fixture assets.
kbot::RunOptions FixtureRun();

} // namespace kbt
