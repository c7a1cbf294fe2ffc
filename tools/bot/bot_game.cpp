/*
 * Drives one headless game instance frame by frame and keeps a log of what was done to it. Wait
 * and Do both advance through Frame and append to that log; Replay feeds such a log to another
 * instance through the same two methods, and ScriptText prints it as script text. The readers
 * start from the game's current objects and give null, false or None when a link is missing. Boot
 * has to load the scene before steps or readers can find anything of the game.
 */
#include "bot_game.h"

#include <cmath>
#include <cstdio>

#include "engine/app/app.h"
#include "engine/app/script.h"
#include "engine/assets/asset_loader.h"
#include "engine/core/game.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_query.h"
#include "engine/ui/ui_system.h"
#include "framework/event_dispatch.h"
#include "game/game_main.h"
#include "game/game_start.h"
#include "game/start_level.h"
#include "hero/kest_player.h"
#include "hero/kest_player_fb.h"
#include "hero/kest_player_ywd.h"
#include "input/ui_mouse_ctrl.h"
#include "input/ui_mouse_ctrl_fb.h"
#include "input/ui_mouse_ctrl_ywd.h"
#include "level/game_logic.h"
#include "level/game_logic_fb.h"
#include "level/game_logic_ywd.h"
#include "main/register_types.h"
#include "tasks/kest_task_mgr.h"
#include "tasks/kest_task_mgr_fb.h"
#include "tasks/kest_task_mgr_ywd.h"

