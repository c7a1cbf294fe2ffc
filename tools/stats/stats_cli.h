// The kest-stats command line.
#pragma once

#include <string>
#include <vector>

namespace kstats
{

struct StatsCommandLine
{
    std::vector<std::string> files;
    bool csv = false;
    std::string sql;    ///< --sql: print this query's result instead of the report
    std::string saveDb; ///< --save-db: write the database here too
    bool help = false;
};

/// Parses argv[1..]; false with a one-line reason in `error`.
bool ParseStatsCommandLine(const std::vector<std::string>& args, StatsCommandLine& out, std::string& error);
std::string StatsHelpText();

/// The program: reads the files, prints the report (or the query) to `out` and problems to `err`.
/// Returns the exit code: 0, 1 for a failed query, 2 for a bad command line or an unreadable file.
int RunStats(const StatsCommandLine& cl, std::string& out, std::string& err);

} // namespace kstats
