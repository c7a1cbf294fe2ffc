// Scripts: a text file of steps that drive a run the way a player would — waits, clicks on objects by
// name through the real hit test, drags, keys, checks of the game's state and of texts, screenshots.
//
//   # a comment; blank lines are skipped
//   spawn Assets/Tests/UI/Panel.prefab   instantiate a template at the scene root
//   wait 0.5                             let 0.5 s of frames pass
//   click BtnStart                       press and release at the centre of the active "BtnStart"
//   click-path Main/BtnStart             the same, by path (from a root, or the end of a path)
//   drag 540 600 540 1200 0.5            press at (540, 600), move to (540, 1200) over 0.5 s, release
//   key Escape                           press and release a key
//   expect-state Hall                    a named check the game registers in ScriptChecks
//   expect-text Label Clicked 1          the Text on "Label" reads exactly "Clicked 1"
//   expect-active Panel                  (and expect-inactive) whether an object is active
//   screenshot shots/hall.png            a picture of the screen as it is now
//   start-level 3                        a command the game registered (ScriptCommands)
//
// Coordinates are logical pixels (1080 x 1920, origin bottom-left). A click takes two frames (press,
// release), a key two, a drag of S seconds round(S * 60) + 2. A failing step stops the script with a
// message naming the file and line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace ke
{

class Game;

struct ScriptStep
{
    int line = 0;
    std::string verb;
    std::vector<std::string> args; ///< the words after the verb
    std::string rest;              ///< everything after the verb, trimmed
    std::string source;            ///< the line as written, trimmed
};

class ScriptCommands;

struct Script
{
    std::string file;
    std::vector<ScriptStep> steps;

    /// Parses script text; false with "file:line: reason" in `error` for an unknown command or bad
    /// arguments. `extra` adds the commands a game registered.
    static bool Parse(std::string_view text, const std::string& file, Script& out, std::string& error,
                      const ScriptCommands* extra = nullptr);
    /// Reads and parses a file.
    static bool Load(const std::string& path, Script& out, std::string& error,
                     const ScriptCommands* extra = nullptr);
};

/// Commands a game adds to scripts (a Game service), run between frames like the built-in ones.
class ScriptCommands
{
public:
    /// Runs the command with its words; false with the reason in `why` fails the step.
    using Run = std::function<bool(const std::vector<std::string>& args, std::string& why)>;
    /// Checks the command's words when the script is read; false with the reason in `why` rejects the
    /// script there (a bad value is found before anything runs).
    using Check = std::function<bool(const std::vector<std::string>& args, std::string& why)>;
    struct Command
    {
        std::string verb;
        int minArgs = 0, maxArgs = 0; ///< -1: any number
        std::string usage;
        Run run;
        Check check;
    };

    /// Adds `verb` (a second registration of a verb replaces the first).
    void Register(std::string verb, int minArgs, int maxArgs, std::string usage, Run run, Check check = {});
    const Command* Find(std::string_view verb) const;

private:
    std::vector<Command> commands_;
};

/// The named checks of `expect-state` (a Game service the game fills with its states).
class ScriptChecks
{
public:
    /// True when the game is in the state; `detail` may say what it is in instead.
    using Check = std::function<bool(std::string& detail)>;

    void Register(std::string state, Check check);
    const Check* Find(std::string_view state) const;
    std::vector<std::string> names() const;

private:
    std::vector<std::pair<std::string, Check>> checks_;
};

class ScriptRunner
{
public:
    enum class Status
    {
        Running, ///< step a frame, then call Step again
        Done,
        Failed,
    };

    ScriptRunner(Game& game, Script script);

    /// Call before every frame: runs the steps that need no frame, then feeds the input of the next
    /// frame. Done when every step ran; Failed with error() otherwise.
    Status Step();
    const std::string& error() const { return error_; }
    /// The line of the step running now (0 when done).
    int line() const;
    /// Screenshots are `width` x `height` pixels.
    void SetScreenshotSize(int width, int height)
    {
        shotWidth_ = width;
        shotHeight_ = height;
    }

private:
    Status Fail(const ScriptStep& s, const std::string& why);
    /// Runs one step; returns Running when it needs a frame, Done when it finished.
    Status RunStep(const ScriptStep& s);
    void Next();

    Game& game_;
    Script script_;
    size_t index_ = 0;
    int64_t phase_ = 0;
    int64_t frames_ = 0;
    Vec2 from_{}, to_{};
    std::string error_;
    int shotWidth_ = 540, shotHeight_ = 960;
};

} // namespace ke
