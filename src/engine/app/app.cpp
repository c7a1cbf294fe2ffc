/*
 * Builds one game instance from its options, steps it frame by frame and boils the run down to an
 * exit code. The constructor creates the game before it attaches saved data, input and sound,
 * since each of those needs the instance. In the loop the script goes first, then platform events,
 * the game step, the callback and the backend's present, so scripted input is already fed when the
 * frame runs. The loop's end condition and the returned code rest on quit_ and exitCode_, which
 * RequestQuit can set from inside a frame.
 */
#include "engine/app/app.h"

#include <cmath>
#include <cstdio>

#include "engine/anim/anim_types.h"
#include "engine/app/script.h"
#include "engine/assets/registry.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics_types.h"
#include "engine/render/render_system.h"
#include "engine/storage/memory_store.h"
#include "engine/storage/sqlite_store.h"
#include "engine/ui/sdl_input_bridge.h"
#include "engine/ui/ui_system.h"

namespace ke
{

void RegisterEngineTypes()
{
    RegisterCoreTypes();
    RegisterPhysicsTypes();
    RegisterAnimTypes();
    RegisterRenderTypes();
    RegisterUiTypes();
    RegisterAudioTypes();
}

// Whichever way it goes, the game ends up with a Prefs service: a missing folder or a failed open
// is only a warning, then the memory store takes over.
void InstallPrefs(Game& game, const AppOptions& options)
{
    if (!options.memoryStore)
    {
        std::string why;
        std::string dir = options.dataDir.empty() ? DefaultDataDir(&why) : options.dataDir;
        if (dir.empty())
            LogWarning(Str("saved data: no folder for the store (", why,
                           "); this run keeps its data in memory only"));
        else if (auto store = SqlitePrefsStore::Open(dir + "/prefs.db"))
        {
            game.SetService(std::make_unique<Prefs>(std::move(store)));
            return;
        }
        else
            LogWarning(
                Str("saved data: cannot open a store in ", dir, "; this run keeps its data in memory only"));
    }
    game.SetService(std::make_unique<Prefs>(std::make_unique<MemoryPrefsStore>()));
}

App::App(AppOptions options) : options_(std::move(options))
{
    RegisterEngineTypes();
    GameConfig cfg;
    cfg.seed = options_.seed;
    if (!options_.headless) cfg.clock = std::make_unique<WallClock>();
    cfg.headless = options_.headless;
    game_ = std::make_unique<Game>(std::move(cfg));
    game_->log.SetActiveMask(options_.logMask);
    GameScope scope(*game_);
    InstallPrefs(*game_, options_);
    ConnectSdlInput(*game_); // the window's mouse, touch and keys reach Input (nothing headless)
    // A window run is heard: the sound card opens before anything can play. One that cannot be opened
    // has said why (one warning) and the run goes on silent.
    if (!options_.headless)
    {
        AudioDevice& audio = game_->Service<AudioDevice>();
        if (audio.OpenSdl())
        {
            std::printf("audio: %s\n", audio.Describe().c_str());
            std::fflush(stdout);
        }
    }
}

App::~App()
{
    // The resets are explicit because members would otherwise be destroyed after this scope has
    // ended. The backend goes first, while the game it was started with still exists.
    GameScope scope(*game_);
    backend_.reset();
    game_.reset();
}

void App::RequestQuit(int exitCode)
{
    // Nothing stops here: the loop tests the flag before its next frame, so the current one is
    // still presented.
    quit_ = true;
    exitCode_ = exitCode;
}

int App::Run()
{
    GameScope scope(*game_);
    int64_t limit = options_.frames;
    // A time too long to count in frames sets no limit of its own; it never lifts the frame limit.
    if (options_.seconds >= 0 && options_.seconds <= kMaxRunSeconds)
    {
        // Part frames round up: 0.51 s is 30.6 frames and gives 31. The small subtraction keeps a
        // rounding error in the division from turning an exact 30 into 31.
        int64_t f = int64_t(std::ceil(options_.seconds / Time::kFrameDelta - 1e-6));
        limit = limit < 0 ? f : std::min(limit, f);
    }
    if (!options_.script.empty())
    {
        Script s;
        std::string error;
        // Game commands must be registered before Run, because the script's verbs are checked
        // against them here.
        if (!Script::Load(options_.script, s, error, game_->FindService<ScriptCommands>()))
            return std::fprintf(stderr, "kest: %s\n", error.c_str()), 2;
        script_ = std::make_unique<ScriptRunner>(*game_, std::move(s));
        script_->SetScreenshotSize(options_.screenshotWidth, options_.screenshotHeight);
    }
    if (backend_) backend_->Start(*game_);
    for (int64_t frame = 0; !quit_ && (limit < 0 || frame < limit); ++frame)
    {
        if (script_ && !StepScript()) break;
        if (backend_ && !backend_->PumpEvents(*game_)) break;
        game_->StepFrame();
        if (onFrame) onFrame(*this);
        if (std::optional<int> code = game_->exitRequest())
        {
            if (exitCode_ == 0) exitCode_ = *code;
            quit_ = true;
        }
        if (backend_) backend_->Present(*game_);
    }
    // One more Step lets a script finish that used exactly the frames allowed. With a limit of 30,
    // "wait 0.5" returns Running 30 times in the loop and Done on this call.
    if (script_ && script_->Step() == ScriptRunner::Status::Running && exitCode_ == 0)
    {
        std::fprintf(stderr, "kest: %s:%d: the run ended before the script did\n", options_.script.c_str(),
                     script_->line());
        exitCode_ = 1;
    }
    // Finish is called whatever the exit code, and its failure only replaces a 0.
    if (backend_ && !backend_->Finish(*game_) && exitCode_ == 0) exitCode_ = 1;
    return exitCode_;
}

bool App::StepScript()
{
    ScriptRunner::Status s = script_->Step();
    if (s == ScriptRunner::Status::Running) return true;
    if (s == ScriptRunner::Status::Failed)
    {
        std::fprintf(stderr, "kest: %s\n", script_->error().c_str());
        exitCode_ = 1;
    }
    return false;
}

} // namespace ke
