// The planner: finds a winning shot for a level by playing candidates in the game itself. Each
// candidate is a fresh instance with the level's seed replaying the real run's steps up to the aim,
// then its drag (bot_sim.h). The search starts from the ballistic arc through the nearest enemy (the
// hero's own launch and preview formula), widens to arcs through every enemy (along each patrol, with
// waits for its timing), then a coarse angle × power grid, then refines the best candidates; it stops
// at the first win. Candidates run on worker threads, one instance per thread at a time; each batch is
// judged in its own order, so the plan does not depend on the number of threads.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "bot_sim.h"

namespace ke
{
class AssetPool;
}

namespace kbot
{

/// Plays batches of candidates on `jobs` threads.
class Evaluator
{
public:
    explicit Evaluator(int jobs);
    ~Evaluator();
    Evaluator(const Evaluator&) = delete;
    Evaluator& operator=(const Evaluator&) = delete;

    int jobs() const { return int(threads_.size()); }
    /// Plays every shot of `batch` from `start`, or until one wins: shots after the first win may be
    /// left out (their outcome has `skipped` set). The outcomes come back in the batch's order.
    struct Result
    {
        Outcome outcome;
        bool skipped = false;
    };
    std::vector<Result> Run(const LevelStart& start, const std::vector<Shot>& batch, const Limits& limits);

private:
    void Work(int index);

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    // The batch being played.
    const LevelStart* start_ = nullptr;
    const std::vector<Shot>* batch_ = nullptr;
    Limits limits_;
    std::vector<Result>* results_ = nullptr;
    std::atomic<size_t> next_{0};
    std::atomic<size_t> firstWin_{0};
    int busy_ = 0;
    uint64_t generation_ = 0;
    bool quit_ = false;
};

struct PlanOptions
{
    double maxSeconds = 60; ///< wall seconds of planning before the best shot so far is taken
    Limits limits;
};

struct Plan
{
    bool found = false;         ///< the shot wins in the game's own simulation
    Shot shot;                  ///< the best shot (the winning one when found)
    Outcome outcome;            ///< what it did
    bool firstGuessWon = false; ///< the first ballistic guess already won
    int candidates = 0;         ///< shots played
    int64_t frames = 0;         ///< frames simulated over every candidate
    double wallSeconds = 0;     ///< planning time
    bool outOfTime = false;     ///< the budget ran out before a win was found
    std::string error;          ///< a candidate's replay did not reach the aim (not deterministic)
};

/// Searches a winning shot for the level standing at `start`.
Plan PlanLevel(const LevelStart& start, Evaluator& evaluator, const PlanOptions& options);

// [SECTION] Geometry (exposed for tests)

/// Angles (degrees) and powers of arcs from `start.hero` through `target` under the level's gravity:
/// the lowest-speed arc first, then arcs `spread` degrees steeper and flatter, within the power cap.
std::vector<Shot> ArcsThrough(const LevelStart& start, ke::Vec2 target, const std::vector<float>& spreads);
/// The power of the arc from `from` through `target` launched at `angle`, or a negative number when no
/// launch at that angle passes there.
float PowerThrough(const LevelStart& start, ke::Vec2 target, float angle);

} // namespace kbot
