/*
 * Runs the end of a dart-mode level: it takes the earned stars, settles the coin text and the
 * chest keys, pops the stars in and then offers the buttons that fit the result. Start fixes win
 * or loss and the two room flags, and leaves all that is timed to IEOver. The flags are used on
 * the way out, either by OnBtnContinue, which hands them to the hero and sends EndLevel_FB, or by
 * OnADSkipBack, which turns them into the next game status.
 */
#include "ui/screens/ui_over_fb.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite_exploder.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/event_dispatch.h"
#include "framework/text_format.h"
#include "hero/kest_player_fb.h"
#include "interfaces/i_game_main.h"
#include "level/game_logic_fb.h"
#include "tasks/kest_task_mgr_fb.h"

namespace kest
{

namespace tw = ke::tween;
using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;

KestTaskMgr_FB* UIOver_FB::TaskMgr_FB()
{
    GameLogic_FB* logic = GameLogic_FB::Current();
    return logic ? logic->KestTaskMgr_FB.Get() : nullptr;
}

KestPlayer_FB* UIOver_FB::Hero_FB()
{
    KestTaskMgr_FB* taskMgr = TaskMgr_FB();
    return taskMgr ? taskMgr->player_FB.Get() : nullptr;
}

// The table index counts from 0 and the level number from 1: index 0 is shown as LEVEL 1.
int UIOver_FB::PlayedLevelNumber() const
{
    return gm_->tables.taskCfg_FB.PlayedTaskIndex_FB() + 1;
}

void UIOver_FB::Start()
{
    GameTables& t = gm_->tables;
    isWeaponShop_FB = t.weaponCfg.IsShopLevel(GameMode::FBmode, PlayedLevelNumber());
    isLose = t.taskCfg_FB.curStarCount_FB <= 0;
    rewardGold = VictoryCoinNum();
    if (isLose)
    {
        if (ke::Text* tt = title.Get()) tt->text = "LOSE";
        if (ke::Text* c = coinTex.Get()) c->gameObject()->SetActive(false);
    }
    else
    {
        OnUpdateGoldText();
        // Three keys pay for one chest room: 4 keys leave 1 and set the flag, 2 keys stay as they
        // are. Once they are spent, only the flag stands for the visit.
        if (t.userCfg.Key() >= 3)
        {
            is9RewardShow_FB = true;
            t.userCfg.AddKey(-3);
        }
    }
    for (const ke::Ref<ke::GameObject>& deco : winDeco)
        if (deco) deco->SetActive(!isLose);
    for (const ke::Ref<ke::GameObject>& deco : loseDeco)
        if (deco) deco->SetActive(isLose);
    EnableAD();
    for (ke::SpriteExploder* exploder : scene().FindObjectsOfType<ke::SpriteExploder>(true))
        exploder->DeactivateAll();
    StartRoutine(IEOver());
}

ke::Routine UIOver_FB::IEOver()
{
    TaskCfg_FB& table = gm_->tables.taskCfg_FB;
    if (ke::Text* l = levelTex.Get()) l->text = ZevBasic::Format("LEVEL {0}", PlayedLevelNumber());
    for (size_t i = 0; i < activObjs.size(); ++i) ShowGroup(i, false);
    if (ke::Button* b = btnContinue.Get()) b->gameObject()->SetActive(false);
    const int s = table.curStarCount_FB;
    // Each star with an image takes 0.3 s, so three stars bring the first groups after 0.9 + 0.5 =
    // 1.4 s and NEXT one second later. A slot without an image is passed over with no wait.
    for (int i = 0; i < s && i < int(startPosImgs.size()); ++i)
    {
        ke::Image* star = startPosImgs[size_t(i)].Get();
        if (!star) continue;
        ke::Transform* st = star->transform();
        tw::Scale(st, ke::Vec3{1.4f, 1.4f, 1.4f}, 0.3f)
            .OnComplete(
                [ref = ke::Ref<ke::Transform>(st)]
                {
                    if (ke::Transform* x = ref.Get()) tw::Scale(x, ke::Vec3{1, 1, 1}, 0.06f);
                });
        if (ke::GameObject* fx = gm_->CreateGameObjectPath(kStarLightPath, st))
            fx->transform()->SetLocalScale({1, 1, 1});
        co_await ke::Seconds(0.3);
        if ((star = startPosImgs[size_t(i)].Get())) star->sprite = StarSp;
    }
    // The stored rating only rises: 2 becomes 3 after a three-star win, while a replay with 1 star
    // leaves a 3 alone.
    if (TaskStruct_FB* row = table.GetPlayedTaskCfg_FB(); row && row->startCount() < s) row->SetStartCount(s);
    co_await ke::Seconds(0.5);
    if (s == 1 || s == 2)
    {
        RetryAboveClaim();
        ShowGroup(0, true);
        ShowGroup(1, true);
    }
    else if (s >= 3)
        ShowGroup(1, true);
    else
    {
        ShowGroup(0, true);
        ShowGroup(2, true);
    }
    co_await ke::Seconds(1);
    if (s != 0)
        if (ke::Button* b = btnContinue.Get()) b->gameObject()->SetActive(true);
}

// Takes the distance from NEXT up to CLAIM as one row and sets RETRY that much above CLAIM: with
// CLAIM at y -200 and NEXT at -350 the row is 150 and RETRY goes to -50. RETRY's old y is not
// used, so a second call gives the same place. If one of the three is missing, nothing moves.
void UIOver_FB::RetryAboveClaim()
{
    // RETRY's own row is where NEXT comes a second later; NEXT would cover it.
    ke::GameObject* retry = activObjs.size() > 1 ? activObjs[0].Get() : nullptr;
    ke::GameObject* claim = activObjs.size() > 1 ? activObjs[1].Get() : nullptr;
    ke::Button* next = btnContinue.Get();
    ke::RectTransform* r = retry ? ke::AsRect(retry->transform()) : nullptr;
    ke::RectTransform* c = claim ? ke::AsRect(claim->transform()) : nullptr;
    ke::RectTransform* n = next ? ke::AsRect(next->transform()) : nullptr;
    if (!r || !c || !n) return;
    const float row = c->anchoredPosition().y - n->anchoredPosition().y;
    r->SetAnchoredPosition({r->anchoredPosition().x, c->anchoredPosition().y + row});
}

void UIOver_FB::OnBtnContinue()
{
    KestTaskMgr_FB* taskMgr = TaskMgr_FB();
    KestPlayer_FB* hero = Hero_FB();
    if (hero) hero->isNeedShow9Reward = is9RewardShow_FB;
    // The shop flag is handed over only while the weapon-keys flag is unset; setting it here
    // prevents a second offer.
    if (taskMgr && !taskMgr->isWeaponKeys())
    {
        taskMgr->SetIsWeaponKeys(true);
        if (hero) hero->isWeaponShop = isWeaponShop_FB;
    }
    // Sent after the hero's flags are set, so a listener that reads them sees the values of this
    // level.
    EventDispatch::Dispatch<bool>(EventConst::EndLevel_FB, isLose);
    DeactivateOverCam();
    Close();
}

void UIOver_FB::OnADSkipBack()
{
    if (whichBtn != 1)
    {
        UIOver::OnADSkipBack(); // the triple gold is the same in every mode
        return;
    }
    whichBtn = 0;
    IGameMain& gm = *gm_.Get();
    GameTables& t = gm.tables;
    TaskCfg_FB& table = t.taskCfg_FB;
    // Counted from 0, so index + 1 serves twice below: after level 5 (index 4) it is 5, both the
    // number of the level just played and the index of the one after it.
    const int index = table.PlayedTaskIndex_FB();
    TaskStruct_FB* row = table.GetPlayedTaskCfg_FB();
    // Read before the batch sets the mark, or the kills would never be added.
    const bool counted = row && row->isEnemyCounted();
    KestTaskMgr_FB* taskMgr = TaskMgr_FB();
    StoreBatch(
        [&]
        {
            if (row)
            {
                row->SetStartCount(3);
                row->SetIsEnemyCounted(true);
            }
            // A level whose kills were counted once adds none again.
            if (CountRewardsItem* span = t.countRewardCfg.GetCurrentCountRewardsItem_FB(index + 1);
                span && taskMgr && !counted)
                span->SetKilledNumberNow(
                    SaturatingAdd(span->killedNumberNow(), taskMgr->enemyListCount_notBoss));
            table.SetCurrentTaskIndex_FB(index + 1);
        });
    GameStatus next = GameStatus::Over_FB;
    if (taskMgr && taskMgr->isWeaponKeys())
        next = is9RewardShow_FB ? GameStatus::Reward : GameStatus::Over_FB;
    else
    {
        if (taskMgr) taskMgr->SetIsWeaponKeys(true);
        next = is9RewardShow_FB  ? GameStatus::Reward
               : isWeaponShop_FB ? GameStatus::RewardWeapon
                                 : GameStatus::Over_FB;
    }
    // The hall is chosen only if neither room is due, realLastLevel_FB is set and the current
    // index stands on the last row, 19 in a table of 20. The index is read after the batch has
    // moved it.
    const bool backToHall = next == GameStatus::Over_FB && table.realLastLevel_FB &&
                            table.CurrentTaskIndex_FB() == int(table.taskStructs_FB.size()) - 1;
    gm.SwitchToGameStatus(next, backToHall);
    Close();
}

void UIOver_FB::OnButtonClickCallBack(const std::string& name, ke::Button* button)
{
    if (name == "BtnContinue")
    {
        SendClickEvent("Click_Next");
        OnBtnContinue();
    }
    else if (name == "BtnReset")
    {
        SendClickEvent("Click_Restart");
        // A replay is of the level just played, even when its win has moved the current level on.
        TaskCfg_FB& table = gm_->tables.taskCfg_FB;
        table.SetCurrentTaskIndex_FB(table.PlayedTaskIndex_FB());
        EventDispatch::Dispatch<bool>(EventConst::EndLevel_FB, isLose);
        DeactivateOverCam();
        Close();
    }
    else if (name == "BtnSkip" || name == "BtnTriCoin")
        UIOver::OnButtonClickCallBack(name, button);
}

} // namespace kest
