// The controller's state machine: SwitchToGameStatus, the entry action of every state, the guide check,
// the trial decision, level teardown, replay and the unlock announcement.
//
// A step whose screen or room template is missing logs an error and goes on as if that screen had closed
// at once, so the road never dead-ends; a mode whose level table is empty, or whose level logic is not
// built, cannot be entered (its loading state returns to the hall).
#include "data/stored.h"
#include "data/stored_keys.h"
#include "engine/assets/registry.h"
#include "engine/core/game.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "framework/event_dispatch.h"
#include "framework/mono_behavier_ex.h"
#include "framework/text_format.h"
#include "framework/timer_manager.h"
#include "game/game_main.h"
#include "game/guide_text.h"
#include "interfaces/flow_screens.h"

namespace kest
{

using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;
using ZevBasic::UI::UIBase;

// [SECTION] Switching

void GameMain::SwitchToGameStatus(GameStatus status, bool isBackRealHall)
{
    // Entry actions hand back the state to go to next, and this loop follows the chain without
    // recursion. Over with isBackRealHall false runs Over, then Loading, which returns nothing and
    // ends the loop; if Loading cannot enter its mode, Hall follows as a third step. Asking for
    // the state already current does nothing: no event is sent and no entry action runs.
    std::optional<GameStatus> next = status;
    while (next && *next != gameStatus_)
    {
        // The new state is stored before the event goes out and before the entry action runs, so
        // listeners and entry code that read gameStatus_ see the state being entered.
        gameStatus_ = *next;
        EventDispatch::Dispatch<GameStatus>(EventConst::UpGameStatus, gameStatus_);
        next = EnterState(gameStatus_, isBackRealHall);
        // The flag belongs to the state first asked for. States reached through the chain are
        // entered with false.
        isBackRealHall = false;
    }
}

// Runs the entry action of `status` and returns the state that must follow at once, or nullopt to
// stay until someone calls SwitchToGameStatus. The flag matters to the three Over states alone.
std::optional<GameStatus> GameMain::EnterState(GameStatus status, bool isBackRealHall)
{
    switch (status)
    {
    case GameStatus::None:
    case GameStatus::Guid:
        return std::nullopt;
    case GameStatus::Hall:
        EnterHall();
        return std::nullopt;
    case GameStatus::Loading:
        return EnterLoading();
    case GameStatus::Play:
        GuideCheck(GameMode::Main);
        return std::nullopt;
    case GameStatus::OverLoading:
        return EnterOverLoading();
    case GameStatus::Over:
        After5TaskInsAD();
        StateOver();
        // An over state is passed through, not rested in: after teardown it leads to the hall or
        // straight back to loading, which reads the table's current row.
        return isBackRealHall ? GameStatus::Hall : GameStatus::Loading;
    case GameStatus::Reward:
        return EnterReward();
    case GameStatus::RewardOver:
        return EnterRewardOver();
    case GameStatus::RewardWeapon:
        return EnterRewardWeapon();
    case GameStatus::Loading_FB:
        return EnterLoading_FB();
    case GameStatus::Play_FB:
        GuideCheck(GameMode::FBmode);
        return std::nullopt;
    case GameStatus::OverLoading_FB:
        return EnterOverLoading_FB();
    case GameStatus::Over_FB:
        After5TaskInsAD();
        StateOver_FB();
        return isBackRealHall ? GameStatus::Hall : GameStatus::Loading_FB;
    case GameStatus::Loading_YWD:
        return EnterLoading_YWD();
    case GameStatus::Play_YWD:
        GuideCheck(GameMode::YWDmode);
        return std::nullopt;
    case GameStatus::OverLoading_YWD:
        return EnterOverLoading_YWD();
    case GameStatus::Over_YWD:
        After5TaskInsAD();
        StateOver_YWD();
        return isBackRealHall ? GameStatus::Hall : GameStatus::Loading_YWD;
    }
    return std::nullopt;
}

// [SECTION] Hall and the unlock announcement

void GameMain::EnterHall()
{
    UIBase* hall = CreateUIByPath<UIBase>(ui_paths::UIHall_Real);
    if (!hall) return; // the loader has said which file is missing; the hall just stays empty
    // The announcement needs IHallReal. A hall screen without it stays open and usable, just
    // without the unlock routine.
    if (!dynamic_cast<IHallReal*>(hall))
    {
        ke::LogError(
            ke::Str(ui_paths::UIHall_Real, ": the hall screen has no mode strip; no unlock announcement"));
        return;
    }
    StartRoutine(CheckUnlockMode(hall));
}

// A hall without a mode strip is skipped, so callers need not test for one.
static void SetModeScroll(IHallReal* hall, bool on)
{
    if (ke::ScrollRect* scroll = hall->ModeScroll()) scroll->horizontal = on;
}

ke::Routine GameMain::CheckUnlockMode(ke::Ref<UIBase> uiHR)
{
    auto hall = [uiHR] { return dynamic_cast<IHallReal*>(uiHR.Get()); };
    if (!hall()) co_return;
    int flag = GetStoredInt(keys::ModeIsUnLock(GameMode::FBmode), 0);
    EventDispatch::Dispatch<bool>(EventConst::UIHallRealScroll, false);
    SetModeScroll(hall(), false);
    for (int k = 0; k < 3; ++k)
    {
        if (k != static_cast<int>(GameMode::FBmode) || tables.taskCfg.BiggestLevel() < 20 ||
            flag == isFBmodeUnlockChange || gameMode == GameMode::FBmode)
            continue;
        isFBmodeUnlockChange = flag;
        ZevBasic::MonoBehavierEx::Wait(this, 0.5f,
                                       [hall]
                                       {
                                           if (IHallReal* h = hall()) h->UnlockModeCall(GameMode::FBmode);
                                       });
        co_await ke::Seconds(1.5);
        if (!hall()) co_return;
    }
    co_await ke::Seconds(0.5);
    if (!hall()) co_return;
    EventDispatch::Dispatch<bool>(EventConst::UIHallRealScroll, true);
    SetModeScroll(hall(), true);
}

// [SECTION] Loading

ke::Transform* GameMain::GameSceneRoot()
{
    // Null is a valid result: CreateObject then puts the logic at the scene root.
    if (ke::GameObject* root = scene().Find("GameScene")) return root->transform();
    ke::LogError("GameMain: the scene has no \"GameScene\"; the level logic goes to the scene root");
    return nullptr;
}

/// A new level logic registered as `typeName`, not yet on an object; null with the reason in `why` when
/// none is registered or it is not an I.
template <class I>
std::unique_ptr<ke::Component> GameMain::MakeLevelLogic(const char* typeName, std::string& why)
{
    // A type registered without a create function is treated like one that is not registered.
    const ke::ComponentType* type = ke::ComponentRegistry::Global().Find(typeName);
    if (!type || !type->create)
    {
        why = ke::Str("no level logic is built for it (no component ", typeName, ")");
        return nullptr;
    }
    std::unique_ptr<ke::Component> made = type->create();
    // The interface is checked while the component is still loose. On a mismatch the unique_ptr
    // destroys it and the scene has not been touched.
    if (!dynamic_cast<I*>(made.get()))
    {
        why = ke::Str("the component ", typeName, " is not this mode's level logic");
        return nullptr;
    }
    return made;
}

/// Puts a level logic made by MakeLevelLogic on a new object of its name under "GameScene".
template <class I>
I* GameMain::AttachLevelLogic(std::unique_ptr<ke::Component> logic, const char* typeName)
{
    // Relies on MakeLevelLogic having succeeded with the same `typeName` and interface; that is
    // why neither the lookup nor the cast is checked again here.
    const ke::ComponentType* type = ke::ComponentRegistry::Global().Find(typeName);
    ke::GameObject* go = scene().CreateObject(typeName, GameSceneRoot());
    return dynamic_cast<I*>(go->AddComponent(std::move(logic), type->updateMask));
}

void GameMain::DeactivateOverCam()
{
    if (ke::GameObject* cam = sceneReflection ? sceneReflection->GetObject("OverCam") : nullptr)
        cam->SetActive(false);
}

/// The error of a loading state that cannot enter its mode.
static std::optional<GameStatus> CannotEnter(GameStatus loading, const std::string& why)
{
    // Returning Hall makes the loop in SwitchToGameStatus enter the hall next, so a loading state
    // can end with `return CannotEnter(...)`.
    ke::LogError(ke::Str(GameStatusName(loading), ": cannot enter the mode: ", why, "; back to the hall"));
    return GameStatus::Hall;
}

std::optional<GameStatus> GameMain::EnterLoading()
{
    TaskStruct* row = tables.taskCfg.GetCurrentTaskCfg();
    if (!row) return CannotEnter(GameStatus::Loading, "its level table has no rows");
    // The logic is made before anything is torn down, so a mode that cannot load changes nothing.
    std::string why;
    std::unique_ptr<ke::Component> made = MakeLevelLogic<IGameLogic>(kGameLogicName, why);
    if (!made) return CannotEnter(GameStatus::Loading, why);
    if (IGameLogic* old = GameLogic.Get()) scene().Destroy(old->gameObject());
    tables.taskCfg.MarkPlayed();
    CreateUIByPath(ui_paths::UIHall);
    IGameLogic* logic = AttachLevelLogic<IGameLogic>(std::move(made), kGameLogicName);
    GameLogic = logic;
    logic->OnEnter(*Assets);
    logic->CreatTask(*row);
    if (!logic->TaskMgrObject()) return LevelDidNotLoad(GameMode::Main);
    DeactivateOverCam();
    return std::nullopt;
}

std::optional<GameStatus> GameMain::EnterLoading_FB()
{
    TaskStruct_FB* row = tables.taskCfg_FB.GetCurrentTaskCfg_FB();
    if (!row) return CannotEnter(GameStatus::Loading_FB, "its level table has no rows");
    std::string why;
    std::unique_ptr<ke::Component> made = MakeLevelLogic<IGameLogic_FB>(kGameLogicName_FB, why);
    if (!made) return CannotEnter(GameStatus::Loading_FB, why);
    if (IGameLogic_FB* old = GameLogic_FB.Get()) scene().Destroy(old->gameObject());
    tables.taskCfg_FB.MarkPlayed_FB();
    IGameLogic_FB* logic = AttachLevelLogic<IGameLogic_FB>(std::move(made), kGameLogicName_FB);
    GameLogic_FB = logic;
    logic->CreatTask(*row);
    if (!logic->TaskMgrObject()) return LevelDidNotLoad(GameMode::FBmode);
    DeactivateOverCam();
    OpenModeHud(ui_paths::UIHall_FB, row->FB_Timice);
    return std::nullopt;
}

std::optional<GameStatus> GameMain::EnterLoading_YWD()
{
    TaskStruct_YWD* row = tables.taskCfg_YWD.GetCurrentTaskCfg_YWD();
    if (!row) return CannotEnter(GameStatus::Loading_YWD, "its level table has no rows");
    std::string why;
    std::unique_ptr<ke::Component> made = MakeLevelLogic<IGameLogic_YWD>(kGameLogicName_YWD, why);
    if (!made) return CannotEnter(GameStatus::Loading_YWD, why);
    if (IGameLogic_YWD* old = GameLogic_YWD.Get()) scene().Destroy(old->gameObject());
    tables.taskCfg_YWD.MarkPlayed_YWD();
    IGameLogic_YWD* logic = AttachLevelLogic<IGameLogic_YWD>(std::move(made), kGameLogicName_YWD);
    GameLogic_YWD = logic;
    logic->CreatTask(*row);
    if (!logic->TaskMgrObject()) return LevelDidNotLoad(GameMode::YWDmode);
    DeactivateOverCam();
    OpenModeHud(ui_paths::UIHall_YWD, row->YWD_Timice);
    return std::nullopt;
}

std::optional<GameStatus> GameMain::LevelDidNotLoad(GameMode mode)
{
    // The level logic has said which file failed. Headless nobody could step around it: the run ends.
    if (ke::Game::Current()->headless())
    {
        ke::Game::Current()->RequestExit(2);
        return std::nullopt;
    }
    // In a window the player is taken back to the hall, never left before an empty level.
    StateOverOf(mode);
    Tip(kLevelNotLoaded);
    return GameStatus::Hall;
}

void GameMain::OpenModeHud(const char* path, int throws)
{
    // A null here is passed over in silence; the error below is for a screen that was made but
    // lacks the IModeHud interface.
    UIBase* hud = CreateUIByPath<UIBase>(path);
    if (auto* face = dynamic_cast<IModeHud*>(hud))
        face->Init(throws);
    else if (hud)
        ke::LogError(ke::Str(path, ": the HUD has no Init for the level's throws"));
}

// [SECTION] Play: the guide check

void GameMain::GuideCheck(GameMode mode)
{
    int index = mode == GameMode::Main     ? tables.taskCfg.CurrentTaskIndex()
                : mode == GameMode::FBmode ? tables.taskCfg_FB.PlayedTaskIndex_FB()
                                           : tables.taskCfg_YWD.PlayedTaskIndex_YWD();
    GuidItem* guide = tables.guidCfg.GetGuide(mode, index + 1);
    if (!guide) return;
    UIBase* screen = CreateUIByPath<UIBase>(ui_paths::UIGuid);
    auto* face = dynamic_cast<IGuid*>(screen);
    if (!face)
    {
        // Not shown, so not marked: the guide comes once its screen exists.
        if (screen) ke::LogError(ke::Str(ui_paths::UIGuid, ": the guide screen has no picture and text"));
        return;
    }
    if (ke::Image* img = face->guidImg())
        img->sprite = guide->guidImg.empty() ? ke::SpriteHandle{} : Assets->Load<ke::Sprite>(guide->guidImg);
    if (ke::Text* txt = face->guidTxt()) txt->text = FormatGuideText(guide->guidText);
    guide->SetIsGuided(true);
}

// [SECTION] Over-loading: stars and the trial decision

std::optional<GameStatus> GameMain::EnterOverLoading()
{
    MainLevelResult result;
    if (IGameLogic* logic = GameLogic.Get())
        result = logic->LevelResult();
    else
    {
        ke::LogError("OverLoading: no main-mode level logic; the level scores as lost");
        result.enemiesLeft = true;
        result.PlayTimice = 0;
    }
    tables.taskCfg.SetCurrentStarCount(result);
    if (tables.taskCfg.curStarCount > 0) CreditMainWin(); // a coin level's win is decided here
    ClearTimers();
    return TrialDecision(GameMode::Main);
}

// [SECTION] A won main-mode level

void GameMain::OnLevelOver(bool)
{
    if (gameMode == GameMode::Main) CreditMainWin();
}

void GameMain::CreditMainWin()
{
    IGameLogic* logic = GameLogic.Get();
    if (!logic || credited_ == logic) return;
    TaskCfg& t = tables.taskCfg;
    const MainLevelResult result = logic->LevelResult();
    if (t.SetCurrentStarCount(result) <= 0) return;
    credited_ = logic;
    // All of it in one transaction: a game closed at any moment from here on keeps the whole win.
    const int index = t.PlayedTaskIndex();
    TaskStruct* row = t.GetPlayedTaskCfg();
    const bool stored = StoreBatch(
        [&]
        {
            if (row && row->startCount() < t.curStarCount) row->SetStartCount(t.curStarCount);
            tables.userCfg.AddGold(tables.userCfg.VictoryCoinNum);
            if (row) row->SetIsEnemyCounted(true);
            if (CountRewardsItem* span = tables.countRewardCfg.GetCurrentCountRewardsItem(index + 1))
                span->SetKilledNumberNow(SaturatingAdd(span->killedNumberNow(), result.kills));
            t.SetCurrentTaskIndex(index + 1);
        });
    if (!stored) ke::LogError(ke::Str("GameMain: the win of level ", index + 1, " could not be stored"));
}

void GameMain::CreditDartWin()
{
    IGameLogic_FB* logic = GameLogic_FB.Get();
    if (!logic || creditedDart_ == logic) return;
    TaskCfg_FB& t = tables.taskCfg_FB;
    const ThrowLevelResult result = logic->LevelResult();
    if (t.SetCurrentStarCount_FB(result.enemiesLeft, result.throwsLeft) <= 0) return;
    creditedDart_ = logic;
    // All of it in one transaction: a game closed at any moment from here on keeps the whole win.
    const int index = t.PlayedTaskIndex_FB();
    TaskStruct_FB* row = t.GetPlayedTaskCfg_FB();
    const bool counted = row && row->isEnemyCounted();
    const bool stored = StoreBatch(
        [&]
        {
            if (row && row->startCount() < t.curStarCount_FB) row->SetStartCount(t.curStarCount_FB);
            tables.userCfg.AddGold(tables.userCfg.VictoryCoinNum);
            if (row) row->SetIsEnemyCounted(true);
            if (CountRewardsItem* span = tables.countRewardCfg.GetCurrentCountRewardsItem_FB(index + 1);
                span && !counted)
                span->SetKilledNumberNow(SaturatingAdd(span->killedNumberNow(), logic->Kills()));
            t.SetCurrentTaskIndex_FB(index + 1);
        });
    if (!stored) ke::LogError(ke::Str("GameMain: the win of dart level ", index + 1, " could not be stored"));
}

void GameMain::CreditKnifeWin()
{
    IGameLogic_YWD* logic = GameLogic_YWD.Get();
    if (!logic || creditedKnife_ == logic) return;
    TaskCfg_YWD& t = tables.taskCfg_YWD;
    const ThrowLevelResult result = logic->LevelResult();
    if (t.SetCurrentStarCount_YWD(result.enemiesLeft, result.throwsLeft) <= 0) return;
    creditedKnife_ = logic;
    // All of it in one transaction: a game closed at any moment from here on keeps the whole win.
    const int index = t.PlayedTaskIndex_YWD();
    TaskStruct_YWD* row = t.GetPlayedTaskCfg_YWD();
    const bool counted = row && row->isEnemyCounted();
    const bool stored = StoreBatch(
        [&]
        {
            if (row && row->startCount() < t.curStarCount_YWD) row->SetStartCount(t.curStarCount_YWD);
            tables.userCfg.AddGold(tables.userCfg.VictoryCoinNum);
            if (row) row->SetIsEnemyCounted(true);
            if (CountRewardsItem* span = tables.countRewardCfg.GetCurrentCountRewardsItem_YWD(index + 1);
                span && !counted)
                span->SetKilledNumberNow(SaturatingAdd(span->killedNumberNow(), logic->Kills()));
            t.SetCurrentTaskIndex_YWD(index + 1);
        });
    if (!stored)
        ke::LogError(ke::Str("GameMain: the win of knife level ", index + 1, " could not be stored"));
}

std::optional<GameStatus> GameMain::EnterOverLoading_FB()
{
    // The HUD is closed by its path here, while the level itself stays up behind the screen that
    // follows.
    if (UIMgr) UIMgr->CloseByPath(ui_paths::UIHall_FB);
    // With no logic to ask, this default-made result is what gets scored.
    ThrowLevelResult result;
    if (IGameLogic_FB* logic = GameLogic_FB.Get())
        result = logic->LevelResult();
    else
        ke::LogError("OverLoading_FB: no dart-mode level logic; the level scores as lost");
    tables.taskCfg_FB.SetCurrentStarCount_FB(result.enemiesLeft, result.throwsLeft);
    return TrialDecision(GameMode::FBmode);
}

std::optional<GameStatus> GameMain::EnterOverLoading_YWD()
{
    if (UIMgr) UIMgr->CloseByPath(ui_paths::UIHall_YWD);
    ThrowLevelResult result;
    if (IGameLogic_YWD* logic = GameLogic_YWD.Get())
        result = logic->LevelResult();
    else
        ke::LogError("OverLoading_YWD: no knife-mode level logic; the level scores as lost");
    tables.taskCfg_YWD.SetCurrentStarCount_YWD(result.enemiesLeft, result.throwsLeft);
    // The knife mode has no weapon-effect trial, so it skips TrialDecision.
    return OpenOverScreen(GameMode::YWDmode);
}

std::optional<GameStatus> GameMain::TrialDecision(GameMode mode)
{
    bool fb = mode == GameMode::FBmode;
    int level = (fb ? tables.taskCfg_FB.PlayedTaskIndex_FB() : tables.taskCfg.PlayedTaskIndex()) + 1;
    CountRewardsItem* span = fb ? tables.countRewardCfg.CurrentCountRewardsItem_FB()
                                : tables.countRewardCfg.CurrentCountRewardsItem();
    TaskRow* row = fb ? static_cast<TaskRow*>(tables.taskCfg_FB.GetPlayedTaskCfg_FB())
                      : static_cast<TaskRow*>(tables.taskCfg.GetPlayedTaskCfg());
    int stars = fb ? tables.taskCfg_FB.curStarCount_FB : tables.taskCfg.curStarCount;
    int phase = fb ? weaponEffectTry_FB() : weaponEffectTry();
    auto setPhase = [&](int v) { fb ? SetWeaponEffectTry_FB(v) : SetWeaponEffectTry(v); };

    // With no span (an empty list) or no row there is no trial to offer.
    if (span && row && level == span->finishLevel && stars >= 1 && !row->isWeaponEffectTryed() && phase == 0)
    {
        row->SetIsWeaponEffectTryed(true);
        setPhase(phase + 1);
        return OpenEffectScreen(true, mode);
    }
    if (phase == 1)
    {
        setPhase(0);
        return OpenEffectScreen(false, mode);
    }
    return OpenOverScreen(mode);
}

// Returning nullopt leaves the game in its over-loading state while the trial screen is open; that
// screen then opens the over screen itself.
std::optional<GameStatus> GameMain::OpenEffectScreen(bool isTry, GameMode mode)
{
    UIBase* screen = CreateUIByPath<UIBase>(ui_paths::UIWeaponEffectGet);
    if (auto* face = dynamic_cast<IWeaponEffectGet*>(screen))
    {
        face->Init(isTry);
        return std::nullopt;
    }
    // The effect screen opens the over screen when it closes; without it the over screen comes now.
    if (screen)
    {
        ke::LogError(ke::Str(ui_paths::UIWeaponEffectGet, ": the screen is no effect trial; it is closed"));
        // Closed first, so the unusable screen does not lie under the over screen.
        screen->Close();
    }
    else
        ke::LogError("OverLoading: no weapon-effect screen; the over screen follows at once");
    return OpenOverScreen(mode);
}

std::optional<GameStatus> GameMain::OpenOverScreen(GameMode mode)
{
    // YWDmode is the remaining case, so a value outside the enum would get its screen as well.
    const char* path = mode == GameMode::Main     ? ui_paths::UIOver
                       : mode == GameMode::FBmode ? ui_paths::UIOver_FB
                                                  : ui_paths::UIOver_YWD;
    // Once the screen is up, the state rests here until a later switch moves the game on.
    if (CreateUIByPath(path)) return std::nullopt;
    // As if the player had continued at once: the level is over and the mode goes on.
    ke::LogError(ke::Str("over-loading: no over screen (", path, "); going on to the over state"));
    return OverStateOf(mode);
}

// [SECTION] Reward rooms

void GameMain::StateOverOf(GameMode mode)
{
    // Tears down the level of `mode` without entering its Over state, so neither After5TaskInsAD
    // nor the jump to loading happens.
    switch (mode)
    {
    case GameMode::Main:
        StateOver();
        break;
    case GameMode::FBmode:
        StateOver_FB();
        break;
    case GameMode::YWDmode:
        StateOver_YWD();
        break;
    }
}

std::optional<GameStatus> GameMain::EnterReward()
{
    // Teardown comes first because it closes the open screens; the chest screen has to be created
    // after it to survive.
    StateOverOf(gameMode);
    // Kept in taskReward so that EnterRewardOver can destroy the room later.
    taskReward = CreateGameObjectPath(room_paths::ChestTreasure);
    if (!taskReward)
    {
        ke::LogError("Reward: no chest room; going on to RewardOver");
        return GameStatus::RewardOver;
    }
    // The room already stands at this point. Going on to RewardOver removes it again.
    if (!CreateUIByPath(ui_paths::UIReward))
    {
        ke::LogError("Reward: no chest screen; going on to RewardOver");
        return GameStatus::RewardOver;
    }
    return std::nullopt;
}

std::optional<GameStatus> GameMain::EnterRewardOver()
{
    if (UIMgr)
    {
        // Both the chest and the shop lead here, so both screens are closed whichever was open.
        UIMgr->CloseByPath(ui_paths::UIReward);
        UIMgr->CloseByPath(ui_paths::UIWeaponShop);
    }
    if (ke::GameObject* room = taskReward.Get()) scene().Destroy(room);
    taskReward.Reset();
    // The level was torn down on entering the reward room, so the mode goes straight to loading
    // and not through Over a second time.
    return LoadingStateOf(gameMode);
}

std::optional<GameStatus> GameMain::EnterRewardWeapon()
{
    // Worked out before anything changes: this is the way out when the shop is not due or its room
    // cannot be loaded.
    std::optional<GameStatus> over = OverStateOf(gameMode);
    if (!over) return std::nullopt;
    // The level is still intact here, and the over state does the teardown. Tearing it down first
    // would run StateOver twice.
    if (!tables.weaponCfg.IsShowWeaponShop(gameMode)) return over;
    // Checked before the level is torn down: without a room the level ends through its over state.
    if (!LoadGameObjectPath(room_paths::ChestWeapon))
    {
        ke::LogError("RewardWeapon: no weapon room; going on to the over state");
        return over;
    }
    StateOverOf(gameMode);
    // From here on the level is gone, so a failure must leave through RewardOver, which loads the
    // next level, and not through the over state.
    taskReward = CreateGameObjectPath(room_paths::ChestWeapon);
    if (!CreateUIByPath(ui_paths::UIWeaponShop))
    {
        ke::LogError("RewardWeapon: no weapon shop screen; going on to RewardOver");
        return GameStatus::RewardOver;
    }
    return std::nullopt;
}

// [SECTION] Level teardown

void GameMain::Freeze(LevelLogicBase* logic)
{
    // A null logic, or one whose level was not built, has nothing to freeze.
    ke::GameObject* root = logic ? logic->TaskMgrObject() : nullptr;
    if (!root) return;
    for (ke::Collider2D* c : root->GetComponentsInChildren<ke::Collider2D>())
        if (c->enabled()) c->SetEnabled(false);
    // A kinematic body is not moved by gravity or forces, so the level's bodies get no further
    // push while it is taken down.
    for (ke::Rigidbody2D* b : root->GetComponentsInChildren<ke::Rigidbody2D>())
        b->SetBodyType(ke::RigidbodyType2D::Kinematic);
}

void GameMain::StateOver()
{
    // The order matters: physics is stopped first, then the screens close, and OnExit destroys the
    // level last. OnExit clears the task manager, so freezing after it would find no level.
    Freeze(GameLogic.Get());
    if (UIMgr) UIMgr->CloseAll(false);
    if (IGameLogic* logic = GameLogic.Get()) logic->OnExit();
}

void GameMain::StateOver_FB()
{
    Freeze(GameLogic_FB.Get());
    if (UIMgr) UIMgr->CloseAll(false);
    if (IGameLogic_FB* logic = GameLogic_FB.Get()) logic->OnExit();
}

void GameMain::StateOver_YWD()
{
    Freeze(GameLogic_YWD.Get());
    if (UIMgr) UIMgr->CloseAll(false);
    if (IGameLogic_YWD* logic = GameLogic_YWD.Get()) logic->OnExit();
}

// Leaves the main mode for another one without entering Over, which would lead back to the main
// mode's Loading. It therefore does Over's two steps itself and then switches.
void GameMain::MainOverToOtherMode(GameMode mode)
{
    if (mode != GameMode::FBmode && mode != GameMode::YWDmode) return; // nothing to tear down for
    // Set before the switch, so code run by the new loading state already sees the mode it loads.
    gameMode = mode;
    After5TaskInsAD();
    StateOver();
    SwitchToGameStatus(mode == GameMode::YWDmode ? GameStatus::Loading_YWD : GameStatus::Loading_FB, false);
}

// [SECTION] Replay and return to the hall

void GameMain::ClearTimers()
{
    if (auto* timers = TimerCountDown::TimerManager::Instance()) timers->ClearAllTimer();
}

// Sends the same click twice: once with mode and level as parameters, once with both written into
// the event name. A main-mode replay of level 12 gives Mode=Main and Level=12, then a name ending
// in Level_12. The name takes its mode from gameMode, not from `modeParam`.
void GameMain::SendReplayEvent(const char* modeParam, int level)
{
    if (!StatisticsManager) return;
    StatisticsManager->SendEvent("Click_Replay", {{"Mode", modeParam}, {"Level", std::to_string(level)}});
    StatisticsManager->SendEvent(
        ZevBasic::Format("Click_Replay:Mode_{0}:Level_{1}", GameModeName(gameMode), level));
}

void GameMain::ResetGame()
{
    // A replay is of the level in play, even when its win has already moved the current level on.
    const int played = tables.taskCfg.PlayedTaskIndex();
    SendReplayEvent("Main", played + 1);
    tables.taskCfg.SetCurrentTaskIndex(played);
    scene().time().timeScale = 1;
    ClearTimers();
    SwitchToGameStatus(GameStatus::Over, false);
}

void GameMain::ResetGame_FB()
{
    // A replay is of the level in play, even when its win has already moved the current level on.
    const int played = tables.taskCfg_FB.PlayedTaskIndex_FB();
    SendReplayEvent("FBmode", played + 1);
    tables.taskCfg_FB.SetCurrentTaskIndex_FB(played);
    SwitchToGameStatus(GameStatus::Over_FB, false);
}

void GameMain::ResetGame_YWD()
{
    scene().time().timeScale = 1;
    // A replay is of the level in play, even when its win has already moved the current level on.
    tables.taskCfg_YWD.SetCurrentTaskIndex_YWD(tables.taskCfg_YWD.PlayedTaskIndex_YWD());
    SwitchToGameStatus(GameStatus::Over_YWD, false);
}

// `status` should be one of the three Over states: they tear the level down and are the ones that
// turn the flag into a return to the hall.
void GameMain::BackToRealHall(GameStatus status)
{
    scene().time().timeScale = 1;
    // Of the three ways back, the main mode's is the one that clears the timers here.
    if (status == GameStatus::Over) ClearTimers();
    SwitchToGameStatus(status, true);
}

} // namespace kest
