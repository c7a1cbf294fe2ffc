/*
 * Closes a knife-mode level: the star count decides win or loss, the stars pop in one after
 * another, and the buttons that follow depend on how many there were. Start settles texts,
 * decorations and keys before it starts IEOver, which does the timed part. There are two ways on:
 * Continue and Restart send EndLevel_YWD with the result, while a completed skip stores a
 * three-star win and switches the game status itself.
 */
#include "ui/screens/ui_over_ywd.h"

#include "engine/core/game_object.h"
#include "engine/render/sprite_exploder.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "framework/event_dispatch.h"
#include "framework/text_format.h"
#include "hero/kest_player_ywd.h"
#include "interfaces/i_game_main.h"
#include "level/game_logic_ywd.h"
#include "tasks/kest_task_mgr_ywd.h"
#include "ui/screens/ui_over_fb.h"

namespace kest
{

namespace tw = ke::tween;
using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;

KestTaskMgr_YWD* UIOver_YWD::TaskMgr_YWD()
{
    GameLogic_YWD* logic = GameLogic_YWD::Current();
    return logic ? logic->KestTaskMgr_YWD.Get() : nullptr;
}

KestPlayer_YWD* UIOver_YWD::Hero_YWD()
{
    KestTaskMgr_YWD* taskMgr = TaskMgr_YWD();
    return taskMgr ? taskMgr->player_YWD.Get() : nullptr;
}

int UIOver_YWD::PlayedLevelNumber() const
{
    return gm_->tables.taskCfg_YWD.PlayedTaskIndex_YWD() + 1;
}

void UIOver_YWD::Start()
{
    GameTables& t = gm_->tables;
    isWeaponShop_YWD = t.weaponCfg.IsShopLevel(GameMode::YWDmode, PlayedLevelNumber());
    isLose = t.taskCfg_YWD.curStarCount_YWD <= 0;
    rewardGold = VictoryCoinNum();
    if (isLose)
    {
        if (ke::Text* tt = title.Get()) tt->text = "LOSE";
        if (ke::Text* c = coinTex.Get()) c->gameObject()->SetActive(false);
    }
    else
    {
        OnUpdateGoldText();
        // Taken here and not when the room opens: with 5 keys, 2 remain and the flag alone stands
        // for the visit. Below 3 nothing is spent.
        if (t.userCfg.Key() >= 3)
        {
            is9RewardShow_YWD = true;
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

ke::Routine UIOver_YWD::IEOver()
{
    TaskCfg_YWD& table = gm_->tables.taskCfg_YWD;
    if (ke::Text* l = levelTex.Get()) l->text = ZevBasic::Format("LEVEL {0}", PlayedLevelNumber());
    for (size_t i = 0; i < activObjs.size(); ++i) ShowGroup(i, false);
    if (ke::Button* b = btnContinue.Get()) b->gameObject()->SetActive(false);
    const int s = table.curStarCount_YWD;
    for (int i = 0; i < s && i < int(startPosImgs.size()); ++i)
    {
        ke::Image* star = startPosImgs[size_t(i)].Get();
        if (!star) continue;
        ke::Transform* st = star->transform();
        // The star reaches 1.4 in the same 0.3 s that the routine waits below, then drops to 1 in
        // 0.06 s. The callback holds a Ref instead of the raw pointer and checks it, as the star
        // may be gone by then.
        tw::Scale(st, ke::Vec3{1.4f, 1.4f, 1.4f}, 0.3f)
            .OnComplete(
                [ref = ke::Ref<ke::Transform>(st)]
                {
                    if (ke::Transform* x = ref.Get()) tw::Scale(x, ke::Vec3{1, 1, 1}, 0.06f);
                });
        if (ke::GameObject* fx = gm_->CreateGameObjectPath(kStarLightPath, st))
            fx->transform()->SetLocalScale({1, 1, 1});
        co_await ke::Seconds(0.3);
        // Looked up again, because the pointer from before the wait may no longer be valid.
        if ((star = startPosImgs[size_t(i)].Get())) star->sprite = StarSp;
    }
    // Only a better result is written: 3 stars over a stored 1 give 3, and 2 over a stored 3
    // change nothing.
    if (TaskStruct_YWD* row = table.GetPlayedTaskCfg_YWD(); row && row->startCount() < s)
        row->SetStartCount(s);
    co_await ke::Seconds(0.5);
    if (s == 1 || s == 2)
    {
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
    // With 0 stars the button stays hidden, so a lost level offers only groups 0 and 2.
    if (s != 0)
        if (ke::Button* b = btnContinue.Get()) b->gameObject()->SetActive(true);
}

void UIOver_YWD::OnBtnContinue()
{
    KestTaskMgr_YWD* taskMgr = TaskMgr_YWD();
    KestPlayer_YWD* hero = Hero_YWD();
    if (hero) hero->isNeedShow9Reward = is9RewardShow_YWD;
    // The first Continue with the weapon-keys flag unset sets it and passes on the shop flag; once
    // it is set, the hero's shop flag is left as it was.
    if (taskMgr && !taskMgr->isWeaponKeys())
    {
        taskMgr->SetIsWeaponKeys(true);
        if (hero) hero->isWeaponShop = isWeaponShop_YWD;
    }
    EventDispatch::Dispatch<bool>(EventConst::EndLevel_YWD, isLose);
    DeactivateOverCam();
    Close();
}

void UIOver_YWD::OnADSkipBack()
{
    if (whichBtn != 1)
    {
        UIOver::OnADSkipBack(); // the triple gold is the same in every mode
        return;
    }
    whichBtn = 0;
    IGameMain& gm = *gm_.Get();
    GameTables& t = gm.tables;
    TaskCfg_YWD& table = t.taskCfg_YWD;
    const int index = table.PlayedTaskIndex_YWD();
    TaskStruct_YWD* row = table.GetPlayedTaskCfg_YWD();
    // Taken before the batch marks the row, so the first count still adds the kills; a missing row
    // reads as not counted.
    const bool counted = row && row->isEnemyCounted();
    KestTaskMgr_YWD* taskMgr = TaskMgr_YWD();
    StoreBatch(
        [&]
        {
            if (row)
            {
                row->SetStartCount(3);
                row->SetIsEnemyCounted(true);
            }
            // A level whose kills were counted once adds none again.
            if (CountRewardsItem* span = t.countRewardCfg.GetCurrentCountRewardsItem_YWD(index + 1);
                span && taskMgr && !counted)
                span->SetKilledNumberNow(
                    SaturatingAdd(span->killedNumberNow(), taskMgr->enemyListCount_notBoss));
            // If index 6 was played, 7 becomes current; the same 7 above is the played level's
            // number, which picks the span.
            table.SetCurrentTaskIndex_YWD(index + 1);
        });
    GameStatus next = GameStatus::Over_YWD;
    // A chest room already paid for goes before the shop. The shop can be reached only from the
    // else branch, where the flag was still unset or there is no manager.
    if (taskMgr && taskMgr->isWeaponKeys())
        next = is9RewardShow_YWD ? GameStatus::Reward : GameStatus::Over_YWD;
    else
    {
        if (taskMgr) taskMgr->SetIsWeaponKeys(true);
        next = is9RewardShow_YWD  ? GameStatus::Reward
               : isWeaponShop_YWD ? GameStatus::RewardWeapon
                                  : GameStatus::Over_YWD;
    }
    // Past the last row the knife table keeps its last level: the road never goes back to the hall.
    gm.SwitchToGameStatus(next, false);
    Close();
}

void UIOver_YWD::OnButtonClickCallBack(const std::string& name, ke::Button* button)
{
    if (name == "BtnContinue")
    {
        SendClickEvent("Click_Next");
        OnBtnContinue();
    }
    else if (name == "BtnReset")
    {
        SendClickEvent("Click_Restart");
        EventDispatch::Dispatch<bool>(EventConst::EndLevel_YWD, isLose);
        DeactivateOverCam();
        Close();
    }
    else if (name == "BtnSkip" || name == "BtnTriCoin")
        UIOver::OnButtonClickCallBack(name, button);
}

} // namespace kest
