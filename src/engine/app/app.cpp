#include "engine/app/app.h"

#include <cmath>

#include "engine/assets/registry.h"
#include "engine/render/render_system.h"
#include "engine/storage/memory_store.h"
#include "engine/storage/sqlite_store.h"

namespace ke
{

void RegisterEngineTypes()
{
    RegisterCoreTypes();
}

void InstallPrefs(Game& game, const AppOptions& options)
{
    if (!options.memoryStore)
    {
        std::string dir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
        if (auto store = SqlitePrefsStore::Open(dir + "/prefs.db"))
        {
            game.SetService(std::make_unique<Prefs>(std::move(store)));
            return;
        }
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
    game_ = std::make_unique<Game>(std::move(cfg));
    game_->log.SetActiveMask(options_.logMask);
    GameScope scope(*game_);
    InstallPrefs(*game_, options_);
}

App::~App()
{
    GameScope scope(*game_);
    backend_.reset();
    game_.reset();
}

void App::RequestQuit(int exitCode)
{
    quit_ = true;
    exitCode_ = exitCode;
}

int App::Run()
{
    GameScope scope(*game_);
    int64_t limit = options_.frames;
    if (options_.seconds >= 0)
    {
        int64_t f = int64_t(std::ceil(options_.seconds / Time::kFrameDelta - 1e-6));
        limit = limit < 0 ? f : std::min(limit, f);
    }
    if (backend_) backend_->Start(*game_);
    for (int64_t frame = 0; !quit_ && (limit < 0 || frame < limit); ++frame)
    {
        if (backend_ && !backend_->PumpEvents(*game_)) break;
        game_->StepFrame();
        if (onFrame) onFrame(*this);
        if (backend_) backend_->Present(*game_);
    }
    if (backend_ && !backend_->Finish(*game_) && exitCode_ == 0) exitCode_ = 1;
    return exitCode_;
}

} // namespace ke
