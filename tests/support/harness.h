// The headless test harness: a game instance on the fixed 60 Hz step with a simulated clock, a seeded
// random source and a capture sink for the log.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game.h"

namespace kt
{

/// Records every log message of one game instance.
class LogCapture
{
public:
    explicit LogCapture(ke::Logger& log);
    ~LogCapture();
    const std::vector<ke::LogRecord>& records() const { return records_; }
    /// True when some message contains `text`.
    bool Contains(const std::string& text) const;
    size_t Count(const std::string& text) const;
    void Clear() { records_.clear(); }

private:
    ke::Logger& log_;
    int token_;
    std::vector<ke::LogRecord> records_;
};

struct HarnessOptions
{
    uint64_t seed = 1;
    /// An instance as a window run has it (what a player sees matters more than ending the run).
    bool windowed = false;
};

/// A game instance made current on this thread for the harness's lifetime.
class Harness
{
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();

    ke::Game& game() { return *game_; }
    ke::Scene& scene() { return game_->scene; }
    ke::Time& time() { return game_->time; }
    ke::SimulatedClock& clock() { return *clock_; }
    LogCapture& log() { return *log_; }

    void RunFrames(int n) { game_->RunFrames(n); }
    /// Runs whole frames until `seconds` of unscaled time have passed.
    void RunSeconds(double seconds);

private:
    ke::SimulatedClock* clock_ = nullptr;
    std::unique_ptr<ke::Game> game_;
    std::unique_ptr<ke::GameScope> scope_;
    std::unique_ptr<LogCapture> log_;
};

} // namespace kt
