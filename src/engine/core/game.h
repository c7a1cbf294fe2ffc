// Game: one game instance — its scene, time, random source, logger, services and frame loop.
//
// No process-wide mutable state: whatever the game treats as static (its controller instance, event
// dispatcher, timer manager, pools, singletons) is a service of the Game running on the current thread,
// so several instances can run side by side, one per thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace ke
{

/// Where engine subsystems hook into the frame (see StepFrame for the order).
enum class Phase
{
    Input,
    FixedStep, ///< after FixedUpdate: transform sync, physics step, trigger pass, contacts
    PointerEvents,
    Animation,
    Tweens,
    Layout, ///< after LateUpdate and deferred destroys, before Render: UI layout settles here
    Render,
    Count
};

struct GameConfig
{
    uint64_t seed = 1;
    /// Real-time source; a simulated clock when null.
    std::unique_ptr<Clock> clock;
    /// No window: nobody sees the game, so a fault a player could step around ends the run instead.
    bool headless = true;
};

class Game
{
public:
    explicit Game(GameConfig config = {});
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    /// The instance running on this thread (set by GameScope and during StepFrame), or null.
    static Game* Current();

    /// One frame: input; 0..n fixed steps (pending Starts, FixedUpdate, FixedStep hooks); pointer
    /// events; pending Starts; Update; routines; animation; tweens; LateUpdate; deferred destroys;
    /// layout; render; end-of-frame routines. The frame delta is always Time::kFrameDelta (unscaled).
    void StepFrame();
    void RunFrames(int n)
    {
        for (int i = 0; i < n; ++i) StepFrame();
    }

    /// Whether the instance runs without a window (tests, the autoplayer, `--headless`).
    bool headless() const { return headless_; }
    /// Asks the run to end after this frame with `code` (the first request wins). The run loop
    /// honours it; an instance stepped by hand only records it.
    void RequestExit(int code)
    {
        if (!exitRequest_) exitRequest_ = code;
    }
    std::optional<int> exitRequest() const { return exitRequest_; }

    /// Adds a hook to a phase; hooks of one phase run in the order added. Returns a token.
    int AddHook(Phase phase, std::function<void()> fn);
    void RemoveHook(int token);

    // [SECTION] Services: one object per type for the life of the instance, destroyed in reverse order
    // after the scene. Constructed with (Game&) when that constructor exists, else default.
    template <class T>
    T& Service();
    template <class T>
    T* FindService() const;
    template <class T>
    T& SetService(std::unique_ptr<T> s);
    template <class T>
    void RemoveService();

    Logger log;
    Time time;
    Random random;
    Scene scene;

private:
    struct ServiceSlot
    {
        std::type_index type;
        std::shared_ptr<void> ptr;
    };
    void* FindServiceRaw(std::type_index t) const;
    void AddServiceRaw(std::type_index t, std::shared_ptr<void> p);
    void RemoveServiceRaw(std::type_index t);
    void FixedSteps();
    void RunHooks(Phase p);

    std::unique_ptr<Clock> clock_;
    bool headless_ = true;
    std::optional<int> exitRequest_;
    std::vector<ServiceSlot> services_;
    struct Hook
    {
        int token;
        std::function<void()> fn;
    };
    std::vector<Hook> hooks_[int(Phase::Count)];
    int nextHook_ = 1;
};

/// Makes `game` the current instance of this thread for the scope's lifetime.
class GameScope
{
public:
    explicit GameScope(Game& game);
    ~GameScope();
    GameScope(const GameScope&) = delete;
    GameScope& operator=(const GameScope&) = delete;

private:
    Game* previous_;
};

// [SECTION] Template bodies

template <class T>
T* Game::FindService() const
{
    return static_cast<T*>(FindServiceRaw(typeid(T)));
}

template <class T>
T& Game::Service()
{
    if (T* s = FindService<T>()) return *s;
    std::shared_ptr<T> p;
    if constexpr (std::is_constructible_v<T, Game&>)
        p = std::make_shared<T>(*this);
    else
        p = std::make_shared<T>();
    // The constructor may itself have registered it (or services it needs).
    if (T* s = FindService<T>()) return *s;
    T& ref = *p;
    AddServiceRaw(typeid(T), std::move(p));
    return ref;
}

template <class T>
T& Game::SetService(std::unique_ptr<T> s)
{
    T& ref = *s;
    RemoveServiceRaw(typeid(T));
    AddServiceRaw(typeid(T), std::shared_ptr<T>(std::move(s)));
    return ref;
}

template <class T>
void Game::RemoveService()
{
    RemoveServiceRaw(typeid(T));
}

} // namespace ke
