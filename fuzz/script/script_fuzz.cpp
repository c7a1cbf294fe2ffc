// libFuzzer target: the --script reader on any bytes, with the commands the game adds. A refusal names
// the file and line; an accepted script reads back the same from its own steps.
#include "engine/app/script.h"
#include "game/start_level.h"
#include "main/register_types.h"
#include "sdk/ad_stand_in.h"
#include "support/fuzz_game.h"

namespace
{

const ke::ScriptCommands& Commands()
{
    static const ke::ScriptCommands* commands = []
    {
        kest::RegisterAllTypes();
        ke::Game& game = kf::FuzzGame();
        kest::RegisterScriptSteps(game, kest::GameMode::Main);
        ksdk::RegisterAdScriptSteps(game);
        return &game.Service<ke::ScriptCommands>();
    }();
    return *commands;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const ke::ScriptCommands& commands = Commands();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ke::Script s;
    std::string error;
    if (!ke::Script::Parse(text, "fuzz.txt", s, error, &commands))
    {
        if (error.rfind("fuzz.txt:", 0) != 0) kf::Fault("a refused script names no line: " + error);
        return 0;
    }
    std::string again;
    for (const ke::ScriptStep& step : s.steps)
    {
        if (step.line < 1 || step.verb.empty()) kf::Fault("a step without a line or a verb");
        again += step.source + "\n";
    }
    ke::Script s2;
    if (!ke::Script::Parse(again, "again.txt", s2, error, &commands))
        kf::Fault("its own steps refused: " + error);
    if (s2.steps.size() != s.steps.size()) kf::Fault("its own steps read back as another script");
    for (size_t i = 0; i < s.steps.size(); ++i)
        if (s2.steps[i].verb != s.steps[i].verb || s2.steps[i].args != s.steps[i].args)
            kf::Fault("a step read back differently: " + s.steps[i].source);
    return 0;
}
