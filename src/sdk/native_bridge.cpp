/*
 * Logs and records calls to the native side, and answers each with an empty string.
 */
#include "sdk/native_bridge.h"

#include "engine/core/game.h"
#include "engine/core/log.h"

namespace ksdk
{

std::string NativeBridge::CallStatic(const std::string& className, const std::string& method,
                                     const std::vector<std::string>& args)
{
    std::string line = className + "." + method;
    // Recorded before the arguments are appended, so calls() holds "A.b" while the log shows
    // "native A.b x, y".
    calls_.push_back(line);
    for (size_t i = 0; i < args.size(); ++i) line += (i ? ", " : " ") + args[i];
    ke::LogInfo("native " + line);
    return "";
}

NativeBridge* NativeBridge::Current()
{
    ke::Game* game = ke::Game::Current();
    return game ? &game->Service<NativeBridge>() : nullptr;
}

} // namespace ksdk
