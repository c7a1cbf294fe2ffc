/*
 * Builds a game on a simulated clock with in-memory preferences and a log capture, and advances it
 * by whole frames. The capture and the scope both depend on the game, so the order of setup and
 * teardown matters.
 */
#include "support/harness.h"

#include <cmath>

#include "engine/storage/memory_store.h"

namespace kt
{

LogCapture::LogCapture(ke::Logger& log) : log_(log)
{
    token_ = log_.AddSink([this](const ke::LogRecord& r) { records_.push_back(r); });
}

LogCapture::~LogCapture()
{
    log_.RemoveSink(token_);
}

bool LogCapture::Contains(const std::string& text) const
{
    return Count(text) > 0;
}

size_t LogCapture::Count(const std::string& text) const
{
    size_t n = 0;
    for (auto& r : records_)
        if (r.text.find(text) != std::string::npos) ++n;
    return n;
}

Harness::Harness(HarnessOptions options)
{
    auto clock = std::make_unique<ke::SimulatedClock>();
    clock_ = clock.get();
    ke::GameConfig cfg;
    cfg.seed = options.seed;
    cfg.clock = std::move(clock);
    cfg.headless = !options.windowed;
    game_ = std::make_unique<ke::Game>(std::move(cfg));
    game_->log.SetConsoleEcho(false);
    scope_ = std::make_unique<ke::GameScope>(*game_);
    log_ = std::make_unique<LogCapture>(game_->log);
    game_->SetService(std::make_unique<ke::Prefs>(std::make_unique<ke::MemoryPrefsStore>()));
}

Harness::~Harness()
{
    // The capture unhooks itself from the game's logger, so it goes first. The game goes before
    // its scope, so it is still current during its own teardown; plain member order would reverse
    // that.
    log_.reset();
    game_.reset();
    scope_.reset();
}

void Harness::RunSeconds(double seconds)
{
    // Rounds up to whole frames; the small tolerance keeps rounding noise such as 6.0000000001
    // from adding a seventh.
    int frames = int(std::ceil(seconds / ke::Time::kFrameDelta - 1e-6));
    RunFrames(frames);
}

} // namespace kt
