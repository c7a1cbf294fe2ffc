// The engine's channel logger: 32-bit channel masks, channel names, sinks for tests.
#pragma once

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace ke
{

enum class LogLevel
{
    Info,
    Warning,
    Error
};

/// One written message. `channel` 0 marks the engine's own messages.
struct LogRecord
{
    LogLevel level = LogLevel::Info;
    uint32_t channel = 0;
    std::string text;
};

using LogSink = std::function<void(const LogRecord&)>;

/// Per game instance. Channel messages pass only when their mask shares a bit with the active mask;
/// engine messages always reach the sinks, and warnings and errors also go to stderr.
class Logger
{
public:
    Logger();

    void SetActiveMask(uint32_t mask) { activeMask_ = mask; }
    uint32_t ActiveMask() const { return activeMask_; }

    /// Names a single-bit channel; unnamed channels print as "NoName".
    void SetChannelName(uint32_t channel, std::string name);
    const std::string& ChannelName(uint32_t channel) const;

    /// A channel message; dropped unless `channel & ActiveMask()`.
    void Channel(LogLevel level, uint32_t channel, std::string_view text);
    /// An engine message (bad asset, storage trouble): always recorded; warnings/errors go to stderr.
    void Engine(LogLevel level, std::string_view text);

    /// Adds a sink; returns a token for RemoveSink.
    int AddSink(LogSink sink);
    void RemoveSink(int token);
    /// Echo passing channel messages to stdout and engine warnings to stderr (on by default).
    void SetConsoleEcho(bool on) { console_ = on; }

private:
    void Emit(const LogRecord& r, bool toStderr, bool toStdout);

    uint32_t activeMask_ = 0;
    bool console_ = true;
    std::string names_[32];
    std::vector<std::pair<int, LogSink>> sinks_;
    int nextToken_ = 1;
};

/// The logger of the game instance on this thread, or null when none runs here.
Logger* CurrentLogger();

/// Engine messages through the current instance's logger (stderr when there is none).
void LogInfo(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);

/// Concatenates any streamable values into a string.
template <class... A>
std::string Str(const A&... a)
{
    std::ostringstream s;
    (s << ... << a);
    return s.str();
}

} // namespace ke
