/*
 * Reads the kest-bot command line into a BotCommandLine and turns the finished run into text or
 * JSON. Parsing goes through the arguments once, then checks the rules that span several options,
 * since these can come in any order. Errors travel as a false result plus a one-line reason, and a
 * failed parse may leave the output partly filled. The report functions read the level and road
 * reports without changing them, and leave out values that a verdict gives no meaning to.
 */
#include "bot_cli.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

namespace kbot
{

namespace
{

// Accepts a string only when the number uses up all of it, so "3x", " 3" and "+3" fail, as does a
// value too large for int. A minus sign does parse, which is why the callers check their own
// ranges.
bool ParseInt(const std::string& s, int& out)
{
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

std::string Fixed(double v, int digits)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

/// Planning ran and played at least one candidate.
bool HasPlan(const LevelReport& r)
{
    return r.plan.candidates > 0 && r.plan.error.empty();
}

} // namespace

bool ParseLevels(const std::string& text, std::vector<int>& out, std::string& error)
{
    // Level numbers stop well short of INT_MAX, so a range's loop cannot overflow, and the whole
    // list is bounded however many parts it has.
    constexpr int kMaxLevel = 10000;
    constexpr size_t kMaxCount = 10000;
    out.clear();
    size_t at = 0;
    // The `<=` lets an empty text or a trailing comma produce one last empty part, which then
    // fails to parse. For "1," the second round starts at 2, the text's length, and "" is refused.
    while (at <= text.size())
    {
        size_t comma = text.find(',', at);
        std::string part = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        // The split is at the first dash: "-3" leaves an empty left side and "1-2-3" leaves "2-3"
        // on the right, so both are refused.
        size_t dash = part.find('-');
        int a = 0, b = 0;
        // A single number becomes a range of one by the comma expression: "3" gives a = b = 3.
        bool ok = dash == std::string::npos
                      ? ParseInt(part, a) && (b = a, true)
                      : ParseInt(part.substr(0, dash), a) && ParseInt(part.substr(dash + 1), b);
        // `b < a` is tested before the subtraction, so the cast to size_t cannot see a negative
        // number. A range adds b - a + 1 levels, hence `>=`: 1-10000 passes with 0 + 9999, and one
        // further level is refused with 10000 + 0.
        if (!ok || a < 1 || b < a || b > kMaxLevel || out.size() + size_t(b - a) >= kMaxCount)
        {
            error = "--levels needs level numbers from 1 to " + std::to_string(kMaxLevel) +
                    " like 1-15, 3 or 1,4-6 (at most " + std::to_string(kMaxCount) + " in all), got '" +
                    text + "'";
            return false;
        }
        // Order and duplicates are kept, so "3,1,3" yields three entries.
        for (int i = a; i <= b; ++i) out.push_back(i);
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return true;
}

// A repeated option overwrites its earlier value, and a second --levels replaces the whole list
// because ParseLevels clears it first. --help does not end the parsing: a bad option after it
// still fails.
bool ParseBotCommandLine(const std::vector<std::string>& args, BotCommandLine& out, std::string& error)
{
    bool levels = false;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& a = args[i];
        // Takes the next argument as the option's value and moves `i` past it, so the loop does
        // not read it as an option. Whatever follows is taken, even text that starts with dashes.
        // The `return error = ..., false` form used from here on stores the message and then
        // returns false.
        auto value = [&](std::string& v)
        {
            if (i + 1 >= args.size()) return error = a + " needs a value", false;
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h")
            out.help = true;
        else if (a == "--json")
            out.json = true;
        else if (a == "--window")
            out.window = true;
        else if (a == "--through-ui")
            out.throughUi = true;
        else if (a == "--mode")
        {
            if (!value(v)) return false;
            if (v != "main" && v != "dart" && v != "knife")
                return error = "--mode needs main, dart or knife, got '" + v + "'", false;
            out.mode = v;
        }
        else if (a == "--levels")
        {
            if (!value(v) || !ParseLevels(v, out.levels, error)) return false;
            levels = true;
        }
        else if (a == "--seed")
        {
            if (!value(v)) return false;
            // The target is unsigned, so "-1" is refused, as is a number beyond 64 bits.
            auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out.seed);
            if (ec != std::errc() || p != v.data() + v.size() || v.empty())
                return error = "--seed needs a whole number, got '" + v + "'", false;
        }
        else if (a == "--max-seconds")
        {
            if (!value(v)) return false;
            try
            {
                size_t used = 0;
                out.maxSeconds = std::stod(v, &used);
                // The comparisons are negated so that NaN fails them too, and infinity falls to
                // the upper bound. `used` catches trailing text: "10s" converts 2 of 3 characters.
                // Throwing here joins the path that std::stod's own exceptions take, so each bad
                // value gets the same message.
                if (used != v.size() || !(out.maxSeconds > 0) || !(out.maxSeconds <= 1e7)) throw 0;
            }
            catch (...)
            {
                return error = "--max-seconds needs a number of seconds above 0 and up to 10000000, got '" +
                               v + "'",
                       false;
            }
        }
        else if (a == "--soak")
        {
            if (!value(v)) return false;
            // Zero is refused because 0 in `soak` means that no soak was asked for.
            if (!ParseInt(v, out.soak) || out.soak < 1 || out.soak > 1000000)
                return error = "--soak needs a number of levels from 1 to 1000000, got '" + v + "'", false;
        }
        else if (a == "--jobs")
        {
            if (!value(v)) return false;
            // Zero is refused here too: it is the field's default and stands for the machine's
            // cores.
            if (!ParseInt(v, out.jobs) || out.jobs < 1 || out.jobs > 256)
                return error = "--jobs needs a number of threads from 1 to 256, got '" + v + "'", false;
        }
        else if (a == "--record")
        {
            if (!value(out.recordDir)) return false;
        }
        else if (a == "--screenshots")
        {
            if (!value(out.screenshotDir)) return false;
        }
        else if (a == "--events")
        {
            if (!value(out.eventsFile)) return false;
        }
        else
            return error = "unknown option '" + a + "' (see kest-bot --help)", false;
    }
    // This runs after the loop because it needs to know every option given. `levels` records that
    // --levels was seen, whatever the list holds.
    if (out.soak > 0 && (levels || out.throughUi))
        return error = "--soak plays from the hall on its own: no --levels or --through-ui with it", false;
    // --help and --soak each lift the need for a level list.
    if (!levels && !out.help && out.soak == 0)
        return error = "--levels is needed (for example --levels 1-15)", false;
    if (out.throughUi && !out.help && !CheckRoadLevels(out.levels, error)) return false;
    return true;
}

bool CheckOutputFolders(const BotCommandLine& cl, std::string& error)
{
    namespace fs = std::filesystem;
    auto check = [&](const std::string& dir, const char* option)
    {
        // An empty folder name means the option was not given, so there is nothing to make or
        // test.
        if (dir.empty()) return true;
        std::error_code ec;
        fs::create_directories(dir, ec);
        // A file written and removed again: a folder that exists but refuses files fails here,
        // before minutes of planning, not at the first level won.
        const fs::path probe = fs::path(dir) / ".kest-bot-probe";
        // The temporary stream closes at the end of this statement, so the probe file is no longer
        // open when it is removed. An error from create_directories skips the other two tests.
        bool ok = !ec && fs::is_directory(dir, ec) && std::ofstream(probe, std::ios::binary).good();
        // `ok` is already settled, so reusing `ec` here cannot change the result.
        fs::remove(probe, ec);
        if (!ok) error = std::string("cannot write into the ") + option + " folder " + dir;
        return ok;
    };
    // The first folder that fails ends the check, so `error` names that one and the second is not
    // created.
    return check(cl.recordDir, "--record") && check(cl.screenshotDir, "--screenshots");
}

std::string BotHelpText()
{
    // The defaults quoted here (seed 1, 60 seconds, the machine's cores) repeat the initial values
    // in BotCommandLine, and the accepted forms repeat the parser's. Change them together.
    return "kest-bot - plays Kest's levels headless, as a player would, and proves them winnable\n\n"
           "usage: kest-bot --mode main --levels 1-15 [options]\n"
           "       kest-bot --mode dart --levels 1-32 [options]\n"
           "       kest-bot --mode knife --levels 1-24 [options]\n\n"
           "options:\n"
           "  --mode NAME           main, dart or knife\n"
           "  --levels LIST         levels to play: 1-15, 3 or 1,4-6\n"
           "  --seed N              the game's random seed (default 1)\n"
           "  --max-seconds S       planning time per level before the best shot so far is played "
           "(default 60)\n"
           "  --jobs N              threads playing candidates (default: the machine's cores)\n"
           "  --json                the report as JSON\n"
           "  --record DIR          write DIR/level_NN.script for each won level (kest --script replays it)\n"
           "  --screenshots DIR     write DIR/level_NN.png at each level's decisive moment\n"
           "  --events FILE         append the analytics events of the real runs (not the planner's) to\n"
           "                        FILE, one JSON line each, as the game writes events.jsonl\n"
           "  --window              measure each winning shot's window: how many degrees, how much of\n"
           "                        the power and how many frames of wait it may be off and still win\n"
           "  --through-ui          play from the hall of a fresh profile as a player does: the start\n"
           "                        button, each level, the over screen's continue button, until the\n"
           "                        level after the last can be aimed; --levels must be 1-N. Reports\n"
           "                        the game states passed (with --record: DIR/road.script)\n"
           "  --soak N              one long session of N levels from the hall: wins, losses on purpose,\n"
           "                        retries, skips and triple gold by video, replays, with the ad\n"
           "                        networks failing at random (from --seed); reports what happened\n"
           "                        and the memory held. Exit code 0 when nothing got stuck\n"
           "\nThe assets come from $KEST_ASSETS (else the source tree's assets/). Exit code 0 only when\n"
           "every level was won.\n";
}

std::string ReportLine(const LevelReport& r)
{
    std::string s = "level " + std::to_string(r.level) + ": " + VerdictName(r.verdict);
    // Stars, shots and times are printed for a level that was played to a verdict; the other
    // verdicts get their name and the reason.
    if (r.verdict == Verdict::Won || r.verdict == Verdict::Lost)
    {
        s += ", " + std::to_string(r.stars) + (r.stars == 1 ? " star" : " stars");
        s += ", " + std::to_string(r.shots) + (r.shots == 1 ? " shot" : " shots");
        s += ", " + Fixed(r.gameSeconds, 1) + " game s";
        s += ", planning " + Fixed(r.plan.wallSeconds, 2) + " s (" + std::to_string(r.plan.candidates) +
             " candidates, " + std::to_string(r.plan.frames) + " frames)";
    }
    // A won level can carry a remark, appended after "; ". For the others the text explains the
    // verdict and goes in parentheses.
    if (!r.why.empty())
        s += (r.verdict == Verdict::Won ? "; " : " (") + r.why + (r.verdict == Verdict::Won ? "" : ")");
    return s;
}

std::string SummaryLine(const std::vector<LevelReport>& reports)
{
    int won = 0;
    // The comparison adds 0 or 1, so whatever is not Won falls into the lost count by subtraction.
    for (const LevelReport& r : reports) won += r.verdict == Verdict::Won;
    return std::to_string(won) + " won, " + std::to_string(int(reports.size()) - won) + " lost";
}

std::string RoadLines(const RoadReport& road)
{
    std::string s = "level " + std::to_string(road.next) + ": ";
    // Three endings are told apart. With `next` 16 and `loaded` 16 the level exists; with `next`
    // 16 and `loaded` 15 the game went on with level 15 again; otherwise the reason is given, if
    // there is one.
    if (road.reachedNext && road.loaded == road.next)
        s += "loaded, the hero can be aimed";
    else if (road.reachedNext)
        s += "none in the table; level " + std::to_string(road.loaded) +
             " loaded again, the hero can be aimed";
    else
        s += "not reached" + (road.why.empty() ? "" : " (" + road.why + ")");
    if (!road.nextStates.empty()) s += "\n  states: " + StatesText(road.nextStates);
    std::string screens;
    for (const std::string& sc : road.screens) screens += (screens.empty() ? "" : ", ") + sc;
    std::string unlocked;
    for (const std::string& u : road.unlocked) unlocked += (unlocked.empty() ? "" : ", ") + u;
    return s + "\nstates: " + StatesText(road.states) + "\nscreens: " + (screens.empty() ? "none" : screens) +
           "\ngold: " + std::to_string(road.gold) + "\nowned: " + unlocked;
}

// Builds one object per level and then the totals. Optional keys are left out, not written as
// null, so a reader must test whether they are present. nlohmann::json sorts object keys by
// default, so the order of the assignments here does not affect the text.
std::string ReportJson(const BotCommandLine& cl, const std::vector<LevelReport>& reports, double wallSeconds,
                       const RoadReport* road)
{
    auto names = [](const std::vector<kest::GameStatus>& states)
    {
        nlohmann::json list = nlohmann::json::array();
        for (kest::GameStatus s : states) list.push_back(kest::GameStatusName(s));
        return list;
    };
    nlohmann::json levels = nlohmann::json::array();
    int won = 0;
    for (const LevelReport& r : reports)
    {
        won += r.verdict == Verdict::Won;
        nlohmann::json j = {{"level", r.level}, {"result", VerdictName(r.verdict)}};
        if (!r.why.empty()) j["why"] = r.why;
        if (r.verdict == Verdict::Won || r.verdict == Verdict::Lost)
        {
            j["stars"] = r.stars;
            j["touchedWall"] = r.touchedWall;
        }
        if (r.verdict == Verdict::Won) j["flightSeconds"] = r.flightSeconds;
        // This depends on shots having been thrown, not on the verdict, so a level that got stuck
        // after a throw still reports its play time.
        if (r.shots > 0)
        {
            j["shots"] = r.shots;
            j["gameSeconds"] = r.gameSeconds;
        }
        // Whatever the verdict, what planning found: a stuck or lost level says how close it came.
        if (HasPlan(r))
        {
            j["planSeconds"] = r.plan.wallSeconds;
            j["candidates"] = r.plan.candidates;
            j["simulatedFrames"] = r.plan.frames;
            j["firstGuessWon"] = r.plan.firstGuessWon;
            // `played` is false when planning chose a shot but none was thrown. In dart mode the
            // shot and outcome belong to the last turn, while the candidates and frames are sums
            // over the turns (see AccumulatePlan).
            j["shot"] = {{"angle", r.plan.shot.angle},
                         {"power", r.plan.shot.power},
                         {"delayFrames", r.plan.shot.delay},
                         {"played", r.shots > 0}};
            j["planned"] = {{"won", r.plan.outcome.won},
                            {"kills", r.plan.outcome.kills},
                            {"enemies", r.plan.outcome.enemies},
                            {"miss", r.plan.outcome.miss},
                            {"screenExit", r.plan.outcome.screenExit},
                            {"dartHit", r.plan.outcome.dartHit},
                            {"flightSeconds", r.plan.outcome.flightSeconds}};
            if (r.plan.outOfTime) j["outOfTime"] = true;
            if (r.window.measured)
                j["window"] = {{"angleBelow", r.window.angleBelow}, {"angleAbove", r.window.angleAbove},
                               {"powerBelow", r.window.powerBelow}, {"powerAbove", r.window.powerAbove},
                               {"delayBelow", r.window.delayBelow}, {"delayAbove", r.window.delayAbove}};
        }
        if (!r.throws.empty())
        {
            nlohmann::json throws = nlohmann::json::array();
            for (const Shot& t : r.throws) throws.push_back({{"angle", t.angle}, {"delayFrames", t.delay}});
            j["throws"] = throws;
        }
        if (!r.record.empty()) j["record"] = r.record;
        if (!r.screenshot.empty()) j["screenshot"] = r.screenshot;
        // A non-null `road` also serves as the sign that the run went through the screens.
        if (road) j["states"] = names(r.states);
        levels.push_back(j);
    }
    nlohmann::json out = {{"mode", cl.mode},
                          {"seed", cl.seed},
                          {"levels", levels},
                          {"won", won},
                          {"lost", int(reports.size()) - won},
                          {"wallSeconds", wallSeconds}};
    if (road)
    {
        nlohmann::json next = {{"level", road->next},
                               {"loaded", road->loaded},
                               {"reached", road->reachedNext},
                               {"states", names(road->nextStates)}};
        if (!road->why.empty()) next["why"] = road->why;
        out["throughUi"] = true;
        out["next"] = next;
        out["states"] = names(road->states);
        out["screens"] = road->screens;
        out["gold"] = road->gold;
        out["unlocked"] = road->unlocked;
        if (!road->record.empty()) out["record"] = road->record;
    }
    // dump throws if a string, such as a path, is not valid UTF-8.
    return out.dump(2) + "\n";
}

} // namespace kbot
