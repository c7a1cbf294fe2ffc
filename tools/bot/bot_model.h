// A quick forecast of a shot, for ranking the candidates the game will play: the hero's preview arc
// (her own launch and arc formula) stepped at the physics rate, the strike rule (the first idle enemy
// in reach, a dash towards it, her speed kept), patrols walking on, and rough bounces off the level's
// terrain as the physics world holds it. It never decides anything: every candidate it ranks is
// played in the game itself, which alone says what a shot does.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math.h"

namespace ke
{
class Game;
}

namespace kbot
{

struct LevelStart;
struct Shot;

/// The level's solid edges (static terrain, walls, boxes) in world units.
struct Ground
{
    struct Edge
    {
        ke::Vec2 a, b;
        float friction = 0.4f, bounciness = 0;
    };
    std::vector<Edge> edges;
    float heroFriction = 0.4f, heroBounciness = 0;
    float heroRadius = 0.35f; ///< her flying capsule, as a circle

    /// The solid edges of the physics world of `game` on the layers she collides with as terrain,
    /// bucketed for the area from `lo` to `hi`.
    static std::shared_ptr<Ground> Of(ke::Game& game, ke::Vec2 lo, ke::Vec2 hi);
    /// Buckets the edges in cells of one unit over `lo` … `hi` (Of does it).
    void Bucket(ke::Vec2 lo, ke::Vec2 hi);
    /// The edges that may touch her at `p`.
    const std::vector<uint16_t>& Near(ke::Vec2 p) const;

private:
    ke::Vec2 lo_{};
    int w_ = 1, h_ = 1;
    std::vector<std::vector<uint16_t>> cells_{1};
};

struct Forecast
{
    int kills = 0;
    float miss = 50;      ///< closest approach (beyond reach) to an enemy left standing
    bool exits = false;   ///< leaves the screen
    bool bounces = false; ///< meets the terrain before the last kill
};

/// Forecasts `shot` from `start` (terrain from `start.ground`, when known).
Forecast Predict(const LevelStart& start, const Shot& shot);

} // namespace kbot
