/*
 * Filters log messages and delivers them to the console and to registered sinks. Channel drops
 * those outside the active mask, while Engine skips that test; both end in Emit. The free
 * functions find the logger through the game on the current thread and fall back to stderr when
 * there is none.
 */
#include "engine/core/log.h"

#include <cstdio>

#include "engine/core/game.h"

namespace ke
{

static const std::string kNoName = "NoName";

Logger::Logger() = default;

static int BitIndex(uint32_t channel)
{
    // Only a single set bit has an index: 8 & 7 is 0, so 8 gives 3, while 6 & 5 is 4, so 6 gives
    // -1.
    if (channel == 0 || (channel & (channel - 1)) != 0) return -1;
    int i = 0;
    while ((channel >> i) != 1u) ++i;
    return i;
}

void Logger::SetChannelName(uint32_t channel, std::string name)
{
    int i = BitIndex(channel);
    if (i >= 0) names_[i] = std::move(name);
}

const std::string& Logger::ChannelName(uint32_t channel) const
{
    int i = BitIndex(channel);
    if (i < 0 || names_[i].empty()) return kNoName;
    return names_[i];
}

void Logger::Channel(LogLevel level, uint32_t channel, std::string_view text)
{
    // The mask starts at 0, so no channel message passes until SetActiveMask turns some bits on.
    if ((channel & activeMask_) == 0) return;
    Emit({level, channel, std::string(text)}, level != LogLevel::Info, level == LogLevel::Info);
}

void Logger::Engine(LogLevel level, std::string_view text)
{
    Emit({level, 0, std::string(text)}, level != LogLevel::Info, false);
}

int Logger::AddSink(LogSink sink)
{
    sinks_.emplace_back(nextToken_, std::move(sink));
    return nextToken_++;
}

void Logger::RemoveSink(int token)
{
    std::erase_if(sinks_, [token](const auto& s) { return s.first == token; });
}

void Logger::Emit(const LogRecord& r, bool toStderr, bool toStdout)
{
    if (console_)
    {
        if (toStderr)
            std::fprintf(stderr, "%s: %s\n", r.level == LogLevel::Error ? "error" : "warning",
                         r.text.c_str());
        else if (toStdout)
            std::fprintf(stdout, "%s\n", r.text.c_str());
    }
    // Copy: a sink may remove itself.
    auto sinks = sinks_;
    // A sink added or removed during this loop takes effect from the next Emit; this record still
    // goes to the old list.
    for (auto& s : sinks) s.second(r);
}

Logger* CurrentLogger()
{
    Game* g = Game::Current();
    return g ? &g->log : nullptr;
}

// Without a logger, info text is dropped. The output there is length-bound (%.*s) because a
// string_view need not end in a null byte.
static void EngineLog(LogLevel level, std::string_view text)
{
    if (Logger* l = CurrentLogger())
        l->Engine(level, text);
    else if (level != LogLevel::Info)
        std::fprintf(stderr, "%s: %.*s\n", level == LogLevel::Error ? "error" : "warning", int(text.size()),
                     text.data());
}

void LogInfo(std::string_view text)
{
    EngineLog(LogLevel::Info, text);
}
void LogWarning(std::string_view text)
{
    EngineLog(LogLevel::Warning, text);
}
void LogError(std::string_view text)
{
    EngineLog(LogLevel::Error, text);
}

} // namespace ke
