// kest-bot: plays the game's levels headless and reports which it could win.
#include <chrono>
#include <cstdio>
#include <thread>

#include "bot_cli.h"
#include "bot_dart.h"
#include "bot_soak.h"

// Exits with 2 when the command line or the output folders are rejected, 1 when a run falls short,
// and 0 otherwise.
int main(int argc, char** argv)
{
    kbot::BotCommandLine cl;
    std::string error;
    if (!kbot::ParseBotCommandLine({argv + 1, argv + argc}, cl, error))
    {
        std::fprintf(stderr, "kest-bot: %s\n", error.c_str());
        return 2;
    }
    if (cl.help)
    {
        std::fputs(kbot::BotHelpText().c_str(), stdout);
        return 0;
    }
    if (!kbot::CheckOutputFolders(cl, error))
    {
        std::fprintf(stderr, "kest-bot: %s\n", error.c_str());
        return 2;
    }
    // Types are registered once, before any thread starts an instance.
    kbot::RegisterBotTypes();
    const auto t0 = std::chrono::steady_clock::now();
    // hardware_concurrency may return 0 when the count is unknown, so at least one job is used.
    int jobs = cl.jobs > 0 ? cl.jobs : int(std::max(1u, std::thread::hardware_concurrency()));
    kbot::Evaluator evaluator(jobs);
    kbot::RunOptions options;
    options.seed = cl.seed;
    // Any mode other than "dart" or "knife" plays as Main.
    options.mode = cl.mode == "dart"    ? kest::GameMode::FBmode
                   : cl.mode == "knife" ? kest::GameMode::YWDmode
                                        : kest::GameMode::Main;
    options.plan.maxSeconds = cl.maxSeconds;
    options.recordDir = cl.recordDir;
    options.screenshotDir = cl.screenshotDir;
    options.eventsFile = cl.eventsFile;
    options.window = cl.window;
    // A soak replaces the normal run and prints its text report even when JSON was asked for. Lost
    // levels do not fail it; only stopping early gives exit code 1.
    if (cl.soak > 0)
    {
        kbot::SoakReport soak = kbot::RunSoak(cl.soak, evaluator, options);
        std::printf("%s\n", kbot::SoakLines(soak).c_str());
        return soak.why.empty() ? 0 : 1;
    }
    std::vector<kbot::LevelReport> reports;
    kbot::RoadReport road;
    if (cl.throughUi)
    {
        // The levels are copied out of the road report so that the summary and exit checks below
        // serve both kinds of run.
        road = kbot::RunRoad(cl.levels, evaluator, options);
        reports = road.levels;
        if (!cl.json)
        {
            for (const kbot::LevelReport& r : reports)
                std::printf("%s\n  states: %s\n", kbot::ReportLine(r).c_str(),
                            kbot::StatesText(r.states).c_str());
            std::printf("%s\n", kbot::RoadLines(road).c_str());
        }
    }
    else
        reports = kbot::RunLevels(cl.levels, evaluator, options,
                                  [&](const kbot::LevelReport& r)
                                  {
                                      // With JSON, stdout holds nothing but the one document
                                      // written at the end, so progress lines are left out.
                                      if (cl.json) return;
                                      std::printf("%s\n", kbot::ReportLine(r).c_str());
                                      // Piped output is usually held in a buffer; flushing lets a
                                      // reader see each line as it is reported.
                                      std::fflush(stdout);
                                  });
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (cl.json)
        std::fputs(kbot::ReportJson(cl, reports, wall, cl.throughUi ? &road : nullptr).c_str(), stdout);
    else
        std::printf("%s\n", kbot::SummaryLine(reports).c_str());
    // One level not won, or one whose output failed, is enough for exit code 1.
    for (const kbot::LevelReport& r : reports)
        if (r.verdict != kbot::Verdict::Won || r.outputFailed) return 1;
    // The road got through, but a recording was asked for and none came back, so this still counts
    // as a failure.
    if (cl.throughUi && road.reachedNext && !cl.recordDir.empty() && road.record.empty())
    {
        std::fprintf(stderr, "kest-bot: %s\n", road.why.c_str());
        return 1;
    }
    // Winning the levels is not enough through the UI: the road must also have reached the next
    // one.
    return cl.throughUi && !road.reachedNext ? 1 : 0;
}
