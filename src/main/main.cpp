// The `kest` program: parses the command line, builds the game instance and runs it.
#include <cstdio>

#include "engine/app/app.h"
#include "engine/app/backends.h"
#include "main/cli.h"

#ifdef KEST_WITH_GAME
#include "analytics/analytics_install.h"
#include "game/game_main.h"
#include "game/game_start.h"
#include "game/start_level.h"
#include "main/register_types.h"
#include "sdk/ad_stand_in.h"
#include "ui/screens/wear_step.h"

/// Loads the game's scene into the app's instance, with the --trace output and the script's state checks.
static bool StartGame(ke::App& app, const kest::CommandLine& cl)
{
    ke::GameScope scope(app.game());
    if (cl.trace) kest::InstallGameTrace([](const std::string& line) { std::printf("%s\n", line.c_str()); });
    auto mode = static_cast<kest::GameMode>(cl.mode);
    kest::RegisterScriptSteps(app.game(), mode);
    kest::RegisterWearStep(app.game());
    ksdk::InstallAdStandIn(app.game(), ksdk::kAdStandInScriptPath).settleEachFrame = app.options().headless;
    ksdk::RegisterAdScriptSteps(app.game());
    if (cl.level > 0)
    {
        // The controller starts in the first frame; the level is chosen right after it.
        int level = cl.level;
        app.onFrame = [mode, level, done = false](ke::App& a) mutable
        {
            if (done) return;
            done = true;
            std::string why;
            if (kest::StartLevel(mode, level, why)) return;
            std::fprintf(stderr, "kest: --level %d: %s\n", level, why.c_str());
            a.RequestQuit(2);
        };
    }
    // The events go beside the saved data (in memory when the run keeps its data there).
    ksdk::AnalyticsSettings analytics = kest::AnalyticsSettingsFor(app.game());
    analytics.collectorUrl = cl.analyticsUrl;
    kest::InstallAnalytics(app.game(), analytics);
    ke::GameObject* scene = kest::LoadGameScene();
    if (!scene) return false;
    // The controller starts in the first frame, so the switch is in place before any screen reads it.
    if (auto* gm = scene->GetComponentInChildren<kest::GameMain>(true))
    {
        if (cl.noAD) gm->noAD = true;
        gm->adConfigUrl = cl.adConfigUrl;
        gm->adCaFile = cl.adCaFile;
    }
    return true;
}
#endif

int main(int argc, char** argv)
{
    kest::CommandLine cl;
    std::string error;
    if (!kest::ParseCommandLine({argv + 1, argv + argc}, cl, error))
    {
        std::fprintf(stderr, "kest: %s\n", error.c_str());
        return 2;
    }
    if (cl.help)
    {
        std::fputs(kest::HelpText().c_str(), stdout);
        return 0;
    }
#ifdef KEST_WITH_GAME
    kest::RegisterAllTypes();
#endif
    ke::App app(cl.app);
    if (cl.app.headless)
        app.SetBackend(std::make_unique<ke::HeadlessBackend>(cl.capture));
    else
    {
        auto window = ke::WindowBackend::Create(ke::WindowOptions{}, cl.capture, error);
        if (!window)
        {
            std::fprintf(stderr, "kest: %s\n", error.c_str());
            return 2;
        }
        app.SetBackend(std::move(window));
    }
#ifdef KEST_WITH_GAME
    if (!StartGame(app, cl))
    {
        std::fprintf(stderr, "kest: the game cannot start: its scene (%s) does not load (see above)\n",
                     std::string(kest::kMainScene).c_str());
        return 2;
    }
#endif
    return app.Run();
}
