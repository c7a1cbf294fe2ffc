/*
 * Turns command-line arguments into options, loads the named events files into an EventsDb, and
 * fills one string with the result and another with messages. ParseStatsCommandLine comes first,
 * and RunStats works from what it stored. RunStats does not look at the help flag, so a caller has
 * to act on it beforehand. Control then goes through loading, optional saving, and either the
 * user's query or the standard report, ending at the first failure.
 */
#include "stats_cli.h"

#include "stats_db.h"
#include "stats_report.h"

namespace kstats
{

bool ParseStatsCommandLine(const std::vector<std::string>& args, StatsCommandLine& out, std::string& error)
{
    // The index is shared with the lambda below, which moves it past an option's value so that the
    // value is not read again as a file name.
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        auto value = [&](std::string& v)
        {
            // An empty value is refused because RunStats takes an empty sql or saveDb to mean that
            // the option was not given. The comma expression sets the message and then yields
            // false.
            if (i + 1 >= args.size() || args[i + 1].empty()) return error = a + " needs a value", false;
            v = args[++i];
            return true;
        };
        if (a == "--help" || a == "-h")
            out.help = true;
        else if (a == "--csv")
            out.csv = true;
        else if (a == "--sql")
        {
            if (!value(out.sql)) return false;
        }
        else if (a == "--save-db")
        {
            if (!value(out.saveDb)) return false;
        }
        else if (a.rfind("--", 0) == 0)
            return error = "unknown option '" + a + "' (see kest-stats --help)", false;
        else
            out.files.push_back(a);
    }
    // Help is accepted without files, so a successful parse guarantees a file name only when help
    // is false.
    if (out.files.empty() && !out.help) return error = "no events file given (see kest-stats --help)", false;
    return true;
}

std::string StatsHelpText()
{
    return std::string(
               "kest-stats - play statistics from Kest's analytics events\n\n"
               "usage: kest-stats [--csv] [--sql QUERY] [--save-db FILE] FILE...\n\n"
               "Reads events files (events.jsonl of the game's data folder, kest-bot --events, or a\n"
               "collector's batches as JSON lines) and prints, per mode:\n"
               "  the level funnel: players who started each level (a GameStart there), won it (pressed\n"
               "  continue after a win: Click_Next), skipped it by video (Click_Skip) and quit there (it\n"
               "  is the furthest level they started and they neither won nor skipped it); attempts\n"
               "  (GameStart records), wins (Click_Next records), the win rate (wins / attempts) and\n"
               "  the mean attempts (attempts / players who started);\n"
               "  the take-up of each video offer: presses, players who pressed, presses followed by a\n"
               "  watched (RewardVideo_ShowSuccess) or failed (RewardVideo_ShowFail) video, and where\n"
               "  the offer follows every win (triple gold) or answered loss (skip) its chances and\n"
               "  take-up (presses / chances).\n"
               "A player is the record's player id (one per device), else its session. A record read\n"
               "twice (same session and seq, as when a file and a collector's copy overlap) counts once.\n\n"
               "options:\n"
               "  --csv             the funnel and the offers as CSV (two tables, a blank line between)\n"
               "  --sql QUERY       print QUERY's result instead (with --csv as CSV), e.g.\n"
               "                      kest-stats --sql \"SELECT event, COUNT(*) FROM events GROUP BY "
               "event\"\n"
               "                      events.jsonl\n"
               "  --save-db FILE    also write the database to FILE, for the sqlite3 shell\n"
               "  --help            this text\n\n"
               "The database (SQLite, in memory) has:\n") +
           kStatsSchemaHelp;
}

int RunStats(const StatsCommandLine& cl, std::string& out, std::string& err)
{
    EventsDb db;
    // The files share one database, so a record repeated across two of them is recognised. The
    // first unreadable file ends the run, with the warnings of earlier files already in err.
    for (const std::string& f : cl.files)
    {
        std::vector<std::string> warnings;
        std::string error;
        if (!db.AddFile(f, warnings, error))
        {
            err += "kest-stats: " + error + "\n";
            return 2;
        }
        // At most five warnings are shown per file: with 7 bad lines, five are printed and the
        // last message says 2 more were skipped.
        for (size_t i = 0; i < warnings.size() && i < 5; ++i) err += "kest-stats: " + warnings[i] + "\n";
        if (warnings.size() > 5)
            err += "kest-stats: " + f + ": " + std::to_string(warnings.size() - 5) + " more lines skipped\n";
    }
    if (db.repeated() > 0)
        err += "kest-stats: " + std::to_string(db.repeated()) + " records read twice were counted once\n";
    std::string error;
    // Saving comes before the query, so the file holds the records as loaded, whatever the query
    // does, and is written even if the query then fails.
    if (!cl.saveDb.empty() && !db.Save(cl.saveDb, error))
    {
        err += "kest-stats: cannot write " + cl.saveDb + ": " + error + "\n";
        return 2;
    }
    if (!cl.sql.empty())
    {
        Table t;
        if (!db.Query(cl.sql, t, error))
        {
            err += "kest-stats: --sql: " + error + "\n";
            return 1;
        }
        out = cl.csv ? FormatCsv(t) : FormatTable(t);
        return 0;
    }
    if (!Report(db, cl.csv, out, error))
    {
        err += "kest-stats: " + error + "\n";
        return 1;
    }
    return 0;
}

} // namespace kstats
