// Playing one main-mode level the way a player does: start it from the level list, click away what
// covers the play field, wait until the hero can be aimed, drag, and watch the flight until the level
// is decided. The same steps serve the real run and every candidate the planner tries: a candidate is
// a fresh instance with the same seed that replays the real run's steps up to the aim, so what it sees
// is exactly what the real run will see.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bot_game.h"
#include "bot_model.h"
#include "bot_objects.h"
#include "bot_shot.h"

namespace kbot
{

/// What the player can see of an enemy when the aiming starts.
struct EnemyView
{
    ke::Vec2 aim{};       ///< the point the hero's strike reaches for
    float reach = 1;      ///< how close her centre must come to it
    bool patrols = false; ///< walks between two points (aim points here)
    ke::Vec2 posA{}, posB{};
    bool towardB = true; ///< the way it walks now
    float speed = 0;     ///< units per second
    bool throwsDarts = false;
    bool elite = false;

    /// Where its aim point will be `seconds` from now, walking its patrol at its speed.
    ke::Vec2 AimIn(float seconds) const;
};

/// The level as it stands when the hero can first be aimed, and how the player got there.
struct LevelStart
{
    int level = 0;
    uint64_t seed = 1;
    std::string assets;         ///< the asset folder (empty: the default one)
    std::vector<Action> prefix; ///< every step from the boot to this frame
    int64_t frame = 0;          ///< frames from the boot
    DragTuning tuning;
    ke::Vec2 hero{};    ///< her position
    ke::Vec2 gravity{}; ///< the physics world's
    std::vector<EnemyView> enemies;
    std::vector<ObjectView> objects; ///< what her flight can set off, and the platforms
    std::vector<ke::Vec2> coins;     ///< gold lying in a coin level (one without enemies)
    bool coinLevel = false;
    ke::Vec2 screenMin{}, screenMax{};    ///< the world corners of the screen
    int countTime = 0;                    ///< the level timer, seconds
    std::shared_ptr<const Ground> ground; ///< the level's terrain, for forecasts
};

/// How reaching the aim went.
enum class StartResult
{
    Ready,
    Missing, ///< the level has no row or no template
    Stuck,   ///< it never became playable within the limit
    Failed,  ///< the game does not start, or a step failed
};

struct Limits
{
    int startFrames = 15 * 60;  ///< from the boot until she can be aimed
    int flightFrames = 12 * 60; ///< from the release until a candidate is decided
    int restFrames = 40;        ///< fixed steps at rest (with no patrol in reach) that end a candidate
};

/// Boots `game`, starts `level` and plays until she can be aimed (clicking through what covers the
/// play field). Fills `out`; `why` explains anything but Ready.
StartResult ReachAim(BotGame& game, int level, const Limits& limits, LevelStart& out, std::string& why);

/// Plays the level now loading in `game` until she can be aimed (clicking through what covers the play
/// field); Failed when the level ends first or the game loaded another level than `level`.
StartResult AwaitAim(BotGame& game, int level, const Limits& limits, LevelStart& out, std::string& why);

/// What a flight did.
struct Outcome
{
    bool won = false;
    int kills = 0;
    int enemies = 0;
    bool died = false;
    bool screenExit = false; ///< died leaving the screen
    bool dartHit = false;    ///< died any other way (a dart)
    bool rested = false;     ///< came to rest with enemies left and none able to reach her
    bool timedOut = false;   ///< neither decided nor at rest within the limit
    bool touchedWall =
        false;      ///< met a wall (terrain pushing her sideways) between the launch and the last kill
    float miss = 0; ///< closest approach to a surviving enemy (a coin left, in a coin level), beyond reach
    int setOff = 0; ///< level objects set off (crates blown, bows fired, ropes cut, plates, boxes moved)
    /// Game seconds (scaled, as the level timer counts them) from the release to the decision.
    double flightSeconds = 0;
    int64_t frames = 0;       ///< frames this evaluation ran (the replayed steps included)
    int64_t decidedFrame = 0; ///< instance frame at which it was decided
    std::string error;        ///< the replay did not reach the same aim (the game is not deterministic)

    /// Higher is better: a win, then kills (coins in a coin level), then objects set off, then no
    /// screen exit or dart, then a closer miss.
    double Score() const;
};

/// Watches the flight of the level in `game` (from now on) and decides it.
class FlightWatch
{
public:
    explicit FlightWatch(BotGame& game, const Limits& limits);
    ~FlightWatch();
    FlightWatch(const FlightWatch&) = delete;
    FlightWatch& operator=(const FlightWatch&) = delete;

    /// Checks the game after a frame; true once the flight is decided (then outcome() holds).
    bool Decided();
    const Outcome& outcome() const { return out_; }
    /// Marks the release (the flight limit and the flight's seconds count from here).
    void Launched();
    bool launched() const { return launchFrame_ >= 0; }

private:
    void OnFixedStep();
    bool PatrolCanReach() const;

    BotGame& game_;
    Limits limits_;
    Outcome out_;
    int hook_ = 0;
    int64_t launchFrame_ = -1;
    double launchTime_ = 0;
    int restSteps_ = 0;
    bool airborne_ = false; ///< she has been off the terrain since the launch
    int startEnemies_ = 0;
    int64_t clearedFrame_ = -1; ///< when the last enemy died
    double clearedSeconds_ = 0;
    bool coinLevel_ = false;
    int coinNum_ = 0;
    LevelBaseline before_;
    struct Seen
    {
        const void* enemy = nullptr;
        float clearance = 1e9f;
    };
    std::vector<Seen> seen_;
};

/// Runs `shot` from `start` in a fresh instance (taking the assets of `pool`, when given) and reports
/// what the flight did.
Outcome Simulate(const LevelStart& start, const Shot& shot, const Limits& limits,
                 std::shared_ptr<ke::AssetPool> pool = nullptr);

/// Fires `shot` in `game` (which stands at `start`): the delay, then the drag. False when a step failed.
bool Fire(BotGame& game, const LevelStart& start, const Shot& shot, FlightWatch& watch, std::string& error);

} // namespace kbot
