/*
 * Runs the main mode's result screen from its start to the moment it hands control on. Start
 * settles win or loss, the chest and the shop flag, then launches the timed sequence IEOver, which
 * decides which button groups and which progress picture appear. Button clicks arrive by name and
 * either leave at once or set whichBtn and play a video, whose result comes back to OnADSkipBack.
 * The continue path passes the chest and shop flags to the hero and dispatches an event, while the
 * skip path switches the game status itself. Shown numbers (rewardGold, shownPercent) are separate
 * from stored ones, so a roll never delays what is saved.
 */
#include "ui/screens/ui_over.h"

#include <algorithm>

#include "data/stored.h"
#include "data/stored_keys.h"
#include "engine/core/game.h"
#include "engine/render/sprite_exploder.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/event_dispatch.h"
#include "framework/text_format.h"
#include "hero/kest_player.h"
#include "interfaces/i_game_main.h"
#include "level/game_logic.h"
#include "tasks/kest_task_mgr.h"
#include "ui/screens/ui_hall_real.h"

namespace kest
{

namespace tw = ke::tween;
using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;

int UIOver::percent()
{
    return GetStoredInt(keys::UIOverPercent, 0);
}

void UIOver::SetPercent(int v)
{
    SetStoredInt(keys::UIOverPercent, v);
}

KestTaskMgr* UIOver::TaskMgr()
{
    GameLogic* logic = GameLogic::Current();
    return logic ? logic->KestTaskMgr.Get() : nullptr;
}

KestPlayer* UIOver::Hero()
{
    KestTaskMgr* taskMgr = TaskMgr();
    return taskMgr ? taskMgr->player.Get() : nullptr;
}

int UIOver::VictoryCoinNum() const
{
    return gm_->tables.userCfg.VictoryCoinNum;
}

void UIOver::ShowGroup(size_t i, bool on)
{
    // An index past the list or an empty reference is ignored, so the sequence can name groups 0
    // to 4 whatever the template holds.
    if (i < activObjs.size())
        if (ke::GameObject* go = activObjs[i].Get()) go->SetActive(on);
}

static void SetActive(const ke::Ref<ke::GameObject>& go, bool on)
{
    if (go) go->SetActive(on);
}

static ke::GameObject* Child(ke::GameObject* go, int i)
{
    // Null for a null parent or an index past its last child; callers pass the result on without
    // testing it because SetActive and the fill update both accept null.
    return go && i < go->transform()->childCount() ? go->transform()->GetChild(i)->gameObject() : nullptr;
}

// [SECTION] Start

void UIOver::Awake()
{
    CusUIBase::Awake();
    gm_ = IGameMain::Take(*this);
}

void UIOver::Start()
{
    GameTables& t = gm_->tables;
    int n = t.taskCfg.PlayedTaskIndex() + 1;
    // The shop table takes the 1-based level number, hence n and not the index.
    isWeaponShop = t.weaponCfg.IsShopLevel(GameMode::Main, n);

    KestPlayer* hero = Hero();
    // Either condition alone makes a loss: a run with 2 stars still loses if the hero is dead.
    // Without a hero only the star count decides.
    isLose = t.taskCfg.curStarCount <= 0 || (hero && hero->playerStatus == PlayerStatus::Dead);
    // Set before OnUpdateGoldText, which prints this value, and also the start of the later
    // triple-gold roll.
    rewardGold = VictoryCoinNum();
    if (isLose)
    {
        if (ke::Text* tt = title.Get()) tt->text = "LOSE";
        if (ke::Text* c = coinTex.Get()) c->gameObject()->SetActive(false);
    }
    else
    {
        // The win's gold, stars and next level were stored when it was decided; this shows them.
        OnUpdateGoldText();
        // Three keys or more open the chest: a key picked up in a lost level can push the count past
        // three, and an exact test would strand it there.
        if (t.userCfg.Key() >= 3)
        {
            is9RewardShow = true;
            // The keys are spent here, so 4 keys leave 1, and from now on is9RewardShow alone
            // carries the chest to the hero or to the next game status.
            t.userCfg.AddKey(-3);
        }
    }
    for (const ke::Ref<ke::GameObject>& deco : winDeco) SetActive(deco, !isLose);
    for (const ke::Ref<ke::GameObject>& deco : loseDeco) SetActive(deco, isLose);
    EnableAD();
    for (ke::SpriteExploder* exploder : scene().FindObjectsOfType<ke::SpriteExploder>(true))
        exploder->DeactivateAll();
    // All progress pictures are hidden before the routine starts, so nothing here can undo what
    // IEOver turns on.
    SetActive(FBModePar, false);
    SetActive(YWDModePar, false);
    SetActive(NoMode, false);
    if (ke::Text* p = percentText.Get()) p->gameObject()->SetActive(false);
    StartRoutine(IEOver());
}

void UIOver::OnClose()
{
    CusUIBase::OnClose();
    DisableAD();
}

// [SECTION] The result sequence

void UIOver::ShowProgress()
{
    // Copies the stored value before a win raises it, so the roll starts from the old percentage.
    shownPercent = percent();
    if (ke::Text* p = percentText.Get()) p->gameObject()->SetActive(true);
    SetActive(FBModePar, true);
    SetActive(ke::Ref<ke::GameObject>(Child(FBModePar.Get(), 2)), false);
    OnUpdatePercentText();
}

ke::Routine UIOver::IEOver()
{
    TaskCfg& table = gm_->tables.taskCfg;
    int index = table.PlayedTaskIndex();
    if (ke::Text* l = levelTex.Get()) l->text = ZevBasic::Format("LEVEL {0}", index + 1);
    for (size_t i = 0; i < activObjs.size(); ++i) ShowGroup(i, false);
    if (ke::Button* b = btnContinue.Get()) b->gameObject()->SetActive(false);

    // Keeps the best result: a stored 2 becomes 3 after a three-star run, while a one-star run
    // leaves it alone.
    if (TaskStruct* row = table.GetPlayedTaskCfg(); row && row->startCount() < table.curStarCount)
        row->SetStartCount(table.curStarCount);

    // The next mode's progress shows only while it is still to unlock and can be played in this build
    // (the hall's rule): a mode without levels shows no progress and no GO!, and nothing is stored for it.
    bool noProgress = IsModeUnlocked(GameMode::FBmode) || !gm_->IsModePlayable(GameMode::FBmode);
    auto comingSoon = [this]
    {
        SetActive(NoMode, true);
        if (ke::Text* u = unlockText.Get()) u->text = "COMING SOON";
    };

    if (isLose)
    {
        if (noProgress)
            comingSoon();
        else
            ShowProgress();
        ShowGroup(0, true);
        ShowGroup(2, true);
        co_return;
    }
    // The furthest level as it was when the level loaded: a win has moved it on since.
    if (noProgress || table.playedBiggest + 1 > kProgressLastLevel)
    {
        // playedBiggest is 0-based: 19 gives 20, which still shows progress, and 20 gives 21,
        // which is past kProgressLastLevel and ends here.
        comingSoon();
        co_await ShowContinue();
        co_return;
    }
    ShowProgress();
    if (table.playedBiggest != index)
    {
        // Winning an older level shows the progress but adds nothing, so replays cannot fill it.
        co_await ShowContinue();
        co_return;
    }
    // The furthest level: the stored progress takes its new value at once (capped at 100); the roll
    // only shows it.
    co_await ke::Seconds(0.3);
    // A stored 40 becomes 45, and 95 becomes 100 and unlocks. A value already at 100, which skips
    // can produce, stays at 100 and unlocks on this win.
    int target = std::min(percent() + kProgressStep, 100);
    SetPercent(target);
    OnUpdatePercent(target, 0.7f);
    // Matches the roll's duration, so the number has settled before the buttons or the unlock
    // appear.
    co_await ke::Seconds(0.7);
    if (percent() < 100)
    {
        co_await ShowContinue();
        co_return;
    }
    // Stored before the remaining waits, so the unlock does not depend on the animation finishing.
    // Later over screens then take the noProgress branch.
    SetStoredInt(keys::ModeIsUnLock(GameMode::FBmode), 1);
    if (ke::GameObject* fx = gm_->CreateGameObjectPath(kUnlockEffectPath, transform()))
        fx->transform()->SetLocalScale({1, 1, 1});
    co_await ke::Seconds(0.6);
    SetActive(ke::Ref<ke::GameObject>(Child(FBModePar.Get(), 2)), true);
    SetActive(ke::Ref<ke::GameObject>(Child(FBModePar.Get(), 0)), false);
    SetActive(ke::Ref<ke::GameObject>(Child(FBModePar.Get(), 1)), false);
    if (ke::Text* p = percentText.Get()) p->gameObject()->SetActive(false);
    // Only the stored value is reset; the percentage text was hidden just above, so the player
    // does not see it drop.
    SetPercent(0);
    if (ke::Text* u = unlockText.Get()) u->text = "WANT GO NEW MODE?";
    co_await ke::Seconds(0.6);
    // The unlock ends with its own two groups in place of ShowContinue, so btnContinue stays
    // hidden on this path.
    ShowGroup(3, true);
    ShowGroup(4, true);
}

ke::Routine UIOver::ShowContinue()
{
    ShowGroup(1, true);
    co_await ke::Seconds(1);
    if (ke::Button* b = btnContinue.Get()) b->gameObject()->SetActive(true);
}

// [SECTION] Rolling texts

void UIOver::OnUpdateGold(int target, float time)
{
    // The tween calls back on later frames, so the callback goes through a reference it tests each
    // time, not a bare this.
    ke::Ref<UIOver> self(this);
    tw::Int(this, rewardGold, target, time,
            [self](int v)
            {
                if (UIOver* s = self.Get())
                {
                    s->rewardGold = v;
                    s->OnUpdateGoldText();
                }
            });
}

void UIOver::OnUpdatePercent(int target, float time)
{
    ke::Ref<UIOver> self(this);
    tw::Int(this, shownPercent, target, time,
            [self](int v)
            {
                if (UIOver* s = self.Get())
                {
                    s->shownPercent = v;
                    s->OnUpdatePercentText();
                }
            });
}

void UIOver::OnUpdateGoldText()
{
    if (ke::Text* c = coinTex.Get()) c->text = ZevBasic::Format("+{0}", rewardGold);
}

void UIOver::OnUpdatePercentText()
{
    if (ke::Text* p = percentText.Get()) p->text = ZevBasic::Format("{0}%", shownPercent);
    // Image fill runs from 0 to 1, so 45 percent becomes 0.45.
    if (ke::GameObject* fill = Child(FBModePar.Get(), 1))
        if (auto* img = fill->GetComponent<ke::Image>()) img->SetFillAmount(float(shownPercent) * 0.01f);
}

// [SECTION] Moving on

void UIOver::DeactivateOverCam()
{
    IGameMain& gm = *gm_.Get();
    if (gm.sceneReflection)
        if (ke::GameObject* cam = gm.sceneReflection->GetObject("OverCam")) cam->SetActive(false);
}

void UIOver::OnBtnContinue(int needChangeMode)
{
    // The next level, the stars and the kills were stored with the win: continuing only moves on.
    KestTaskMgr* taskMgr = TaskMgr();
    KestPlayer* hero = Hero();
    // Handed over on every continue, unlike the shop flag below.
    if (hero) hero->isNeedShow9Reward = is9RewardShow;
    // The shop flag is handed over once per task manager.
    if (taskMgr && !taskMgr->isWeaponKeys())
    {
        taskMgr->SetIsWeaponKeys(true);
        if (hero) hero->isWeaponShop = isWeaponShop;
    }
    if (needChangeMode != 0)
        EventDispatch::Dispatch<int>(EventConst::EndLevel_ChangeMode, needChangeMode);
    else
        EventDispatch::Dispatch<bool>(EventConst::EndLevel, isLose);
    DeactivateOverCam();
    Close();
}

void UIOver::OnADSkipBack()
{
    IGameMain& gm = *gm_.Get();
    GameTables& t = gm.tables;
    if (whichBtn == 2)
    {
        whichBtn = 0; // the triple gold is granted once
        const int coins = VictoryCoinNum();
        // With a win worth 30 the text rolls from 30 to 90, but only 60 is credited below, since
        // the first 30 was paid when the win was decided. The saturating sums keep a huge
        // configured value from overflowing.
        OnUpdateGold(SaturatingAdd(coins, SaturatingAdd(coins, coins)), 0.5f);
        t.userCfg.AddGold(SaturatingAdd(coins, coins));
        ShowGroup(1, false);
        return;
    }
    if (whichBtn != 1) return;
    // Cleared before granting, so a second result for the same video finds no pending reward and
    // returns above.
    whichBtn = 0;
    int index = t.taskCfg.PlayedTaskIndex();
    TaskStruct* row = t.taskCfg.GetPlayedTaskCfg();
    // Read before the flag is set below; read afterwards it would be true for every existing row
    // and the skipped level's kills would never be added.
    bool counted = row && row->isEnemyCounted();
    if (row)
    {
        row->SetStartCount(3);
        row->SetIsEnemyCounted(true);
    }
    KestTaskMgr* taskMgr = TaskMgr();
    // A level whose kills were counted once (a replay of a counted level) adds none again.
    if (CountRewardsItem* span = t.countRewardCfg.GetCurrentCountRewardsItem(index + 1);
        span && taskMgr && !counted)
        span->SetKilledNumberNow(SaturatingAdd(span->killedNumberNow(), taskMgr->enemyListCount_notBoss));
    // Moves on to the next level; index and row were taken earlier, so the updates above still
    // apply to the skipped one.
    t.taskCfg.SetCurrentTaskIndex(index + 1);
    if (gm.IsModePlayable(GameMode::FBmode)) SetPercent(std::min(percent() + kProgressStep, 100));

    GameStatus next = GameStatus::Over;
    if (taskMgr && taskMgr->isWeaponKeys())
        next = is9RewardShow ? GameStatus::Reward : GameStatus::Over;
    else
    {
        if (taskMgr) taskMgr->SetIsWeaponKeys(true);
        // The chest comes before the shop, and the shop is considered only if the task manager's
        // flag was not yet set. That flag is set here just as on the continue path, so the shop is
        // offered once.
        next = is9RewardShow  ? GameStatus::Reward
               : isWeaponShop ? GameStatus::RewardWeapon
                              : GameStatus::Over;
    }
    gm.SwitchToGameStatus(next);
    Close();
}

// [SECTION] Videos

void UIOver::EnableAD()
{
    ke::Ref<UIOver> self(this);
    adListener_.Enable(*gm_.Get(),
                       [self](int id, const std::string& key)
                       {
                           if (UIOver* s = self.Get()) s->OnADPlayRewult_WE(id, key);
                       });
}

void UIOver::DisableAD()
{
    adListener_.Disable();
}

void UIOver::OnADPlayRewult_WE(int id, const std::string& key)
{
    // Results of other videos, or of ones not watched to the end, are dropped here; which reward
    // is due comes from whichBtn, not from the key.
    if (IsWatchedVideo(id, key)) OnADSkipBack();
}

// The caller must set whichBtn first, because the callback grants whatever is pending when it
// runs.
void UIOver::PlayAD()
{
    ke::Ref<UIOver> self(this);
    PlayRewardVideo(*gm_.Get(),
                    [self]
                    {
                        if (UIOver* s = self.Get()) s->OnADSkipBack();
                    });
}

// [SECTION] Buttons

int UIOver::PlayedLevelNumber() const
{
    return gm_->tables.taskCfg.PlayedTaskIndex() + 1;
}

void UIOver::SendClickEvent(const std::string& name)
{
    IGameMain& gm = *gm_.Get();
    if (!gm.StatisticsManager) return;
    int level = PlayedLevelNumber();
    const char* mode = GameModeName(gm.gameMode);
    gm.StatisticsManager->SendEvent(name, {{"Mode", mode}, {"Level", std::to_string(level)}});
    // The event goes out twice: once with mode and level as parameters, once with both built into
    // its name. The name becomes part of the format string, so it must not contain braces.
    gm.StatisticsManager->SendEvent(ZevBasic::Format(name + ":Mode_{0}:Level_{1}", mode, level));
}

// Routes clicks by the button's object name; a name not listed does nothing.
void UIOver::OnButtonClickCallBack(const std::string& name, ke::Button*)
{
    if (name == "BtnContinue" || name == "Btn_Continue")
    {
        SendClickEvent("Click_Next");
        OnBtnContinue(0);
    }
    else if (name == "Btn_Go")
        OnBtnContinue(static_cast<int>(GameMode::FBmode));
    else if (name == "BtnReset")
    {
        SendClickEvent("Click_Restart");
        EventDispatch::Dispatch<bool>(EventConst::EndLevel, isLose);
        DeactivateOverCam();
        Close();
    }
    else if (name == "BtnSkip")
    {
        SendClickEvent("Click_Skip");
        whichBtn = 1;
        PlayAD();
    }
    else if (name == "BtnTriCoin")
    {
        SendClickEvent("Click_Trible");
        whichBtn = 2;
        PlayAD();
    }
}

} // namespace kest
