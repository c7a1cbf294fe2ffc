// BotGame: one headless game instance built the way `kest --headless` builds its own (the game's scene,
// the seed, a fresh in-memory store, the script commands and state checks), driven only through
// scripted steps — the same ke::ScriptRunner that `kest --script` runs — so every pointer event goes
// through ke::Input, the UI's hit test and the game's drag screen, and what the bot did can be written
// out as a script that replays frame for frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/game_enums.h"
#include "engine/core/math.h"
#include "interfaces/game_status.h"

namespace ke
{
class AssetPool;
class Game;
class GameObject;
class GameScope;
class Transform;
} // namespace ke

namespace kest
{
class GameMain;
class KestPlayer;
class KestPlayer_FB;
class KestPlayer_YWD;
class KestTaskMgr;
class KestTaskMgr_FB;
class KestTaskMgr_YWD;
class UIMouseCtrl;
class UIMouseCtrl_FB;
class UIMouseCtrl_YWD;
} // namespace kest

namespace kbot
{

/// Registers every type the game uses (once per process; before any thread starts an instance).
void RegisterBotTypes();

/// One step of what the player did: a wait of some frames, or a script line (click, drag, start-level).
struct Action
{
    int waitFrames = 0; ///< frames to let pass (when `line` is empty)
    std::string line;   ///< a script step
};

/// The script text of `actions` (one step a line; waits as seconds that round back to their frames).
std::string ScriptText(const std::vector<Action>& actions);
/// Seconds, as text, that a script's `wait` turns back into exactly `frames` frames.
std::string WaitSeconds(int frames);

/// A game state the instance entered, and the frame it did.
struct StatePassed
{
    kest::GameStatus status = kest::GameStatus::None;
    int64_t frame = 0;
};

class BotGame
{
public:
    /// A headless instance with `seed` over the assets in `assets` (empty: $KEST_ASSETS, else the source
    /// tree's, as `kest` finds them). With a `pool` the instance takes the assets earlier instances of
    /// the same thread loaded.
    /// `mode` is the play mode of the script step start-level; the dart and knife modes' instances run
    /// with adverts off.
    explicit BotGame(uint64_t seed, std::shared_ptr<ke::AssetPool> pool = nullptr,
                     const std::string& assets = {}, kest::GameMode mode = kest::GameMode::Main);
    ~BotGame();
    BotGame(const BotGame&) = delete;
    BotGame& operator=(const BotGame&) = delete;

    ke::Game& game() { return *game_; }
    /// Loads the game's scene (no frame runs); false with the reason in `error`.
    bool Boot(std::string& error);

    // [SECTION] Acting: every action is recorded
    /// Lets `frames` frames pass.
    void Wait(int frames);
    /// Runs one script step (click, click-path, drag, start-level …) to its end, frame by frame.
    bool Do(const std::string& line, std::string& error);
    /// Replays recorded actions (another instance's); false at the first step that fails.
    bool Replay(const std::vector<Action>& actions, std::string& error);
    const std::vector<Action>& actions() const { return actions_; }
    /// Frames run since the instance was made.
    int64_t frame() const { return frame_; }

    // [SECTION] Reading what the player sees
    kest::GameMain* gm() const;
    kest::GameStatus status() const;
    kest::KestTaskMgr* mgr() const;
    kest::KestPlayer* hero() const;
    /// The drag screen while it is open.
    kest::UIMouseCtrl* dragScreen() const;
    /// The hero waits in her aiming state, the game is in play and her drag area is on.
    bool CanAim() const;
    /// The dart mode: its level's task manager and hero, its drag screen while open, and whether a
    /// drag on it throws now (play, the screen started, its area on).
    kest::KestTaskMgr_FB* mgrFB() const;
    kest::KestPlayer_FB* heroFB() const;
    kest::UIMouseCtrl_FB* dartScreen() const;
    bool CanThrow() const;
    /// The knife mode: the same, over its knife screen.
    kest::KestTaskMgr_YWD* mgrYWD() const;
    kest::KestPlayer_YWD* heroYWD() const;
    kest::UIMouseCtrl_YWD* knifeScreen() const;
    bool CanKnife() const;
    /// Whether a press at `screen` (logical pixels) lands on the open drag area (either mode's).
    bool PressReachesDragArea(ke::Vec2 screen) const;
    /// The close button of the screen covering `screen`, as a path for click-path; "" when the drag
    /// area is not covered or the covering screen has no close button to press (`what` names it).
    std::string CoveringCloseButton(ke::Vec2 screen, std::string& what) const;
    /// Writes a PNG of the screen as it is now.
    bool Screenshot(const std::string& path, std::string& error);

    /// Every state the game entered since the boot, in order (states passed within one frame too).
    const std::vector<StatePassed>& states() const { return states_; }

    /// Messages logged as errors by the game (bad assets and the like), for the report.
    const std::vector<std::string>& errors() const { return errors_; }
    /// The reward screens the policy answered, in order (bot_screens.h).
    std::vector<std::string> screensPassed;

private:
    void Frame();

    std::unique_ptr<ke::Game> game_;
    std::unique_ptr<ke::GameScope> scope_;
    std::vector<Action> actions_;
    std::vector<std::string> errors_;
    std::vector<StatePassed> states_;
    int64_t frame_ = 0;
    kest::GameMode mode_ = kest::GameMode::Main;

    /// The drag area of the open drag screen of either mode, or null.
    ke::Transform* DragArea() const;
};

} // namespace kbot
