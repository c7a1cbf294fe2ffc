// NativeBridge: the stand-in for calls into the phone's native side. The desktop has no native side, so
// a call is logged and answers nothing.
#pragma once

#include <string>
#include <vector>

namespace ksdk
{

class NativeBridge
{
public:
    /// Calls static `method` of native class `className`: logged as "native <class>.<method>" and
    /// recorded; returns "" (there is nothing to answer on the desktop).
    std::string CallStatic(const std::string& className, const std::string& method,
                           const std::vector<std::string>& args = {});
    /// Every call so far as "<class>.<method>".
    const std::vector<std::string>& calls() const { return calls_; }

    /// The current game's bridge (made on first use); null when no game runs on this thread.
    static NativeBridge* Current();

private:
    std::vector<std::string> calls_;
};

} // namespace ksdk
