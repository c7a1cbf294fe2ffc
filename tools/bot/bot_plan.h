// The planner: finds a winning shot for a level by playing candidates in the game itself. Each
// candidate is a fresh instance with the level's seed replaying the real run's steps up to the aim,
// then its drag (bot_sim.h). The search starts from the ballistic arc through the nearest enemy (the
// hero's own launch and preview formula), widens to arcs through every enemy (along each patrol, with
// waits for its timing), then a coarse angle × power grid, then refines the best candidates; it stops
// at the first win. Candidates and forecasts run on worker threads, one instance per thread at a time;
// each batch is judged in its own order, so the plan does not depend on the number of threads.
#pragma once

#include <condition_variable>
#include <deque>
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

/// Worker threads for the planner's work: candidates played in the game, and forecasts. Several
/// threads (levels planned side by side) may hand it work at once; each call returns when its own work
/// is done.
class Evaluator
{
public:
    explicit Evaluator(int jobs);
    ~Evaluator();
    Evaluator(const Evaluator&) = delete;
    Evaluator& operator=(const Evaluator&) = delete;

    int jobs() const { return int(threads_.size()); }
    /// Calls `fn(i)` for every i below `n` on the workers, `grain` indexes to a hand-out.
    void ForEach(size_t n, size_t grain, const std::function<void(size_t)>& fn);

    /// Plays every shot of `batch` from `start` up to its first win (in the batch's order): the shots
    /// after it are left out (their outcome has `skipped` set), whether or not a worker had played
    /// them, so the results do not depend on the number of threads. The outcomes come back in the
    /// batch's order.
    struct Result
    {
        Outcome outcome;
        bool skipped = false;
    };
    std::vector<Result> Run(const LevelStart& start, const std::vector<Shot>& batch, const Limits& limits);

private:
    struct Task
    {
        size_t n = 0, grain = 1;
        /// Called with the index and the worker's asset pool.
        std::function<void(size_t, const std::shared_ptr<ke::AssetPool>&)> fn;
        size_t next = 0;   ///< the first index not handed out
        size_t chunks = 0; ///< hand-outs not finished
        std::condition_variable done;
    };
    void Submit(Task& task);
    void Work();

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Task*> queue_; ///< tasks with indexes left to hand out, oldest first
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
