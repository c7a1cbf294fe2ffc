/*
 * Turns the program's arguments into a CommandLine, or into one error message. A single table of
 * options drives both jobs: ParseCommandLine finds the row for each argument, gathers its value
 * and calls the row's apply, and HelpText prints the same rows, so an option added there is parsed
 * and documented together. Parsing stops at the first error, and whatever the earlier options
 * stored stays in the output, which is therefore complete only after success.
 */
#include "main/cli.h"

#include "data/game_enums.h"
#include "sdk/analytics_url.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string_view>

namespace kest
{

namespace
{

// A row of the option table. For a flag, apply gets an empty value; otherwise it checks the text,
// stores the result in the CommandLine and returns true, or returns false with the message for the
// user in its last argument.
struct Option
{
    const char* name;
    const char* arg; ///< null for a flag
    const char* help;
    std::function<bool(CommandLine&, const std::string&, std::string&)> apply;
};

// Accepts a number only if it fills the whole text: "12" passes, while "12a", " 12", "+12" and an
// empty string fail, as does a value too large for T. The target can be overwritten even on
// failure: "12a" leaves 12 in it.
template <class T>
bool ParseNumber(const std::string& s, T& out, int base = 10)
{
    const char* b = s.data();
    const char* e = s.data() + s.size();
    // std::from_chars takes no 0x prefix, so it is stepped over: "0x1F" is read as 1F, which is
    // 31. A bare "0x" is too short for this and then fails, as the x is left unread.
    if (base == 16 && s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) b += 2;
    auto [p, ec] = std::from_chars(b, e, out, base);
    return ec == std::errc() && p == e && b != e;
}

// A number of seconds from 0 to ke::kMaxRunSeconds ("inf", "nan" and overflowing text refused).
bool ParseSeconds(const std::string& s, double& out)
{
    // std::stod throws on text with no number and on overflow; both become an ordinary refusal.
    try
    {
        size_t used = 0;
        double v = std::stod(s, &used);
        // Written as a negated range because nan fails these comparisons; testing for v below 0 or
        // above the maximum would let it through. Comparing used with the length refuses trailing
        // text such as "5s".
        if (used != s.size() || !(v >= 0 && v <= ke::kMaxRunSeconds)) return false;
        out = v;
        return true;
    }
    catch (...)
    {
        return false;
    }
}

// Screenshot sides in pixels: big enough to see, small enough to allocate.
constexpr int kMinShotSide = 16, kMaxShotSide = 4096;

const std::string kSecondsRange = "from 0 to " + std::to_string(int64_t(ke::kMaxRunSeconds));

const std::vector<Option>& Options()
{
    // Built on the first call and shared after that. In the flag rows, the assignment used as the
    // return value both stores true and reports success; the comma form in other rows stores the
    // value first and then returns true.
    static const std::vector<Option> options = {
        {"--help", nullptr, "show this help and exit",
         [](CommandLine& c, const std::string&, std::string&) { return c.help = true; }},
        {"--headless", nullptr, "run without a window or sound",
         [](CommandLine& c, const std::string&, std::string&) { return c.app.headless = true; }},
        {"--frames", "N", "stop after N frames (1/60 s each)",
         [](CommandLine& c, const std::string& v, std::string& e)
         {
             if (ParseNumber(v, c.app.frames) && c.app.frames >= 0) return true;
             e = "--frames needs a whole number of frames, got '" + v + "'";
             return false;
         }},
        {"--seconds", "S", "stop after S seconds of game frames",
         [](CommandLine& c, const std::string& v, std::string& e)
         {
             if (ParseSeconds(v, c.app.seconds)) return true;
             e = "--seconds needs a number of seconds " + kSecondsRange + ", got '" + v + "'";
             return false;
         }},
        {"--seed", "N", "seed of the game's random source (default 1)",
         [](CommandLine& c, const std::string& v, std::string& e)
         {
             if (ParseNumber(v, c.app.seed)) return true;
             e = "--seed needs a whole number, got '" + v + "'";
             return false;
         }},
        {"--data-dir", "DIR", "folder of the saved data (default $XDG_DATA_HOME/kest)",
         [](CommandLine& c, const std::string& v, std::string& e)
         {
             if (!v.empty()) return c.app.dataDir = v, true;
             e = "--data-dir needs a folder";
             return false;
         }},
        {"--screenshot", "FILE", "write a PNG of the last frame to FILE after the run",
         [](CommandLine& c, const std::string& v, std::string& e)
         {
             if (!v.empty()) return c.capture.screenshotPath = v, true;
             e = "--screenshot needs a file name";
             return false;
         }},
        {"--screenshot-every", "S DIR", "write a PNG every S seconds of frames into DIR",
         [](CommandLine& c, const std::string& v, std::string& e)
         {
             // The two values arrive joined by a newline: 5 and shots on separate lines give 5
             // seconds and the folder shots. The inline form --screenshot-every=5 has no newline,
             // so its folder stays empty and is refused below.
             auto nl = v.find('\n');
             std::string s = v.substr(0, nl), dir = nl == std::string::npos ? "" : v.substr(nl + 1);
             if (!ParseSeconds(s, c.capture.everySeconds) || c.capture.everySeconds <= 0)
                 return e = "--screenshot-every needs a number of seconds above 0, up to " +
                            std::to_string(int64_t(ke::kMaxRunSeconds)) + ", got '" + s + "'",
                        false;
             if (dir.empty()) return e = "--screenshot-every needs a folder after the seconds", false;
             c.capture.everyDir = dir;
             return true;
         }},
        {"--screenshot-size", "WxH", "size of every screenshot in pixels (default 540x960)",
         [](CommandLine& c, const std::string& v, std::string& e)
         {
             // Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" fails because
             // "960x2" is not a whole number. Sizes go into locals, so a refused one leaves the
             // fields below untouched.
             const size_t x = v.find('x');
             int w = 0, h = 0;
             if (x != std::string::npos && ParseNumber(v.substr(0, x), w) &&
                 ParseNumber(v.substr(x + 1), h) && w >= kMinShotSide && h >= kMinShotSide &&
                 w <= kMaxShotSide && h <= kMaxShotSide)
             {
                 c.capture.width = c.app.screenshotWidth = w;
                 c.capture.height = c.app.screenshotHeight = h;
                 return true;
             }
             e = "--screenshot-size needs WIDTHxHEIGHT, each from " + std::to_string(kMinShotSide) + " to " +
                 std::to_string(kMaxShotSide) + " pixels, got '" + v + "'";
             return false;
         }},
        {"--dump-draw", "FILE", "write what the last frame drew (JSON) to FILE after the run",
         [](CommandLine& c, const std::string& v, std::string& e)
         {
             if (!v.empty()) return c.capture.dumpPath = v, true;
             e = "--dump-draw needs a file name";
             return false;
         }},
        {"--script", "FILE",
         "run the scripted steps of FILE (wait, click, drag, key, expect-state, screenshot)",
         [](CommandLine& c, const std::string& v, std::string& e)
         {
             if (!v.empty()) return c.app.script = v, true;
             e = "--script needs a file name";
             return false;
         }},
        {"--mode", "NAME", "the play mode of --level and start-level: main, dart or knife (default main)",
         [](CommandLine& c, const std::string& v, std::string& e)
         {
             if (std::optional<kest::GameMode> m = kest::GameModeFromCommandName(v))
                 return c.mode = static_cast<int>(*m), true;
             e = "--mode needs main, dart or knife, got '" + v + "'";
             return false;
         }},
        {"--level", "N", "start level N (1-based) of the mode after the first frame, as the level list does",
         [](CommandLine& c, const std::string& v, std::string& e)
         {
             if (ParseNumber(v, c.level) && c.level >= 1) return true;
             e = "--level needs a level number >= 1, got '" + v + "'";
             return false;
         }},
        {"--trace", nullptr, "print each game-state change (state Hall) and each dispatched event id",
         [](CommandLine& c, const std::string&, std::string&) { return c.trace = true; }},
        {"--no-ad", nullptr, "no adverts: video rewards are granted at once",
         [](CommandLine& c, const std::string&, std::string&) { return c.noAD = true; }},
        {"--analytics-url", "URL",
         "POST the analytics events to URL too (https; http only to 127.0.0.1, localhost, [::1])",
         [](CommandLine& c, const std::string& v, std::string& e)
         {
             if (ksdk::CheckCollectorUrl(v, e)) return c.analyticsUrl = v, true;
             e = "--analytics-url: " + e;
             return false;
         }},
        {"--ad-config-url", "URL",
         "fetch the ad rules from this server (https://host[:port], or http to a loopback address)",
         [](CommandLine& c, const std::string& v, std::string& e)
         {
             if (v.rfind("https://", 0) == 0 || v.rfind("http://", 0) == 0) return c.adConfigUrl = v, true;
             e = "--ad-config-url needs an http:// or https:// address, got '" + ksdk::RedactUrl(v) + "'";
             return false;
         }},
        {"--ad-ca-file", "FILE", "trust the certificates of FILE (PEM) for the ad-rule download",
         [](CommandLine& c, const std::string& v, std::string& e)
         {
             if (!v.empty()) return c.adCaFile = v, true;
             e = "--ad-ca-file needs a file name";
             return false;
         }},
        {"--log-mask", "HEX", "game log channels to print, e.g. 0x80000000",
         [](CommandLine& c, const std::string& v, std::string& e)
         {
             if (ParseNumber(v, c.app.logMask, 16)) return true;
             e = "--log-mask needs a hexadecimal mask, got '" + v + "'";
             return false;
         }},
    };
    return options;
}

} // namespace

bool ParseCommandLine(const std::vector<std::string>& args, CommandLine& out, std::string& error)
{
    for (size_t i = 0; i < args.size(); ++i)
    {
        std::string name = args[i];
        std::string value;
        bool inlineValue = false;
        // Splits at the first equals sign, so "--data-dir=a=b" names the folder a=b. Only
        // arguments starting with two dashes are split.
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos)
        {
            value = name.substr(eq + 1);
            name.resize(eq);
            inlineValue = true;
        }
        const Option* opt = nullptr;
        for (const Option& o : Options())
            if (name == o.name) opt = &o;
        if (!opt)
        {
            error = "unknown option '" + args[i] + "' (see kest --help)";
            return false;
        }
        if (opt->arg && !inlineValue)
        {
            // An argument spec with two words ("S DIR") takes two values, passed on joined by a newline.
            size_t count = std::string_view(opt->arg).find(' ') == std::string_view::npos ? 1 : 2;
            // The last value needed sits at i + count. For "--screenshot-every 5" alone, i is 0,
            // count is 2 and there are 2 arguments, so the error is returned before anything is
            // read past the end.
            if (i + count >= args.size())
            {
                error =
                    std::string(opt->name) + " needs " + (count == 1 ? "a value " : "the values ") + opt->arg;
                return false;
            }
            // Values are taken as they come, even one that looks like an option: "--data-dir
            // --headless" names a folder. Moving i on keeps the loop from reading them as options.
            value = args[++i];
            if (count == 2) value += '\n' + args[++i];
        }
        else if (!opt->arg && inlineValue)
        {
            error = std::string(opt->name) + " takes no value";
            return false;
        }
        // A repeated option simply runs again, so "--seed 1 --seed 2" ends with 2. Asking for help
        // does not end the loop, so a later mistake is still reported.
        if (!opt->apply(out, value, error)) return false;
    }
    return true;
}

std::string HelpText()
{
    std::ostringstream s;
    s << "kest - a portrait action game\n\nusage: kest [options]\n\noptions:\n";
    for (const Option& o : Options())
    {
        std::string left = std::string(o.name) + (o.arg ? std::string(" ") + o.arg : "");
        // Help texts start in one column: "--help" has 6 characters and gets 16 spaces. Longer
        // entries, such as the 24 characters of "--screenshot-every S DIR", get one space so that
        // the two parts never touch.
        s << "  " << left << std::string(left.size() < 22 ? 22 - left.size() : 1, ' ') << o.help << "\n";
    }
    return s.str();
}

} // namespace kest
