/*
 * Runs the main-mode HUD from start-up to close. Start fills the counters from the tables and
 * subscribes to the level timer and the global events; from then on gold, countdown and level
 * start arrive as callbacks, while Update polls the hero to decide whether the replay button
 * pulses. The HallLevel event leads, after its delay, to OnStartEnter, which switches the game to
 * Play and may open the weapon offer. Awake has to take gm_ before Start and the callbacks run,
 * because they use it without a check. OnClose ends the subscriptions and the pulse.
 */
#include "ui/hud/ui_hall.h"

#include <algorithm>
#include <cmath>

#include "data/stored.h"
#include "engine/core/game.h"
#include "engine/core/text_format.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_tweens.h"
#include "framework/event_dispatch.h"
#include "framework/mono_behavier_ex.h"
#include "hero/kest_player.h"
#include "interfaces/flow_screens.h"
#include "interfaces/i_game_main.h"
#include "level/game_logic.h"
#include "tasks/kest_task_mgr.h"
#include "ui/hud/hud_paths.h"

namespace kest
{

namespace tw = ke::tween;
using EventDispatchSync::EventConst;
using EventDispatchSync::EventDispatch;

// Accepts null, so callers can pass a Ref's Get() or a HudChild result straight in.
static void HudSetActive(ke::GameObject* go, bool on)
{
    if (go) go->SetActive(on);
}

// Gives null both for a null root and for a path that is not found, so one check at the caller
// covers both.
static ke::GameObject* HudChild(ke::GameObject* root, const char* path)
{
    if (!root) return nullptr;
    ke::Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

void UIHall::Awake()
{
    CusUIBase::Awake();
    gm_ = IGameMain::Take(*this);
}

// The table index counts from 0 and the level number from 1: index 0 is "LEVEL 1". The weapon
// offer, the count rewards and the statistics get this same number.
int UIHall::LevelNumber() const
{
    return gm_->tables.taskCfg.PlayedTaskIndex() + 1;
}

// [SECTION] Start-up and close

void UIHall::Start()
{
    IGameMain& gm = *gm_.Get();
    // Set directly rather than through OnUpdateGold, so the counter opens at the saved amount
    // instead of rolling up to it.
    CurrentGold = gm.tables.userCfg.Gold();
    OnUpdateGoldText();
    if (ke::Text* t = timeTex.Get())
    {
        TaskStruct* row = gm.tables.taskCfg.GetPlayedTaskCfg();
        t->text = ke::FormatInt(row ? row->countTime : 0);
    }
    RefreshCountSlider(0);
    RefreshKeys(gm.tables.userCfg.Key());
    if (ke::GameObject* row = keysRow.Get())
    {
        // The row shows in a level that has a key to find, and whenever a key is held.
        TaskStruct* level = gm.tables.taskCfg.GetPlayedTaskCfg();
        // A held key is enough to show the row, whatever the level holds. With 0 held, a missing
        // table row, a level without a key or one whose key is already out hides it.
        row->SetActive(gm.tables.userCfg.Key() > 0 || (level && level->hasKey && !level->isKeyOut()));
    }
    Subscribe();
    HudSetActive(warningObj.Get(), false);
    // The skin screen is not part of the game yet: its button waits for it.
    bool skinReady = gm.Assets && gm.Assets->Exists(hud_paths::UISkin);
    HudSetActive(HudChild(gameObject(), "Images/BtnSkin"), skinReady);
    if (ke::Text* caption = clickTexL.Get())
    {
        // It grows in where it rests (sliding in, it passed under the home button).
        caption->text = "LEVEL " + ke::FormatInt(LevelNumber());
        ke::Transform* t = caption->transform();
        // The resting scale must be read before the caption shrinks, as it is the tween's target.
        // A caption resting at 1 starts at 0.4 and is back at 1 after the 0.1 s delay plus 0.45 s.
        const ke::Vec3 rest = t->localScale();
        t->SetLocalScale(rest * 0.4f);
        tw::Scale(t, rest, 0.45f).SetDelay(0.1f).SetEase(tw::Ease::OutBack);
        // Alpha 0 keeps the small caption invisible during the delay. The fade is done at 0.35 s,
        // before the growth ends at 0.55 s.
        caption->color.a = 0;
        tw::Fade(caption, 1, 0.25f).SetDelay(0.1f);
    }
    if (gm.StatisticsManager)
        gm.StatisticsManager->SendEvent("GameStart",
                                        {{"Mode", "Main"}, {"Level", ke::FormatInt(LevelNumber())}});
}

void UIHall::Subscribe()
{
    // The flag keeps a second call from registering the same receivers twice.
    if (subscribed_) return;
    subscribed_ = true;
    // The raw pointer serves as the key for RemoveTimeListener. The callback goes through a Ref
    // instead, so a tick that comes after the HUD is gone finds null and does nothing.
    if (GameLogic* logic = GameLogic::Current())
        logic->AddTimeListener(this,
                               [self = ke::Ref<UIHall>(this)](int s)
                               {
                                   if (UIHall* hud = self.Get()) hud->OnUpdateTimer(s);
                               });
    EventDispatch::RegisterReceiver(EventConst::UpdateGold, this, &UIHall::OnUpdateGold);
    EventDispatch::RegisterReceiver(EventConst::HallLevel, this, &UIHall::OnUpdateHallLevel);
    EventDispatch::RegisterReceiver(EventConst::EndLevel, this, &UIHall::CloseBtnInUIOver);
    EventDispatch::RegisterReceiver(EventConst::MouseDown, this, &UIHall::CloseChooseBtn);
}

// Mirrors Subscribe: a receiver added there needs its counterpart here, with the same event and
// method. If Subscribe never ran, the flag ends the call at once.
void UIHall::Unsubscribe()
{
    if (!subscribed_) return;
    subscribed_ = false;
    if (GameLogic* logic = GameLogic::Current()) logic->RemoveTimeListener(this);
    EventDispatch::UnRegisterReceiver(EventConst::UpdateGold, this, &UIHall::OnUpdateGold);
    EventDispatch::UnRegisterReceiver(EventConst::HallLevel, this, &UIHall::OnUpdateHallLevel);
    EventDispatch::UnRegisterReceiver(EventConst::EndLevel, this, &UIHall::CloseBtnInUIOver);
    EventDispatch::UnRegisterReceiver(EventConst::MouseDown, this, &UIHall::CloseChooseBtn);
}

void UIHall::OnClose()
{
    Unsubscribe();
    SetReplayPulse(false);
    CusUIBase::OnClose();
}

// [SECTION] The wait after a missed shot

bool UIHall::LandedWithEnemiesLeft() const
{
    // Outside Play the answer is false before the hero is even looked up. Below, a missing logic,
    // task manager or hero also counts as not landed.
    if (gm_->gameStatus() != GameStatus::Play) return false;
    GameLogic* logic = GameLogic::Current();
    KestTaskMgr* taskMgr = logic ? logic->KestTaskMgr.Get() : nullptr;
    KestPlayer* hero = taskMgr ? taskMgr->player.Get() : nullptr;
    if (!hero || hero->State() != PlayerStatus::Throwing || hero->isOutScreenDie || !hero->isGround())
        return false;
    if (taskMgr->LivingEnemyCount() <= 0) return false;
    ke::Rigidbody2D* body = hero->m_Rigidbody2D.Get();
    // A hero without a body counts as standing still. The test uses the length of the velocity, so
    // sliding sideways rules out a landing just as falling does.
    return !body || body->velocity().Length() < 0.1f;
}

void UIHall::Update()
{
    // Standing still for a moment: the top of a hop straight up is still for a frame, in the air.
    if (LandedWithEnemiesLeft())
        stillTime_ += ke::Game::Current()->time.deltaTime;
    else
        stillTime_ = 0;
    // One frame that fails the test sets the time back to 0, so the 0.3 s must be unbroken.
    // Calling this every frame is cheap, because SetReplayPulse returns when the state is
    // unchanged.
    SetReplayPulse(stillTime_ >= kStillBeforePulse);
}

void UIHall::SetReplayPulse(bool on)
{
    if (on == replayPulsing_) return;
    replayPulsing_ = on;
    ke::GameObject* button = HudChild(gameObject(), "Images/BtnReset");
    if (!button) return;
    ke::Transform* t = button->transform();
    // The endless tween has to be killed before the scale is reset, or it would go on writing to
    // it. A pulse can stop anywhere between 1 and 1.15, hence the reset to 1.
    tw::Kill(t);
    t->SetLocalScale({1, 1, 1});
    if (on) tw::Scale(t, 1.15f, 0.4f).SetEase(tw::Ease::InOutSine).SetLoops(-1, tw::LoopType::Yoyo);
}

// [SECTION] Level start

void UIHall::OnUpdateHallLevel(float delay)
{
    ZevBasic::MonoBehavierEx::Wait(this, delay, [this] { OnStartEnter(); });
}

void UIHall::OnStartEnter()
{
    IGameMain& gm = *gm_.Get();
    gm.SwitchToGameStatus(GameStatus::Play);
    for (auto& o : hallObjs) HudSetActive(o.Get(), false);
    if (GameLogic* logic = GameLogic::Current()) logic->isFirstOpenThisTask = false;
    // Without a UI manager neither the drag area nor the weapon offer below is reached.
    if (!gm.UIMgr) return;
    if (ZevBasic::UI::UIBase* drag = gm.UIMgr->GetUIByPath(hud_paths::UIMouseCtrl))
        if (ke::Transform* area = drag->transform()->GetChild(0)) area->gameObject()->SetActive(true);
    // While the UIGuid screen is open the offer is skipped, and it is not tried again later in
    // this level start.
    if (!gm.UIMgr->GetUIByPath(ui_paths::UIGuid)) CheckWeaponSolder();
}

void UIHall::CheckWeaponSolder()
{
    GameLogic* logic = GameLogic::Current();
    KestTaskMgr* taskMgr = logic ? logic->KestTaskMgr.Get() : nullptr;
    // Only a flag that is set stops the offer; without a logic or task manager the level table
    // alone decides.
    if (taskMgr && taskMgr->isWeaponSolderShowed()) return;
    if (gm_->tables.weaponCfg.IsWeaponSolderLevel(GameMode::Main, LevelNumber())) ShowWeaponSolder();
}

void UIHall::ShowWeaponSolder()
{
    WeaponCfg::SkinGoldSkinIndex* item = gm_->tables.weaponCfg.GetWeaponSolderShow(GameMode::Main);
    if (!item) return;
    ZevBasic::UI::UIBase* screen = gm_->CreateUIByPath<ZevBasic::UI::UIBase>(hud_paths::UIWeaponSolder);
    // The screen is created before its type is known. One that does not implement IWeaponSolder
    // could not be given the item, so it is closed rather than left open without one.
    if (auto* offer = dynamic_cast<IWeaponSolder*>(screen))
        offer->Init(item, gameObject());
    else if (screen)
    {
        ke::LogError(ke::Str(hud_paths::UIWeaponSolder, ": the screen is no weapon offer; it is closed"));
        screen->Close();
    }
}

// [SECTION] Counters

void UIHall::OnUpdateGold(int gold)
{
    // The roll starts from the number on display, which each step writes back to CurrentGold. If
    // the counter reads 150 on its way from 100 to 200 and 300 arrives, the new roll starts at
    // 150.
    tw::Int(this, CurrentGold, gold, 0.5f,
            [this](int v)
            {
                CurrentGold = v;
                OnUpdateGoldText();
            });
}

void UIHall::OnUpdateGoldText()
{
    if (ke::Text* t = goldTex.Get()) t->text = ke::FormatInt(CurrentGold);
}

// The seconds passed in are ignored; the remaining time is read from the task table.
void UIHall::OnUpdateTimer(int)
{
    TaskCfg& table = gm_->tables.taskCfg;
    if (ke::Text* t = timeTex.Get()) t->text = ke::FormatGeneral(table.curCountTime, 7);
    TaskStruct* row = table.GetPlayedTaskCfg();
    // The countTime check prevents a division by zero. With 15 of 60 seconds left the fill moves
    // to 0.25, over half a second so that it does not jump at each tick.
    if (ke::Image* fill = imageLoding.Get(); fill && row && row->countTime > 0)
        tw::FillAmount(fill, table.curCountTime / float(row->countTime), 0.5f);
}

void UIHall::RefreshCountSlider(int needAdd)
{
    ke::GameObject* bar = countSlider.Get();
    if (!bar) return;
    CountRewardsItem* item = gm_->tables.countRewardCfg.GetCurrentCountRewardsItem(LevelNumber());
    // No span for the level, or a span without a goal: no bar rather than a division by zero.
    if (!item || item->enemyNumber <= 0)
    {
        bar->SetActive(false);
        return;
    }
    bar->SetActive(true);
    // needAdd counts on top of the recorded kills for display only: 7 recorded and 1 added against
    // a goal of 10 reads "8/10". A plain + could overflow int, which is undefined in C++.
    int killed = SaturatingAdd(item->killedNumberNow(), needAdd);
    if (ke::GameObject* text = HudChild(bar, "Text"))
        if (auto* t = text->GetComponent<ke::Text>())
            t->text = ke::Format("{0}/{1}", killed, item->enemyNumber);
    if (ke::GameObject* slider = HudChild(bar, "Slider"))
        if (auto* img = slider->GetComponent<ke::Image>())
            img->SetFillAmount(float(killed) / float(item->enemyNumber));
}

// [SECTION] Keys

void UIHall::RefreshKeys(int held)
{
    ke::GameObject* row = keysRow.Get();
    if (!row) return;
    // Keeps the count within the three slots: 5 held fills 3 and a negative count fills none. With
    // 2 held, children 0 and 1 get the held sprite and child 2 the empty one.
    const int filled = std::clamp(held, 0, 3);
    for (int i = 0; i < row->transform()->childCount(); ++i)
        if (auto* img = row->transform()->GetChild(i)->gameObject()->GetComponent<ke::Image>())
            img->sprite = i < filled ? keyOnSP : keyOffSP;
}

void UIHall::AddKey(int heldKeys)
{
    ke::GameObject* row = keysRow.Get();
    if (!row) return;
    // Start may have hidden the row in a level without a key, so it is shown before the slot pops.
    row->SetActive(true);
    RefreshKeys(heldKeys);
    // The second key pops child 1. The childCount test keeps the index valid if the row has fewer
    // than three slots.
    if (heldKeys >= 1 && heldKeys <= 3 && heldKeys <= row->transform()->childCount())
        StartRoutine(PopKey(row->transform()->GetChild(heldKeys - 1)));
}

ke::Routine UIHall::PopKey(ke::Transform* slot)
{
    // The pop of the old display over her head: the new key grows for half a second, then settles.
    ke::Ref<ke::Transform> ref(slot);
    float elapsed = 0;
    // The scale climbs from 1 to about 1.55 at half a second, then drops back to 1 in one step.
    // The slot is fetched anew after each wait because it may be destroyed between frames.
    // Unscaled time keeps the pop running while game time is slowed or stopped.
    while (elapsed <= 0.5f)
    {
        if (ke::Transform* t = ref.Get()) t->SetLocalScale(ke::Vec3::One() * (1 + 1.1f * elapsed));
        co_await ke::NextFrame();
        elapsed += ke::Game::Current()->time.unscaledDeltaTime;
    }
    if (ke::Transform* t = ref.Get()) t->SetLocalScale(ke::Vec3::One());
}

// [SECTION] Buttons

void UIHall::OnButtonClickCallBack(const std::string& name, ke::Button*)
{
    // Buttons are told apart by name alone, so these strings must match the names passed in; an
    // unknown name does nothing.
    IGameMain& gm = *gm_.Get();
    if (name == "BtnReset")
        gm.ResetGame();
    else if (name == "BtnBack")
        gm.BackToRealHall(GameStatus::Over);
    else if (name == "BtnTask")
        gm.CreateUIByPath(hud_paths::UITask);
    else if (name == "BtnSkin")
        gm.CreateUIByPath(hud_paths::UISkin);
}

// The event's flag is ignored: the button is hidden for either value.
void UIHall::CloseBtnInUIOver(bool)
{
    HudSetActive(HudChild(gameObject(), "Images/BtnReset"), false);
}

// Runs on each MouseDown event, whatever its flag. Hiding what is already hidden changes nothing,
// so repeats do no harm.
void UIHall::CloseChooseBtn(bool)
{
    HudSetActive(HudChild(gameObject(), "Images/BtnTask"), false);
    HudSetActive(HudChild(gameObject(), "Images/BtnSkin"), false);
    HudSetActive(timerObj.Get(), false);
}

} // namespace kest
