/*
 * Runs one game instance: its frame loop, phase hooks and services. StepFrame makes the instance
 * current on the thread, advances the clock by a constant delta, then runs input, the fixed steps
 * and the per-frame phases in a set order. Fixed and per-frame code share one Time object, which
 * FixedSteps overwrites and StepFrame then sets back.
 */
#include "engine/core/game.h"

namespace ke
{

static thread_local Game* tCurrent = nullptr;

Game* Game::Current()
{
    return tCurrent;
}

GameScope::GameScope(Game& game) : previous_(tCurrent)
{
    tCurrent = &game;
}
GameScope::~GameScope()
{
    tCurrent = previous_;
}

Game::Game(GameConfig config)
    : random(config.seed), scene(time), clock_(std::move(config.clock)), headless_(config.headless)
{
    if (!clock_) clock_ = std::make_unique<SimulatedClock>();
    time.clock = clock_.get();
}

Game::~Game()
{
    // Keeps Current() pointing here while the scene and services are torn down.
    GameScope scope(*this);
    scene.Clear();
    scene.routines().Clear();
    // Services go in reverse order of creation; one may still reach for another while it goes.
    while (!services_.empty())
    {
        // Popped before it is released, so a destructor that looks up services finds a consistent
        // list without its own entry.
        std::shared_ptr<void> keep = services_.back().ptr;
        services_.pop_back();
        keep.reset();
    }
}

void* Game::FindServiceRaw(std::type_index t) const
{
    for (auto& s : services_)
        if (s.type == t) return s.ptr.get();
    return nullptr;
}

void Game::AddServiceRaw(std::type_index t, std::shared_ptr<void> p)
{
    services_.push_back({t, std::move(p)});
}

void Game::RemoveServiceRaw(std::type_index t)
{
    for (auto it = services_.begin(); it != services_.end(); ++it)
        if (it->type == t)
        {
            // Released on return, after the erase, so the service's destructor never runs in the
            // middle of a change to the list.
            std::shared_ptr<void> keep = std::move(it->ptr);
            services_.erase(it);
            return;
        }
}

int Game::AddHook(Phase phase, std::function<void()> fn)
{
    hooks_[int(phase)].push_back({nextHook_, std::move(fn)});
    return nextHook_++;
}

void Game::RemoveHook(int token)
{
    for (auto& list : hooks_)
        for (auto& h : list)
            if (h.token == token) h.fn = nullptr; // removed lazily: the list may be running
}

void Game::RunHooks(Phase p)
{
    auto& list = hooks_[int(p)];
    // The size is read anew on each pass, so a hook added to this phase by a running hook still
    // runs this time.
    for (size_t i = 0; i < list.size(); ++i)
    {
        // A copy: the hook may add hooks (moving the list) or remove itself while it runs.
        std::function<void()> fn = list[i].fn;
        if (fn) fn();
    }
    std::erase_if(list, [](const Hook& h) { return !h.fn; });
}

void Game::FixedSteps()
{
    // Absorbs rounding, so an accumulator a hair short of a full step still runs it.
    constexpr double kEps = 1e-9;
    time.accumulator += time.deltaTime;
    // At most a handful of steps per frame even at a high time scale.
    for (int steps = 0; time.accumulator + kEps >= Time::fixedDeltaTime && steps < 8; ++steps)
    {
        time.accumulator -= Time::fixedDeltaTime;
        time.inFixedStep = true;
        // Code in the step sees the time at which the step begins; fixedTime moves on after the
        // hooks.
        time.time = time.fixedTime;
        time.deltaTime = Time::fixedDeltaTime;
        scene.RunStarts();
        scene.RunFixedUpdate();
        RunHooks(Phase::FixedStep);
        time.fixedTime += Time::fixedDeltaTime;
        time.inFixedStep = false;
    }
    // With 10.5 steps owed, 8 run and the remaining 2.5 are cleared, fraction included; a
    // remainder of 0.5 is kept.
    if (time.accumulator > Time::fixedDeltaTime) time.accumulator = 0; // dropped steps are not owed
}

void Game::StepFrame()
{
    GameScope scope(*this);
    const double dt = Time::kFrameDelta;
    clock_->Advance(dt);
    time.unscaledDeltaTime = float(dt);
    float scaled = float(dt * time.timeScale);
    time.frameTime += scaled;
    time.unscaledTime += dt;
    ++time.frameCount;

    RunHooks(Phase::Input);
    time.deltaTime = scaled;
    FixedSteps();
    time.time = time.frameTime;
    time.deltaTime = scaled;

    RunHooks(Phase::PointerEvents);
    scene.RunStarts();
    scene.RunUpdate();
    scene.routines().Run(RoutineScheduler::Phase::Frame);
    RunHooks(Phase::Animation);
    RunHooks(Phase::Tweens);
    scene.RunLateUpdate();
    scene.FlushDestroys();
    RunHooks(Phase::Layout);
    RunHooks(Phase::Render);
    scene.routines().Run(RoutineScheduler::Phase::EndOfFrame);
}

} // namespace ke
