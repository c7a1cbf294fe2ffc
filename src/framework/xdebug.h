// XDebug: the game's channel logger, a thin layer over the game instance's ke::Logger.
//
// A message carries a 32-bit channel mask and is written as "[<channel name>]<message>" only when the
// mask shares a bit with the active mask. The active mask starts at 0: nothing is written until a
// channel is switched on (the program's --log-mask, or SetActiveMask).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "framework/text_format.h"

namespace ZevBasic
{

class XDebug
{
public:
    /// The advertising layer's error channel.
    static constexpr uint32_t kADChannel = 0x40000u;
    /// The game controller's ad-traffic channel.
    static constexpr uint32_t kControllerChannel = 0x80000000u;

    /// An information line on `channel`.
    static void Log(uint32_t channel, std::string_view message);
    /// A warning line on `channel`.
    static void LogWarning(uint32_t channel, std::string_view message);
    /// An error line on `channel`.
    static void LogError(uint32_t channel, std::string_view message);
    /// An error line on `channel` from a "{0}"-style format (see text_format.h).
    template <class... A>
    static void LogErrorFormat(uint32_t channel, std::string_view format, const A&... args)
    {
        if (IsActive(channel)) Write(ke::LogLevel::Error, channel, Format(format, args...));
    }

    /// True when a message on `channel` would be written.
    static bool IsActive(uint32_t channel);
    static void SetActiveMask(uint32_t mask);
    static uint32_t ActiveMask();
    /// Names a single-bit channel; unnamed channels print as "NoName".
    static void SetChannelName(uint32_t channel, std::string name);
    static std::string ChannelName(uint32_t channel);
    /// The written text of a message: "[<channel name>]<message>".
    static std::string Line(uint32_t channel, std::string_view message);

private:
    static void Write(ke::LogLevel level, uint32_t channel, std::string_view message);
};

} // namespace ZevBasic
