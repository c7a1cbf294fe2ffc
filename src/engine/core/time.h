// Time: scaled and unscaled frame time, the fixed step, and real time from an injectable clock.
#pragma once

#include <chrono>
#include <cstdint>

namespace ke
{

/// Source of real time in seconds since start-up.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;
    /// Called once per frame with the frame's unscaled delta (a simulated clock advances by it).
    virtual void Advance(double /*dt*/) {}
};

/// Advances exactly by the frame delta: every headless run is deterministic.
class SimulatedClock : public Clock
{
public:
    double Now() const override { return now_; }
    void Advance(double dt) override { now_ += dt; }
    /// For tests: move real time on without a frame.
    void Skip(double dt) { now_ += dt; }

private:
    double now_ = 0;
};

/// The machine's monotonic clock, for window runs.
class WallClock : public Clock
{
public:
    WallClock() : start_(std::chrono::steady_clock::now()) {}
    double Now() const override
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }

private:
    std::chrono::steady_clock::time_point start_;
};

/// The time of one game instance. Read it through Game::time.
struct Time
{
    static constexpr double kFrameDelta = 1.0 / 60.0; ///< every frame, in every backend
    static constexpr float fixedDeltaTime = 0.02f;    ///< the physics step, in scaled seconds

    float timeScale = 1.0f;
    /// Scaled seconds of this frame (the fixed delta while a fixed step runs).
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    /// Scaled game seconds since start-up (the fixed step's time while a fixed step runs).
    double time = 0;
    double unscaledTime = 0;
    /// Scaled seconds at the start of the current fixed step.
    double fixedTime = 0;
    uint64_t frameCount = 0;
    bool inFixedStep = false;

    /// Real seconds since start-up, from the clock.
    double realtimeSinceStartup() const { return clock ? clock->Now() : 0.0; }

    Clock* clock = nullptr;
    double frameTime = 0; ///< `time` outside fixed steps
    double accumulator = 0;
};

} // namespace ke
