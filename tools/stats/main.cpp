// kest-stats: play statistics (level funnel, video offers) from analytics events files.
#include <cstdio>

#include "stats_cli.h"

int main(int argc, char** argv)
{
    kstats::StatsCommandLine cl;
    std::string error;
    if (!kstats::ParseStatsCommandLine({argv + 1, argv + argc}, cl, error))
    {
        std::fprintf(stderr, "kest-stats: %s\n", error.c_str());
        return 2;
    }
    if (cl.help)
    {
        std::fputs(kstats::StatsHelpText().c_str(), stdout);
        return 0;
    }
    // RunStats fills both texts and picks the exit code. Both are printed whatever the code is,
    // errors to stderr first, so redirected stdout holds only the statistics text.
    std::string out, err;
    int code = kstats::RunStats(cl, out, err);
    std::fputs(err.c_str(), stderr);
    std::fputs(out.c_str(), stdout);
    return code;
}
