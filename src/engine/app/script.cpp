/*
 * Turns script text into checked steps, then plays them against a running game. Parsing validates
 * words, numbers and keys up front, so the runner can convert arguments again without testing
 * them. The runner keeps a cursor into the steps and is called once before each frame: steps that
 * need no frame run back to back in one call, while waits, clicks, drags and keys return Running
 * and resume on the next call. Game-registered commands and state checks are looked up by name
 * when their step runs.
 */
#include "engine/app/script.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/app/app.h"
#include "engine/assets/template.h"
#include "engine/core/game.h"
#include "engine/input/input.h"
#include "engine/ui/ui_query.h"

namespace ke
{

namespace
{

// Carriage returns count as blanks because Load reads in binary mode, so lines of a CRLF file
// still end in one.
std::string Trim(std::string_view s)
{
    size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string_view::npos) return {};
    size_t b = s.find_last_not_of(" \t\r");
    return std::string(s.substr(a, b - a + 1));
}

// The whole word must be a finite number: "1.5x" fails because only 3 of its 4 characters are
// used, and "inf" converts but is refused. std::stof throws on words without a number and on
// values out of range, which the catch turns into false.
bool ParseNumber(const std::string& s, float& out)
{
    try
    {
        size_t used = 0;
        out = std::stof(s, &used);
        return used == s.size() && std::isfinite(out);
    }
    catch (...)
    {
        return false;
    }
}

// Seconds are at most kMaxRunSeconds, so the count fits.
int64_t FramesFor(float seconds)
{
    // Rounds to the nearest frame: 0.5 s is 30 and 0.01 s is 1, but 0.005 s is 0.3 frames and
    // becomes 0.
    return std::llround(double(seconds) * 60.0);
}

// Drags far off the screen still work; beyond this no screen position means anything.
constexpr float kMaxScriptCoordinate = kMaxAssetCoordinate;

/// Words of a step and how many it needs.
struct Verb
{
    const char* name;
    int minArgs, maxArgs; // -1: any
    const char* usage;
};

// Each name here needs a matching branch in RunStep. Parse searches this table before the game's
// commands, so a game cannot replace a built-in verb.
const Verb kVerbs[] = {
    {"wait", 1, 1, "wait SECONDS"},
    {"click", 1, 1, "click NAME"},
    {"click-path", 1, 1, "click-path PATH"},
    {"drag", 5, 5, "drag X0 Y0 X1 Y1 SECONDS"},
    {"key", 1, 1, "key NAME"},
    {"expect-state", 1, 1, "expect-state STATE"},
    {"expect-text", 1, -1, "expect-text NAME TEXT"},
    {"expect-active", 1, 1, "expect-active NAME"},
    {"expect-inactive", 1, 1, "expect-inactive NAME"},
    {"screenshot", 1, 1, "screenshot FILE"},
    {"spawn", 1, 1, "spawn TEMPLATE"},
};

std::string Unquote(std::string s)
{
    // Quotes let a text keep blanks at its ends, which trimming would remove. The size test leaves
    // a lone quote mark alone, as it would match as both front and back.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

} // namespace

// [SECTION] Parsing

bool Script::Parse(std::string_view text, const std::string& file, Script& out, std::string& error,
                   const ScriptCommands* extra)
{
    // Cleared first, so nothing of an earlier script remains. After a failure it holds the steps
    // read before the bad line.
    out = {};
    out.file = file;
    std::istringstream in{std::string(text)};
    std::string raw;
    for (int line = 1; std::getline(in, raw); ++line)
    {
        std::string s = Trim(raw);
        if (s.empty() || s[0] == '#') continue;
        ScriptStep step;
        step.line = line;
        step.source = s;
        std::istringstream words(s);
        words >> step.verb;
        for (std::string w; words >> w;) step.args.push_back(w);
        // Unlike args, rest keeps the spacing between words as written, which expect-text needs to
        // compare texts exactly.
        step.rest = Trim(std::string_view(s).substr(step.verb.size()));
        auto fail = [&](const std::string& why)
        {
            error = Str(file, ":", line, ": ", why);
            return false;
        };
        const Verb* verb = nullptr;
        for (const Verb& v : kVerbs)
            if (step.verb == v.name) verb = &v;
        int n = int(step.args.size());
        if (!verb)
        {
            // Not a built-in verb, so the game's commands are tried. Their argument count is
            // tested before their own check runs, so that check can rely on the count.
            const ScriptCommands::Command* c = extra ? extra->Find(step.verb) : nullptr;
            if (!c) return fail(Str("unknown command '", step.verb, "'"));
            if (n < c->minArgs || (c->maxArgs >= 0 && n > c->maxArgs))
                return fail(Str("'", s, "': expected ", c->usage));
            if (std::string why; c->check && !c->check(step.args, why)) return fail(Str("'", s, "': ", why));
            out.steps.push_back(std::move(step));
            continue;
        }
        if (n < verb->minArgs || (verb->maxArgs >= 0 && n > verb->maxArgs))
            return fail(Str("'", s, "': expected ", verb->usage));
        float f = 0;
        const std::string tooLong = Str("'", s, "': SECONDS must be at most ", int64_t(kMaxRunSeconds));
        if (step.verb == "wait" && (!ParseNumber(step.args[0], f) || f < 0))
            return fail(Str("'", s, "': SECONDS must be a number >= 0"));
        if (step.verb == "wait" && double(f) > kMaxRunSeconds) return fail(tooLong);
        if (step.verb == "drag")
        {
            // The loop leaves f at the fifth number, the seconds, and the length test after the
            // coordinates relies on that.
            for (int i = 0; i < 5; ++i)
                if (!ParseNumber(step.args[size_t(i)], f) || (i == 4 && f < 0))
                    return fail(Str("'", s, "': expected ", verb->usage, " with numbers"));
            // Converting again cannot throw, since the loop above accepted the same words.
            for (int i = 0; i < 4; ++i)
                if (std::fabs(std::stof(step.args[size_t(i)])) > kMaxScriptCoordinate)
                    return fail(
                        Str("'", s, "': coordinates must be within ", kMaxScriptCoordinate, " either way"));
            if (double(f) > kMaxRunSeconds) return fail(tooLong);
        }
        if (step.verb == "key" && KeyFromName(step.args[0]) == Key::None)
            return fail(Str("'", s, "': unknown key '", step.args[0], "'"));
        out.steps.push_back(std::move(step));
    }
    return true;
}

bool Script::Load(const std::string& path, Script& out, std::string& error, const ScriptCommands* extra)
{
    // A folder opens as a stream that reads nothing: it would pass as an empty script.
    std::error_code ec;
    // The error code overload does not throw on a missing path; it gives false, and opening the
    // file then reports the problem.
    if (std::filesystem::is_directory(path, ec))
    {
        error = Str(path, ": is a folder, not a script");
        return false;
    }
    std::ifstream f(path, std::ios::binary);
    if (!f)
    {
        error = Str(path, ": cannot read the script");
        return false;
    }
    std::ostringstream s;
    s << f.rdbuf();
    if (f.bad())
    {
        error = Str(path, ": cannot read the script");
        return false;
    }
    return Parse(s.str(), path, out, error, extra);
}

// [SECTION] Checks and game commands

void ScriptCommands::Register(std::string verb, int minArgs, int maxArgs, std::string usage, Run run,
                              Check check)
{
    // A replaced verb keeps its place in the list, so a verb is never stored twice.
    Command made{std::move(verb), minArgs, maxArgs, std::move(usage), std::move(run), std::move(check)};
    for (Command& c : commands_)
        if (c.verb == made.verb)
        {
            c = std::move(made);
            return;
        }
    commands_.push_back(std::move(made));
}

// The pointer leads into the vector, so a later Register may invalidate it. Use it at once rather
// than keep it.
const ScriptCommands::Command* ScriptCommands::Find(std::string_view verb) const
{
    for (const Command& c : commands_)
        if (c.verb == verb) return &c;
    return nullptr;
}

void ScriptChecks::Register(std::string state, Check check)
{
    for (auto& [name, fn] : checks_)
        if (name == state)
        {
            fn = std::move(check);
            return;
        }
    checks_.push_back({std::move(state), std::move(check)});
}

// Null when no check has that name. As with commands, the pointer is good only until the next
// Register.
const ScriptChecks::Check* ScriptChecks::Find(std::string_view state) const
{
    for (auto& [name, fn] : checks_)
        if (name == state) return &fn;
    return nullptr;
}

std::vector<std::string> ScriptChecks::names() const
{
    std::vector<std::string> out;
    for (auto& c : checks_) out.push_back(c.first);
    return out;
}

// [SECTION] Running

ScriptRunner::ScriptRunner(Game& game, Script script) : game_(game), script_(std::move(script)) {}

int ScriptRunner::line() const
{
    return index_ < script_.steps.size() ? script_.steps[index_].line : 0;
}

// A non-empty error_ is what marks the runner as failed. The cursor stays put, so line() still
// gives the failing step.
ScriptRunner::Status ScriptRunner::Fail(const ScriptStep& s, const std::string& why)
{
    error_ = Str(script_.file, ":", s.line, ": ", s.source, ": ", why);
    return Status::Failed;
}

// Phase and frame count belong to one step. Each step takes phase 0 as its first call, so both
// must be cleared here.
void ScriptRunner::Next()
{
    ++index_;
    phase_ = 0;
    frames_ = 0;
}

// Failure is final: later calls return Failed without running anything. A step that is Done hands
// over to the next within the same call, so checks after a click run before another frame passes.
ScriptRunner::Status ScriptRunner::Step()
{
    GameScope scope(game_);
    if (!error_.empty()) return Status::Failed;
    while (index_ < script_.steps.size())
    {
        Status s = RunStep(script_.steps[index_]);
        if (s != Status::Done) return s;
        Next();
    }
    return Status::Done;
}

// Called again with the same step for as long as it returns Running. phase_ counts those calls and
// tells a step how far it has come.
ScriptRunner::Status ScriptRunner::RunStep(const ScriptStep& s)
{
    Input& input = game_.Service<Input>();
    const std::string& verb = s.verb;
    if (verb == "wait")
    {
        // The frame count is set on the first call only. "wait 0.05" gives 3: three calls return
        // Running and the fourth Done. "wait 0" is Done at once.
        if (phase_++ == 0) frames_ = FramesFor(std::stof(s.args[0]));
        return frames_-- > 0 ? Status::Running : Status::Done;
    }
    if (verb == "click" || verb == "click-path")
    {
        // The object is looked up only for the press. The release one frame later uses the stored
        // point, so it lands in the same place even if the object has moved or gone. The third
        // call feeds nothing and lets the next step start.
        if (phase_ == 0)
        {
            ClickPoint p;
            std::string why;
            if (!FindClickPoint(game_, s.args[0], verb == "click-path", p, why)) return Fail(s, why);
            from_ = p.screen;
            input.FeedPointerDown(from_);
        }
        else if (phase_ == 1)
            input.FeedPointerUp(from_);
        else
            return Status::Done;
        ++phase_;
        return Status::Running;
    }
    if (verb == "drag")
    {
        if (phase_ == 0)
        {
            from_ = {std::stof(s.args[0]), std::stof(s.args[1])};
            to_ = {std::stof(s.args[2]), std::stof(s.args[3])};
            // At least one move frame, which avoids dividing by zero and makes sure the pointer
            // reaches the end point. With 0.05 s there are 3: a press, moves to 1/3, 2/3 and 3/3
            // of the way, then a release, 5 frames in all.
            frames_ = std::max<int64_t>(1, FramesFor(std::stof(s.args[4])));
            input.FeedPointerDown(from_);
        }
        else if (phase_ <= frames_)
            input.FeedPointerMove(Lerp(from_, to_, float(phase_) / float(frames_)));
        else if (phase_ == frames_ + 1)
            input.FeedPointerUp(to_);
        else
            return Status::Done;
        ++phase_;
        return Status::Running;
    }
    if (verb == "key")
    {
        Key k = KeyFromName(s.args[0]);
        // Press and release are fed before separate frames, so the game runs one frame with the
        // key down.
        if (phase_ == 0)
            input.FeedKeyDown(k);
        else if (phase_ == 1)
            input.FeedKeyUp(k);
        else
            return Status::Done;
        ++phase_;
        return Status::Running;
    }
    if (verb == "expect-state")
    {
        const ScriptChecks::Check* check = game_.Service<ScriptChecks>().Find(s.args[0]);
        if (!check)
        {
            std::vector<std::string> known = game_.Service<ScriptChecks>().names();
            std::string list;
            // The known names go into the message, so a misspelt state can be told from one the
            // game is not in.
            for (auto& n : known) list += (list.empty() ? "" : ", ") + n;
            return Fail(
                s, Str("unknown state '", s.args[0], "' (known: ", list.empty() ? "none yet" : list, ")"));
        }
        std::string detail;
        if (!(*check)(detail))
            return Fail(s, Str("the game is not in state '", s.args[0], "'",
                               detail.empty() ? "" : " (" + detail + ")"));
        return Status::Done;
    }
    if (verb == "expect-text")
    {
        // Cuts the object's name off the raw rest of the line. For Label "Clicked  1" the wanted
        // text is Clicked  1, with both blanks kept.
        std::string want = Unquote(Trim(std::string_view(s.rest).substr(s.args[0].size())));
        std::string got, why;
        // A slash in the argument selects lookup by path instead of by name.
        if (!ReadText(game_, s.args[0], s.args[0].find('/') != std::string::npos, got, why))
            return Fail(s, why);
        if (got != want) return Fail(s, Str("the text reads \"", got, "\", not \"", want, "\""));
        return Status::Done;
    }
    if (verb == "expect-active" || verb == "expect-inactive")
    {
        bool want = verb == "expect-active";
        bool isPath = s.args[0].find('/') != std::string::npos;
        std::vector<GameObject*> all = isPath ? FindAllByPath(game_.scene, s.args[0], true)
                                              : FindAllByName(game_.scene, s.args[0], true);
        // A missing object fails both checks, so expect-inactive does not pass on a misspelt name.
        if (all.empty()) return Fail(s, Str("no object '", s.args[0], "'"));
        GameObject* active = nullptr;
        // Several objects may match. One active match is enough for expect-active, while
        // expect-inactive needs all of them inactive. The first active one is kept for the
        // message.
        for (GameObject* go : all)
            if (go->activeInHierarchy() && !active) active = go;
        if (want && !active) return Fail(s, Str("'", all.front()->transform()->Path(), "' is inactive"));
        if (!want && active) return Fail(s, Str("'", active->transform()->Path(), "' is active"));
        return Status::Done;
    }
    if (verb == "screenshot")
    {
        std::string why;
        if (!SaveScreenshot(game_, s.args[0], shotWidth_, shotHeight_, why)) return Fail(s, why);
        return Status::Done;
    }
    if (verb == "spawn")
    {
        if (!InstantiatePath(s.args[0]))
            return Fail(s, Str("cannot instantiate '", s.args[0], "' (see the log)"));
        return Status::Done;
    }
    // Looked up by verb again, since the step stores no pointer to its command. A command finishes
    // within this one call and cannot ask for frames; one without a run function simply succeeds.
    if (const ScriptCommands* extra = game_.FindService<ScriptCommands>())
        if (const ScriptCommands::Command* c = extra->Find(verb))
        {
            std::string why;
            if (c->run && !c->run(s.args, why)) return Fail(s, why);
            return Status::Done;
        }
    return Fail(s, "unknown command");
}

} // namespace ke
