// App: the run loop of one game instance — window or headless, fixed 1/60 s frames, frame pacing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/game.h"

namespace ke
{

class ScriptRunner;

/// The longest run, screenshot period or script wait (about 115 days): options and scripts refuse more,
/// and far more would no longer count in frames.
constexpr double kMaxRunSeconds = 1e7;

/// What the program asked for on its command line (engine part).
struct AppOptions
{
    bool headless = false;
    int64_t frames = -1; ///< stop after this many frames (-1: no limit)
    double seconds = -1; ///< stop after this many seconds of frames (-1: no limit)
    uint64_t seed = 1;
    std::string dataDir;      ///< saved data folder; DefaultDataDir() when empty
    bool memoryStore = false; ///< keep saved data in memory only
    uint32_t logMask = 0;     ///< the game logger's active channel mask
    std::string script;       ///< --script: a file of scripted steps (see script.h); the run ends with it
    int screenshotWidth = 540, screenshotHeight = 960; ///< the script's screenshots, in pixels
};

/// Where frames are shown and platform events come from. The headless backend shows nothing.
class Backend
{
public:
    virtual ~Backend() = default;
    /// Before the first frame.
    virtual void Start(Game& /*game*/) {}
    /// Polls platform events; false when the user asked to quit.
    virtual bool PumpEvents(Game& game) = 0;
    /// Shows the frame just rendered and waits for the next frame's slot.
    virtual void Present(Game& game) = 0;
    /// After the last frame (final screenshot, dumps); false when something it had to write failed.
    virtual bool Finish(Game& /*game*/) { return true; }
};

class App
{
public:
    explicit App(AppOptions options);
    ~App();

    Game& game() { return *game_; }
    const AppOptions& options() const { return options_; }
    void SetBackend(std::unique_ptr<Backend> b) { backend_ = std::move(b); }

    /// Runs frames until the frame or time limit, a quit request, or the backend's quit. Returns the
    /// exit code (0 unless RequestQuit said otherwise; 1 when the backend's Finish failed or a script
    /// failed or did not finish; 2 when the script does not load).
    int Run();
    /// Ends the run after the current frame.
    void RequestQuit(int exitCode = 0);
    /// Called after every frame (checks, screenshots, scripts).
    std::function<void(App&)> onFrame;

private:
    /// Runs the script up to the next frame; false when it is done or failed (the run then ends).
    bool StepScript();

    AppOptions options_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<ScriptRunner> script_;
    bool quit_ = false;
    int exitCode_ = 0;
};

/// Registers every engine component type (idempotent, thread-safe). Call before starting instances.
void RegisterEngineTypes();

/// Opens the device store for `options` (memory when asked, or when the file store cannot be opened).
void InstallPrefs(Game& game, const AppOptions& options);

} // namespace ke
