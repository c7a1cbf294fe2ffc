/*
 * Filters channel messages against the active mask of the current ke::Logger and passes on those
 * that match. The log calls all go through Write, which tests the mask, then builds the prefixed
 * line. The logger is looked up on each call; when there is none, writes and setters do nothing.
 */
#include "framework/xdebug.h"

namespace ZevBasic
{

static ke::Logger* Current()
{
    return ke::CurrentLogger();
}

void XDebug::Log(uint32_t channel, std::string_view message)
{
    Write(ke::LogLevel::Info, channel, message);
}

void XDebug::LogWarning(uint32_t channel, std::string_view message)
{
    Write(ke::LogLevel::Warning, channel, message);
}

void XDebug::LogError(uint32_t channel, std::string_view message)
{
    Write(ke::LogLevel::Error, channel, message);
}

bool XDebug::IsActive(uint32_t channel)
{
    ke::Logger* l = Current();
    // One shared bit is enough: channel 0x6 passes mask 0x2, while channel 0 passes no mask.
    return l && (channel & l->ActiveMask()) != 0;
}

void XDebug::SetActiveMask(uint32_t mask)
{
    if (ke::Logger* l = Current()) l->SetActiveMask(mask);
}

uint32_t XDebug::ActiveMask()
{
    ke::Logger* l = Current();
    return l ? l->ActiveMask() : 0;
}

void XDebug::SetChannelName(uint32_t channel, std::string name)
{
    if (ke::Logger* l = Current()) l->SetChannelName(channel, std::move(name));
}

std::string XDebug::ChannelName(uint32_t channel)
{
    ke::Logger* l = Current();
    return l ? l->ChannelName(channel) : std::string("NoName");
}

std::string XDebug::Line(uint32_t channel, std::string_view message)
{
    // The message is an argument, not part of the format, so braces in it stay as written.
    return Format("[{0}]{1}", ChannelName(channel), message);
}

void XDebug::Write(ke::LogLevel level, uint32_t channel, std::string_view message)
{
    ke::Logger* l = Current();
    // Checked before the line is built: most channels are off.
    if (!l || (channel & l->ActiveMask()) == 0) return;
    l->Channel(level, channel, Line(channel, message));
}

} // namespace ZevBasic
