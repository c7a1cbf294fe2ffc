// What the player sees of a level's objects: the things her flight can set off (crates, bows, ropes,
// boxes, plates, bumpers), the platforms that move, the coins of a coin level. The planner aims
// through these points the way it aims through enemies; the game alone says what a shot then does.
// Nothing here reads a level's file: every point is taken from the running scene.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace ke
{
class Game;
class Rigidbody2D;
} // namespace ke

namespace kbot
{

/// A point shuttling between two ends at a steady speed (a platform, a plate riding one); a point
/// that stays has equal ends.
struct Shuttle
{
    ke::Vec2 at{}, a{}, b{};
    bool towardB = true;
    float speed = 0;

    bool moves() const { return speed > 0 && ke::Distance(a, b) > 1e-3f; }
    /// Where it will be `seconds` from now.
    ke::Vec2 In(float seconds) const;
};

enum class ObjectKind
{
    Tnt,
    Bow,
    Rope, ///< a segment she can cut by passing near it
    Box,
    Plate,
    Bumper,
    Platform,
};

struct ObjectView
{
    ObjectKind kind = ObjectKind::Tnt;
    Shuttle where;
};

/// The level's objects as they stand now.
std::vector<ObjectView> ObserveObjects(ke::Game& game);

/// The coins still lying in the level.
std::vector<ke::Vec2> ObserveCoins(ke::Game& game);

/// What the level held when a flight began, for telling later what it set off: crates and bows go
/// away a moment after they are spent.
struct LevelBaseline
{
    int crates = 0, bows = 0;
    std::vector<ke::Vec2> boxes;
};
LevelBaseline TakeBaseline(ke::Game& game);
std::vector<ke::Vec2> BoxPositions(ke::Game& game);

/// How many of the level's objects have been set off since `before`: crates blown, bows fired or
/// broken, ropes cut, plates pressed, boxes moved.
int CountSetOff(ke::Game& game, const LevelBaseline& before);

/// Whether something of the level besides `hero` is still on its way: a falling weight, a flying
/// arrow or box, rising spears, a crate whose fuse was lit by another's blast. Platforms shuttle for
/// ever and count as still.
bool LevelBusy(ke::Game& game, const ke::Rigidbody2D* hero);

} // namespace kbot