namespace kbot
{

void RegisterBotTypes()
{
    kest::RegisterAllTypes();
}

// One frame prints as 0.016667; times 60 that is 1.00002, which rounds back to 1.
std::string WaitSeconds(int frames)
{
    // The runner waits lround(seconds · 60) frames; six decimals hold any frame count exactly.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.6f", double(frames) / 60.0);
    return buf;
}

// Neighbouring waits become one line: waits of 30 and 60 frames before a step print as "wait
// 1.500000", then the step.
std::string ScriptText(const std::vector<Action>& actions)
{
    std::string out;
    int pending = 0;
    auto flush = [&]
    {
        if (pending > 0) out += "wait " + WaitSeconds(pending) + "\n";
        pending = 0;
    };
    for (const Action& a : actions)
    {
        if (a.line.empty())
        {
            pending += a.waitFrames;
            continue;
        }
        flush();
        out += a.line + "\n";
    }
    // A log may end in a wait, which has no step after it to flush it.
    flush();
    return out;
}

// [SECTION] The instance

BotGame::BotGame(uint64_t seed, std::shared_ptr<ke::AssetPool> pool, const std::string& assets,
                 kest::GameMode mode)
{
    // As ke::App builds a headless instance: simulated clock, the seed, a store (here a fresh one in
    // memory, as a new player has), the script services of `kest`.
    ke::GameConfig cfg;
    cfg.seed = seed;
    game_ = std::make_unique<ke::Game>(std::move(cfg));
    game_->log.SetConsoleEcho(false);
    // The scope makes the new game current on this thread, so it comes before the services and
    // receivers set up below.
    scope_ = std::make_unique<ke::GameScope>(*game_);
    game_->log.AddSink(
        [this](const ke::LogRecord& r)
        {
            // The cap keeps the first 20 errors, the ones nearest the cause, when a run repeats an
            // error each frame.
            if (r.level == ke::LogLevel::Error && errors_.size() < 20) errors_.push_back(r.text);
        });
    ke::AppOptions options;
    options.memoryStore = true;
    ke::InstallPrefs(*game_, options);
    auto loader =
        assets.empty() ? std::make_unique<ke::AssetLoader>() : std::make_unique<ke::AssetLoader>(assets);
    game_->SetService(std::move(loader)).UsePool(std::move(pool));

    // A state that leads straight to the next (Over → Loading) lasts no frame: the event sees it.
    EventDispatchSync::EventDispatch::RegisterReceiver<kest::GameStatus>(
        EventDispatchSync::EventConst::UpGameStatus, this,
        [this](const kest::GameStatus& s) {
            // Frame counts up after the step, so a change raised inside a step carries the number
            // of frames finished before it.
            states_.push_back({s, frame_});
        });

    mode_ = mode;
    kest::RegisterScriptSteps(*game_, mode);
}

BotGame::~BotGame()
{
    // Everything of the instance goes while it is current on this thread.
    game_.reset();
    scope_.reset();
}

bool BotGame::Boot(std::string& error)
{
    if (ke::GameObject* scene = kest::LoadGameScene())
    {
        // The dart and knife modes' roads open their pages without a video, as `kest --no-ad` does: no
        // advert, whose timing is not the game's, comes between the steps a candidate replays.
        if (mode_ == kest::GameMode::FBmode || mode_ == kest::GameMode::YWDmode)
            if (auto* gm = scene->GetComponentInChildren<kest::GameMain>(true)) gm->noAD = true;
        // The scene alone decides success; finding no GameMain in it merely leaves noAD unset.
        return true;
    }
    error = "the game's scene (" + std::string(kest::kMainScene) + ") does not load";
    return false;
}

void BotGame::Frame()
{
    game_->StepFrame();
    ++frame_;
}

void BotGame::Wait(int frames)
{
    if (frames <= 0) return;
    for (int i = 0; i < frames; ++i) Frame();
    // Back-to-back waits grow one entry, so Wait(10) and Wait(20) leave a single action of 30
    // frames. Zero or negative counts have already returned and leave no entry.
    if (!actions_.empty() && actions_.back().line.empty())
        actions_.back().waitFrames += frames;
    else
        actions_.push_back({frames, {}});
}

// Runs one script line to its end, stepping as many frames as it takes. A line that does not parse
// costs no frame and is not logged.
bool BotGame::Do(const std::string& line, std::string& error)
{
    ke::Script script;
    if (!ke::Script::Parse(line, "bot", script, error, game_->FindService<ke::ScriptCommands>()))
        return false;
    // Logged before it runs, so a step that fails halfway is in the log too, along with the frames
    // it used.
    actions_.push_back({0, line});
    ke::ScriptRunner runner(*game_, std::move(script));
    // As the program's run loop: the runner feeds the next frame's input before each frame.
    for (;;)
    {
        ke::ScriptRunner::Status s = runner.Step();
        if (s == ke::ScriptRunner::Status::Done) return true;
        if (s == ke::ScriptRunner::Status::Failed)
        {
            error = runner.error();
            return false;
        }
        // Calls Frame rather than Wait: these frames belong to the logged line, and replaying that
        // line spends them again. Logging them as waits would count them twice.
        Frame();
    }
}

// Stops at the first step that fails, with the earlier ones already applied. The steps are logged
// here as well, so `actions` must not be this instance's own log, which would grow while the loop
// reads it.
bool BotGame::Replay(const std::vector<Action>& actions, std::string& error)
{
    for (const Action& a : actions)
    {
        if (a.line.empty())
            Wait(a.waitFrames);
        else if (!Do(a.line, error))
            return false;
    }
    return true;
}

// [SECTION] Reading

kest::GameMain* BotGame::gm() const
{
    return kest::GameMain::Ins();
}

kest::GameStatus BotGame::status() const
{
    kest::GameMain* g = gm();
    return g ? g->gameStatus() : kest::GameStatus::None;
}

kest::KestTaskMgr* BotGame::mgr() const
{
    kest::GameLogic* logic = kest::GameLogic::Current();
    return logic ? logic->KestTaskMgr.Get() : nullptr;
}

kest::KestPlayer* BotGame::hero() const
{
    kest::KestTaskMgr* m = mgr();
    return m ? m->player.Get() : nullptr;
}

kest::UIMouseCtrl* BotGame::dragScreen() const
{
    kest::GameMain* g = gm();
    if (!g || !g->UIMgr) return nullptr;
    // The cast also gives null when the screen at that path is of another type.
    return dynamic_cast<kest::UIMouseCtrl*>(g->UIMgr->GetUIByPath(kest::hero_paths::UIMouseCtrl));
}

// True when a drag can throw: the hero is in her Throw state, the level is in Play, and the drag
// area, the screen's first child, is active along with its parents.
bool BotGame::CanAim() const
{
    kest::KestPlayer* p = hero();
    if (!p || p->State() != kest::PlayerStatus::Throw || status() != kest::GameStatus::Play) return false;
    kest::UIMouseCtrl* drag = dragScreen();
    ke::Transform* area = drag ? drag->transform()->GetChild(0) : nullptr;
    return area && area->gameObject()->activeInHierarchy();
}

kest::KestTaskMgr_FB* BotGame::mgrFB() const
{
    kest::GameLogic_FB* logic = kest::GameLogic_FB::Current();
    return logic ? logic->KestTaskMgr_FB.Get() : nullptr;
}

kest::KestPlayer_FB* BotGame::heroFB() const
{
    kest::KestTaskMgr_FB* m = mgrFB();
    return m ? m->player_FB.Get() : nullptr;
}

kest::UIMouseCtrl_FB* BotGame::dartScreen() const
{
    kest::GameMain* g = gm();
    if (!g || !g->UIMgr) return nullptr;
    return dynamic_cast<kest::UIMouseCtrl_FB*>(g->UIMgr->GetUIByPath(kest::hero_paths::UIMouseCtrl_FB));
}

// Unlike CanAim this asks nothing of the hero; the drag screen must have started instead, besides
// the mode's own play status and an active drag area.
bool BotGame::CanThrow() const
{
    kest::UIMouseCtrl_FB* drag = dartScreen();
    if (!drag || !drag->started() || status() != kest::GameStatus::Play_FB) return false;
    ke::Transform* area = drag->transform()->GetChild(0);
    return area && area->gameObject()->activeInHierarchy();
}

kest::KestTaskMgr_YWD* BotGame::mgrYWD() const
{
    kest::GameLogic_YWD* logic = kest::GameLogic_YWD::Current();
    return logic ? logic->KestTaskMgr_YWD.Get() : nullptr;
}

kest::KestPlayer_YWD* BotGame::heroYWD() const
{
    kest::KestTaskMgr_YWD* m = mgrYWD();
    return m ? m->player_YWD.Get() : nullptr;
}

kest::UIMouseCtrl_YWD* BotGame::knifeScreen() const
{
    kest::GameMain* g = gm();
    if (!g || !g->UIMgr) return nullptr;
    return dynamic_cast<kest::UIMouseCtrl_YWD*>(g->UIMgr->GetUIByPath(kest::hero_paths::UIMouseCtrl_YWD));
}

// The same test as CanThrow, against the knife screen and Play_YWD.
bool BotGame::CanKnife() const
{
    kest::UIMouseCtrl_YWD* drag = knifeScreen();
    if (!drag || !drag->started() || status() != kest::GameStatus::Play_YWD) return false;
    ke::Transform* area = drag->transform()->GetChild(0);
    return area && area->gameObject()->activeInHierarchy();
}

// Takes the first drag screen found, in the order main, dart, knife, so callers need not know the
// mode. It does not check that the area is active.
ke::Transform* BotGame::DragArea() const
{
    ZevBasic::UI::UIBase* drag = dragScreen();
    if (!drag) drag = dartScreen();
    if (!drag) drag = knifeScreen();
    return drag ? drag->transform()->GetChild(0) : nullptr;
}

// A hit on a child of the area counts too, since the raycast may return a nested object.
bool BotGame::PressReachesDragArea(ke::Vec2 screen) const
{
    ke::Transform* area = DragArea();
    if (!area) return false;
    ke::GameObject* hit = game_->Service<ke::UiSystem>().Raycast(screen);
    return hit && (hit->transform() == area || hit->transform()->IsChildOf(area));
}

// There are three results. A path means a close button can be clicked; an empty path with `what`
// filled means something covers the point but offers no active close button; both empty means the
// press reaches the drag area, nothing was hit, or the game has no UI manager yet.
std::string BotGame::CoveringCloseButton(ke::Vec2 screen, std::string& what) const
{
    what.clear();
    kest::GameMain* g = gm();
    ke::GameObject* hit = game_->Service<ke::UiSystem>().Raycast(screen);
    if (!g || !g->UIMgr || !hit || PressReachesDragArea(screen)) return {};
    for (const auto& [id, ref] : g->UIMgr->openScreens())
    {
        ZevBasic::UI::UIBase* ui = ref.Get();
        // The screen that owns the hit object is the one in the way; other open screens are passed
        // over.
        if (!ui || !(hit->transform() == ui->transform() || hit->transform()->IsChildOf(ui->transform())))
            continue;
        what = ui->gameObject()->name();
        auto* cus = dynamic_cast<ZevBasic::UI::CusUIBase*>(ui);
        ke::Button* close = cus ? cus->M_CloseButton.Get() : nullptr;
        if (!close || !close->gameObject()->activeInHierarchy()) return {};
        return close->transform()->Path();
    }
    // The hit lies in no open screen, so its full path is reported in place of a screen name.
    what = hit->transform()->Path();
    return {};
}

bool BotGame::Screenshot(const std::string& path, std::string& error)
{
    return ke::SaveScreenshot(*game_, path, 540, 960, error);
}

} // namespace kbot
